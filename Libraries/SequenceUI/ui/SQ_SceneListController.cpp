/*
 * A Qt widget that shows the project's scene list as a table, with add and remove buttons and a
 * popup menu, and that makes every edit through the SQ_SceneListener entry points. setAnimationSet
 * creates the listener for a document or drops it. The listener then calls refreshContent, which
 * reloads the model, keeps the selected row and updates the buttons. A typed name passes through
 * textShouldEndEditing: an empty name is put back, and an invalid or taken one is refused by an
 * alert opened on a later event-loop turn, after which editing reopens on the same row.
 * Interactive playback turns the remove button off.
 */
#include "SQ_SceneListController.h"

#include "FieldEditor.h"
#include "SQ_ButtonCell.h"
#include "SQ_SceneListener.h"
#include "SQ_SceneTableModel.h"
#include "SQ_TableView.h"
#include "SceneNameCell.h"

#include "Bundle/NSBundleRef.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The smallest width of the two button columns; initializeTableView widens them when the indicator
// plus its margin is larger.
constexpr int kButtonColumnWidth = 16;

// The text of a key of the program's main string table; empty when the
// table lacks it.
QString Localized(const char* key, const char* table = "Localizable")
{
    // A lookup that comes back equal to the key itself counts as missing.
    const std::string text = NSBundle_localizedString(key, table);
    return text == key ? QString() : QString::fromStdString(text);
}

} // namespace

SQ_SceneListController::SQ_SceneListController(QWidget* parent) : QWidget(parent)
{
    m_sceneTable = new SQ_TableView(this);
    m_sceneTable->setController(this);
    m_model = new SQ_SceneTableModel(this);
    m_nameCell = new SceneNameCell(this);
    // Each name edit is checked by textShouldEndEditing with its row and editor before it is
    // allowed to end.
    m_nameCell->setEndEditingCheck([this](int row, QLineEdit* editor) { textShouldEndEditing(row, editor); });

    m_addSceneButton = new QPushButton(QStringLiteral("+"), this);
    m_addSceneButton->setObjectName(QStringLiteral("addSceneButton"));
    m_addSceneButton->setToolTip(Localized("SQ_AddScene"));
    m_removeSceneButton = new QPushButton(QStringLiteral("\u2212"), this);
    m_removeSceneButton->setObjectName(QStringLiteral("removeSceneButton"));
    m_removeSceneButton->setToolTip(Localized("SQ_DeleteScene"));
    m_contextualMenuButton = new QToolButton(this);
    m_contextualMenuButton->setObjectName(QStringLiteral("contextualMenuButton"));
    m_contextualMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_contextualMenuButton->setText(QStringLiteral("\u2026"));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_addSceneButton),
                                    static_cast<QAbstractButton*>(m_removeSceneButton),
                                    static_cast<QAbstractButton*>(m_contextualMenuButton)}) {
        button->setFixedSize(28, 22);
        // With no focus the buttons never take the keyboard from the table or from an open name
        // editor.
        button->setFocusPolicy(Qt::NoFocus);
    }
    // Must come after the menu button is made, because the menu is attached to that button.
    buildContextualMenu();
    connect(m_addSceneButton, &QPushButton::clicked, this, [this] { addSceneAfterSelected(); });
    connect(m_removeSceneButton, &QPushButton::clicked, this, [this] { removeSelectedScene(); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 4);
    buttons->setSpacing(2);
    buttons->addWidget(m_addSceneButton);
    buttons->addWidget(m_removeSceneButton);
    buttons->addStretch(1);
    buttons->addWidget(m_contextualMenuButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sceneTable, 1);
    layout->addLayout(buttons);
    resize(220, 260);

    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Both observers are keyed on this widget, so the destructor can remove them together; the
    // flag feeds validateRemoveSelectedScene.
    center.addObserver(
        this,
        [this](const NSNotification&) {
            m_playingBackInteractively = true;
            updateButtons();
        },
        "InteractivePlaybackStartNotification");
    center.addObserver(
        this,
        [this](const NSNotification&) {
            m_playingBackInteractively = false;
            updateButtons();
        },
        "InteractivePlaybackStopNotification");
    // Sets the buttons once before any document is attached.
    updateButtons();
}

SQ_SceneListController::~SQ_SceneListController()
{
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    // Cleared so that a dismissal handled from here on does not reopen name editing.
    m_reopenAfterAlert = false;
    // The listener must leave the document's notifier before this window goes away.
    disconnectSceneListener();
}

