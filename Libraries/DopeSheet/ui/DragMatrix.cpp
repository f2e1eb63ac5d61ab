/*
 * Implements a grid of cell widgets, stored column by column, whose items the user reorders by
 * dragging a cell's title to another place of the same matrix. A press selects a cell. A press on
 * a title followed by a move starts a drag that carries the selected index as four raw bytes.
 * While that drag hovers, placeCells uses previewItem to move the widgets into the order the drop
 * would give, and paintEvent greys the landing place. The drop calls dropped(from, to) only for
 * the matrix's own previewed drag. Two process-wide hooks, kept in function-local statics and
 * shared by every matrix, can run the drag and refresh the interface afterwards.
 */
#include "DragMatrix.h"

#include "QtDragMimeData.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cstdint>
#include <cstring>

namespace {

// Created on first use and shared by every matrix; startDrag calls it once each drag has ended,
// when one is set.
std::function<void()>& DragMatrixInterfaceUpdateHook()
{
    static std::function<void()> hook;
    return hook;
}

// When set, startDrag hands the drag to it instead of the toolkit's modal exec, and the action it
// answers is not used.
std::function<Qt::DropAction(QDrag&)>& DragMatrixDragRunner()
{
    static std::function<Qt::DropAction(QDrag&)> runner;
    return runner;
}

} // namespace

DragMatrix::DragMatrix(QWidget* parent)
    : QWidget(parent)
{
    // Drops are accepted so the matrix sees its own drag come back over it; dragEnterEvent refuses
    // every other drag.
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

DragMatrix::~DragMatrix() = default;

QString DragMatrix::dragType() const { return QStringLiteral("DragMatrixInternalFormat"); }

void DragMatrix::setInterfaceUpdateHook(std::function<void()> hook) { DragMatrixInterfaceUpdateHook() = std::move(hook); }

void DragMatrix::setDragRunner(std::function<Qt::DropAction(QDrag&)> runner)
{
    DragMatrixDragRunner() = std::move(runner);
}

// Items run down the columns: with 3 rows, row 1 of column 2 is item 2×3+1 = 7. A selected place
// at or past count() is empty and answers -1.
int DragMatrix::selection() const
{
    if (m_selectedRow < 0 || m_selectedColumn < 0)
        return -1;
    const int index = m_selectedColumn * m_rows + m_selectedRow;
    return index < count() ? index : -1;
}

// This is the inverse of selection(): with 3 rows, index 7 selects row 7%3 = 1 and column 7/3 = 2.
// The m_rows check keeps the modulo off zero.
int DragMatrix::setSelection(int index)
{
    if (index < 0 || index >= count() || m_rows <= 0) {
        deselectAllCells();
        return -1;
    }
    selectCell(index % m_rows, index / m_rows);
    return index;
}

void DragMatrix::dropped(int, int) {}

QWidget* DragMatrix::makeCell() { return new QWidget(); }

void DragMatrix::retireCell(QWidget* cell)
{
    // A cell may be removed from inside its own click (the list rebuilt by
    // the action it sent): it goes once its events are over.
    cell->hide();
    cell->deleteLater();
}

void DragMatrix::addRow() { insertRow(m_rows); }

// Every column gets a new cell at `row`, so all columns keep m_rows cells. The selected and
// highlighted rows at or after the insertion move down one, so they still name the same cell.
void DragMatrix::insertRow(int row)
{
    if (row < 0 || row > m_rows)
        return;
    if (m_columns.empty())
        m_columns.emplace_back();
    ++m_rows;
    for (auto& column : m_columns) {
        QWidget* cell = makeCell();
        cell->setParent(this);
        cell->show();
        column.insert(column.begin() + row, cell);
    }
    if (m_selectedRow >= row)
        ++m_selectedRow;
    if (m_highlightedRow >= row)
        ++m_highlightedRow;
    placeCells();
}

// On an empty matrix a new column brings one row, so no column ever has zero cells.
void DragMatrix::addColumn()
{
    if (m_rows == 0)
        m_rows = 1;
    std::vector<QWidget*> column;
    for (int row = 0; row < m_rows; ++row) {
        QWidget* cell = makeCell();
        cell->setParent(this);
        cell->show();
        column.push_back(cell);
    }
    m_columns.push_back(std::move(column));
    placeCells();
}

void DragMatrix::removeRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    for (auto& column : m_columns) {
        retireCell(column[size_t(row)]);
        column.erase(column.begin() + row);
    }
    // With the last row gone the columns go too, so rows and columns reach zero together.
    if (--m_rows == 0)
        m_columns.clear();
    if (m_selectedRow == row)
        deselectAllCells();
    else if (m_selectedRow > row)
        --m_selectedRow;
    placeCells();
}

