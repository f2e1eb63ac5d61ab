/*
 * Holds the single open project and carries out new, open and close requests. Every request that
 * would replace the project first goes through closeForRequest, which asks the document whether it
 * may close; a refusal keeps the old document open and returns it. adopt and discard keep the
 * application's current document and the responder chain in step with m_document. The last
 * controller constructed is published through shared(), which CCorvaneApp_currentDocument reads
 * for the engine side.
 */
#include "Shell/ProjectDocumentController.h"

#include "Shell/CCorvaneApp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/RecentDocuments.h"

#include "Document/ProjectFolderWriter.h"
#include "Document/ProjectPaths.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "QtResponderChain.h"

namespace {

ProjectDocumentController* g_documentController = nullptr;

} // namespace

ProjectDocumentController::ProjectDocumentController(CCorvaneApp* app)
    : m_app(app)
{
    // A later controller replaces an earlier one here; the destructor clears the pointer only
    // while it still names this one.
    g_documentController = this;
    // The default open panel lists the recent projects while it runs, then clears that list before
    // the shared panel is released.
    m_openPanel = [] {
        NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
        NSSavePanel_setRecentDocuments(panel, RecentDocuments_paths());
        std::optional<std::string> path =
            FileExchangeEnabler::pathFromOpenPanel(panel, FileExchangeEnabler::kProject, std::nullopt, false);
        NSSavePanel_setRecentDocuments(panel, {});
        NSSavePanel_release(panel);
        return path;
    };
}

ProjectDocumentController::~ProjectDocumentController()
{
    discard();
    if (g_documentController == this)
        g_documentController = nullptr;
}

ProjectDocumentController* ProjectDocumentController::shared() { return g_documentController; }

bool ProjectDocumentController::closeForRequest()
{
    if (!m_document)
        return true;
    // canCloseDocument asks about unsaved changes; false is the user's Cancel and leaves
    // everything as it is.
    if (!m_document->canCloseDocument())
        return false;
    m_document->close();
    discard();
    return true;
}

bool ProjectDocumentController::closeCurrentDocument() { return closeForRequest(); }

void ProjectDocumentController::adopt(std::unique_ptr<CCorvaneDoc> document)
{
    m_document = std::move(document);
    QtResponderChain_setDocument(m_document.get());
    if (m_app)
        m_app->setCurrentDocument(m_document.get());
}

void ProjectDocumentController::discard()
{
    // The application's current document is cleared only while it is still this one, so a
    // different one set elsewhere is kept.
    if (m_app && m_document && m_app->currentDocument() == m_document.get())
        m_app->setCurrentDocument(nullptr);
    if (m_document)
        QtResponderChain_setDocument(nullptr);
    m_document.reset();
}

CCorvaneDoc* ProjectDocumentController::openDocument(const std::string& path)
{
    // When the user keeps the open project the request ends here and that project is returned; if
    // creating or reading the new one fails, null comes back with the old one already closed.
    if (!closeForRequest())
        return m_document.get();
    std::unique_ptr<CCorvaneDoc> document = CCorvaneDoc::create();
    if (!document)
        return nullptr;
    if (!document->readFromFile(path, ProjectPaths_documentTypeForPath(path)))
        return nullptr;
    adopt(std::move(document));
    // The recent list records the document's own fileName, not the path that was requested.
    RecentDocuments_note(m_document->fileName().toStdString());
    return m_document.get();
}

CCorvaneDoc* ProjectDocumentController::newDocument()
{
    // Without a dialog, or when it is cancelled, nothing is closed.
    if (!m_newProjectDialog)
        return m_document.get();
    const std::optional<std::string> path = m_newProjectDialog();
    if (!path)
        return m_document.get();
    if (!closeForRequest())
        return m_document.get();
    std::unique_ptr<CCorvaneDoc> document = CCorvaneDoc::create();
    if (!document)
        return nullptr;
    // Written at once; what was at the path is replaced only once the new
    // project is complete.
    if (!document->writeWithBackupToFile(*path, kProjectDocumentType, kProjectSave)) {
        // cancelDrawingModeRequest is called on the failed document before it is dropped, and null
        // is returned with the old project already closed.
        document->cancelDrawingModeRequest();
        return nullptr;
    }
    adopt(std::move(document));
    RecentDocuments_note(m_document->fileName().toStdString());
    return m_document.get();
}

CCorvaneDoc* ProjectDocumentController::openDocumentFromPanel()
{
    // A cleared panel behaves like a cancelled one.
    const std::optional<std::string> path = m_openPanel ? m_openPanel() : std::nullopt;
    if (!path)
        return m_document.get();
    return openDocument(*path);
}

CCorvaneDoc* CCorvaneApp_currentDocument()
{
    ProjectDocumentController* controller = ProjectDocumentController::shared();
    return controller ? controller->currentDocument() : nullptr;
}