void SQ_SceneListController::buildContextualMenu()
{
    m_contextualMenu = new QMenu(this);
    // Each menu entry has a localized title key, the action it runs and the check that enables it.
    const struct {
        const char* key;
        void (SQ_SceneListController::*action)();
        bool (SQ_SceneListController::*validate)() const;
    } items[] = {
        {"SQ_AddScene", &SQ_SceneListController::addSceneAfterSelected,
         &SQ_SceneListController::validateAddSceneAfterSelected},
        {"SQ_DeleteScene", &SQ_SceneListController::removeSelectedScene,
         &SQ_SceneListController::validateRemoveSelectedScene},
        {"SQ_RenameScene", &SQ_SceneListController::renameSelectedScene,
         &SQ_SceneListController::validateRenameSelectedScene},
        {"SQ_ToggleSceneVisibility", &SQ_SceneListController::toggleSelectedSceneVisibility,
         &SQ_SceneListController::validateToggleSceneVisibility},
        {"SQ_MakeSceneCurrent", &SQ_SceneListController::makeSelectedSceneCurrent,
         &SQ_SceneListController::validateMakeSelectedSceneCurrent},
    };
    for (const auto& item : items) {
        QAction* action = m_contextualMenu->addAction(Localized(item.key));
        // The member pointer is captured by value, so every action calls its own entry's method.
        connect(action, &QAction::triggered, this, [this, run = item.action] { (this->*run)(); });
        // The validation runs as the menu opens.
        connect(m_contextualMenu, &QMenu::aboutToShow, action,
                [this, action, check = item.validate] { action->setEnabled((this->*check)()); });
    }
    // The menu is shown by the tool button, which opens it at once on a click.
    m_contextualMenuButton->setMenu(m_contextualMenu);
}

// Attaching and detaching

void SQ_SceneListController::setAnimationSet(CAnimationSetObj* animationSet)
{
    // Attaching replaces any earlier listener and sets up the table. Detaching first closes a
    // pending alert without reopening editing, then ends any edit or row drag, and only then drops
    // the listener.
    if (animationSet) {
        connectSceneListener(animationSet);
        initializeTableView();
    } else {
        finishSceneNameAlertSheet(false);
        cleanupTableView();
        disconnectSceneListener();
    }
    // Runs in both cases so the table matches the new document or its absence.
    refreshContent();
}

void SQ_SceneListController::connectSceneListener(CAnimationSetObj* animationSet)
{
    // Ensures at most one listener exists, even when a second set is attached without a detach in
    // between.
    disconnectSceneListener();
    m_sceneListener = SQ_SceneListener_create(this);
    SQ_SceneListener_setDocument(m_sceneListener, animationSet);
}

void SQ_SceneListController::disconnectSceneListener()
{
    if (!m_sceneListener)
        return;
    SQ_SceneListener_setDocument(m_sceneListener, nullptr);
    SQ_SceneListener_delete(m_sceneListener);
    m_sceneListener = nullptr;
}

void SQ_SceneListController::initializeTableView()
{
    // Runs on every attach, but the delegates and the selection connection are set up only the
    // first time.
    if (m_sceneTable->model() == m_model)
        return;
    m_sceneTable->setModel(m_model);
    m_sceneTable->setItemDelegateForColumn(SQ_TableView::kCurrentSceneColumn,
                                           new SQ_ButtonCell(SQ_ButtonCell::Kind::Radio, m_sceneTable));
    m_sceneTable->setItemDelegateForColumn(SQ_TableView::kVisibleSceneColumn,
                                           new SQ_ButtonCell(SQ_ButtonCell::Kind::CheckBox, m_sceneTable));
    m_sceneTable->setItemDelegateForColumn(SQ_TableView::kSceneNameColumn, m_nameCell);
    QHeaderView* header = m_sceneTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    const int indicator = m_sceneTable->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_sceneTable);
    // For example, a 13-pixel indicator gives max(16, 17) = 17.
    const int width = std::max(kButtonColumnWidth, indicator + 4);
    m_sceneTable->setColumnWidth(SQ_TableView::kCurrentSceneColumn, width);
    m_sceneTable->setColumnWidth(SQ_TableView::kVisibleSceneColumn, width);
    // Connected after setModel, whose selection model is the one that exists from then on; the
    // remove button depends on a selected row.
    connect(m_sceneTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
}

void SQ_SceneListController::cleanupTableView()
{
    m_sceneTable->abortEditing();
    m_sceneTable->endRowDrag();
}

void SQ_SceneListController::refreshContent()
{
    // Read before the reload. If the reload moves the selection, the same row number is selected
    // again when it still exists; with row 3 selected and only three rows left, nothing is
    // reselected.
    const int selected = selectedRow();
    m_model->reload();
    // As a table reloading its rows: the selection stays on its row while
    // that row exists.
    if (selected >= 0 && selected < rowCount() && selectedRow() != selected)
        selectRow(selected);
    m_sceneTable->viewport()->update();
    updateButtons();
}

void SQ_SceneListController::updateButtons()
{
    m_addSceneButton->setEnabled(validateAddSceneAfterSelected());
    m_removeSceneButton->setEnabled(validateRemoveSelectedScene());
    // Always enabled; each item in the menu is checked as the menu opens.
    m_contextualMenuButton->setEnabled(true);
}

