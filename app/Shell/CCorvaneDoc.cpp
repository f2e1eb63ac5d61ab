/*
 * Wraps the engine's project document as a shell document. create builds the engine document, then
 * uses a timer to ask for drawing mode once the document becomes the current one, and listens for
 * mode and preferences notifications. Reading maps the path the user chose to a project folder and
 * raises access alerts; writing goes through ProjectFolderWriter, either in place or through a
 * save panel that can be swapped out. A change count and a zero-delay timer keep the windows'
 * edited marks current, and menu validation builds the Undo and Redo titles from the project's
 * history. The C entry points at the end accept a null document.
 */
#include "Shell/CCorvaneDoc.h"

#include "Shell/CCorvaneApp.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/RecentDocuments.h"
#include "Shell/ZVApplication.h"

#include "Bundle/NSBundleRef.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/ProjectFolderWriter.h"
#include "Document/ProjectPaths.h"
#include "FilePanels/NSSavePanelRef.h"
#include "FileManager/NSFileManagerRef.h"
#include "FileUtils/UT_FolderBundle.h"
#include "Interface/MessagePanel.h"
#include "Project/CAnimationSetObj.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Text/LocalizedText.h"

#include <QDir>
#include <QTimer>

#include <filesystem>
#include <vector>

namespace {

// Posted with the document as the object; a die is posted only while more borns than dies have
// gone out.
constexpr const char* kDocumentBorn = "DocumentDidBornNotification";
constexpr const char* kDocumentDie = "DocumentDidDieNotification";
// The canvas windows' names in the window list.
constexpr const char* kDocumentDrawingWindow = "DrawingWindow";
// showWindows tries the scene planning windows in this order: camera, side, top.
constexpr const char* kDocumentCameraWindow = "CameraWindow";
constexpr const char* kDocumentSideWindow = "SideWindow";
constexpr const char* kDocumentTopWindow = "TopWindow";

std::string DocumentText(const char* key) { return NSBundle_localizedString(key); }

// Only a leading tilde is replaced, e.g. "~/Projects/Walk.zvpd" becomes the home path followed by
// "/Projects/Walk.zvpd"; empty and absolute paths come back unchanged.
std::string DocumentExpandTilde(const std::string& path)
{
    if (path.empty() || path[0] != '~')
        return path;
    return QDir::homePath().toStdString() + path.substr(1);
}

// Passes the panel's per-name check on to the document; it holds a reference, so it must not
// outlive the panel run that installs it.
class SavePanelDelegate final : public NSFilePanelDelegate {
public:
    explicit SavePanelDelegate(CCorvaneDoc& doc) : m_doc(doc) {}
    std::optional<bool> panelIsValidFilename(NSSavePanelRef, const std::string& path) override
    {
        return m_doc.panelIsValidFilename(path);
    }

private:
    CCorvaneDoc& m_doc;
};

// Runs the shared panel modally with this document's delegate and answers the first chosen
// filename; a cancel or an empty selection answers nullopt.
std::optional<std::string> RunPlatformSavePanel(const std::string& folder, const std::string& name, CCorvaneDoc& doc)
{
    NSSavePanelRef panel = NSSavePanel_sharedSavePanel();
    SavePanelDelegate delegate(doc);
    NSFilePanelDelegate* previous = NSSavePanel_delegate(panel);
    NSSavePanel_setDelegate(panel, &delegate);
    // No file type is required here; runModalSavePanel adds the project extension itself after the
    // panel closes.
    NSSavePanel_setTreatsFilePackagesAsDirectories(panel, false);
    NSSavePanel_setRequiredFileType(panel, std::nullopt);
    std::optional<std::string> chosen;
    if (NSSavePanel_runModal(panel, folder, name, std::nullopt) && !NSSavePanel_filenames(panel).empty())
        chosen = NSSavePanel_filenames(panel).front();
    // The previous delegate goes back before returning, because the local delegate is destroyed
    // when the function returns.
    NSSavePanel_setDelegate(panel, previous);
    NSSavePanel_release(panel);
    return chosen;
}

// One runner, shared by every document, is created on first use; setSavePanelRunner replaces it in
// place.
CCorvaneDoc::SavePanelRunner& InstalledSavePanel()
{
    static CCorvaneDoc::SavePanelRunner runner = RunPlatformSavePanel;
    return runner;
}

// A null docImp passes a null animation set through rather than being rejected here.
UT_UndoRedoManager* DocumentCommandHistory(CCorvaneDocImp* docImp)
{
    return CAnimationSetObj_GetCommandHistory(docImp ? docImp->GetAnimationSet() : nullptr);
}

} // namespace