void DragMatrix::removeColumn(int column)
{
    if (column < 0 || column >= numberOfColumns())
        return;
    for (QWidget* cell : m_columns[size_t(column)])
        retireCell(cell);
    m_columns.erase(m_columns.begin() + column);
    // The reverse also holds: without columns there are no rows.
    if (m_columns.empty())
        m_rows = 0;
    if (m_selectedColumn == column)
        deselectAllCells();
    else if (m_selectedColumn > column)
        --m_selectedColumn;
    placeCells();
}

void DragMatrix::setCellSize(QSize size)
{
    m_cellSize = size;
    placeCells();
}

void DragMatrix::setIntercellSpacing(QSize spacing)
{
    m_spacing = spacing;
    placeCells();
}

// Cells sit on a pitch of size plus spacing. With the default 100×20 cells and 1×1 spacing, row 2
// of column 1 starts at (101, 42).
QRect DragMatrix::cellFrame(int row, int column) const
{
    return QRect(column * (m_cellSize.width() + m_spacing.width()), row * (m_cellSize.height() + m_spacing.height()),
                 m_cellSize.width(), m_cellSize.height());
}

QWidget* DragMatrix::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= numberOfColumns())
        return nullptr;
    return m_columns[size_t(column)][size_t(row)];
}

// Division by the pitch gives the candidate cell, and the frame test then rejects the spacing
// after it. With the defaults, x = 100 gives column 0 but lies in the one-pixel gap, so the answer
// is false. A pitch of zero or less answers false instead of dividing.
bool DragMatrix::cellAtPoint(QPoint point, int& row, int& column) const
{
    const int pitchX = m_cellSize.width() + m_spacing.width();
    const int pitchY = m_cellSize.height() + m_spacing.height();
    if (point.x() < 0 || point.y() < 0 || pitchX <= 0 || pitchY <= 0)
        return false;
    column = point.x() / pitchX;
    row = point.y() / pitchY;
    if (row >= m_rows || column >= numberOfColumns())
        return false;
    return cellFrame(row, column).contains(point);
}

bool DragMatrix::findCell(const QWidget* cell, int& row, int& column) const
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        for (size_t r = 0; r < m_columns[c].size(); ++r) {
            if (m_columns[c][r] == cell) {
                row = int(r);
                column = int(c);
                return true;
            }
        }
    }
    return false;
}

int DragMatrix::indexAt(QPoint point) const
{
    int row = 0;
    int column = 0;
    return cellAtPoint(point, row, column) ? column * m_rows + row : -1;
}

// Every cell repaints because the previously selected one is not kept apart. An invalid cell
// leaves the selection as it was.
void DragMatrix::selectCell(int row, int column)
{
    if (!cellAt(row, column))
        return;
    m_selectedRow = row;
    m_selectedColumn = column;
    update();
    for (const auto& cells : m_columns)
        for (QWidget* cell : cells)
            cell->update();
}

void DragMatrix::deselectAllCells()
{
    m_selectedRow = -1;
    m_selectedColumn = -1;
    for (const auto& cells : m_columns)
        for (QWidget* cell : cells)
            cell->update();
}

// An unhighlight only clears when it names the highlighted cell, so a late clear cannot drop
// another cell's highlight.
void DragMatrix::highlightCell(bool flag, int row, int column)
{
    if (flag) {
        m_highlightedRow = row;
        m_highlightedColumn = column;
    } else if (row == m_highlightedRow && column == m_highlightedColumn) {
        m_highlightedRow = m_highlightedColumn = -1;
    }
    if (QWidget* cell = cellAt(row, column))
        cell->update();
}

bool DragMatrix::isHighlighted(int row, int column) const
{
    return row >= 0 && row == m_highlightedRow && column == m_highlightedColumn;
}

bool DragMatrix::isSelected(int row, int column) const
{
    return row >= 0 && row == m_selectedRow && column == m_selectedColumn;
}

// Dragging item s=1 over place d=4: places 1 to 3 show items 2 to 4, and place 4 is the gap.
// Dragging s=4 over d=1: places 2 to 4 show items 1 to 3. When d equals s, only the item's own
// place becomes the gap.
int DragMatrix::previewItem(int place, int s, int d)
{
    if (place == d)
        return -1;
    if (d < s && d < place && place <= s)
        return place - 1;
    if (d >= s && s <= place && place < d)
        return place + 1;
    return place;
}

