/*
 * Window controllers built from the dictionaries of a window list. makeWindowsWithArray creates
 * each controller through the class registry, and initWithDictionary reads its flags, modes, menus
 * and toolbar. The window itself is made lazily by window() from the class registered under the
 * nib name. A controller attaches to a ShellDocument, follows mode changes through the
 * notification center, and saves and restores its frame and visibility under its internal name. It
 * also answers the window-menu items whose tag it sets from a menu name, while a process-wide
 * count of attached main-window controllers decides when closing one closes its document.
 */
#include "Shell/KivoWindowController.h"

#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowControllerOwner.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/ShellAssertion.h"
#include "Shell/ShellDocument.h"
#include "Shell/Toolbars/ToolbarController.h"
#include "Shell/WindowStates.h"

#include "Bundle/NSBundleRef.h"
#include "QtCommandRouting.h"
#include "QtWindowGeometry.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The number of main-window controllers that currently hold a document; setDocument adds one on
// attaching and takes one away on detaching.
int g_attachedMainWindowCount = 0;

// Far beyond any display, well inside what a window coordinate can hold.
constexpr double kLargestFrameCoordinate = 1.0e6;

const char* const kDocumentDidBorn = "DocumentDidBornNotification";
const char* const kDocumentDidDie = "DocumentDidDieNotification";
const char* const kModeWillSet = "KivoModeWillSetNotification";
const char* const kModeDidSet = "KivoModeDidSetNotification";

const std::string* StringIn(const PlistValue& dictionary, std::string_view key) { return dictionary.FindString(key); }

// A key whose value is not a string reads as missing, as it does in the other overload.
const std::string* StringIn(const PlistValue::Dictionary& dictionary, std::string_view key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.AsString();
}

// "YES" in any mix of cases; anything else, or nothing, is NO.
bool FlagIn(const PlistValue& dictionary, std::string_view key)
{
    const std::string* text = StringIn(dictionary, key);
    // Only a three-character value can match, so "Y", "yes " or "true" read as NO.
    if (!text || text->size() != 3)
        return false;
    return std::equal(text->begin(), text->end(), "YES",
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

QString Localized(const std::string& key)
{
    // An empty key skips the table lookup.
    if (key.empty())
        return {};
    // A key the table lacks reads as empty, never as the key itself.
    const std::string text = NSBundle_localizedString(key, "Localizable");
    return text == key ? QString() : QString::fromStdString(text);
}

std::string ModeOf(const NSNotification& notification)
{
    const PlistValue* mode = nullptr;
    const auto found = notification.userInfo.find("KivoModeKey");
    if (found != notification.userInfo.end())
        mode = &found->second;
    // A missing or non-string "KivoModeKey" gives an empty mode name.
    return mode && mode->AsString() ? *mode->AsString() : std::string();
}

ShellDocument* DocumentOf(const NSNotification& notification)
{
    // The sender of these notifications is taken to be the document itself.
    return const_cast<ShellDocument*>(static_cast<const ShellDocument*>(notification.sender));
}

// Stored frames count y upwards from the bottom of the main display and
// read "x:y:width:height"; on screen y counts downwards from the top.
std::string KivoWindowControllerFrameText(const QRect& rect)
{
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    char text[200];
    // On a main display 1080 high, a rect at y 100 that is 200 high is stored with y 1080 - 300 =
    // 780; "%f" writes each number with six decimals.
    std::snprintf(text, sizeof text, "%f:%f:%f:%f", double(rect.x()), double(height - (rect.y() + rect.height())),
                  double(rect.width()), double(rect.height()));
    return text;
}

// The rectangle on screen of a stored frame, its y raised by `offset`;
// nothing when the text is not four numbers that a screen can hold.
std::optional<QRect> KivoWindowControllerFrameFromText(const std::string* text, double offset)
{
    if (!text)
        return std::nullopt;
    std::vector<double> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = text->find(':', start);
        // Each colon-separated piece is read as a number: a piece that is not one reads as 0, and
        // a text without colons gives a single piece.
        parts.push_back(std::strtod(text->substr(start, colon - start).c_str(), nullptr));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    // The settings file is the user's: numbers no screen can hold count as
    // a malformed frame.
    const bool usable = parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](double v) {
        return std::isfinite(v) && std::fabs(v) <= kLargestFrameCoordinate;
    });
    if (!usable)
        return std::nullopt;
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    const long x = std::lround(parts[0]);
    const long w = std::lround(parts[2]);
    const long h = std::lround(parts[3]);
    // This inverts the stored form: with a stored y of 780, height 200, offset 0 and a display
    // 1080 high, top is 1080 - 980 = 100. A positive offset moves the window up on screen.
    const long top = std::lround(height - (parts[1] + offset + parts[3]));
    return QRect(int(x), int(top), int(w), int(h));
}

} // namespace