// These action strings are the same ones validateUserInterfaceItem matches when it enables menu
// items.
CCorvaneDoc::CCorvaneDoc()
{
    addAction("saveDocument:", [this](NSValidatedUserInterfaceItem*) { saveDocument(); });
    addAction("saveDocumentAs:", [this](NSValidatedUserInterfaceItem*) { saveDocumentAs(); });
    addAction("revertDocumentToSaved:", [this](NSValidatedUserInterfaceItem*) { revertToSaved(); });
    addAction("undo:", [this](NSValidatedUserInterfaceItem*) { undo(); });
    addAction("redo:", [this](NSValidatedUserInterfaceItem*) { redo(); });
}

std::unique_ptr<CCorvaneDoc> CCorvaneDoc::create()
{
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc());
    // If the engine project cannot be made, doc is destroyed here; the destructor releases the
    // engine document before any timer or observer exists.
    if (!doc->setupContents())
        return nullptr;
    // Drawing mode starts once the current event is done.
    doc->m_drawingModeRequest = new QTimer();
    doc->m_drawingModeRequest->setSingleShot(true);
    CCorvaneDoc* requester = doc.get();
    QObject::connect(doc->m_drawingModeRequest, &QTimer::timeout, [requester] {
        // An alert while the project is read or written (a read-only
        // warning, a damaged archive) runs the event loop before the
        // document is the open one: the request waits for it, and a failed
        // open cancels it.
        if (CCorvaneApp_currentDocument() != requester) {
            // Retries every 50 ms until this document is the current one; readFromFile's failure
            // path stops the retries through cancelDrawingModeRequest.
            requester->m_drawingModeRequest->start(50);
            return;
        }
        if (CCorvaneApp* app = CCorvaneApp::theApp())
            app->activateModeNamed("DrawingMode");
    });
    // A zero interval makes the first try run only after the current event has finished.
    doc->m_drawingModeRequest->start(0);

    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    CCorvaneDoc* self = doc.get();
    // Observers are registered under self, so the destructor's removeObserver(this) drops all
    // three.
    center.addObserver(self, [self](const NSNotification& n) { self->modeWillSet(n); }, "KivoModeWillSetNotification");
    center.addObserver(self, [self](const NSNotification& n) { self->modeDidSet(n); }, "KivoModeDidSetNotification");
    center.addObserver(self, [self](const NSNotification&) { CCorvaneDocImp_PreferencesChanged(self->m_docImp); },
                       "PreferencesChangedNotification");
    return doc;
}

CCorvaneDoc::~CCorvaneDoc()
{
    // Observers go first and both timers next, before the engine document is released, so no
    // callback that captures this can run against freed contents.
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    delete m_drawingModeRequest;
    delete m_editedMarkUpdate;
    releaseContents();
}

bool CCorvaneDoc::setupContents()
{
    m_docImp = CCorvaneDocImp_Create(this);
    return CCorvaneDocImp_New(m_docImp);
}

void CCorvaneDoc::releaseContents()
{
    CCorvaneDocImp_Destroy(m_docImp);
    m_docImp = nullptr;
}

void CCorvaneDoc::cancelDrawingModeRequest()
{
    if (m_drawingModeRequest)
        m_drawingModeRequest->stop();
}

bool CCorvaneDoc::readFromFile(const std::string& path, const std::string& type)
{
    // The chosen path is mapped to its project folder. The open fails without any alert when the
    // mapping is empty or the folder is not a directory.
    const std::string folder = ProjectPaths_folderToOpen(path, type);
    NSFileManagerRef fm = NSFileManagerRef_defaultManager();
    bool opened = false;
    if (!folder.empty() && NSFileManagerRef_isDirectory(fm, folder)) {
        const ProjectAccess access = ProjectPaths_accessOfFolder(folder);
        if (access == kProjectUnreadable) {
            MessagePanel_runCriticalAlert("OpeningProject", "AccessDeniedIn", "OKButton", nullptr, nullptr, {folder});
        } else {
            // A read-only project still loads once the user has been told it is read-only.
            if (access == kProjectReadOnly)
                MessagePanel_runInformationalAlert("OpeningProject", "ReadOnlyProject", "OKButton", nullptr, nullptr,
                                                   {folder});
            opened = CCorvaneDocImp_Load(m_docImp, folder.c_str());
            // A damaged archive: said plainly; the folder is left as it is.
            if (!opened && m_docImp && !m_docImp->LoadError().empty())
                MessagePanel_runCriticalAlert("OpeningProject", "DamagedProject", "OKButton", nullptr, nullptr,
                                              {folder, m_docImp->LoadError()});
        }
    }
    // A failed open also cancels the pending drawing-mode request, so it stops retrying for a
    // document that never becomes current.
    if (!opened) {
        cancelDrawingModeRequest();
        return false;
    }
    setFileName(folder);
    updateChangeCount(kChangeCleared);
    return true;
}

