/*
 * Implements the application object. It owns the document controller, the main menu with its
 * per-mode variant menus, and the window controllers built from the window list. The constructor
 * registers command actions and installs shell hooks. applicationWillFinishLaunching adds
 * observers, starts the frameworks, reads the menu description and defaults, and preloads windows,
 * and applicationDidFinishLaunching enters OffMode. Each mode switch saves the old mode's window
 * state into user defaults under the bundle identifier, swaps the View, Tools, Element and Play
 * menus and the Window menu's tail, and then lets the new mode's windows adopt their stored state.
 * Termination returns to OffMode, closes the document, unloads windows and removes observers.
 */
#include "Shell/CCorvaneApp.h"

#include "Framework/VS_Framework.h"
#include "Quartz/VS_CoreCanvas.h"

#include "Shell/BundleLists.h"
#include "Shell/CursorList.h"
#include "Shell/FullScreenRecord.h"
#include "Shell/KivoWindowController.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/MenuSeparatorItem.h"
#include "Shell/ShellAssertion.h"
#include "Shell/ShellDocument.h"
#include "Shell/Toolbars/ModeSwitchProgramEnvironment.h"
#include "Shell/WelcomePage.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "PropertyList/PlistXml.h"
#include "Pasteboard/DD_GeneralPasteboard.h"
#include "QtClipboardPasteboard.h"
#include "QtCommandRouting.h"
#include "QtMenuBar.h"
#include "QtResponderChain.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/DocumentProperties.h"
#include "Shell/NewAnimationSetDialogController.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/QtMessagePanel.h"
#include "Document/CCorvaneDocImp.h"
#include "Drop/DD_FileDragAdapter.h"
#include "MovieImport/FL_FlashImport.h"
#include "Document/NewProjectRules.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "UIBinder.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "UIlessTarget.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>

namespace {

// Set by the constructor and cleared by the destructor; theApp and CCorvaneApp_theApp return it,
// so it is null outside that span.
CCorvaneApp* g_theApp = nullptr;

const char* const kOffMode = "OffMode";
const char* const kDrawingMode = "DrawingMode";
const char* const kScenePlanningMode = "ScenePlanningMode";
const char* const kWindowMenu = "WindowMenu";
// The userInfo key under which the will-set and did-set notifications carry the new mode's name.
const char* const kModeKey = "KivoModeKey";

// The nine notifications the application object observes while it runs, in
// the order in which it stops observing them.
const char* const kObservedNotifications[] = {
    "NSApplicationDidUpdateNotification",
    "NSApplicationWillResignActiveNotification",
    "WeakResponderDidBornNotification",
    "WeakResponderWillDieNotification",
    "InstallEventPredispatcherNotification",
    "RemoveEventPredispatcherNotification",
    "UIBinderPreferencesChangedNotification",
    "NSWindowDidMiniaturizeNotification",
    "NSWindowDidDeminiaturizeNotification",
};

// Groups the user never stored get the engine's own values, so the
// preferences window shows what the engine uses and an OK without changes
// changes nothing.
void StoreMissingPreferenceGroups()
{
    // Each preference key is paired with the user-defaults dictionary its group is stored under. A
    // group is stored only when its dictionary is absent, so values already stored are never
    // overwritten.
    const std::pair<const char*, const char*> groups[] = {
        {"PR_Color", "Interface"}, {"PR_Renderer", "Renderer"}, {"PR_PlaybackPref", "Playback"},
        {"PR_Scene", "Scene"},     {"PR_Units", "Units"}};
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    for (const auto& [key, dictionary] : groups) {
        if (defaults.dictionaryForKey(dictionary))
            continue;
        // A key the preferences instance does not know is skipped.
        if (PR_Base* group = PR_Preferences::Instance().Find(key))
            group->Store();
    }
}

QString LocalizedTitle(const char* key)
{
    const std::string text = NSBundle_localizedString(key);
    // A lookup that returns the key itself counts as untranslated and gives an empty title, so an
    // untranslated "ViewMenuTitle" yields "".
    return text == key ? QString() : QString::fromStdString(text);
}

std::string BundleIdentifier()
{
    const std::optional<PlistValue> identifier = NSBundle_objectForInfoDictionaryKey("CFBundleIdentifier");
    // All program settings are stored under this identifier, so the fallback keeps settings
    // working when Info.plist lacks it.
    return identifier && identifier->AsString() ? *identifier->AsString() : std::string("org.quenlo.Quenlo");
}

bool IsScenePlanning(std::string_view mode)
{
    // Only ScenePlanningMode selects the scene menus; DrawingMode, OffMode and any other name get
    // the canvas ones.
    return mode == kScenePlanningMode;
}

KivoWindowController* ControllerOf(const QAction* item)
{
    // The represented object is cast without a type check; a null item gives null.
    return item ? static_cast<KivoWindowController*>(QtAction_representedObject(item)) : nullptr;
}

KivoWindowController* ControllerOf(const NSValidatedUserInterfaceItem* item)
{
    return item ? static_cast<KivoWindowController*>(item->representedObject()) : nullptr;
}

// A window-menu entry's copy: the same title, key, tag and controller.
QAction* CopyWindowMenuItem(QAction* master, QObject* parent)
{
    auto* copy = new QAction(master->text(), parent);
    // A separator is copied with its title and separator flag only.
    copy->setSeparator(master->isSeparator());
    if (master->isSeparator())
        return copy;
    copy->setShortcut(master->shortcut());
    copy->setShortcutContext(master->shortcutContext());
    copy->setCheckable(master->isCheckable());
    copy->setChecked(master->isChecked());
    // Selector, tag and represented object are copied, so a click on the copy goes through
    // processMenuItemAction: to the same controller.
    QtAction_setSelector(copy, QtAction_selector(master), QtAction_tag(master));
    QtAction_setRepresentedObject(copy, QtAction_representedObject(master));
    return copy;
}

} // namespace

