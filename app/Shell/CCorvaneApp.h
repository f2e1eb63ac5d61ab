#pragma once

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "Shell/KivoWindowControllerOwner.h"
#include "Shell/MenuRepository.h"
#endif
#include "Shell/ZVApplication.h"

#include "Responder/NSResponder.h"

#include "Shell/UT_ShellHooks.h"

#include "UIResolverProtocol.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCorvaneDocImp;
class KivoWindowController;
struct NSNotification;
class ProjectDocumentController;
class QAction;
class QMenu;
class SortableItem;
class EventPredispatcherProtocol;
class UIBinder;
class UIlessTarget;
class WelcomePage;
class ZVApplication;

// The application delegate: starts and stops the program from the lists of
// its bundle, keeps the registry of window controllers, switches between
// the modes ("OffMode", "DrawingMode", "ScenePlanningMode") with their
// window layouts, and owns the menu bar, whose View, Tools, Element and Play
// menus and Window-menu tail change with the mode.
//
// The menus built from the main-menu resource are masters; the menu bar of
// every main window is a copy made afresh on each rebuild.
class CCorvaneApp : public QObject,
                    public NSResponder,
                    public ZVApplicationDelegate,
                    public MenuRepositoryDispatcher,
                    public KivoWindowControllerOwner,
                    public UIResolverProtocol {
    Q_OBJECT
public:
    explicit CCorvaneApp(ZVApplication* application);
    ~CCorvaneApp() override;
    CCorvaneApp(const CCorvaneApp&) = delete;
    CCorvaneApp& operator=(const CCorvaneApp&) = delete;

    static CCorvaneApp* theApp();

    // Builds the main menu and the mode variants from the main-menu resource:
    // {"main_menu": menu, "variant_menus": {outlet: menu}, "outlets":
    // {"viewMenuItem"|"toolsMenuItem"|"elementMenuItem"|"playMenuItem"|
    // "windowMenuItem": index in the main menu}}.
    void awakeFromNib(const PlistValue& resource);
    // The bundle's main-menu resource ("MainMenu.plist"); empty when missing.
    static PlistValue mainMenuResource();

    // Start-up and termination.
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) const { return false; }
    bool applicationShouldOpenUntitledFile() const { return false; }
    void preloadWindows();
    void unloadWindows();
    // Sees the name of each termination step as it runs (tests).
    void setStepObserver(std::function<void(std::string_view)> observer) { m_stepObserver = std::move(observer); }

    // Modes.
    const std::vector<std::string>& modeNames() override;
    static int modeForName(std::string_view name);
    std::string activeModeName() const override;
    static int currentMode();
    void activateModeNamed(const std::string& name) override;
    bool inFullScreen() const override { return m_fullScreen != nullptr; }

    // Per-mode window settings in the user defaults.
    PlistValue::Dictionary settings() const override;
    void setSettings(const PlistValue::Dictionary& settings) override;
    PlistValue::Dictionary settingsForModeNamed(const std::string& name) const override;
    void setSettingsForModeNamed(const PlistValue::Dictionary& settings, const std::string& name) override;

    // The registry of window controllers.
    void registerWindowController(SortableItem* item);
    void unregisterWindowController(KivoWindowController* controller);
    const std::vector<KivoWindowController*>& windowControllers() const { return m_windowControllers; }
    std::vector<KivoWindowController*> documentWindowControllers() const;
    std::vector<KivoWindowController*> documentlessWindowControllers() const;
    std::vector<KivoWindowController*> windowControllersForModeNamed(const std::string& name);
    KivoWindowController* windowControllerWithInternalName(std::string_view name) const;
    // Takes ownership of items made outside preloadWindows (tests).
    void adoptItem(std::unique_ptr<SortableItem> item);

    // Menus.
    QMenu* mainMenu() const { return m_mainMenu; }
    QMenu* applicationWindowMenu() const;
    QAction* processMenu(QMenu* menu, std::string_view menuName, SortableItem* object, std::string_view modeName);
    void removeMenuItemForController(KivoWindowController* controller, QMenu* menu);
    void updateMenuBarForModeNamed(const std::string& name);
    QAction* replaceMenuBarItem(QAction* oldItem, QMenu* menu);
    void processWindowMenuSwitchToModeNamed(const std::string& newMode, const std::string& oldMode, int firstIndex);
    void processMenuItemAction(NSValidatedUserInterfaceItem* item);
    bool validateMenuItemAction(NSValidatedUserInterfaceItem* item);

    // The delegate's place in the responder chain: it answers the window
    // menus' entries and "terminate:", and refuses every item while modal.
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override;
    std::string className() const override { return "CCorvaneApp"; }
    int freeWindowMenuItemIndex() const { return m_freeWindowMenuItemIndex; }

    QAction* viewMenuItem() const { return m_viewMenuItem; }
    QAction* toolsMenuItem() const { return m_toolsMenuItem; }
    QAction* elementMenuItem() const { return m_elementMenuItem; }
    QAction* playMenuItem() const { return m_playMenuItem; }
    // Variant menus by role, as the outlets name them ("canvasViewMenu").
    QMenu* menuForOutlet(std::string_view outlet) const;
    void setMenuForOutlet(std::string_view outlet, QMenu* menu);
    QMenu* canvasWindowMenu() const { return m_canvasWindowMenu; }
    QMenu* sceneWindowMenu() const { return m_sceneWindowMenu; }
    QMenu* viewMenuForModeNamed(std::string_view mode) const;
    QMenu* toolsMenuForModeNamed(std::string_view mode) const;
    QMenu* elementMenuForModeNamed(std::string_view mode) const;
    QMenu* playMenuForModeNamed(std::string_view mode) const;
    QMenu* windowMenuForModeNamed(std::string_view mode) const;

    QObject* menuWithIndex(int index, QObject* root) override;

    // Copies the menu bar into a main window.
    void installMenuBar(QMainWindow* window) override;

    // The open document (the document controller's, once it exists).
    ShellDocument* currentDocument() const override { return m_currentDocument; }
    void setCurrentDocument(ShellDocument* document) { m_currentDocument = document; }
    // The single-document control: new, open, close and the review before
    // quitting.
    ProjectDocumentController* documentController() const { return m_documents.get(); }
    // The project properties dialog on the open project.
    void showAnimProperties();

    // Closing the last main window quits, after the open project was
    // reviewed as Close does (Cancel keeps the window and the program).
    bool preprocessEvent(QObject* receiver, QEvent* event) override;

    // Interface updates.
    void setNeedsUpdate(bool flag) override;
    bool needsUpdate() const { return m_needsUpdate; }

    // Command targets: the binder's resolver, the head of the chain of
    // target servers, the event predispatcher and the chain's key dispatch.
    std::shared_ptr<UIlessTarget> serverForTargetDescription(const PlistValue::Dictionary& description) override;
    NSResponder* actionTargetWithName(const std::string* name);
    UIlessTarget* firstServer();
    UIBinder* binder() const { return m_binder.get(); }
    // Builds the binder (null without a usable definitions list).
    void makeBinder();
    EventPredispatcherProtocol* predispatcher() const { return m_predispatcher; }
    // The predispatcher, then the chain of target servers; true when consumed.
    bool predispatchEvent(QObject* receiver, QEvent* event);
    // Accepts a shortcut override whose key a server would perform, so that
    // no menu's key equivalent takes the key first; true when accepted.
    bool claimBoundShortcut(QEvent* event);
    // Posts one "ToolbarUpdateNotification" per update cycle when an update
    // is pending (at once while modal).
    void applicationDidUpdateNotification();
    // Whether a click that activates a window may also act.
    bool wantsClickThrough();
    // Back in front: every window of the program comes to the front.
    void applicationDidBecomeActive();

    // Full screen.
    bool goFullScreen();
    bool goNormal();

    // The application's own menu commands: their enabling (after the modal
    // and window-menu rules of validateUserInterfaceItem), the preferences
    // window (in-view playback stopped first) and the help page.
    bool categoryValidateUserInterfaceItem(NSValidatedUserInterfaceItem* item);
    void showPreferences();
    static bool showHelp();
    // The welcome page of the bundle, which reports once per run that no
    // browser could show it.
    WelcomePage& welcomePage() { return *m_welcomePage; }