void CCorvaneDoc::setFileName(const std::string& path)
{
    // The tilde is expanded before the path reaches the engine, so both sides hold the same
    // absolute folder.
    m_fileName = DocumentExpandTilde(path);
    CCorvaneDocImp_SetProjectPath(m_docImp, m_fileName.c_str());
}

QString CCorvaneDoc::fileName() const { return QString::fromStdString(m_fileName); }

QString CCorvaneDoc::displayName() const
{
    if (m_fileName.empty())
        return QString::fromStdString(DocumentText("UntitledAnimationSet"));
    // The last path component, e.g. "/p/Walk.zvpd" gives "Walk.zvpd".
    return QString::fromStdString(std::filesystem::path(m_fileName).filename().string());
}

bool CCorvaneDoc::writeWithBackupToFile(const std::string& path, const std::string& type, int operation)
{
    ProjectFolderWriter writer(*m_docImp);
    // The writer returns the folder it actually wrote, or an empty string on failure. On success,
    // that returned folder becomes the document's name.
    const std::string written = writer.Write(path, type, operation, m_fileName);
    // canCloseDocument and runModalSavePanel read this flag to learn whether the save succeeded.
    m_documentSaved = !written.empty();
    if (m_documentSaved) {
        setFileName(written);
        UT_SetFolderBundleFlag(UT_String(written));
        updateChangeCount(kChangeCleared);
    }
    return m_documentSaved;
}

bool CCorvaneDoc::panelIsValidFilename(const std::string& path) const
{
    // The extension is added first, so the panel judges the same folder that runModalSavePanel
    // will later write.
    return ProjectFolderWriter::IsAcceptableTarget(ProjectPaths_withProjectExtension(path), m_fileName);
}

bool CCorvaneDoc::saveDocument()
{
    if (m_fileName.empty())
        return runModalSavePanel();
    return writeWithBackupToFile(m_fileName, kProjectDocumentType, kProjectSave);
}

bool CCorvaneDoc::saveDocumentAs() { return runModalSavePanel(); }

CCorvaneDoc::SavePanelRunner CCorvaneDoc::setSavePanelRunner(SavePanelRunner runner)
{
    // The previous runner is handed back so the caller can restore it; an empty runner puts the
    // platform panel back.
    SavePanelRunner previous = std::move(InstalledSavePanel());
    InstalledSavePanel() = runner ? std::move(runner) : SavePanelRunner(RunPlatformSavePanel);
    return previous;
}

bool CCorvaneDoc::runModalSavePanel()
{
    std::string folder = QDir::homePath().toStdString();
    std::string name = "untitled.zvpd";
    // The panel starts next to the current project, e.g. "/p/Walk.zvpd" opens in "/p" with the
    // name "Walk.zvpd"; otherwise it opens in the home folder.
    if (!m_fileName.empty()) {
        const std::filesystem::path current(m_fileName);
        folder = current.parent_path().string();
        name = current.filename().string();
    }
    const std::optional<std::string> chosen = InstalledSavePanel()(folder, name, *this);
    // Cleared up front so that a cancelled panel counts as an unsaved document in
    // canCloseDocument.
    m_documentSaved = false;
    if (!chosen)
        return false;
    // The extension is settled before writing, so the folder written is the
    // folder the document is named after.
    if (!writeWithBackupToFile(ProjectPaths_withProjectExtension(*chosen), kProjectDocumentType, kProjectSaveAs))
        return false;
    // Only a completed Save As is added to the recent documents.
    RecentDocuments_note(m_fileName);
    return true;
}