KivoWindowController::KivoWindowController(QObject* parent) : QObject(parent) {}

KivoWindowController::~KivoWindowController()
{
    // Only a controller that reached observeNotifications has observers to remove.
    if (m_observing)
        NSNotificationCenterRef::defaultCenter().removeObserver(this);
    // A controller that goes while attached leaves its document first.
    if (m_document)
        m_document->removeWindowController(this);
    // The toolbar goes with its window.
    delete m_window;
    m_window = nullptr;
    m_toolbarController.reset();
}

std::vector<std::unique_ptr<KivoWindowController>> KivoWindowController::makeWindowsWithArray(
    const PlistValue::Array& array, const std::function<void(KivoWindowController*)>& created)
{
    std::vector<std::unique_ptr<KivoWindowController>> controllers;
    for (const PlistValue& dictionary : array) {
        const std::string* className = StringIn(dictionary, "controller_name");
        // Entries without a class name are skipped silently.
        if (!className)
            continue;
        std::unique_ptr<QObject> object(ClassRegistry::shared().create(*className));
        auto* controller = qobject_cast<KivoWindowController*>(object.get());
        // A class that is not a window controller, or one whose init fails, is deleted by the
        // unique_ptr.
        if (!controller || !controller->initWithDictionary(dictionary))
            continue;
        // Ownership passes to the vector only after init has succeeded.
        object.release();
        // The callback sees each controller before it is stored; controllers keep the array's
        // order.
        if (created)
            created(controller);
        controllers.emplace_back(controller);
    }
    return controllers;
}

bool KivoWindowController::initWithDictionary(const PlistValue& dictionary)
{
    const std::string* nibName = StringIn(dictionary, "nib_name");
    // Without a nib name the controller is refused before it observes anything or builds a
    // toolbar.
    if (!nibName || nibName->empty())
        return false;
    m_nibName = *nibName;
    populateControllerInfo(dictionary);
    applyInitialSettings(dictionary);
    observeNotifications();
    if (isToolbarSupported())
        m_toolbarController = std::make_unique<ToolbarController>(toolbarDictionaryName(), toolbarIdentifier());
    return true;
}

void KivoWindowController::populateControllerInfo(const PlistValue& dictionary)
{
    // A string hint is read by strtol, so "12abc" gives 12 and a text without digits gives 0.
    if (const std::string* hint = StringIn(dictionary, "sort_hint"))
        m_sortingHint = static_cast<int>(std::strtol(hint->c_str(), nullptr, 10));
    else if (const PlistValue* number = dictionary.Find("sort_hint"); number && number->Number())
        m_sortingHint = static_cast<int>(*number->Number());
    if (const std::string* name = StringIn(dictionary, "internal_name"))
        m_internalName = *name;
    if (const PlistValue* modes = dictionary.Find("modes"); modes && modes->AsArray()) {
        for (const PlistValue& mode : *modes->AsArray()) {
            // Mode entries that are not strings are dropped.
            if (const std::string* text = mode.AsString())
                m_modeNames.push_back(*text);
        }
    }
    if (const PlistValue* menus = dictionary.Find("menus"); menus && menus->AsDictionary())
        m_instantiableMenus = *menus->AsDictionary();
}