// Rows

int SQ_SceneListController::rowCount() const
{
    // Before the first attach the table has no model, so the count is 0.
    return m_sceneTable->model() ? m_model->rowCount() : 0;
}

int SQ_SceneListController::selectedRow() const
{
    QItemSelectionModel* selection = m_sceneTable->selectionModel();
    if (!selection || !m_sceneTable->model())
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    // Rows are selected whole, and only the first selected row counts.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SQ_SceneListController::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Selects the whole row and puts the current index on its name cell.
    m_sceneTable->selectionModel()->setCurrentIndex(m_model->index(row, SQ_TableView::kSceneNameColumn),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Actions

bool SQ_SceneListController::validateRemoveSelectedScene() const
{
    // A null listener reports 0 scenes, so with no document removal is refused as well.
    return selectedRow() >= 0 && SQ_SceneListener_getSceneCount(m_sceneListener) > 1 && !m_playingBackInteractively;
}

bool SQ_SceneListController::validateMakeSelectedSceneCurrent() const
{
    const int row = selectedRow();
    return row >= 0 && !SQ_SceneListener_isCurrentScene(m_sceneListener, row);
}

std::optional<QString> SQ_SceneListController::successiveValidSceneName() const
{
    // Without a document no name is free: nothing to look for.
    if (!m_sceneListener || !m_sceneListener->GetAnimationSet())
        return std::nullopt;
    const QString base = Localized("SQ_NewSceneBaseName");
    // n scenes hold at most n of the names: one of the first n + 1 is free.
    const int candidates = SQ_SceneListener_getSceneCount(m_sceneListener) + 1;
    for (int n = 1; n <= candidates; ++n) {
        const QString name = QStringLiteral("%1-%2").arg(base).arg(n);
        if (SQ_SceneListener_isSceneNameFree(m_sceneListener, name.toStdString()))
            return name;
    }
    return std::nullopt;
}

void SQ_SceneListController::addSceneAfterSelected()
{
    const std::optional<QString> name = successiveValidSceneName();
    if (!name)
        return;
    // The scene count is the gap after the last row, so the new scene is appended. The listener
    // does not refresh the window after an add, so the refresh here is the one that shows it.
    SQ_SceneListener_addScene(m_sceneListener, name->toStdString(), rowCount());
    refreshContent();
}

void SQ_SceneListController::removeSelectedScene()
{
    const int row = selectedRow();
    // With nothing to remove, the refresh still brings the buttons up to date.
    if (row < 0 || rowCount() <= 1) {
        refreshContent();
        return;
    }
    // Ends any open name edit before the rows under it shift.
    m_sceneTable->abortEditing();
    // The listener has the table read the scenes again as the scene goes.
    SQ_SceneListener_removeScene(m_sceneListener, row);
    // If the selection went with the scene, the last row is selected; deleting row 3 of 4 selects
    // the new last row, 2.
    if (selectedRow() < 0 && rowCount() > 0)
        selectRow(rowCount() - 1);
    refreshContent();
}

void SQ_SceneListController::makeSelectedSceneCurrent()
{
    const int row = selectedRow();
    if (row >= 0 && row < rowCount() && !SQ_SceneListener_isCurrentScene(m_sceneListener, row))
        SQ_SceneListener_setCurrentScene(m_sceneListener, row);
    refreshContent();
}

void SQ_SceneListController::toggleSelectedSceneVisibility()
{
    const int row = selectedRow();
    if (row >= 0 && row < rowCount())
        SQ_SceneListener_toggleSceneVisibility(m_sceneListener, row);
    refreshContent();
}

void SQ_SceneListController::renameSelectedScene()
{
    const int row = selectedRow();
    if (row < 0 || row >= rowCount())
        return;
    selectRow(row);
    m_sceneTable->editNameOfRow(row);
}

void SQ_SceneListController::moveSceneAt(int from, int to, bool after)
{
    // "Before row to" is "after row to - 1", the form the listener takes.
    if (to > 0 && !after) {
        --to;
        after = true;
    }
    const int rows = rowCount();
    // The listener also ignores moves onto either gap beside the scene, so these record nothing.
    if (from >= 0 && from < rows && to >= 0 && to < rows)
        SQ_SceneListener_moveScene(m_sceneListener, from, to, after);
    refreshContent();
}

void SQ_SceneListController::setSceneName(int row, const QString& name)
{
    if (row < 0 || row >= SQ_SceneListener_getSceneCount(m_sceneListener))
        return;
    const std::string text = name.toStdString();
    // An unchanged name calls nothing in the document.
    if (text != SQ_SceneListener_copySceneName(m_sceneListener, row))
        SQ_SceneListener_renameScene(m_sceneListener, text, row);
}

// The name check and the rename alert

bool SQ_SceneListController::hasFileSystemRepresentation(const QString& name)
{
    // UTF-16 without a UTF-8 form is a surrogate without its partner.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 == name.size() || !name.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        }
    }
    return true;
}

void SQ_SceneListController::textShouldEndEditing(int row, QLineEdit* editor)
{
    // While an alert is pending, the editor closing because of it must not be checked a second
    // time.
    if (m_inAlert || row < 0 || row >= SQ_SceneListener_getSceneCount(m_sceneListener))
        return;
    const QString name = editor->text();
    const QString oldName = QString::fromStdString(SQ_SceneListener_copySceneName(m_sceneListener, row));
    if (name == oldName)
        return;
    // An empty name is put back silently, with no alert.
    if (name.isEmpty()) {
        editor->setText(oldName);
        return;
    }
    if (!hasFileSystemRepresentation(name)) {
        rejectName(row, editor, oldName, name, "SQ_InvalidRepresentationAlert");
        return;
    }
    // Checked only after the encoding; the scene's own name never gets here, since an unchanged
    // name returned earlier.
    if (!SQ_SceneListener_isSceneNameFree(m_sceneListener, name.toStdString()))
        rejectName(row, editor, oldName, name, "SQ_DuplicatedNameAlert");
}

void SQ_SceneListController::rejectName(int row, QLineEdit* editor, const QString& oldName, const QString& name,
                                        const char* errorKey)
{
    // Stays set until the alert is dismissed.
    m_inAlert = true;
    // The edit ends with the old name: nothing is renamed.
    editor->setText(oldName);
    const std::string error = errorKey;
    // The alert opens after the current edit has finished ending. The name, the row and a copy of
    // the error key go into the timer by value.
    QTimer::singleShot(0, this, [this, row, name, error] { postNewSceneNameAlertSheet(row, name, error); });
}

void SQ_SceneListController::postNewSceneNameAlertSheet(int row, const QString&, const std::string& errorKey)
{
    // The document may have gone meanwhile.
    if (!m_sceneListener) {
        m_inAlert = false;
        return;
    }
    auto* box = new QMessageBox(this);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(Localized("SQ_RenameAlertSheetTitle"));
    // The title key is used for both the window title and the main text; the error key chooses the
    // explanation.
    box->setText(Localized("SQ_RenameAlertSheetTitle"));
    box->setInformativeText(Localized(errorKey.c_str()));
    QPushButton* ok = box->addButton(Localized("OKButton"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // Window modal and opened without blocking, so the reply arrives through finished.
    box->setWindowModality(Qt::WindowModal);
    m_alertSheet = box;
    // Editing reopens by default; finishSceneNameAlertSheet can turn this off before it closes the
    // box.
    m_reopenAfterAlert = true;
    connect(box, &QDialog::finished, this, [this, row] { newSceneNameAlertSheetDidDismiss(row); });
    box->open();
}

void SQ_SceneListController::finishSceneNameAlertSheet(bool reopenEditing)
{
    if (!m_alertSheet)
        return;
    // done() emits finished, which runs newSceneNameAlertSheetDidDismiss, and that reads the flag
    // set just before.
    m_reopenAfterAlert = reopenEditing;
    m_alertSheet->done(QMessageBox::Ok);
}

void SQ_SceneListController::newSceneNameAlertSheetDidDismiss(int row)
{
    // Read, then reset to true so that the next alert starts from the default.
    const bool reopen = m_reopenAfterAlert;
    m_reopenAfterAlert = true;
    m_inAlert = false;
    if (m_alertSheet) {
        m_alertSheet->hide();
        // deleteLater, because this runs from the box's own finished signal.
        m_alertSheet->deleteLater();
        m_alertSheet = nullptr;
    }
    // The row may be gone, for instance if a scene was deleted while the alert was open.
    if (!reopen || row >= rowCount())
        return;
    // The user types another name in the same row, over the old one once
    // the window has the keyboard back.
    selectRow(row);
    m_sceneTable->editNameOfRow(row);
    // Selecting the whole name waits for the window to become active again, in changeEvent.
    m_selectNameOnActivation = !isActiveWindow();
    window()->activateWindow();
}

void SQ_SceneListController::changeEvent(QEvent* event)
{
    // A name being edited keeps the keyboard when the window comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Only a visible editor in the table's viewport counts; one that was closed and is waiting
        // for deletion is passed over.
        if (QLineEdit* editor = FieldEditor_fieldEditor(m_sceneTable->viewport())) {
            editor->setFocus();
            if (m_selectNameOnActivation)
                editor->selectAll();
        }
        // Cleared on every activation, so the whole name is selected at most once per alert.
        m_selectNameOnActivation = false;
    }
    QWidget::changeEvent(event);
}