// Without a preview (d < 0), every widget takes its own frame. With a preview, each widget, which
// shows item `place`, moves to the place that shows it.
void DragMatrix::placeCells()
{
    const int s = selection();
    const int d = m_dragOverCellIndex;
    for (int column = 0; column < numberOfColumns(); ++column) {
        for (int row = 0; row < m_rows; ++row) {
            const int place = column * m_rows + row;
            QWidget* cell = m_columns[size_t(column)][size_t(row)];
            if (d < 0) {
                cell->setGeometry(cellFrame(row, column));
                cell->setVisible(true);
                continue;
            }
            // The preview moves each shown item's widget to the place that
            // shows it; the dragged item's own widget sits out.
            if (place == s) {
                cell->setVisible(false);
                continue;
            }
            // previewItem maps places to items, so this searches for the place showing this item.
            // With s=1 and d=4, item 4's widget moves to place 3.
            int shownAt = -1;
            for (int p = 0; p < numberOfColumns() * m_rows; ++p) {
                if (previewItem(p, s, d) == place) {
                    shownAt = p;
                    break;
                }
            }
            cell->setVisible(shownAt >= 0);
            if (shownAt >= 0)
                cell->setGeometry(cellFrame(shownAt % m_rows, shownAt / m_rows));
        }
    }
    update();
}

void DragMatrix::plainMouseDown(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    if (cellAtPoint(event->position().toPoint(), row, column))
        selectCell(row, column);
}

void DragMatrix::cellClicked(int, int) {}

// The title zone decides what a left press does. Outside it, plainMouseDown (which subclasses may
// override) selects. Inside it, the cell is highlighted and selected, which arms a drag on move or
// a click on release.
void DragMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    int row = 0;
    int column = 0;
    m_clickInDragZone = false;
    if (cellAtPoint(point, row, column)) {
        const QRect frame = cellFrame(row, column);
        const auto* dragCell = dynamic_cast<const DragMatrixCell*>(cellAt(row, column));
        const QRect title = dragCell ? dragCell->titleRectForBounds(frame) : frame;
        // Cells that are not DragMatrixCell drag from their whole frame.
        m_clickInDragZone = title.contains(point);
    }
    m_pressed = true;
    if (!m_clickInDragZone) {
        plainMouseDown(event);
        return;
    }
    highlightCell(true, row, column);
    selectCell(row, column);
}

void DragMatrix::mouseMoveEvent(QMouseEvent* event)
{
    // Clearing the zone flag before the drag keeps later moves from starting another drag.
    // startDrag also clears m_pressed, so the release that follows is not a click.
    if (!m_clickInDragZone || !(event->buttons() & Qt::LeftButton))
        return;
    highlightCell(false, m_selectedRow, m_selectedColumn);
    m_clickInDragZone = false;
    startDrag();
}

void DragMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a title press released without a drag reaches cellClicked, with the cell the press
    // selected.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!m_clickInDragZone)
        return;
    m_clickInDragZone = false;
    highlightCell(false, m_selectedRow, m_selectedColumn);
    cellClicked(m_selectedRow, m_selectedColumn);
}

void DragMatrix::startDrag()
{
    const int item = selection();
    if (item < 0)
        return;
    // The drag image is the cell as currently drawn at 75% opacity, with the hot spot at its
    // bottom-left corner.
    const QRect frame = cellFrame(m_selectedRow, m_selectedColumn);
    QPixmap image(frame.size());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(0.75);
        painter.drawPixmap(0, 0, grab(frame));
    }
    auto* data = new QMimeData();
    // The index travels as native-order int32 bytes; draggedItem reads back exactly this size.
    const int32_t index = item;
    QByteArray bytes(sizeof index, '\0');
    std::memcpy(bytes.data(), &index, sizeof index);
    data->setData(QtDragMimeType(dragType().toStdString()), bytes);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(0, frame.height()));
    // Recorded so isOwnDrag can recognise this drag's events; the QPointer turns null if the
    // toolkit deletes the data.
    m_dragData = data;
    if (DragMatrixDragRunner()) {
        DragMatrixDragRunner()(*drag);
        drag->deleteLater();
    } else {
        // The toolkit disposes of the drag once it is over.
        drag->exec(Qt::MoveAction);
    }
    // Whichever way the drag ran, its state is reset and the preview ends here, so the cells
    // return to their own frames.
    m_dragData = nullptr;
    m_ownDragInside = false;
    m_dragOverCellIndex = -1;
    m_pressed = false;
    if (DragMatrixInterfaceUpdateHook())
        DragMatrixInterfaceUpdateHook()();
    placeCells();
}