void KivoWindowController::applyInitialSettings(const PlistValue& dictionary)
{
    m_isMainWindow = FlagIn(dictionary, "is_main_window");
    m_hasStorableState = FlagIn(dictionary, "has_storable_state");
    m_documentAdoptable = FlagIn(dictionary, "is_document_adoptable");
    m_wantsInitiallyBeVisible = FlagIn(dictionary, "wants_initial_visibility");
    const std::string* category = StringIn(dictionary, "command_category");
    const std::string* descriptionKey = StringIn(dictionary, "localized_description_key");
    if (category) {
        m_commandGroupName = *category;
        // The description is localized only for a controller that has a command category.
        if (descriptionKey)
            m_localizedCommandDescription = Localized(*descriptionKey);
    }
    m_fullScreenMode = FlagIn(dictionary, "full_screen_mode");
    m_wantRootWindow = FlagIn(dictionary, "want_root_window");
    // Any value here turns this on, even "NO": only the key's presence counts.
    m_shouldRemoveAllButCloseButton = dictionary.Find("remove_all_but_close_button") != nullptr;
}

void KivoWindowController::observeNotifications()
{
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    center.addObserver(this, [this](const NSNotification& n) { documentDidDie(DocumentOf(n)); }, kDocumentDidDie);
    center.addObserver(this, [this](const NSNotification& n) { documentDidBorn(DocumentOf(n)); }, kDocumentDidBorn);
    center.addObserver(this, [this](const NSNotification& n) { modeWillSet(ModeOf(n)); }, kModeWillSet);
    center.addObserver(this, [this](const NSNotification& n) { modeDidSet(ModeOf(n)); }, kModeDidSet);
    m_observing = true;
}

QString KivoWindowController::localizedName() const
{
    return Localized(m_internalName);
}

bool KivoWindowController::isValidForModeNamed(std::string_view modeName) const
{
    // The match is exact; a controller with no modes is valid for none.
    return std::find(m_modeNames.begin(), m_modeNames.end(), modeName) != m_modeNames.end();
}

QWidget* KivoWindowController::window()
{
    if (!m_window) {
        QObject* object = ClassRegistry::shared().create(m_nibName);
        // qobject_cast gives null for a class that is not a widget, and that object is deleted
        // below.
        m_window = qobject_cast<QWidget*>(object);
        if (!m_window) {
            // A window list naming a class the program lacks still gets a
            // window, so the controller's menus and states keep working.
            ShellLog("no window class is registered as \"" + m_nibName + "\"");
            delete object;
            m_window = new QMainWindow;
        }
        // The filter keeps the edited mark current. It and m_window are both in place before
        // windowDidLoad, so a call to window() from there returns this window instead of making
        // another.
        m_window->installEventFilter(this);
        windowDidLoad();
    }
    return m_window;
}

void KivoWindowController::windowDidLoad()
{
    // A first title; synchronizeWindowTitleWithDocumentName below replaces it once a document is
    // attached.
    m_window->setWindowTitle(localizedName());
    if (m_shouldRemoveAllButCloseButton)
        removeAllButCloseButton();
    if (auto* mainWindow = qobject_cast<QMainWindow*>(m_window)) {
        // Only a main-window class gets the owner's menu bar, and only when there is an owner.
        if (KivoWindowControllerOwner* owner = kivoOwner())
            owner->installMenuBar(mainWindow);
    }
    if (isToolbarSupported() && m_toolbarController)
        m_toolbarController->setupToolbarToWindow(m_window);
    synchronizeWindowTitleWithDocumentName();
}