private:
    struct FullScreenRecord;
    void step(std::string_view name);
    void handleObservedNotification(const NSNotification& notification);
    void addWindowCommand(KivoWindowController* controller, const std::vector<QAction*>& items);
    void removeWindowCommand(KivoWindowController* controller);
    void modeWillSetNotification(const NSNotification& notification);
    void modeDidSetNotification(const NSNotification& notification);
    void addObservers();
    void removeObservers();
    void openWelcomePageOnFirstRun();
    void rebuildMenuBars();
    QMenu* copyMenu(QMenu* menu, QWidget* parent);
    QAction** menuItemField(std::string_view outlet);
    void addCommandHandlingActions();
    NSResponder* documentResponder() const;
    void forwardToDocument(const std::string& action, NSValidatedUserInterfaceItem* sender);
    void playDocument(bool scenePlanning, bool wholeMovie);

    ZVApplication* m_application;
    QMenu* m_mainMenu = nullptr;
    QAction* m_viewMenuItem = nullptr;
    QAction* m_toolsMenuItem = nullptr;
    QAction* m_elementMenuItem = nullptr;
    QAction* m_playMenuItem = nullptr;
    QAction* m_windowMenuItem = nullptr;
    struct VariantMenus;
    std::unique_ptr<VariantMenus> m_variants;
    QMenu* m_canvasWindowMenu = nullptr;
    QMenu* m_sceneWindowMenu = nullptr;

    std::vector<KivoWindowController*> m_windowControllers;
    std::vector<std::unique_ptr<SortableItem>> m_ownedItems;
    std::vector<std::string> m_modeNames;
    int m_currentModeIndex = 0;
    int m_freeWindowMenuItemIndex = 0;
    bool m_needsUpdate = false;
    bool m_dontStoreCurrentStateSettings = false;

    std::unique_ptr<MenuRepository> m_menuRepository;
    std::unique_ptr<ProjectDocumentController> m_documents;
    ShellDocument* m_currentDocument = nullptr;
    UT_ShellHooks m_previousHooks;
    std::function<void(std::string_view)> m_stepObserver;

    std::shared_ptr<UIlessTarget> m_firstServer;
    std::unique_ptr<UIBinder> m_binder;
    EventPredispatcherProtocol* m_predispatcher = nullptr;
    bool m_applicationWasInactive = false;
    std::unique_ptr<FullScreenRecord> m_fullScreen;
    std::unique_ptr<WelcomePage> m_welcomePage;
};