struct CCorvaneApp::VariantMenus {
    // The transparent comparator lets menuForOutlet look up a string_view without building a
    // string.
    std::map<std::string, QMenu*, std::less<>> menus;
};

// The roles of the variant menus: the outlet of each mode's menu, the main
// menu item swapped, and the key of the title.
namespace {
// One menu role: the canvas-mode and scene-mode outlet names, the main-menu item outlet, and the
// localized title key.
struct VariantRole {
    const char* canvasOutlet;
    const char* sceneOutlet;
    const char* itemOutlet;
    const char* titleKey;
};
// setMenuForOutlet keeps only menus whose outlet appears in one of these four rows.
const VariantRole kVariantRoles[] = {
    {"canvasViewMenu", "sceneViewMenu", "viewMenuItem", "ViewMenuTitle"},
    {"canvasToolsMenu", "sceneToolsMenu", "toolsMenuItem", "ToolsMenuTitle"},
    {"canvasElementMenu", "sceneElementMenu", "elementMenuItem", "ElementMenuTitle"},
    {"canvasPlayMenu", "scenePlayMenu", "playMenuItem", "PlayMenuTitle"},
};
} // namespace

CCorvaneApp::CCorvaneApp(ZVApplication* application)
    : m_application(application), m_variants(std::make_unique<VariantMenus>()),
      m_welcomePage(std::make_unique<WelcomePage>())
{
    // Set first so anything the constructor triggers can already reach the application through
    // theApp.
    g_theApp = this;
    m_needsUpdate = true;
    KivoWindowControllerOwner_install(this);
    // Every Window menu entry made by processMenu sends this action, and processMenuItemAction
    // hands it to the entry's controller.
    addAction("processMenuItemAction:", [this](NSValidatedUserInterfaceItem* sender) { processMenuItemAction(sender); });
    addAction("terminate:", [this](NSValidatedUserInterfaceItem* sender) {
        // Quitting reviews the open project as closing does; Cancel keeps
        // the program running.
        if (m_documents && !m_documents->reviewBeforeQuit())
            return;
        if (m_application)
            m_application->terminate(sender);
    });
    // Made after the terminate action is registered. That action checks m_documents when it runs,
    // so the order does not matter to it.
    m_documents = std::make_unique<ProjectDocumentController>(this);
    m_documents->setNewProjectDialog([]() -> std::optional<std::string> {
        NewAnimationSetDialogController dialog;
        // Any result other than 1 cancels and gives no path.
        if (dialog.run() != 1)
            return std::nullopt;
        return NewProjectRules_projectPath(dialog.projectLocation(), dialog.animationSetName());
    });
    // These lambdas use m_documents without a check: it is set above, before they are registered.
    addAction("newDocument:", [this](NSValidatedUserInterfaceItem*) { m_documents->newDocument(); });
    addAction("openDocument:", [this](NSValidatedUserInterfaceItem*) { m_documents->openDocumentFromPanel(); });
    addAction("closeCurrentDocument:", [this](NSValidatedUserInterfaceItem*) { m_documents->closeCurrentDocument(); });
    addAction("onShowAnimProperties:", [this](NSValidatedUserInterfaceItem*) { showAnimProperties(); });
    QtMessagePanel_install();
    addCommandHandlingActions();
    // The application object's own window commands of the Window menu.
    addAction("performMiniaturize:", [](NSValidatedUserInterfaceItem*) {
        // Minimizes the active window only; nothing happens when no window is active.
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    addAction("arrangeInFront:", [](NSValidatedUserInterfaceItem*) {
        QWidget* key = QApplication::activeWindow();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Only visible top-levels of plain window type with a native handle are raised, so
            // tool windows and dialogs keep their place.
            if (window != key && window->isVisible() && window->windowType() == Qt::Window && window->windowHandle())
                window->windowHandle()->raise();
        }
        // The key window stays above the others it brought along.
        if (key && key->windowHandle())
            key->windowHandle()->raise();
        // The requests go out when the event loop next waits. Never run the
        // loop from here: coming back to the front, this answers the window
        // system's activation of a window while Qt is still handling it, and
        // input taken meanwhile (a Quit that deletes every window) would
        // free that window under it.
    });
    // Cleared again in the destructor before the application object goes away.
    QtResponderChain_setApplicationDelegate(this);

    UT_ShellHooks hooks;
    // The hooks give lower layers access to the application through these free functions, which
    // read g_theApp.
    hooks.currentMode = [] { return CCorvaneApp_currentMode(); };
    hooks.activateMode = [](int mode) { CCorvaneApp_activateMode(mode); };
    hooks.currentDocument = [] { return CCorvaneApp_currentDocument(); };
    hooks.noteUndoDone = [](CCorvaneDoc* doc) { CCorvaneDoc_noteUndoDone(doc); };
    hooks.noteRedoDone = [](CCorvaneDoc* doc) { CCorvaneDoc_noteRedoDone(doc); };
    hooks.currentSettingsMgr = []() -> SPO_SettingsMgr* {
        CCorvaneDoc* doc = CCorvaneApp_currentDocument();
        CCorvaneDocImp* imp = doc ? CCorvaneDoc_docImp(doc) : nullptr;
        // Null when there is no current document or it has no implementation.
        return imp ? imp->GetSettingsMgr() : nullptr;
    };
    // The hooks in place before are kept and put back by the destructor.
    m_previousHooks = UT_InstallShellHooks(std::move(hooks));
}

CCorvaneApp::~CCorvaneApp()
{
    // Teardown order: the preferences handler, then the document controller, then the responder
    // delegate, and only then the hooks are restored and observers removed.
    PR_SetShowPreferencesWindowHandler({});
    m_documents.reset();
    QtResponderChain_setApplicationDelegate(nullptr);
    UT_InstallShellHooks(std::move(m_previousHooks));
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    // The controllers are owned by m_ownedItems, so the plain pointers are dropped before the
    // owners are destroyed.
    m_windowControllers.clear();
    m_ownedItems.clear();
    // The application deletes the variant menus, both Window-menu variants and the main menu
    // itself.
    for (auto& [outlet, menu] : m_variants->menus)
        delete menu;
    delete m_canvasWindowMenu;
    delete m_sceneWindowMenu;
    delete m_mainMenu;
    // Uninstalled only if this object is still the installed owner, so a newer owner is left in
    // place.
    if (KivoWindowControllerOwner* owner = kivoOwner(); owner == this)
        KivoWindowControllerOwner_install(nullptr);
    g_theApp = nullptr;
}

CCorvaneApp* CCorvaneApp::theApp()
{
    return g_theApp;
}

CCorvaneApp* CCorvaneApp_theApp()
{
    return g_theApp;
}

void CCorvaneApp::step(std::string_view name)
{
    // Reports a named termination phase to the observer, if one is set.
    if (m_stepObserver)
        m_stepObserver(name);
}

// The main menu

PlistValue CCorvaneApp::mainMenuResource()
{
    const std::filesystem::path path = NSBundle_pathForResource("MainMenu", "plist");
    // A missing resource and an unreadable one both give an empty value; only the read error is
    // logged.
    if (path.empty())
        return {};
    try {
        return PlistXml_ReadFile(path);
    } catch (const PlistError& error) {
        ShellLog(std::string("the main menu could not be read: ") + error.what());
        return {};
    }
}

void CCorvaneApp::awakeFromNib(const PlistValue& resource)
{
    // The main menu is built from "main_menu", and each "variant_menus" entry goes through
    // setMenuForOutlet, which keeps or deletes it.
    m_mainMenu = Menu_withDictionary(resource.Find("main_menu"));
    if (const PlistValue* variants = resource.Find("variant_menus"); variants && variants->AsDictionary()) {
        for (const auto& [outlet, menu] : *variants->AsDictionary())
            setMenuForOutlet(outlet, Menu_withDictionary(&menu));
    }
    const QList<QAction*> items = m_mainMenu->actions();
    if (const PlistValue* outlets = resource.Find("outlets"); outlets && outlets->AsDictionary()) {
        for (const auto& [outlet, index] : *outlets->AsDictionary()) {
            const std::optional<double> number = index.Number();
            QAction** field = menuItemField(outlet);
            // Outlets map names to positions among the main menu's top-level items:
            // {"viewMenuItem": 3} selects the fourth item. A non-number or out-of-range index is
            // ignored, and 2.7 is truncated to 2.
            if (field && number && *number >= 0 && *number < items.size())
                *field = items.at(static_cast<int>(*number));
        }
    }
    // The fixed part of the Window menu ends where the per-mode entries begin.
    QMenu* windowMenu = applicationWindowMenu();
    const QString windowTitle = windowMenu ? windowMenu->title() : QString();
    // Both per-mode Window menus start empty under the Window menu's title;
    // registerWindowController fills them.
    m_canvasWindowMenu = new QMenu(windowTitle);
    m_sceneWindowMenu = new QMenu(windowTitle);
    // With five fixed items, the per-mode entries start at index 5, and
    // processWindowMenuSwitchToModeNamed replaces everything from there on.
    m_freeWindowMenuItemIndex = windowMenu ? static_cast<int>(windowMenu->actions().size()) : 0;
}

QAction** CCorvaneApp::menuItemField(std::string_view outlet)
{
    if (outlet == "viewMenuItem")
        return &m_viewMenuItem;
    if (outlet == "toolsMenuItem")
        return &m_toolsMenuItem;
    if (outlet == "elementMenuItem")
        return &m_elementMenuItem;
    if (outlet == "playMenuItem")
        return &m_playMenuItem;
    if (outlet == "windowMenuItem")
        return &m_windowMenuItem;
    // An unknown outlet gives null, so awakeFromNib skips it.
    return nullptr;
}

QMenu* CCorvaneApp::applicationWindowMenu() const
{
    return m_windowMenuItem ? m_windowMenuItem->menu() : nullptr;
}

QMenu* CCorvaneApp::menuForOutlet(std::string_view outlet) const
{
    const auto found = m_variants->menus.find(outlet);
    return found == m_variants->menus.end() ? nullptr : found->second;
}

void CCorvaneApp::setMenuForOutlet(std::string_view outlet, QMenu* menu)
{
    for (const VariantRole& role : kVariantRoles) {
        if (outlet != role.canvasOutlet && outlet != role.sceneOutlet)
            continue;
        // The first lookup inserts a null entry. A different earlier menu is deleted, so the map
        // always owns exactly the menu set last.
        QMenu*& field = m_variants->menus[std::string(outlet)];
        if (field != menu)
            delete field;
        field = menu;
        if (menu)
            menu->setTitle(LocalizedTitle(role.titleKey));
        return;
    }
    // A menu for an outlet no role lists is deleted, so the caller gives up ownership in every
    // case.
    delete menu;
}

QMenu* CCorvaneApp::viewMenuForModeNamed(std::string_view mode) const
{
    return menuForOutlet(IsScenePlanning(mode) ? "sceneViewMenu" : "canvasViewMenu");
}

QMenu* CCorvaneApp::toolsMenuForModeNamed(std::string_view mode) const
{
    return menuForOutlet(IsScenePlanning(mode) ? "sceneToolsMenu" : "canvasToolsMenu");
}

QMenu* CCorvaneApp::elementMenuForModeNamed(std::string_view mode) const
{
    return menuForOutlet(IsScenePlanning(mode) ? "sceneElementMenu" : "canvasElementMenu");
}

QMenu* CCorvaneApp::playMenuForModeNamed(std::string_view mode) const
{
    return menuForOutlet(IsScenePlanning(mode) ? "scenePlayMenu" : "canvasPlayMenu");
}

QMenu* CCorvaneApp::windowMenuForModeNamed(std::string_view mode) const
{
    // The Window menu variants live in their own fields, not in the variant map.
    return IsScenePlanning(mode) ? m_sceneWindowMenu : m_canvasWindowMenu;
}

// Start-up and termination

void CCorvaneApp::addObservers()
{
    // The handlers of these belong to the command targets and interface
    // updates; they are registered here so that start-up and termination
    // keep their order.
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Ten names are observed here. removeObservers stops the nine in kObservedNotifications; the
    // DidBecomeActive observation ends with the destructor's removeObserver(this).
    const char* const launchOrder[] = {
        "WeakResponderDidBornNotification",     "WeakResponderWillDieNotification",
        "NSApplicationDidUpdateNotification",   "NSApplicationWillResignActiveNotification",
        "NSApplicationDidBecomeActiveNotification",
        "InstallEventPredispatcherNotification", "RemoveEventPredispatcherNotification",
        "UIBinderPreferencesChangedNotification", "NSWindowDidMiniaturizeNotification",
        "NSWindowDidDeminiaturizeNotification",
    };
    for (const char* name : launchOrder) {
        // Names starting with "NSApplication" are observed only when sent by m_application; the
        // others come from any sender.
        const void* sender = std::string_view(name).starts_with("NSApplication") ? m_application : nullptr;
        center.addObserver(this, [this](const NSNotification& notification) { handleObservedNotification(notification); },
                           name, sender);
    }
}

void CCorvaneApp::removeObservers()
{
    for (const char* name : kObservedNotifications)
        NSNotificationCenterRef::defaultCenter().removeObserver(this, name);
}

void CCorvaneApp::applicationWillFinishLaunching()
{
    addObservers();

    // The rendering framework starts once, before any window is loaded; the
    // Cairo canvases reach the window system's views through the functions
    // only the program links.
    VS_Framework::Initialize();
    VS_CoreCanvas_UseWindowSystemViews();
    // The toolbars' mode-switch controls validate and send through the
    // responder chain, and follow the colour variant of the user defaults.
    ModeSwitchProgramEnvironment_install();
    // Cut, copy and paste go through the system clipboard from here on, so
    // cells copied in one window of the program paste in another copy of it.
    static QtClipboardPasteboard clipboard;
    DD_SetGeneralPasteboard(&clipboard);
    // A Flash movie dropped on the cells is imported whole.
    DD_SetFlashImporter(&FL_FlashImport_ImportDropped);

    try {
        // A parse error leaves m_menuRepository null. A missing key or resource still gives a
        // repository, built without a description.
        const PlistValue description = BundleList_read("MenuDescription");
        m_menuRepository = std::make_unique<MenuRepository>(m_mainMenu, &description, this);
    } catch (const PlistError&) {
        // Text that is no property list: no repository, no report.
    } catch (const ShellAssertion&) {
        // A missing list gives a repository without paths.
        m_menuRepository = std::make_unique<MenuRepository>(m_mainMenu, nullptr, this);
    }

    const auto report = [](const std::exception& failure) { ShellLog(failure.what()); };
    // A failure to read either defaults list is logged, and launching continues.
    registerDefaultsForKey("RegistrationDefaults", report);
    registerDefaultsForKey("UIDefaultBindings", report);
    // Templates go to a folder that outlives the session unless the user
    // chose another.
    PR_TemplatePref_RegisterDefaults();
    // Runs after the defaults lists are registered.
    StoreMissingPreferenceGroups();

    makeBinder();
    // Windows are loaded after the binder exists, and revert then runs once every window's
    // commands are registered.
    preloadWindows();
    // The windows' commands are in: every server gets its shortcut.
    if (m_binder)
        m_binder->revert();

    openWelcomePageOnFirstRun();
}

void CCorvaneApp::openWelcomePageOnFirstRun()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    // Once FirstRunDone is set, the page is never opened automatically again; the flag is written
    // only after the page opens.
    if (defaults.boolForKey("FirstRunDone"))
        return;
    // Without the page there is nothing to show; the next start tries again.
    if (WelcomePage::bundlePage().empty())
        return;
    m_welcomePage->open();
    defaults.setObject(true, "FirstRunDone");
    defaults.synchronize();
}