void KivoWindowController::removeAllButCloseButton()
{
    // Qt has no buttons to take out one by one: the title bar is told which
    // ones to draw.
    QWidget* w = window();
    // Qt hides a shown window whose flags change; when called from windowDidLoad this runs before
    // the window is first shown.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

bool KivoWindowController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

void KivoWindowController::showWindow(QObject*)
{
    QWidget* w = window();
    w->show();
    w->raise();
    // A panel that takes no keyboard (a tool palette) leaves the key window
    // where it is.
    if (!w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        w->activateWindow();
}

void KivoWindowController::orderOut(QObject*)
{
    // Hiding never creates the window.
    if (m_window)
        m_window->hide();
}

bool KivoWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The edited mark follows the document whenever the window changes.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        setDocumentEdited(m_document && m_document->isDocumentEdited());
    return QObject::eventFilter(watched, event);
}

// Document attachment

void KivoWindowController::setDocument(ShellDocument* document)
{
    m_document = document;
    // The count follows every call: a main-window controller counts while it holds a document.
    if (m_isMainWindow)
        g_attachedMainWindowCount += document ? 1 : -1;
    // While there is no window yet, windowDidLoad sets the title when the window is made.
    if (m_window)
        synchronizeWindowTitleWithDocumentName();
}

int KivoWindowController::attachedMainWindowCount()
{
    return g_attachedMainWindowCount;
}

bool KivoWindowController::shouldCloseDocument() const
{
    if (!m_isMainWindow)
        return false;
    // An attached window counts itself, so it closes the document only as the last attached main
    // window: with two attached the count is 2 and the answer is false.
    return m_document ? g_attachedMainWindowCount <= 1 : g_attachedMainWindowCount <= 0;
}

void KivoWindowController::setDocumentEdited(bool edited)
{
    // Called after every event: Qt retitles the window on each call, so only
    // a change reaches it.
    const bool mark = edited && m_document && showsDocumentEdited();
    if (!m_window || m_window->isWindowModified() == mark)
        return;
    // Qt shows the mark at the title's placeholder; a title set since
    // without one gets the document's title back first.
    if (mark && !m_window->windowTitle().contains(QStringLiteral("[*]")))
        synchronizeWindowTitleWithDocumentName();
    m_window->setWindowModified(mark);
}

QString KivoWindowController::windowTitleForDocumentDisplayName(const QString& displayName) const
{
    // Main windows show the document's name, other windows their own localized name.
    return m_isMainWindow ? displayName : localizedName();
}

void KivoWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!m_window)
        return;
    QString title;
    // A window of the document names it as its controller says.
    if (m_document) {
        title = windowTitleForDocumentDisplayName(m_document->displayName());
        // "[*]" is where a window that shows the edited mark shows it.
        if (showsDocumentEdited() && !title.isNull() && !title.contains(QStringLiteral("[*]")))
            title += QStringLiteral("[*]");
        if (m_isMainWindow && !m_document->fileName().isEmpty())
            m_window->setWindowFilePath(m_document->fileName());
    } else {
        title = localizedName();
    }
    // A name the string table lacks gives a null title, which leaves the current title in place.
    if (!title.isNull())
        m_window->setWindowTitle(title);
}

// Visibility

bool KivoWindowController::determineVisibleState() const
{
    // A window that follows the document counts as visible while attached, whether or not it is on
    // screen; any other window counts only by being on screen.
    return m_documentAdoptable ? m_document != nullptr : isWindowVisible();
}

void KivoWindowController::putWindowFront(QObject* sender, bool display)
{
    if (m_documentAdoptable) {
        ShellDocument* current = kivoOwner() ? kivoOwner()->currentDocument() : nullptr;
        // A window that follows the document needs a current document to join.
        ShellAssert(current != nullptr, "bringing to front document-related window while ther's no document");
        current->addWindowController(this);
    } else {
        // A window that does not follow the document is always shown here, whatever the caller
        // asked.
        display = true;
    }
    if (!isWindowVisible() && display)
        showWindow(sender);
}