// The engine's view of the modes: 0 off, 1 drawing, 3 scene planning.
int CCorvaneApp_currentMode();
// 1 and 3 switch modes (a document must be open); 0 is refused with a log
// line; anything else is ignored.
void CCorvaneApp_activateMode(int mode);
CCorvaneApp* CCorvaneApp_theApp();
// Plays the open project in the playback window and returns when that has
// closed: the document's engine side, whether the scene plays as composed in
// scene planning, and whether the whole movie plays. The playback windows
// live above the shell, so the program installs the player at start-up;
// until then the Play menu's commands do nothing.
using CCorvaneAppDocumentPlayer = std::function<void(CCorvaneDocImp* document, bool scenePlanning, bool wholeMovie)>;
// Returns the player installed before.
CCorvaneAppDocumentPlayer CCorvaneApp_setDocumentPlayer(CCorvaneAppDocumentPlayer player);
// The File menu's QuickTime movie export of the open project. The export
// dialog lives above the shell, so the program installs it at start-up; until
// then the command does nothing. Returns the exporter installed before.
using CCorvaneAppMovieExporter = std::function<void()>;
CCorvaneAppMovieExporter CCorvaneApp_setMovieExporter(CCorvaneAppMovieExporter exporter);
// The File menu's other export commands ("onExport:", "onFlashExport:",
// "appendMovie:"), installed by the program as the movie exporter is; until
// then each does nothing. Returns the command installed before.
CCorvaneAppMovieExporter CCorvaneApp_setExportCommand(const std::string& action, CCorvaneAppMovieExporter command);
// Suspend and resume the application's modal-mode bookkeeping around a
// foreign dialog's own modal loop (the movie export).
void CCorvaneApp_stopModalHandling();
void CCorvaneApp_resumeModalHandling();
bool CCorvaneApp_inFullScreen();
bool CCorvaneApp_goFullScreen();
bool CCorvaneApp_goNormal();
