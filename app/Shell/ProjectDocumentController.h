#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCorvaneApp;
class CCorvaneDoc;

// The program works on one project at a time: every request to create or
// open a project first closes the open one (asking about unsaved changes;
// Cancel drops the request), new projects are named and placed by the
// new-project dialog and written at once, and quitting reviews the open
// project the way closing does.
class ProjectDocumentController {
public:
    // The new-project dialog: the folder path of the project to create
    // (name with "zvpd" inside the chosen location), none when cancelled.
    using NewProjectDialog = std::function<std::optional<std::string>()>;
    // The open panel for projects: the chosen path, none when cancelled.
    using OpenPanel = std::function<std::optional<std::string>()>;

    explicit ProjectDocumentController(CCorvaneApp* app);
    ~ProjectDocumentController();
    ProjectDocumentController(const ProjectDocumentController&) = delete;
    ProjectDocumentController& operator=(const ProjectDocumentController&) = delete;

    static ProjectDocumentController* shared();

    CCorvaneDoc* currentDocument() const { return m_document.get(); }

    // Each answers the document open afterwards: the new one, or the old one
    // when the user kept it (or null when none is open).
    CCorvaneDoc* openDocument(const std::string& path);
    CCorvaneDoc* newDocument();
    CCorvaneDoc* openDocumentFromPanel();
    // Asks about unsaved changes, then closes; false when the user kept it.
    bool closeCurrentDocument();
    // The review before quitting: true when the program may quit.
    bool reviewBeforeQuit() { return closeCurrentDocument(); }

    void setNewProjectDialog(NewProjectDialog dialog) { m_newProjectDialog = std::move(dialog); }
    void setOpenPanel(OpenPanel panel) { m_openPanel = std::move(panel); }

private:
    bool closeForRequest();
    void adopt(std::unique_ptr<CCorvaneDoc> document);
    void discard();

    CCorvaneApp* m_app;
    std::unique_ptr<CCorvaneDoc> m_document;
    NewProjectDialog m_newProjectDialog;
    OpenPanel m_openPanel;
};

// The open document for the engine side (null when none is open).
CCorvaneDoc* CCorvaneApp_currentDocument();