void CCorvaneApp::applicationDidFinishLaunching()
{
    // This flag is read by modeWillSetNotification. When the old and new modes are both OffMode,
    // it skips storing window state, so launching never overwrites saved settings.
    m_dontStoreCurrentStateSettings = true;
    activateModeNamed(kOffMode);
    m_dontStoreCurrentStateSettings = false;
    // Posted only after OffMode is active, with the application as sender.
    NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationDidFinishLaunchingNotification",
                                                                  m_application);
}

void CCorvaneApp::applicationWillTerminate()
{
    step("activate OffMode");
    activateModeNamed(kOffMode);
    step("stop movies");
    step("close document");
    // The field is cleared before close(), so anything reached from close sees no current
    // document.
    if (m_currentDocument) {
        ShellDocument* document = m_currentDocument;
        m_currentDocument = nullptr;
        document->close();
    }
    step("unload windows");
    // Windows are unloaded before the observers go; the binder and menu repository are released
    // last.
    unloadWindows();
    step("remove observers");
    removeObservers();
    m_binder.reset();
    m_menuRepository.reset();
}

void CCorvaneApp::preloadWindows()
{
    const PlistValue::Array windows = fetchInfoArray("kivo_windows", "KivoWindows");
    const PlistValue::Array cursors = fetchInfoArray("kivo_cursors", "KivoCursors");
    CursorList_load(cursors);

    std::vector<std::unique_ptr<SortableItem>> items;
    // Two separators for each mode's Window menu, ordered by sortComparator together with the
    // controllers.
    items.push_back(std::make_unique<MenuSeparatorItem>(kWindowMenu, kDrawingMode, 200));
    items.push_back(std::make_unique<MenuSeparatorItem>(kWindowMenu, kScenePlanningMode, 200));
    items.push_back(std::make_unique<MenuSeparatorItem>(kWindowMenu, kDrawingMode, 150));
    items.push_back(std::make_unique<MenuSeparatorItem>(kWindowMenu, kScenePlanningMode, 150));
    std::vector<std::unique_ptr<SortableItem>> all;
    for (auto& controller : KivoWindowController::makeWindowsWithArray(windows))
        all.push_back(std::move(controller));
    for (auto& separator : items)
        all.push_back(std::move(separator));
    // The stable sort keeps equal items in their input order: controllers in window-list order,
    // then the separators.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a->sortComparator(b.get()) < 0; });
    for (auto& item : all) {
        SortableItem* raw = item.get();
        m_ownedItems.push_back(std::move(item));
        // Ownership moves into m_ownedItems, and registration in sorted order sets the order of
        // the menu entries.
        registerWindowController(raw);
    }
}

