// The application-wide menu commands the delegate answers at the end of
// the responder chain (modes, full screen, about box, preferences, web
// links, help, context help, undo and redo forwarding) and their enabling.
#include "Shell/CCorvaneApp.h"

#include "Shell/AboutController.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/KivoWindowController.h"
#include "Shell/Preferences/PreferencesController.h"
#include "Shell/Workspace.h"

#include "Document/FL_FlashImportDocument.h"
#include "FilePanels/FileExchangeEnabler.h"

#include "Bundle/NSBundleRef.h"
#include "Preferences/PR_Preferences.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QWidget>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace {

const char* const kCommandHandlingDrawingMode = "DrawingMode";
const char* const kCommandHandlingScenePlanningMode = "ScenePlanningMode";

// The web-link actions and their keys in the string table "Web".
const std::pair<const char*, const char*> kCommandHandlingWebLinks[] = {
    {"onZVXHomePage:", "WebZVXHome"},     {"onZVQHomePage:", "WebZVQHome"},
    {"onZVQSupport:", "WebZVQSupport"},   {"onZVQStore:", "WebZVQStore"},
    {"onZVQTheater:", "WebZVQTheater"},   {"onZVQMembers:", "WebZVQMembers"},
};

// The View menu's scene windows of scene-planning mode: each item brings its
// window to the front and makes it the key window, as its Window-menu entry
// does.
const std::pair<const char*, const char*> kCommandHandlingSceneWindows[] = {
    {"onCameraView:", "CameraWindow"}, {"onTopView:", "TopWindow"}, {"onSideView:", "SideWindow"}};

// Finds the internal window name for a View-menu action by scanning the three pairs. Any other
// action gives null, which is how categoryValidateUserInterfaceItem tells scene-window items from
// the rest.
const char* CommandHandlingSceneWindow(const std::string& action)
{
    for (const auto& [selector, window] : kCommandHandlingSceneWindows) {
        if (action == selector)
            return window;
    }
    return nullptr;
}

// Sets only the on and off checkmark states; this helper never sets a mixed state.
void CommandHandlingSetState(NSValidatedUserInterfaceItem* item, bool on)
{
    item->setState(on ? NSOnState : NSOffState);
}

// A function-local static, so the player exists on first use whatever the order of static
// initialisation. It starts empty, and playDocument checks it before every call.
CCorvaneAppDocumentPlayer& CommandHandlingDocumentPlayer()
{
    static CCorvaneAppDocumentPlayer player;
    return player;
}

// Works like the player: it holds an empty function until CCorvaneApp_setMovieExporter installs
// one, and onQTMovieExport: does nothing while it is empty.
CCorvaneAppMovieExporter& CommandHandlingMovieExporter()
{
    static CCorvaneAppMovieExporter exporter;
    return exporter;
}

// Only these three actions get handlers that read CommandHandlingExportCommands. A command stored
// under any other name is kept in the map but no menu action reaches it.
const char* const kCommandHandlingExportActions[] = {"onExport:", "onFlashExport:", "appendMovie:"};

// Keyed by action name. Because CCorvaneApp_setExportCommand uses operator[], a lookup can find an
// entry that holds an empty function, and the handler treats that as doing nothing.
std::map<std::string, CCorvaneAppMovieExporter>& CommandHandlingExportCommands()
{
    static std::map<std::string, CCorvaneAppMovieExporter> commands;
    return commands;
}

} // namespace