bool CCorvaneDoc::revertToSaved()
{
    if (m_fileName.empty())
        return false;
    // While this flag is set, isDocumentEdited answers false, so canCloseDocument lets the
    // document go without asking.
    m_reverting = true;
    // The path is copied, because the reopen runs after the current event.
    const std::string path = m_fileName;
    QTimer::singleShot(0, [path] {
        if (ProjectDocumentController* controller = ProjectDocumentController::shared())
            controller->openDocument(path);
    });
    return true;
}

bool CCorvaneDoc::isDocumentEdited() const
{
    // The engine's own modified flag counts as an edit even when the change count is zero.
    return (m_changeCount != 0 || CCorvaneDocImp_IsModified(m_docImp)) && !m_reverting;
}

void CCorvaneDoc::updateChangeCount(int change)
{
    // Done adds one, Undone subtracts one, Cleared resets to zero; two edits and one undo leave 1,
    // so the document is still edited. Any other value leaves the count alone but still schedules
    // the mark update.
    if (change == kChangeDone)
        ++m_changeCount;
    else if (change == kChangeUndone)
        --m_changeCount;
    else if (change == kChangeCleared)
        m_changeCount = 0;
    scheduleEditedMarkUpdate();
}

void CCorvaneDoc::scheduleEditedMarkUpdate()
{
    // The timer is made once. It is not restarted while it is pending, so several changes within
    // one event lead to a single update.
    if (!m_editedMarkUpdate) {
        m_editedMarkUpdate = new QTimer();
        m_editedMarkUpdate->setSingleShot(true);
        m_editedMarkUpdate->setInterval(0);
        QObject::connect(m_editedMarkUpdate, &QTimer::timeout, [this] { synchronizeWindowsEditedMark(); });
    }
    if (!m_editedMarkUpdate->isActive())
        m_editedMarkUpdate->start();
}

bool CCorvaneDoc::canCloseDocument()
{
    if (!isDocumentEdited())
        return true;
    const int answer = MessagePanel_runAlert("CloseDocumentTitle", "SaveChangesToDocument", "SaveButton",
                                             "DontSaveButton", "CancelButton", {displayName().toStdString()});
    // An answer of 1 saves and closes only when the save worked; 0 closes without saving; any
    // other answer keeps the document open.
    if (answer == 1) {
        // Cleared so that a cancelled save panel inside saveDocument reads as a failed save.
        m_documentSaved = false;
        saveDocument();
        return m_documentSaved;
    }
    return answer == 0;
}

void CCorvaneDoc::close()
{
    // The pending request is stopped first so it cannot switch to drawing mode after the document
    // has entered off mode and closed.
    cancelDrawingModeRequest();
    if (CCorvaneApp* app = CCorvaneApp::theApp())
        app->activateModeNamed("OffMode");
    CCorvaneDocImp_Close(m_docImp);
    ShellDocument::close();
}

void CCorvaneDoc::undo()
{
    if (UT_UndoRedoManager* history = DocumentCommandHistory(m_docImp))
        UT_UndoRedoManager_undo(history);
}

void CCorvaneDoc::redo()
{
    if (UT_UndoRedoManager* history = DocumentCommandHistory(m_docImp))
        UT_UndoRedoManager_redo(history);
}

bool CCorvaneDoc::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // While the application is in a modal state, every item of this document is disabled.
    if (ZVApplication* application = ZVApplication::shared(); application && application->inModalMode())
        return false;
    const std::string action = item->action();
    if (action == "saveDocument:")
        return isDocumentEdited();
    if (action == "revertDocumentToSaved:")
        return !m_fileName.empty() && isDocumentEdited();
    // Actions other than save, revert, undo and redo stay enabled.
    if (action != "undo:" && action != "redo:")
        return true;
    const bool isUndo = action == "undo:";
    const UT_UndoRedoManager* history = DocumentCommandHistory(m_docImp);
    // The title is the localized word alone, or with the localized command title added, e.g.
    // "Undo" followed by a space and the command's title; a disabled item shows the word alone.
    const bool enabled = isUndo ? !UT_UndoRedoManager_isUndoEmpty(history) : !UT_UndoRedoManager_isRedoEmpty(history);
    const std::string word = CString_localizedStringFromTable(isUndo ? "Undo" : "Redo", "UndoRedo").str();
    std::string title = word;
    if (enabled) {
        const std::string command =
            isUndo ? UT_UndoRedoManager_copyUndoTitle(history) : UT_UndoRedoManager_copyRedoTitle(history);
        if (!command.empty())
            title = word + " " + CString_localizedStringFromTable(command.c_str(), "UndoRedo").str();
    }
    item->setTitle(title);
    return enabled;
}

