#pragma once

#include "Shell/ShellDocument.h"

#include "Document/CCorvaneDocImpOwner.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "PropertyList/PlistValue.h"
#include "Responder/NSResponder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCorvaneDocImp;
class QTimer;
struct __CCanvasViewOpaqueType;

// The open project as a document: it owns the engine document, maps the
// file the user opens to the project folder, runs its own save panel,
// writes project folders through ProjectFolderWriter, asks before closing an
// edited project, routes undo and redo to the project's history, follows
// the mode switches and announces when a project comes into being and when
// it goes away ("DocumentDidBornNotification", "DocumentDidDieNotification").
class CCorvaneDoc : public ShellDocument, public NSResponder, public CCorvaneDocImpOwner {
public:
    // Change kinds of updateChangeCount.
    enum Change : int { kChangeDone = 0, kChangeUndone = 1, kChangeCleared = 2 };
    // What the save panel answered: the chosen path, none when cancelled.
    using SavePanelRunner =
        std::function<std::optional<std::string>(const std::string& folder, const std::string& name, CCorvaneDoc& doc)>;

    // A new document holding a new untitled project, drawing mode requested
    // for once the current event is done; null when the project cannot be
    // made.
    static std::unique_ptr<CCorvaneDoc> create();
    ~CCorvaneDoc() override;
    CCorvaneDoc(const CCorvaneDoc&) = delete;
    CCorvaneDoc& operator=(const CCorvaneDoc&) = delete;

    CCorvaneDocImp* docImp() const { return m_docImp; }

    // Files.
    bool readFromFile(const std::string& path, const std::string& type);
    void setFileName(const std::string& path);
    QString fileName() const override;
    QString displayName() const override;
    bool writeWithBackupToFile(const std::string& path, const std::string& type, int operation);
    bool panelIsValidFilename(const std::string& path) const;
    // Save: in place when the project has a folder, else through the panel.
    bool saveDocument();
    bool saveDocumentAs();
    // Runs the save panel and writes as Save As; false when cancelled or
    // not written.
    bool runModalSavePanel();
    static SavePanelRunner setSavePanelRunner(SavePanelRunner runner);
    // Reopens the project from its folder (after the current event).
    bool revertToSaved();
    bool isDocumentEdited() const override;
    void updateChangeCount(int change);
    bool lastSaveSucceeded() const { return m_documentSaved; }

    // The close question for unsaved changes: true when the document may
    // close (saved, or the user chose not to save), false on Cancel or a
    // failed save.
    bool canCloseDocument();
    void close() override;
    // The request to enter drawing mode that creation scheduled.
    void cancelDrawingModeRequest();

    // Undo and redo through the project's history.
    void undo();
    void redo();
    void noteUndoDone() { updateChangeCount(kChangeUndone); }
    void noteRedoDone() { updateChangeCount(kChangeDone); }

    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override;
    std::string className() const override { return "CCorvaneDoc"; }

    KivoWindowController* controllerWithName(std::string_view name) const;
    // The engine view of the canvas window attached under that name; null
    // for any other window, or none.
    __CCanvasViewOpaqueType* viewWithName(std::string_view name) const override;
    // Makes the mode's canvas window key: the drawing window in drawing
    // mode, the first scene window in scene planning.
    void showWindows() override;

    // The per-document state shared by the windows; not saved.
    void setObject(const PlistValue& value, const std::string& key);
    std::optional<PlistValue> objectForKey(const std::string& key) const;

    void postBornNotification() override;
    void postDieNotification() override;
    int bornState() const { return m_bornState; }

private:
    CCorvaneDoc();
    bool setupContents();
    void releaseContents();
    void modeWillSet(const NSNotification& notification);
    void modeDidSet(const NSNotification& notification);
    // The windows' edited marks follow once the current change is complete
    // (the history tells of an undo before it has undone it).
    void scheduleEditedMarkUpdate();

    CCorvaneDocImp* m_docImp = nullptr;
    std::unique_ptr<PlistValue::Dictionary> m_stateDict;
    int m_bornState = 0;
    bool m_reverting = false;
    bool m_documentSaved = false;
    bool m_edited = false;
    int m_changeCount = 0;
    std::string m_fileName;
    QTimer* m_drawingModeRequest = nullptr;
    QTimer* m_editedMarkUpdate = nullptr;
};

// Entry points for the engine side; each accepts a null document.
CCorvaneDocImp* CCorvaneDoc_docImp(CCorvaneDoc* doc);
CCorvaneDocImp* CCorvaneDoc_getDocImp(CCorvaneDoc* doc);
void CCorvaneDoc_noteUndoDone(CCorvaneDoc* doc);
void CCorvaneDoc_noteRedoDone(CCorvaneDoc* doc);
void CCorvaneDoc_postBornNotification(CCorvaneDoc* doc);
void CCorvaneDoc_postDieNotification(CCorvaneDoc* doc);
__CCanvasViewOpaqueType* CCorvaneDoc_viewWithName(CCorvaneDoc* doc, const char* name);
