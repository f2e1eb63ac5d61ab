/*
 * Serves the scene table's three columns straight from the scene listener, asking it for the check
 * states and names on every read instead of keeping copies. Only the row count is cached, so
 * reload() has to run after the project's scenes change. An accepted name edit goes back to the
 * controller's setSceneName, which decides whether the document changes.
 */
#include "SQ_SceneTableModel.h"

#include "SQ_SceneListController.h"
#include "SQ_SceneListener.h"
#include "SQ_TableView.h"

SQ_SceneTableModel::SQ_SceneTableModel(SQ_SceneListController* controller)
    : QAbstractTableModel(controller), m_controller(controller)
{
}

void SQ_SceneTableModel::reload()
{
    // Comparing the listener's count with the cached one picks the signal: 5 rows becoming 6 takes
    // a reset, while 5 staying 5 only redraws every cell.
    const int rows = SQ_SceneListener_getSceneCount(m_controller->sceneListener());
    if (rows != m_rows) {
        beginResetModel();
        // m_rows changes only between begin and end, so the view never reads the new count while
        // it still holds the old rows.
        m_rows = rows;
        endResetModel();
        return;
    }
    // With no rows, index(0, 0) would be invalid, so nothing is emitted.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

int SQ_SceneTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SQ_SceneTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SQ_SceneTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const SQ_SceneListener* listener = m_controller->sceneListener();
    const int row = index.row();
    switch (index.column()) {
    case SQ_TableView::kCurrentSceneColumn:
        // The two check columns answer only CheckStateRole, so they show a box and no text.
        if (role == Qt::CheckStateRole)
            return SQ_SceneListener_isCurrentScene(listener, row) ? Qt::Checked : Qt::Unchecked;
        break;
    case SQ_TableView::kVisibleSceneColumn:
        if (role == Qt::CheckStateRole)
            return SQ_SceneListener_isSceneVisible(listener, row) ? Qt::Checked : Qt::Unchecked;
        break;
    case SQ_TableView::kSceneNameColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
            return QString::fromStdString(SQ_SceneListener_copySceneName(listener, row));
        break;
    default:
        break;
    }
    return {};
}

bool SQ_SceneTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the name column takes edits here; the check columns change through the view's click
    // handling, which calls the controller.
    if (!index.isValid() || index.column() != SQ_TableView::kSceneNameColumn || role != Qt::EditRole)
        return false;
    m_controller->setSceneName(index.row(), value.toString());
    // True is returned whatever setSceneName decides; the name cell still reads its text from the
    // listener, so it shows what the document holds.
    return true;
}

Qt::ItemFlags SQ_SceneTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == SQ_TableView::kSceneNameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}