void CCorvaneApp::unloadWindows()
{
    while (!m_windowControllers.empty()) {
        KivoWindowController* first = m_windowControllers.front();
        // unregisterWindowController erases its controller from the vector, which moves the loop
        // forward; a null entry ends the loop, and the clear below drops whatever is left.
        if (!first)
            break;
        unregisterWindowController(first);
    }
    m_windowControllers.clear();
    m_modeNames.clear();
    // The owned controllers and separators are destroyed only after every pointer to them is gone.
    m_ownedItems.clear();
    CursorList_unload();
}

void CCorvaneApp::adoptItem(std::unique_ptr<SortableItem> item)
{
    m_ownedItems.push_back(std::move(item));
}

// Modes

const std::vector<std::string>& CCorvaneApp::modeNames()
{
    // OffMode always sits at index 0. Controllers' modes are appended without removing duplicates,
    // so find returns the first occurrence.
    if (m_modeNames.empty())
        m_modeNames.push_back(kOffMode);
    return m_modeNames;
}

int CCorvaneApp::modeForName(std::string_view name)
{
    if (name == kDrawingMode)
        return kUT_DrawingMode;
    if (name == kScenePlanningMode)
        return kUT_ScenePlanningMode;
    // Any other name, OffMode included, maps to kUT_OffMode.
    return kUT_OffMode;
}