void KivoWindowController::putWindowOut(QObject* sender, bool display)
{
    if (!m_documentAdoptable)
        display = true;
    // The window is hidden before it leaves the document.
    if (isWindowVisible() && display)
        orderOut(sender);
    if (m_documentAdoptable) {
        ShellDocument* current = kivoOwner() ? kivoOwner()->currentDocument() : nullptr;
        ShellAssert(current != nullptr, "ordering out document-related window while ther's no document");
        current->removeWindowController(this);
    }
}

void KivoWindowController::bringWindowToFront(QObject* sender)
{
    if (m_documentAdoptable) {
        ShellDocument* current = kivoOwner() ? kivoOwner()->currentDocument() : nullptr;
        ShellAssert(current != nullptr, "bringing to front document-related window while ther's no document");
        current->addWindowController(this);
    }
    // Unlike putWindowFront, this shows the window even when it is already visible, raising and
    // activating it again.
    showWindow(sender);
}

void KivoWindowController::toggleWindowState(QObject* sender)
{
    // Visibility on screen decides here, not the stored state.
    if (isWindowVisible())
        putWindowOut(sender, true);
    else
        putWindowFront(sender, true);
}

// Mode processing

void KivoWindowController::processModeWillSet(KivoWindowControllerOwner*)
{
    // Every controller hides at a mode change; those that follow the document also leave it.
    orderOut(nullptr);
    if (m_documentAdoptable && m_document)
        m_document->removeWindowController(this);
}

void KivoWindowController::processModeDidSet(KivoWindowControllerOwner* owner)
{
    if (!m_documentAdoptable)
        return;
    ShellAssert(m_document == nullptr, "new document set while older still in place");
    // Controllers with storable state are not attached here; adoptNamedState attaches them through
    // putWindowFront when their stored visibility asks for it.
    if (!m_hasStorableState && owner && owner->currentDocument())
        owner->currentDocument()->addWindowController(this);
}

// Only a main-window controller, and only while no main-window controller holds a document, is put
// front here: one that does not follow the document is shown, while one that does joins the
// current document.
void KivoWindowController::postprocessModeDidSet(KivoWindowControllerOwner*)
{
    // The window menus list the windows through the controllers' own items.
    if (m_isMainWindow && g_attachedMainWindowCount == 0)
        putWindowFront(this, false);
    // Shown and ordered front; which window of the mode becomes key is the
    // document's choice, made next (an X window asked to become key before
    // it is mapped takes the keyboard once it maps, after any later ask).
    if (m_documentAdoptable && m_document) {
        QWidget* shown = window();
        shown->show();
        shown->raise();
    }
}

// Stored states

bool KivoWindowController::isStorableNow() const
{
    const bool fullScreen = kivoOwner() && kivoOwner()->inFullScreen();
    // In full screen, a controller whose content moved into a root window neither writes nor reads
    // its state while full screen lasts.
    return m_hasStorableState && (!fullScreen || !m_wantRootWindow);
}

void KivoWindowController::populateState(PlistValue::Dictionary& settings)
{
    if (!isStorableNow())
        return;
    PlistValue& entry = settings[m_internalName];
    // A missing entry, or one that is not a dictionary, is replaced by an empty dictionary.
    if (!entry.AsDictionary())
        entry = PlistValue(PlistValue::Dictionary{});
    populateNamedState(*entry.AsDictionary());
}

void KivoWindowController::adoptState(const PlistValue::Dictionary& settings)
{
    if (!isStorableNow())
        return;
    const auto found = settings.find(m_internalName);
    // With no stored entry the defaults apply: there is no frame to place and, with no visibility
    // stored, the window is wanted shown.
    if (found != settings.end() && found->second.AsDictionary())
        adoptNamedState(*found->second.AsDictionary());
    else
        adoptNamedState({});
}