// Registers one closure per action name on this responder, then gives the preferences module its
// own way to open the preferences window. The closures capture this, so they assume the delegate
// is still alive whenever a menu command runs.
void CCorvaneApp::addCommandHandlingActions()
{
    // Switching only when the active mode differs means choosing the mode already shown does not
    // run activateModeNamed again.
    addAction("onDrawingMode:", [this](NSValidatedUserInterfaceItem*) {
        if (activeModeName() != kCommandHandlingDrawingMode)
            activateModeNamed(kCommandHandlingDrawingMode);
    });
    addAction("onSceneMode:", [this](NSValidatedUserInterfaceItem*) {
        if (activeModeName() != kCommandHandlingScenePlanningMode)
            activateModeNamed(kCommandHandlingScenePlanningMode);
    });
    // One item toggles both ways: it returns to normal while a full-screen record exists and
    // enters full screen otherwise.
    addAction("onViewFullscreen:", [this](NSValidatedUserInterfaceItem*) {
        if (inFullScreen())
            goNormal();
        else
            goFullScreen();
    });
    addAction("onExitFullscreen:", [this](NSValidatedUserInterfaceItem*) {
        if (inFullScreen())
            goNormal();
    });
    addAction("orderFrontAboutPanel:", [](NSValidatedUserInterfaceItem*) {
        if (AboutController* about = AboutController::sharedAboutBox())
            about->showWindow(true);
    });
    addAction("onShowPreferences:", [this](NSValidatedUserInterfaceItem*) { showPreferences(); });
    // One handler per web link. The captured string named table actually holds the link's key,
    // which is looked up in the "Web" table; a missing entry passes an empty string to
    // Workspace_openURL.
    for (const auto& [action, key] : kCommandHandlingWebLinks) {
        const std::string table = key;
        addAction(action, [table](NSValidatedUserInterfaceItem*) {
            Workspace_openURL(NSBundle_lookUpLocalizedString(table, "Web").value_or(std::string()));
        });
    }
    addAction("onPlayScene:", [this](NSValidatedUserInterfaceItem*) {
        // In scene-planning mode the scene plays as composed there.
        playDocument(activeModeName() == kCommandHandlingScenePlanningMode, false);
    });
    // The whole movie always plays as composed in scene planning, whichever mode is active.
    addAction("onPlayMovie:", [this](NSValidatedUserInterfaceItem*) { playDocument(true, true); });
    addAction("onFlashImport:", [this](NSValidatedUserInterfaceItem*) {
        // Needs a CCorvaneDoc that has an engine side. With any other ShellDocument, with no
        // document, or when the open panel is cancelled, the command does nothing.
        auto* document = dynamic_cast<CCorvaneDoc*>(m_currentDocument);
        if (!document || !document->docImp())
            return;
        // Kind 5: Flash movies.
        const std::optional<std::string> path = FileExchangeEnabler::pathFromOpenPanelForKind(5, true);
        if (!path)
            return;
        // Keeps only the last path component: "/a/b/clip.x" gives "clip.x", which is passed
        // together with the full path.
        const std::string name = std::filesystem::path(*path).filename().string();
        FL_FlashImport_ImportFlashMovie(document->docImp(), UT_String(path->c_str()), UT_String(name.c_str()));
    });
    addAction("onQTMovieExport:", [this](NSValidatedUserInterfaceItem*) {
        // Copied: the exporter may be replaced while the export runs.
        const CCorvaneAppMovieExporter exporter = CommandHandlingMovieExporter();
        if (m_currentDocument && exporter)
            exporter();
    });
    // Each export action captures its own name and looks up its command only when invoked, so a
    // command installed after start-up is still found.
    for (const char* action : kCommandHandlingExportActions) {
        const std::string name = action;
        addAction(action, [this, name](NSValidatedUserInterfaceItem*) {
            const auto it = CommandHandlingExportCommands().find(name);
            // Copied: the command may be replaced while it runs.
            const CCorvaneAppMovieExporter command = it == CommandHandlingExportCommands().end()
                                                         ? CCorvaneAppMovieExporter() : it->second;
            if (m_currentDocument && command)
                command();
        });
    }
    addAction("undo:", [this](NSValidatedUserInterfaceItem* sender) { forwardToDocument("undo:", sender); });
    addAction("redo:", [this](NSValidatedUserInterfaceItem* sender) { forwardToDocument("redo:", sender); });
    // One handler per scene window. If no controller is registered under that internal name, the
    // item does nothing.
    for (const auto& [action, window] : kCommandHandlingSceneWindows) {
        const std::string name = window;
        addAction(action, [this, name](NSValidatedUserInterfaceItem*) {
            if (KivoWindowController* controller = windowControllerWithInternalName(name))
                controller->bringWindowToFront(nullptr);
        });
    }
    addAction("showHelp:", [](NSValidatedUserInterfaceItem*) { CCorvaneApp::showHelp(); });
    addAction("activateContextHelpMode:",
              [](NSValidatedUserInterfaceItem*) { KivoHelpManager::shared().activateContextHelpMode(); });
    // This path opens the window directly, without the in-view playback stop that showPreferences
    // performs first.
    PR_SetShowPreferencesWindowHandler([] {
        if (PreferencesController* preferences = PreferencesController::sharedPreferencesController())
            preferences->showWindow();
    });
}

// std::exchange installs the new player and hands back the old one, so a caller such as a test can
// put back what it replaced.
CCorvaneAppDocumentPlayer CCorvaneApp_setDocumentPlayer(CCorvaneAppDocumentPlayer player)
{
    return std::exchange(CommandHandlingDocumentPlayer(), std::move(player));
}

CCorvaneAppMovieExporter CCorvaneApp_setMovieExporter(CCorvaneAppMovieExporter exporter)
{
    return std::exchange(CommandHandlingMovieExporter(), std::move(exporter));
}

// The first call for an action creates its entry and therefore returns an empty function.
CCorvaneAppMovieExporter CCorvaneApp_setExportCommand(const std::string& action, CCorvaneAppMovieExporter command)
{
    return std::exchange(CommandHandlingExportCommands()[action], std::move(command));
}