std::string CCorvaneApp::activeModeName() const
{
    // The const_cast is needed because modeNames may fill the list. The index must be inside it,
    // or the check fails.
    const std::vector<std::string>& names = const_cast<CCorvaneApp*>(this)->modeNames();
    ShellAssertParameter(m_currentModeIndex >= 0 && m_currentModeIndex < static_cast<int>(names.size()),
                         "_currentModeIndex >= 0 && _currentModeIndex < [modeNames count]");
    return names[m_currentModeIndex];
}

int CCorvaneApp::currentMode()
{
    // Without an application object the mode is off.
    return g_theApp ? modeForName(g_theApp->activeModeName()) : kUT_OffMode;
}

int CCorvaneApp_currentMode()
{
    return CCorvaneApp::currentMode();
}

void CCorvaneApp_activateMode(int mode)
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    switch (mode) {
    case kUT_DrawingMode:
        // Switching to a document mode requires an application with a current document; otherwise
        // ShellAssert fires.
        ShellAssert(app && app->currentDocument(), "switching to the DRAW mode while there's no document");
        app->activateModeNamed(kDrawingMode);
        break;
    case kUT_ScenePlanningMode:
        ShellAssert(app && app->currentDocument(), "switching to the SCENE mode while there's no document");
        app->activateModeNamed(kScenePlanningMode);
        break;
    case kUT_OffMode:
        // Switching to OffMode by code is only logged; unknown codes are ignored.
        ShellLog("mode switch to the OFF mode is not permitted");
        break;
    default:
        break;
    }
}