void KivoWindowController::populateNamedState(PlistValue::Dictionary& state)
{
    state["visible"] = determineVisibleState() ? "YES" : "NO";
    // window() creates the window if it does not exist yet, so there is a placement to report.
    const QtWindowGeometry::Placement placement = QtWindowGeometry::placementOf(window());
    state["frame"] = KivoWindowControllerFrameText(placement.frame);
    // The client area beside the frame, so that the window comes back as it
    // was whether or not the window manager has framed it by then. A window
    // still waiting for its frame has none to tell, and one kept from before
    // would contradict the frame.
    if (placement.client)
        state["content"] = KivoWindowControllerFrameText(*placement.client);
    else
        state.erase("content");
}

void KivoWindowController::adoptNamedState(const PlistValue::Dictionary& state)
{
    const std::string* frame = StringIn(state, "frame");
    const std::string* visible = StringIn(state, "visible");
    // The client area is read only alongside a top-level frame, never alongside a frame taken from
    // the per-screen variants.
    const std::optional<QRect> content = frame ? KivoWindowControllerFrameFromText(StringIn(state, "content"), 0)
                                               : std::nullopt;
    double offset = 0;
    const auto modes = state.find("modes");
    if (modes != state.end() && modes->second.AsDictionary()) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : *modes->second.AsDictionary())
            keys.push_back(key);
        // The variant is chosen by screen size from the keys of "modes". Its frame and visibility
        // fill in only what the top level lacks, and the offset applies only to a variant's frame.
        const std::string best = BestScreenSizeKey(keys);
        const PlistValue* variant = modes->second.Find(best);
        if (!frame && variant) {
            frame = StringIn(*variant, "frame");
            offset = ScreenHeightOffsetForKey(best);
        }
        if (!visible && variant)
            visible = StringIn(*variant, "visible");
    }
    // Wanting initial visibility overrides a stored "NO", and a missing visibility also counts as
    // shown.
    const bool wanted = m_wantsInitiallyBeVisible || !visible || *visible == "YES";

    const std::optional<QRect> placed = KivoWindowControllerFrameFromText(frame, offset);
    // A client area counts only inside the frame stored with it: a program
    // that knew nothing of it may have moved the frame since.
    if (placed && content && placed->contains(*content))
        QtWindowGeometry::placeClient(window(), *content);
    else if (placed)
        QtWindowGeometry::placeFrame(window(), *placed);
    else
        window();

    // Visibility changes only when it differs. Since display is false, a window that follows the
    // document joins or leaves the document here without being shown or hidden.
    if (wanted != determineVisibleState()) {
        if (wanted)
            putWindowFront(this, false);
        else
            putWindowOut(this, false);
    }
}

// Window-menu items

int KivoWindowController::tagForMenuName(std::string_view menuName)
{
    // The same name gives the same tag within a run, and the mask clears the sign bit so the tag
    // is never negative.
    return static_cast<int>(std::hash<std::string_view>{}(menuName) & 0x7fffffff);
}

bool KivoWindowController::needsMenuItemForMenuNamed(std::string_view menuName, std::string_view modeName) const
{
    // An item is wanted only for a menu the dictionary lists and a mode the controller belongs to.
    return m_instantiableMenus.find(menuName) != m_instantiableMenus.end() && isValidForModeNamed(modeName);
}

void KivoWindowController::processMenuItemBeforeInstantiating(QAction* item, std::string_view menuName,
                                                              std::string_view modeName)
{
    const auto found = m_instantiableMenus.find(menuName);
    if (found == m_instantiableMenus.end() || !isValidForModeNamed(modeName))
        return;
    // The item keeps its selector and takes the menu's tag, which descriptionForSender later
    // matches to find this menu's description.
    QtAction_setSelector(item, QtAction_selector(item), tagForMenuName(menuName));
    item->setText(localizedName());
    const std::string* accelerator = found->second.AsDictionary() ? StringIn(found->second, "menu_item_accel") : nullptr;
    // An absent accelerator passes an empty text.
    const std::string text = accelerator ? *accelerator : std::string();
    MenuItem_setKeyEquivalent(item, QString::fromStdString(KeyEquivalentFromAccelerator(text)),
                              ModifierMaskFromAccelerator(text));
}

