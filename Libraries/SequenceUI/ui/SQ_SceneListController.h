#pragma once

#include "SQ_SceneListWindow.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class CAnimationSetObj;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SQ_SceneListener;
class SQ_SceneTableModel;
class SQ_TableView;
class SceneNameCell;

// The scene list window's content: one row per scene of the project with
// its current-scene button, visibility box and name, and the buttons that
// add and delete scenes. It never edits the document itself: every change
// goes through its scene listener, which also tells it when the project's
// scenes changed, undo and redo included.
class SQ_SceneListController : public QWidget, public SQ_SceneListWindow {
public:
    explicit SQ_SceneListController(QWidget* parent = nullptr);
    ~SQ_SceneListController() override;

    // The project's animation set, or null to let it go (a rename alert
    // still shown ends first).
    void setAnimationSet(CAnimationSetObj* animationSet);

    // The table reads the scenes again; the selected row stays selected
    // while it still exists.
    void refreshContent() override;
    // Add and delete are enabled exactly when their actions validate.
    void updateButtons();

    // Actions.
    void addSceneAfterSelected();
    void removeSelectedScene();
    void makeSelectedSceneCurrent();
    void toggleSelectedSceneVisibility();
    void renameSelectedScene();
    bool validateAddSceneAfterSelected() const { return true; }
    bool validateRemoveSelectedScene() const;
    bool validateMakeSelectedSceneCurrent() const;
    bool validateToggleSceneVisibility() const { return selectedRow() >= 0; }
    bool validateRenameSelectedScene() const { return selectedRow() >= 0; }

    // The first of "base-1", "base-2" ... that no scene has; nothing while
    // no document is attached.
    std::optional<QString> successiveValidSceneName() const;
    // Moves scene `from` before row `to`, or after it when `after` is set.
    void moveSceneAt(int from, int to, bool after);
    // A name the table accepted for a row: the scene is renamed when it
    // differs from its name.
    void setSceneName(int row, const QString& name);
    // Checks the text of a name edit as it ends; a rejected name is put
    // back to the old one in the editor, and an alert follows.
    void textShouldEndEditing(int row, QLineEdit* editor);

    int rowCount() const;
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

    SQ_TableView* sceneTable() const { return m_sceneTable; }
    QPushButton* addSceneButton() const { return m_addSceneButton; }
    QPushButton* removeSceneButton() const { return m_removeSceneButton; }
    QToolButton* contextualMenuButton() const { return m_contextualMenuButton; }
    SQ_SceneListener* sceneListener() const { return m_sceneListener; }
    // The rename alert while it is shown.
    QMessageBox* alertSheet() const { return m_alertSheet; }
    bool isPlayingBackInteractively() const { return m_playingBackInteractively; }

    // Whether a name can be written as a file name: on this system, whether
    // it has a UTF-8 form (an unpaired surrogate has none).
    static bool hasFileSystemRepresentation(const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private:
    void connectSceneListener(CAnimationSetObj* animationSet);
    void disconnectSceneListener();
    void initializeTableView();
    void cleanupTableView();
    void buildContextualMenu();
    void rejectName(int row, QLineEdit* editor, const QString& oldName, const QString& name, const char* errorKey);
    void postNewSceneNameAlertSheet(int row, const QString& name, const std::string& errorKey);
    void finishSceneNameAlertSheet(bool reopenEditing);
    void newSceneNameAlertSheetDidDismiss(int row);

    SQ_TableView* m_sceneTable = nullptr;
    SQ_SceneTableModel* m_model = nullptr;
    SceneNameCell* m_nameCell = nullptr;
    QPushButton* m_addSceneButton = nullptr;
    QPushButton* m_removeSceneButton = nullptr;
    QToolButton* m_contextualMenuButton = nullptr;
    QMenu* m_contextualMenu = nullptr;
    SQ_SceneListener* m_sceneListener = nullptr;
    bool m_inAlert = false;
    bool m_reopenAfterAlert = true;
    bool m_selectNameOnActivation = false;
    bool m_playingBackInteractively = false;
    QPointer<QMessageBox> m_alertSheet;
};