void CCorvaneApp::activateModeNamed(const std::string& name)
{
    const std::vector<std::string>& names = modeNames();
    const auto found = std::find(names.begin(), names.end(), name);
    // An unknown mode name fails the check.
    ShellAssertParameter(found != names.end(), "newModeIndex != NSNotFound");
    const int newModeIndex = static_cast<int>(found - names.begin());
    goNormal();

    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    NSNotification willSet{"KivoModeWillSetNotification", this, {{kModeKey, PlistValue(names[newModeIndex])}}};
    // The will-set notification is posted to observers first, then handled by the application
    // itself. Both happen while m_currentModeIndex still names the old mode, which
    // modeWillSetNotification reads through activeModeName.
    center.postNotification(willSet);
    modeWillSetNotification(willSet);

    m_currentModeIndex = newModeIndex;

    NSNotification didSet{"KivoModeDidSetNotification", this, {{kModeKey, PlistValue(names[newModeIndex])}}};
    // On did-set the order is reversed: the application's windows adopt their state before
    // observers hear about it.
    modeDidSetNotification(didSet);
    center.postNotification(didSet);

    // May be refused while a modal run is active; see setNeedsUpdate.
    setNeedsUpdate(true);
}

namespace {
std::string ModeIn(const NSNotification& notification)
{
    const auto found = notification.userInfo.find(kModeKey);
    // Empty when the key is missing or holds no string.
    return found != notification.userInfo.end() && found->second.AsString() ? *found->second.AsString()
                                                                             : std::string();
}
} // namespace

void CCorvaneApp::modeWillSetNotification(const NSNotification& notification)
{
    const std::string oldMode = activeModeName();
    const std::string newMode = ModeIn(notification);
    // True only for the launch switch from OffMode to OffMode while the flag is set.
    const bool launching = oldMode == kOffMode && newMode == oldMode && m_dontStoreCurrentStateSettings;
    if (!launching) {
        PlistValue::Dictionary modeSettings = settingsForModeNamed(oldMode);
        for (KivoWindowController* controller : windowControllersForModeNamed(oldMode)) {
            // Minimized windows are restored before their state is captured.
            if (controller->isWindowLoaded() && controller->window()->isMinimized())
                controller->window()->showNormal();
            // Every old-mode controller writes into the same dictionary, which is then stored once
            // for that mode.
            controller->populateState(modeSettings);
            controller->processModeWillSet(this);
        }
        setSettingsForModeNamed(modeSettings, oldMode);
    }
    // The menu bar is switched in every case, the launch switch included.
    updateMenuBarForModeNamed(newMode);
}

void CCorvaneApp::modeDidSetNotification(const NSNotification& notification)
{
    const std::string newMode = ModeIn(notification);
    const PlistValue::Dictionary modeSettings = settingsForModeNamed(newMode);
    const std::vector<KivoWindowController*> controllers = windowControllersForModeNamed(newMode);
    // Every controller finishes processModeDidSet before any of them adopts state.
    for (KivoWindowController* controller : controllers)
        controller->processModeDidSet(this);
    for (KivoWindowController* controller : controllers) {
        controller->adoptState(modeSettings);
        controller->postprocessModeDidSet(this);
    }
    if (m_currentDocument)
        m_currentDocument->showWindows();
}

// Settings

PlistValue::Dictionary CCorvaneApp::settings() const
{
    // One dictionary holds everything, keyed by mode name, for example {"DrawingMode": {...},
    // "ScenePlanningMode": {...}}. A missing entry gives an empty one.
    return NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(BundleIdentifier()).value_or(
        PlistValue::Dictionary{});
}

void CCorvaneApp::setSettings(const PlistValue::Dictionary& settings)
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    // Each write replaces the whole dictionary and synchronizes at once.
    defaults.setObject(PlistValue(settings), BundleIdentifier());
    defaults.synchronize();
}

PlistValue::Dictionary CCorvaneApp::settingsForModeNamed(const std::string& name) const
{
    const PlistValue::Dictionary all = settings();
    const auto found = all.find(name);
    // An entry that is not a dictionary counts as none.
    if (found != all.end() && found->second.AsDictionary())
        return *found->second.AsDictionary();
    return {};
}

void CCorvaneApp::setSettingsForModeNamed(const PlistValue::Dictionary& modeSettings, const std::string& name)
{
    PlistValue::Dictionary all = settings();
    // Read, modify, write: only this mode's entry changes.
    all[name] = PlistValue(modeSettings);
    setSettings(all);
}

// The registry

void CCorvaneApp::registerWindowController(SortableItem* item)
{
    if (auto* controller = dynamic_cast<KivoWindowController*>(item)) {
        m_windowControllers.push_back(controller);
        // Called for its side effect: OffMode is seeded before this controller's modes are
        // appended.
        modeNames();
        for (const std::string& mode : controller->modeNames())
            m_modeNames.push_back(mode);
    }
    // Separators pass through too and add a separator to each Window menu that asks for one; the
    // returned item is null for them.
    QAction* canvasItem = processMenu(m_canvasWindowMenu, kWindowMenu, item, kDrawingMode);
    QAction* sceneItem = processMenu(m_sceneWindowMenu, kWindowMenu, item, kScenePlanningMode);
    if (auto* controller = dynamic_cast<KivoWindowController*>(item))
        addWindowCommand(controller, {canvasItem, sceneItem});
}

void CCorvaneApp::unregisterWindowController(KivoWindowController* controller)
{
    removeWindowCommand(controller);
    removeMenuItemForController(controller, m_canvasWindowMenu);
    removeMenuItemForController(controller, m_sceneWindowMenu);
    m_windowControllers.erase(std::remove(m_windowControllers.begin(), m_windowControllers.end(), controller),
                              m_windowControllers.end());
    // Reads the current mode index, so it must still be valid at this point.
    updateMenuBarForModeNamed(activeModeName());
}

std::vector<KivoWindowController*> CCorvaneApp::documentWindowControllers() const
{
    std::vector<KivoWindowController*> found;
    for (KivoWindowController* controller : m_windowControllers) {
        if (controller->isDocumentAdoptable())
            found.push_back(controller);
    }
    return found;
}