const PlistValue::Dictionary& KivoWindowController::descriptionForSender(const NSValidatedUserInterfaceItem* item) const
{
    // A null sender looks for tag 0.
    const int tag = item ? item->tag() : 0;
    for (const auto& [menuName, description] : m_instantiableMenus) {
        if (tagForMenuName(menuName) == tag && description.AsDictionary())
            return *description.AsDictionary();
    }
    // Throws when no listed menu has the sender's tag.
    throw ShellAssertion("no menu set");
}

std::string KivoWindowController::actionNameForSender(const NSValidatedUserInterfaceItem* item) const
{
    const std::string* action = StringIn(descriptionForSender(item), "menu_item_action");
    ShellAssert(action != nullptr, "no menu action set");
    return *action;
}

void KivoWindowController::menuItemAction(NSValidatedUserInterfaceItem* item)
{
    const std::string action = actionNameForSender(item);
    // Only the two action names used in menu descriptions are handled; any other throws.
    if (action == "menu_item_bring2front_action")
        bringWindowToFront(nullptr);
    else if (action == "menu_item_showhide_action")
        toggleWindowState(nullptr);
    else
        throw ShellAssertion("-[KivoWindowController menuItemAction:] invalid sender");
}

bool KivoWindowController::validateMenuItemAction(NSValidatedUserInterfaceItem* item)
{
    // The toggling style is applied before the enable checks, so a disabled item still shows the
    // window's state.
    if (actionNameForSender(item) == "menu_item_showhide_action")
        applyTogglingStyleToMenuItem(item);
    KivoWindowControllerOwner* owner = kivoOwner();
    // The item of a window that follows the document is disabled while there is no current
    // document.
    if (m_documentAdoptable && !(owner && owner->currentDocument()))
        return false;
    return owner && isValidForModeNamed(owner->activeModeName());
}

int KivoWindowController::menuItemTogglingStyleForSender(const NSValidatedUserInterfaceItem* item) const
{
    const PlistValue::Dictionary& description = descriptionForSender(item);
    // The key's presence selects the prefixed style (1), whatever its value.
    return description.find("menu_item_prefix_toggling_style") != description.end() ? 1 : 0;
}

namespace {

std::string PrefixEntry(const PlistValue::Dictionary& description, std::string_view key)
{
    const auto style = description.find("menu_item_prefix_toggling_style");
    // With no prefix style, or no entry for the key, the prefix is empty.
    if (style == description.end())
        return {};
    const PlistValue* value = style->second.Find(key);
    return value && value->AsString() ? *value->AsString() : std::string();
}

} // namespace

std::string KivoWindowController::shownPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const
{
    return PrefixEntry(descriptionForSender(item), "menu_item_prefix_shown");
}

std::string KivoWindowController::hiddenPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const
{
    return PrefixEntry(descriptionForSender(item), "menu_item_prefix_hidden");
}

QString KivoWindowController::localizedShownPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const
{
    return Localized(shownPrefixStringForSender(item));
}

QString KivoWindowController::localizedHiddenPrefixStringForSender(const NSValidatedUserInterfaceItem* item) const
{
    return Localized(hiddenPrefixStringForSender(item));
}

void KivoWindowController::applyTogglingStyleToMenuItem(NSValidatedUserInterfaceItem* item)
{
    const bool visible = isWindowVisible();
    if (menuItemTogglingStyleForSender(item) == 0) {
        // Style 0 marks the item while the window is on screen.
        item->setState(visible ? NSOnState : NSOffState);
        return;
    }
    item->setState(NSOffState);
    const QString prefix = visible ? localizedShownPrefixStringForSender(item) : localizedHiddenPrefixStringForSender(item);
    // Style 1 shows no mark. The title is the localized prefix for the current visibility followed
    // by the window's name, and a prefix missing from the table leaves just the name.
    item->setTitle((prefix + localizedName()).toStdString());
}