KivoWindowController* CCorvaneDoc::controllerWithName(std::string_view name) const
{
    // The first controller with that name wins.
    for (KivoWindowController* controller : windowControllers()) {
        if (controller->internalName() == name)
            return controller;
    }
    return nullptr;
}

__CCanvasViewOpaqueType* CCorvaneDoc::viewWithName(std::string_view name) const
{
    const KivoWindowController* controller = controllerWithName(name);
    return controller ? controller->attachedEngineView() : nullptr;
}

void CCorvaneDoc::showWindows()
{
    if (windowControllers().empty())
        return;
    CCorvaneApp* app = CCorvaneApp::theApp();
    const std::string mode = app ? app->activeModeName() : std::string();
    // In any other mode the candidate list is empty and no window is shown.
    std::vector<const char*> candidates;
    if (mode == "DrawingMode")
        candidates = {kDocumentDrawingWindow};
    else if (mode == "ScenePlanningMode")
        candidates = {kDocumentCameraWindow, kDocumentSideWindow, kDocumentTopWindow};
    for (const char* name : candidates) {
        if (KivoWindowController* controller = controllerWithName(name)) {
            controller->showWindow(nullptr);
            return;
        }
    }
}

void CCorvaneDoc::setObject(const PlistValue& value, const std::string& key)
{
    // The dictionary is created on the first write, and writing an existing key replaces its
    // value; objectForKey answers nullopt before that first write or for a key that is absent.
    if (!m_stateDict)
        m_stateDict = std::make_unique<PlistValue::Dictionary>();
    (*m_stateDict)[key] = value;
}

std::optional<PlistValue> CCorvaneDoc::objectForKey(const std::string& key) const
{
    if (!m_stateDict)
        return std::nullopt;
    const auto found = m_stateDict->find(key);
    if (found == m_stateDict->end())
        return std::nullopt;
    return found->second;
}

void CCorvaneDoc::postBornNotification()
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(kDocumentBorn, this);
    // A born posted twice and a die posted three times sends only two die notifications.
    ++m_bornState;
}

void CCorvaneDoc::postDieNotification()
{
    if (m_bornState <= 0)
        return;
    NSNotificationCenterRef::defaultCenter().postNotificationName(kDocumentDie, this);
    --m_bornState;
}

void CCorvaneDoc::modeWillSet(const NSNotification& notification)
{
    // A missing "KivoModeKey" entry, or one that is not a string, passes mode 0. The will-set call
    // also passes the mode being left.
    const auto found = notification.userInfo.find("KivoModeKey");
    const std::string* name = found != notification.userInfo.end() ? found->second.AsString() : nullptr;
    CCorvaneDocImp_ModeWillSet(m_docImp, CCorvaneApp::currentMode(), name ? CCorvaneApp::modeForName(*name) : 0);
}

void CCorvaneDoc::modeDidSet(const NSNotification& notification)
{
    const auto found = notification.userInfo.find("KivoModeKey");
    const std::string* name = found != notification.userInfo.end() ? found->second.AsString() : nullptr;
    CCorvaneDocImp_ModeDidSet(m_docImp, name ? CCorvaneApp::modeForName(*name) : 0);
}

CCorvaneDocImp* CCorvaneDoc_docImp(CCorvaneDoc* doc) { return doc ? doc->docImp() : nullptr; }
// Same result as CCorvaneDoc_docImp.
CCorvaneDocImp* CCorvaneDoc_getDocImp(CCorvaneDoc* doc) { return CCorvaneDoc_docImp(doc); }

void CCorvaneDoc_noteUndoDone(CCorvaneDoc* doc)
{
    if (doc)
        doc->noteUndoDone();
}

void CCorvaneDoc_noteRedoDone(CCorvaneDoc* doc)
{
    if (doc)
        doc->noteRedoDone();
}

void CCorvaneDoc_postBornNotification(CCorvaneDoc* doc)
{
    if (doc)
        doc->postBornNotification();
}

void CCorvaneDoc_postDieNotification(CCorvaneDoc* doc)
{
    if (doc)
        doc->postDieNotification();
}

__CCanvasViewOpaqueType* CCorvaneDoc_viewWithName(CCorvaneDoc* doc, const char* name)
{
    // A null name gives null without searching the controllers.
    return doc && name ? doc->viewWithName(name) : nullptr;
}