std::vector<KivoWindowController*> CCorvaneApp::documentlessWindowControllers() const
{
    std::vector<KivoWindowController*> found;
    for (KivoWindowController* controller : m_windowControllers) {
        if (!controller->isDocumentAdoptable())
            found.push_back(controller);
    }
    return found;
}

std::vector<KivoWindowController*> CCorvaneApp::windowControllersForModeNamed(const std::string& name)
{
    const std::vector<std::string>& names = modeNames();
    // The mode name must be known; otherwise the check fails.
    ShellAssertParameter(std::find(names.begin(), names.end(), name) != names.end(),
                         "[[self modeNames] containsObject:modeName]");
    std::vector<KivoWindowController*> found;
    for (KivoWindowController* controller : m_windowControllers) {
        if (controller->isValidForModeNamed(name))
            found.push_back(controller);
    }
    return found;
}

KivoWindowController* CCorvaneApp::windowControllerWithInternalName(std::string_view name) const
{
    for (KivoWindowController* controller : m_windowControllers) {
        if (controller->internalName() == name)
            return controller;
    }
    return nullptr;
}

// Menus

QAction* CCorvaneApp::processMenu(QMenu* menu, std::string_view menuName, SortableItem* object,
                                  std::string_view modeName)
{
    // No item when the menu or object is null or the object declines this menu and mode.
    if (!menu || !object || !object->needsMenuItemForMenuNamed(menuName, modeName))
        return nullptr;
    if (auto* controller = dynamic_cast<KivoWindowController*>(object)) {
        // The menu parents the item, and the controller may adjust it before its represented
        // object is set.
        auto* item = new QAction(menu);
        QtAction_setSelector(item, "processMenuItemAction:");
        controller->processMenuItemBeforeInstantiating(item, menuName, modeName);
        QtAction_setRepresentedObject(item, controller);
        menu->addAction(item);
        return item;
    }
    menu->addSeparator();
    return nullptr;
}

void CCorvaneApp::removeMenuItemForController(KivoWindowController* controller, QMenu* menu)
{
    if (!menu)
        return;
    // actions() returns a copy, so removing and deleting inside the loop is safe for the
    // iteration.
    for (QAction* item : menu->actions()) {
        if (ControllerOf(item) == controller) {
            menu->removeAction(item);
            delete item;
        }
    }
}

void CCorvaneApp::updateMenuBarForModeNamed(const std::string& name)
{
    if (!m_mainMenu)
        return;
    // The old mode is passed along but ignored by the callee. The Window menu's tail is rebuilt
    // first, then the four variant items, then every window's menu bar.
    processWindowMenuSwitchToModeNamed(name, activeModeName(), m_freeWindowMenuItemIndex);
    // Each field is updated to point at the new item; a null field stays null.
    m_viewMenuItem = replaceMenuBarItem(m_viewMenuItem, viewMenuForModeNamed(name));
    m_toolsMenuItem = replaceMenuBarItem(m_toolsMenuItem, toolsMenuForModeNamed(name));
    m_elementMenuItem = replaceMenuBarItem(m_elementMenuItem, elementMenuForModeNamed(name));
    m_playMenuItem = replaceMenuBarItem(m_playMenuItem, playMenuForModeNamed(name));
    rebuildMenuBars();
}

QMenu* CCorvaneApp::copyMenu(QMenu* menu, QWidget* parent)
{
    // Submenus are copied; the items themselves are the masters', so their
    // titles and key equivalents follow every change made to the masters.
    auto* copy = new QMenu(menu->title(), parent);
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            copy->addMenu(copyMenu(submenu, copy));
        else
            copy->addAction(item);
    }
    return copy;
}

QAction* CCorvaneApp::replaceMenuBarItem(QAction* oldItem, QMenu* menu)
{
    // A missing item is not created.
    if (!oldItem)
        return nullptr;
    const QList<QAction*> items = m_mainMenu->actions();
    const qsizetype index = items.indexOf(oldItem);
    // If oldItem is not in the main menu, indexOf gives -1 and the new item goes before the first
    // item; for the last item, before is null and the new item is appended.
    QAction* before = index + 1 < items.size() ? items.at(index + 1) : nullptr;
    m_mainMenu->removeAction(oldItem);
    // Only a submenu parented by the main menu, one built by an earlier replacement, is deleted.
    if (QMenu* oldMenu = oldItem->menu(); oldMenu && oldMenu->parent() == m_mainMenu)
        delete oldMenu;
    delete oldItem;

    // A mode without that variant menu gets an empty placeholder titled "Empty".
    QMenu* submenu = menu ? copyMenu(menu, m_mainMenu) : new QMenu(QStringLiteral("Empty"), m_mainMenu);
    // The item stands in for the menu's own title action: name it first.
    auto* item = new QAction(submenu->title(), m_mainMenu);
    item->setMenu(submenu);
    m_mainMenu->insertAction(before, item);
    return item;
}

void CCorvaneApp::processWindowMenuSwitchToModeNamed(const std::string& newMode, const std::string&, int firstIndex)
{
    QMenu* modeMenu = windowMenuForModeNamed(newMode);
    QMenu* windowMenu = applicationWindowMenu();
    if (!windowMenu || !modeMenu)
        return;
    const QList<QAction*> items = windowMenu->actions();
    // Items from firstIndex to the end are removed, last first. Only the copies parented by the
    // Window menu are deleted. With 5 fixed items and 4 added entries, indexes 8 down to 5 go.
    for (qsizetype i = items.size() - 1; i >= firstIndex && i >= 0; --i) {
        windowMenu->removeAction(items.at(i));
        if (items.at(i)->parent() == windowMenu)
            delete items.at(i);
    }
    // A separator, then fresh copies of the mode menu's entries.
    windowMenu->addSeparator();
    for (QAction* master : modeMenu->actions())
        windowMenu->addAction(CopyWindowMenuItem(master, windowMenu));
}