// Passes the flags through unchanged. It does nothing without a CCorvaneDoc, its engine side or an
// installed player; otherwise it blocks until the player returns.
void CCorvaneApp::playDocument(bool scenePlanning, bool wholeMovie)
{
    auto* document = dynamic_cast<CCorvaneDoc*>(m_currentDocument);
    // Copied: the player may be replaced while the playback runs.
    const CCorvaneAppDocumentPlayer player = CommandHandlingDocumentPlayer();
    if (document && document->docImp() && player)
        player(document->docImp(), scenePlanning, wholeMovie);
}

void CCorvaneApp::showPreferences()
{
    // In-view playback stops first, so the settings change under no
    // running playback.
    NSResponder* player = NSApplicationRef_targetForAction("onStop:", nullptr, nullptr);
    PreferencesController* preferences = PreferencesController::sharedPreferencesController();
    // The "onStop:" target is found before the preferences controller is fetched, and it is sent
    // the action even when no playback is running.
    if (player)
        player->performAction("onStop:", nullptr);
    if (preferences)
        preferences->showWindow();
}

// Static, so no instance is needed. Returns false when the bundle has no resources path, when the
// page is not a regular file, or when Workspace_openFile fails. The error_code overload keeps
// is_regular_file from throwing.
bool CCorvaneApp::showHelp()
{
    const std::filesystem::path resources = NSBundle_resourcesPath();
    if (resources.empty())
        return false;
    const std::filesystem::path page = resources / "Quenlo Help" / "kivohelp.htm";
    std::error_code ec;
    // A page that cannot be shown is silently not shown.
    return std::filesystem::is_regular_file(page, ec) && Workspace_openFile(page);
}

// Null when no document is open, and also when the document is not an NSResponder; undo and redo
// then do nothing and stay disabled.
NSResponder* CCorvaneApp::documentResponder() const
{
    return dynamic_cast<NSResponder*>(m_currentDocument);
}

void CCorvaneApp::forwardToDocument(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    if (NSResponder* document = documentResponder())
        document->performAction(action, sender);
}

// The checks run in order: mode items, document-bound items, undo and redo, the full-screen
// toggle, scene windows, exit full screen, and finally plain respondsToAction. In DrawingMode with
// a document open, "onDrawingMode:" is checked and "onSceneMode:" unchecked, and both are enabled
// unless full screen is on.
bool CCorvaneApp::categoryValidateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    const std::string action = item->action();
    const bool document = m_currentDocument != nullptr;
    const std::string mode = activeModeName();
    if (action == "onDrawingMode:" || action == "onSceneMode:") {
        CommandHandlingSetState(item, mode == (action == "onDrawingMode:" ? kCommandHandlingDrawingMode
                                                                          : kCommandHandlingScenePlanningMode));
        return document && !inFullScreen();
    }
    // These items need an open document as well as a handler for the action on this responder.
    if (action == "onFlashImport:" || action == "onPlayScene:" || action == "onPlayMovie:" ||
        action == "closeCurrentDocument:" || action == "onShowAnimProperties:" || action == "onExport:" ||
        action == "appendMovie:" || action == "onFlashExport:" || action == "onQTMovieExport:")
        return document && respondsToAction(action);
    // The document must answer the action. If it also validates items, its verdict decides; if it
    // does not validate, the item is enabled.
    if (action == "undo:" || action == "redo:") {
        NSResponder* responder = documentResponder();
        if (!responder || !responder->respondsToAction(action))
            return false;
        return !responder->respondsToValidation() || responder->validateUserInterfaceItem(item);
    }
    // Both modes' canvas windows take the whole screen: the drawing window
    // and the scene windows.
    const bool canvasMode = mode == kCommandHandlingDrawingMode || mode == kCommandHandlingScenePlanningMode;
    // Only the two canvas modes with an open document allow full screen, so OffMode disables the
    // item. It is checked while full screen is on.
    if (action == "onViewFullscreen:") {
        if (!canvasMode || !document)
            return false;
        CommandHandlingSetState(item, inFullScreen());
        return true;
    }
    // Scene-window items work only in scene planning, with a document open and the window
    // registered. Each is checked while its window is the active window.
    if (const char* window = CommandHandlingSceneWindow(action)) {
        KivoWindowController* controller = windowControllerWithInternalName(window);
        if (mode != kCommandHandlingScenePlanningMode || !document || !controller)
            return false;
        CommandHandlingSetState(item, controller->window() && controller->window()->isActiveWindow());
        return true;
    }
    // Enabled only when the program can actually leave full screen: a canvas mode, an open
    // document and a running full-screen record.
    if (action == "onExitFullscreen:")
        return canvasMode && document && inFullScreen();
    // Any other action is enabled exactly when this responder handles it.
    return respondsToAction(action);
}