bool DragMatrix::hasOwnType(const QMimeData* data) const
{
    return data && data->hasFormat(QtDragMimeType(dragType().toStdString()));
}

bool DragMatrix::isOwnDrag(const QDropEvent& event) const
{
    // In this process the toolkit hands the drag's own data to the
    // receiver; a drag from another process arrives as other data.
    return m_dragData && hasOwnType(event.mimeData()) &&
           (event.mimeData() == m_dragData.data() || event.source() == this);
}

int DragMatrix::draggedItem(const QDropEvent& event) const
{
    if (!isOwnDrag(event))
        return -1;
    const QByteArray bytes = event.mimeData()->data(QtDragMimeType(dragType().toStdString()));
    int32_t index = -1;
    // Any other payload size is refused before copying.
    if (bytes.size() != qsizetype(sizeof index))
        return -1;
    std::memcpy(&index, bytes.constData(), sizeof index);
    const int selected = selection();
    // If the selection changed during the drag, the carried index no longer matches and the drop
    // is refused.
    return selected >= 0 && index == selected ? index : -1;
}

void DragMatrix::endPreview()
{
    m_dragOverCellIndex = -1;
    placeCells();
}

void DragMatrix::dragEnterEvent(QDragEnterEvent* event)
{
    // A foreign drag is ignored on entry and is never previewed.
    m_ownDragInside = isOwnDrag(*event);
    if (!m_ownDragInside) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void DragMatrix::dragMoveEvent(QDragMoveEvent* event)
{
    if (!isOwnDrag(*event)) {
        event->ignore();
        if (m_dragOverCellIndex >= 0)
            endPreview();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    int index = indexAt(event->position().toPoint());
    if (index < 0)
        return;
    // An empty trailing place stands for the item's own place, so hovering there previews no move.
    if (index >= count())
        index = selection();
    // The cells are laid out again only when the hovered place changes.
    if (index != m_dragOverCellIndex) {
        m_dragOverCellIndex = index;
        placeCells();
    }
}

void DragMatrix::dragLeaveEvent(QDragLeaveEvent*)
{
    // The matrix's own item stays lifted out until its drag ends; any other
    // drag leaves nothing behind.
    const bool own = m_dragData && m_ownDragInside;
    m_ownDragInside = false;
    if (!own) {
        endPreview();
        return;
    }
    // Setting the preview to the item's own place keeps it lifted out, with its gap where it was
    // and nothing else moved.
    m_dragOverCellIndex = selection();
    placeCells();
}

void DragMatrix::dropEvent(QDropEvent* event)
{
    // A drop only goes through after a preview was shown, for this matrix's own drag carrying the
    // selection, onto a real item. Unlike a hover, a drop between cells or on an empty place is
    // ignored.
    const bool prepared = m_dragOverCellIndex >= 0 && m_dragOverCellIndex < count();
    const int item = draggedItem(*event);
    const int index = indexAt(event->position().toPoint());
    m_dragOverCellIndex = -1;
    m_ownDragInside = false;
    if (prepared && item >= 0 && index >= 0 && index < count()) {
        // The preview index is already cleared when dropped runs; the target comes from the drop
        // point.
        dropped(item, index);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    placeCells();
}

void DragMatrix::scrollToCell(int row, int column)
{
    // Walks up to the nearest ancestor scroll area; without one nothing scrolls.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            const QRect frame = cellFrame(row, column);
            // Half-size margins around the centre bring the whole cell into view.
            area->ensureVisible(frame.center().x(), frame.center().y(), frame.width() / 2, frame.height() / 2);
            return;
        }
    }
}

void DragMatrix::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home) {
        scrollToCell(0, 0);
        return;
    }
    if (event->key() == Qt::Key_End) {
        // End scrolls to the last place of the grid, which may be an empty one past count().
        scrollToCell(m_rows - 1, numberOfColumns() - 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DragMatrix::paintEvent(QPaintEvent*)
{
    // Only the preview's gap is drawn here; the cells draw themselves.
    if (m_dragOverCellIndex < 0 || m_rows <= 0)
        return;
    QPainter painter(this);
    const int d = m_dragOverCellIndex;
    painter.fillRect(cellFrame(d % m_rows, d / m_rows), Qt::gray);
}
