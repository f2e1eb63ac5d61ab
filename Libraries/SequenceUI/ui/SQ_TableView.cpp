/*
 * Gives the scene table its mouse, key and drag behaviour on top of QTableView, sending clicks on
 * the two check columns and finished drops to the controller instead of the model. A drag starts
 * in mouseMoveEvent once a press on a name cell travels the drag distance. beginRowDrag records
 * the row, the drop handlers accept only a payload naming that row, and endRowDrag clears it when
 * the drag returns. The gap under the pointer is kept in m_dropGap and drawn as a line in
 * paintEvent.
 */
#include "SQ_TableView.h"

#include "FieldEditor.h"
#include "SQ_SceneListController.h"

#include "QtDragMimeData.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QString RowMimeType()
{
    return QtDragMimeType("Quenlo_SQ_Row_Type");
}

} // namespace

SQ_TableView::SQ_TableView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setShowGrid(false);
    setWordWrap(false);
    // Drops must be accepted for the reorder handlers below to run at all; draggedRowOf filters
    // which payloads count.
    setAcceptDrops(true);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
}

void SQ_TableView::abortEditing()
{
    if (!isEditingName())
        return;
    // RevertModelCache closes the editor without committing, so setModelData and the
    // end-of-editing check do not run for this text.
    if (QLineEdit* editor = FieldEditor_fieldEditor(viewport()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void SQ_TableView::editNameOfRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex name = model()->index(row, kSceneNameColumn);
    // The name cell is made current first so that the editor opens on it and the row follows the
    // keyboard.
    setCurrentIndex(name);
    edit(name);
    if (QLineEdit* editor = FieldEditor_fieldEditor(viewport())) {
        editor->selectAll();
        editor->setFocus();
    }
}

QMimeData* SQ_TableView::beginRowDrag(int row)
{
    // One scene cannot move anywhere.
    if (!model() || model()->rowCount() <= 1 || row < 0 || row >= model()->rowCount())
        return nullptr;
    m_draggedRow = row;
    auto* data = new QMimeData;
    // The row travels as decimal text, for example "3"; draggedRowOf parses it back and matches it
    // against m_draggedRow.
    data->setData(RowMimeType(), QByteArray::number(row));
    return data;
}

void SQ_TableView::endRowDrag()
{
    m_draggedRow = -1;
    setDropGap(-1);
}

int SQ_TableView::dropGapAt(const QPoint& point) const
{
    const int rows = model() ? model()->rowCount() : 0;
    const int row = rowAt(point.y());
    // Outside every row, a point above the table (negative y) means the gap before row 0; anything
    // else, including empty space below the last row, means the gap after it.
    if (row < 0)
        return point.y() < 0 ? 0 : rows;
    const QRect rect = visualRect(model()->index(row, 0));
    // A drop in the upper half of row 2 gives gap 2, in its lower half gap 3.
    return point.y() < rect.center().y() ? row : row + 1;
}

int SQ_TableView::draggedRowOf(const QMimeData* data) const
{
    // Only a drag that this table started moves a scene: another table's or
    // another program's payload names rows of a list that is not this one.
    if (m_draggedRow < 0 || !data || !data->hasFormat(RowMimeType()))
        return -1;
    bool ok = false;
    const int row = data->data(RowMimeType()).toInt(&ok);
    return ok && row == m_draggedRow ? row : -1;
}

void SQ_TableView::setDropGap(int gap)
{
    // Repainting only when the gap moves keeps drag moves within the same gap from redrawing the
    // viewport.
    if (gap == m_dropGap)
        return;
    m_dropGap = gap;
    viewport()->update();
}

void SQ_TableView::mousePressEvent(QMouseEvent* event)
{
    // A single click never starts editing; it abandons the name being
    // edited instead of keeping it.
    if (isEditingName())
        abortEditing();
    // Reset on every press, so a drag can follow only a press that landed on a name cell.
    m_pressRow = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && m_controller) {
        if (index.column() == kCurrentSceneColumn || index.column() == kVisibleSceneColumn) {
            // The controller's actions act on the selected row, so the clicked row is selected
            // first; returning without the base handler keeps the view from handling this click
            // itself.
            m_controller->selectRow(index.row());
            if (index.column() == kCurrentSceneColumn)
                m_controller->makeSelectedSceneCurrent();
            else
                m_controller->toggleSelectedSceneVisibility();
            event->accept();
            return;
        }
        // A press on the name column only remembers the row and point for a possible drag; the
        // base class still selects the row.
        m_pressRow = index.row();
        m_pressPoint = event->position().toPoint();
    }
    QTableView::mousePressEvent(event);
}

void SQ_TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressRow < 0 || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const int row = m_pressRow;
    // Cleared before the drag so that further moves of the same press cannot start a second one.
    m_pressRow = -1;
    QMimeData* data = beginRowDrag(row);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec returns after a drop or a cancel, so endRowDrag below clears the drag state and the gap
    // line in both cases.
    drag->exec(Qt::MoveAction);
    endRowDrag();
}

void SQ_TableView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    QTableView::mouseReleaseEvent(event);
}

void SQ_TableView::keyPressEvent(QKeyEvent* event)
{
    const int rows = model() ? model()->rowCount() : 0;
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && rows > 0) {
        // Scrolls only: the selection stays.
        scrollTo(model()->index(event->key() == Qt::Key_Home ? 0 : rows - 1, kSceneNameColumn));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SQ_TableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Foreign drags are ignored so no gap line is shown for them.
    if (draggedRowOf(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    setDropGap(dropGapAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SQ_TableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedRowOf(event->mimeData()) < 0) {
        setDropGap(-1);
        event->ignore();
        return;
    }
    setDropGap(dropGapAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SQ_TableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropGap(-1);
    event->accept();
}

void SQ_TableView::dropEvent(QDropEvent* event)
{
    const int from = draggedRowOf(event->mimeData());
    setDropGap(-1);
    if (from < 0 || !m_controller) {
        event->ignore();
        return;
    }
    const int gap = dropGapAt(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The gap goes as the row to land before: 0 is the top, the row count is past the last row.
    m_controller->moveSceneAt(from, gap, false);
}

void SQ_TableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_dropGap < 0 || !model())
        return;
    const int rows = model()->rowCount();
    int y = 0;
    if (rows > 0) {
        // With 4 rows, gap 1 draws at the top of row 1 and gap 4 at the bottom of row 3, the last
        // one.
        const QRect last = visualRect(model()->index(std::min(m_dropGap, rows - 1), 0));
        y = m_dropGap < rows ? last.top() : last.bottom() + 1;
    }
    // The pen is two pixels wide: at the very top it would show one.
    y = std::clamp(y, 1, std::max(1, viewport()->height() - 1));
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