void CCorvaneApp::processMenuItemAction(NSValidatedUserInterfaceItem* item)
{
    // An item without a controller does nothing.
    if (KivoWindowController* controller = ControllerOf(item))
        controller->menuItemAction(item);
}

bool CCorvaneApp::validateMenuItemAction(NSValidatedUserInterfaceItem* item)
{
    KivoWindowController* controller = ControllerOf(item);
    return controller && controller->validateMenuItemAction(item);
}

bool CCorvaneApp::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // During a modal run every item is disabled.
    if (m_application && m_application->inModalMode())
        return false;
    // Window menu entries are validated by their controller; everything else by the category
    // validation.
    if (item->action() == "processMenuItemAction:")
        return validateMenuItemAction(item);
    return categoryValidateUserInterfaceItem(item);
}

bool CCorvaneApp::preprocessEvent(QObject* receiver, QEvent* event)
{
    if (predispatchEvent(receiver, event))
        return true;
    // Only close events matter, and only while a document is open.
    if (event->type() != QEvent::Close || !m_documents || !m_documents->currentDocument())
        return false;
    // The window system's close request arrives at the window's handle.
    QMainWindow* window = qobject_cast<QMainWindow*>(receiver);
    if (!window) {
        // The receiver may be the native window; its widget is found by handle.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == receiver)
                window = qobject_cast<QMainWindow*>(widget);
        }
    }
    if (!window || !window->isVisible())
        return false;
    // With another visible main window, the close proceeds normally; only closing the last one
    // turns into quitting.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && qobject_cast<QMainWindow*>(other))
            return false;
    }
    // The event is ignored and true returned, so the window stays open. If the review is
    // cancelled, nothing more happens.
    event->ignore();
    // Quit once this event is done: quitting unloads the window it is for.
    if (m_documents->reviewBeforeQuit() && m_application)
        QTimer::singleShot(0, m_application, [application = m_application] { application->terminate(nullptr); });
    return true;
}

void CCorvaneApp::showAnimProperties()
{
    CCorvaneDoc* document = m_documents ? m_documents->currentDocument() : nullptr;
    if (!document)
        return;
    int32_t width = 0, height = 0, rate = 0;
    CCorvaneDocImp_GetProjectSettings(document->docImp(), &width, &height, &rate);
    DocumentProperties dialog;
    dialog.setFrameRate(rate);
    dialog.setCameraWidth(width, height);
    // Any result other than 1 leaves the project settings unchanged.
    if (dialog.run() != 1)
        return;
    int newWidth = 0, newHeight = 0;
    dialog.getCameraWidth(&newWidth, &newHeight);
    CCorvaneDocImp_SetProjectSettings(document->docImp(), newWidth, newHeight, dialog.frameRate());
}

QObject* CCorvaneApp::menuWithIndex(int index, QObject* root)
{
    if (root && root == m_mainMenu) {
        // Special codes on the main menu: positive values select canvas menus and negative values
        // scene menus. menuWithIndex(-4, main) gives the scene play menu, and 7 or -7 gives a
        // Window menu variant.
        static const std::pair<int, const char*> codes[] = {
            {3, "canvasViewMenu"},     {-3, "sceneViewMenu"},  {4, "canvasPlayMenu"},
            {-4, "scenePlayMenu"},     {5, "canvasElementMenu"}, {-5, "sceneElementMenu"},
            {6, "canvasToolsMenu"},    {-6, "sceneToolsMenu"},
        };
        for (const auto& [code, outlet] : codes) {
            if (code == index)
                return menuForOutlet(outlet);
        }
        if (index == 7)
            return m_canvasWindowMenu;
        if (index == -7)
            return m_sceneWindowMenu;
    }
    if (!root)
        return nullptr;
    QMenu* menu = qobject_cast<QMenu*>(root);
    // A QAction root stands for its submenu. Any other index picks that menu's action: (2, main)
    // gives the third top-level action.
    if (auto* item = qobject_cast<QAction*>(root))
        menu = item->menu();
    if (!menu || index < 0 || index >= menu->actions().size())
        return nullptr;
    return menu->actions().at(index);
}

void CCorvaneApp::installMenuBar(QMainWindow* window)
{
    if (!m_mainMenu || !window)
        return;
    QMenuBar* bar = QtMenuBar_create(window);
    // Each window gets its own bar with copies of the submenus; top-level items without a menu are
    // skipped.
    for (QAction* item : m_mainMenu->actions()) {
        if (QMenu* submenu = item->menu())
            bar->addMenu(copyMenu(submenu, bar));
    }
    window->setMenuBar(bar);
}

void CCorvaneApp::rebuildMenuBars()
{
    for (KivoWindowController* controller : m_windowControllers) {
        // Only loaded windows that are main windows get a bar.
        if (!controller->isWindowLoaded())
            continue;
        if (auto* window = qobject_cast<QMainWindow*>(controller->window()))
            installMenuBar(window);
    }
}

void CCorvaneApp::setNeedsUpdate(bool flag)
{
    // While modal the interface stays as it is until the modal run ends.
    if (flag && m_application && m_application->inModalMode() && !inFullScreen())
        return;
    m_needsUpdate = flag;
}
