/*
 * A table widget that draws cells from a data source, keeps a rectangular block selection and a
 * current cell, and turns mouse, keys and in-place edits into selection and value changes. It
 * tells a delegate of selection changes, column moves and column resizes. Column geometry lives in
 * m_columnLeft, which tile rebuilds after any change to columns, widths, row height or spacing.
 * tile also sets the scroll bars of an enclosing QAbstractScrollArea whose viewport is this widget
 * and repaints the header. Selections are RECTs of column and row indices with exclusive right and
 * bottom edges. publishSelection stores a selection and notifies the delegate, while mouse
 * tracking changes m_selection directly and publishes only at the release.
 */
#include "ExtendedTableView.h"

#include "ExtTableHeaderView.h"
#include "TableData.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// The field editor: Escape gives up the edit.
class ExtendedTableFieldEditor : public QLineEdit {
public:
    // As a child of the table, the editor is placed in table-widget coordinates by placeEditor.
    ExtendedTableFieldEditor(ExtendedTableView& table) : QLineEdit(&table), m_table(table) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape drops the edit without writing its text. Other keys reach QLineEdit, whose
        // editingFinished leads to endEditing.
        if (event->key() == Qt::Key_Escape) {
            m_table.abortEditing();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    ExtendedTableView& m_table;
};

RECT ExtendedTableSingleCell(POINT cell)
{
    // Right and bottom are exclusive: cell (2,5) becomes {2,5,3,6}.
    return RECT{cell.x, cell.y, cell.x + 1, cell.y + 1};
}

bool ExtendedTableSameBlock(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

ExtendedTableView::ExtendedTableView(QWidget* parent) : QWidget(parent), m_trackingTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Blocks of cells are dropped on tables.
    setAcceptDrops(true);
    // During a mouse-drag selection the timer calls trackingStep every 10 ms.
    m_trackingTimer->setInterval(10);
    QObject::connect(m_trackingTimer, &QTimer::timeout, this, [this] { trackingStep(); });
    // Built at once so m_columnLeft always holds at least one entry, which back() in contentSize,
    // columnAtPoint and rectOfRow reads.
    rebuildColumnOffsets();
}

ExtendedTableView::~ExtendedTableView() = default;

// ---------------------------------------------------------------- columns

int ExtendedTableView::indexOfColumnWithIdentifier(const QString& identifier) const
{
    // Linear search answering the first match, or -1.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->identifier() == identifier)
            return int(i);
    return -1;
}

TableColumn& ExtendedTableView::addTableColumn(std::unique_ptr<TableColumn> column)
{
    m_columns.push_back(std::move(column));
    tile();
    update();
    return *m_columns.back();
}

void ExtendedTableView::removeTableColumn(int index)
{
    if (index < 0 || index >= numberOfColumns())
        return;
    // Editing stops because m_editedColumn would name another column after the erase.
    if (m_editedColumn >= 0)
        abortEditing();
    m_columns.erase(m_columns.begin() + index);
    tile();
    update();
}

void ExtendedTableView::moveColumn(int from, int to)
{
    const int count = numberOfColumns();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    if (m_editedColumn >= 0)
        abortEditing();
    // The column is erased, then inserted at to in the shortened vector: moving 1 to 3 in
    // [A,B,C,D] gives [A,C,D,B], so B ends at index 3.
    std::unique_ptr<TableColumn> moved = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(moved));
    tile();
    update();
    if (m_delegate)
        m_delegate->tableViewColumnDidMove(*this, from, to);
}

void ExtendedTableView::setColumnWidth(int index, int width)
{
    if (index < 0 || index >= numberOfColumns())
        return;
    TableColumn& column = tableColumn(index);
    const int old = column.width();
    column.setWidth(width);
    // When setWidth leaves the width as it was, there is no relayout and no delegate call.
    if (column.width() == old)
        return;
    tile();
    update();
    if (m_delegate)
        m_delegate->tableViewColumnDidResize(*this, column);
}

void ExtendedTableView::rebuildColumnOffsets()
{
    // Holds one entry per column plus one: entry i is column i's left edge and the last entry is
    // the total width. Widths 50 and 70 with horizontal spacing 2 give {0, 52, 124}.
    m_columnLeft.assign(m_columns.size() + 1, 0);
    int x = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_columnLeft[i] = x;
        x += m_columns[i]->width() + m_intercellSpacing.width();
    }
    m_columnLeft.back() = x;
}

// ---------------------------------------------------------------- rows and geometry

int ExtendedTableView::numberOfRows() const
{
    // With no data source there are 0 rows, and a negative count is treated as 0.
    return m_dataSource ? std::max(0, m_dataSource->numberOfRowsInTableView(const_cast<ExtendedTableView&>(*this)))
                        : 0;
}

void ExtendedTableView::setRowHeight(int height)
{
    // At least 1 keeps the row stride positive for the divisions in rowAtPoint, paintEvent and
    // pageDown.
    m_rowHeight = std::max(1, height);
    tile();
    update();
}

void ExtendedTableView::setIntercellSpacing(QSize spacing)
{
    m_intercellSpacing = spacing;
    tile();
    update();
}

QSize ExtendedTableView::contentSize() const
{
    return QSize(m_columnLeft.back(), numberOfRows() * (m_rowHeight + m_intercellSpacing.height()));
}

QRect ExtendedTableView::rectOfColumn(int column) const
{
    if (column < 0 || column >= numberOfColumns())
        return QRect();
    return QRect(m_columnLeft[size_t(column)], 0, m_columnLeft[size_t(column) + 1] - m_columnLeft[size_t(column)],
                 contentSize().height());
}

QRect ExtendedTableView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return QRect();
    const int stride = m_rowHeight + m_intercellSpacing.height();
    return QRect(0, row * stride, m_columnLeft.back(), stride);
}

QRect ExtendedTableView::frameOfCellAtColumnRow(int column, int row) const
{
    if (column < 0 || column >= numberOfColumns() || row < 0)
        return QRect();
    const int stride = m_rowHeight + m_intercellSpacing.height();
    const int left = m_columnLeft[size_t(column)];
    const int width = m_columnLeft[size_t(column) + 1] - left;
    // The spacing is shared out on both sides of the cell.
    const QSize s = m_intercellSpacing;
    // Half the spacing goes on each side. With spacing (3,2), left 52, column span 52 and row 1 of
    // stride 18, the cell is at x 53, y 19, with width 49 and height 16. The row is not checked
    // against numberOfRows.
    return QRect(left + s.width() / 2, row * stride + s.height() / 2, width - s.width(), stride - s.height());
}

int ExtendedTableView::columnAtPoint(QPoint point) const
{
    // x outside [0, total width) answers -1; y is never read.
    if (m_columns.empty() || point.x() < 0 || point.x() >= m_columnLeft.back())
        return -1;
    // upper_bound finds the first edge greater than x. With {0,52,124}, x 51 gives column 0 and x
    // 52 gives column 1, so spacing belongs to the column on its left.
    const auto after = std::upper_bound(m_columnLeft.begin(), m_columnLeft.end(), point.x());
    return int(after - m_columnLeft.begin()) - 1;
}

int ExtendedTableView::rowAtPoint(QPoint point) const
{
    const int stride = m_rowHeight + m_intercellSpacing.height();
    if (point.y() < 0)
        return -1;
    // Integer division by the stride; a y past the last row answers -1.
    const int row = point.y() / stride;
    return row < numberOfRows() ? row : -1;
}

std::optional<POINT> ExtendedTableView::cellAtPoint(QPoint point) const
{
    const int rows = numberOfRows();
    const int columns = numberOfColumns();
    // An empty table (no document, or a scene showing no element) has no
    // cell to answer; a press there selects nothing.
    if (rows <= 0 || columns <= 0)
        return std::nullopt;
    // Points outside the cells clamp to the nearest edge row and column, so a drag past the table
    // still hits a cell.
    int row = rowAtPoint(point);
    if (row < 0)
        row = point.y() < 0 ? 0 : rows - 1;
    int column = columnAtPoint(QPoint(point.x(), rectOfRow(row).top()));
    if (column < 0)
        column = point.x() < 0 ? 0 : columns - 1;
    return POINT{column, row};
}

// ---------------------------------------------------------------- scrolling

QAbstractScrollArea* ExtendedTableView::enclosingScrollView() const
{
    auto* area = qobject_cast<QAbstractScrollArea*>(parentWidget());
    // Scrolling works only when the direct parent is a scroll area using this widget as its
    // viewport. Otherwise the offset is zero and scrollToPoint does nothing.
    return area && area->viewport() == this ? area : nullptr;
}

QPoint ExtendedTableView::scrollOffset() const
{
    if (QAbstractScrollArea* area = enclosingScrollView())
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    return QPoint();
}

QRect ExtendedTableView::visibleRect() const
{
    return QRect(scrollOffset(), size());
}

void ExtendedTableView::scrollToPoint(QPoint point)
{
    if (QAbstractScrollArea* area = enclosingScrollView()) {
        area->horizontalScrollBar()->setValue(point.x());
        area->verticalScrollBar()->setValue(point.y());
    }
}

void ExtendedTableView::scrollRectToVisible(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const QRect visible = visibleRect();
    int x = visible.x();
    int y = visible.y();
    // Scrolls as little as possible. A rect left of the view aligns to its left edge; a rect past
    // the right edge is brought in just far enough, but never past its own left edge. With view x
    // 0 and width 100, a rect at x 150 and width 30 gives x = min(150, 80) = 80.
    if (rect.x() < x)
        x = rect.x();
    else if (rect.x() + rect.width() > x + visible.width())
        x = std::min(rect.x(), rect.x() + rect.width() - visible.width());
    if (rect.y() < y)
        y = rect.y();
    else if (rect.y() + rect.height() > y + visible.height())
        y = std::min(rect.y(), rect.y() + rect.height() - visible.height());
    if (x != visible.x() || y != visible.y())
        scrollToPoint(QPoint(x, y));
}

void ExtendedTableView::scrollRowToVisible(int row)
{
    const QRect r = rectOfRow(row);
    if (!r.isValid())
        return;
    const QRect visible = visibleRect();
    // The current x and a width of 1 are kept, so only the vertical position can change;
    // scrollColumnToVisible does the same horizontally.
    scrollRectToVisible(QRect(visible.x(), r.y(), 1, r.height()));
}

void ExtendedTableView::scrollColumnToVisible(int column)
{
    if (column < 0 || column >= numberOfColumns())
        return;
    const QRect r = rectOfColumn(column);
    const QRect visible = visibleRect();
    scrollRectToVisible(QRect(r.x(), visible.y(), r.width(), 1));
}

void ExtendedTableView::tile()
{
    rebuildColumnOffsets();
    if (QAbstractScrollArea* area = enclosingScrollView()) {
        const QSize content = contentSize();
        const QSize view = area->viewport()->size();
        QScrollBar* h = area->horizontalScrollBar();
        QScrollBar* v = area->verticalScrollBar();
        h->setRange(0, std::max(0, content.width() - view.width()));
        h->setPageStep(std::max(1, view.width()));
        h->setSingleStep(20);
        v->setRange(0, std::max(0, content.height() - view.height()));
        v->setPageStep(std::max(1, view.height()));
        // One arrow step scrolls exactly one row.
        v->setSingleStep(m_rowHeight + m_intercellSpacing.height());
    }
    if (m_headerView)
        m_headerView->update();
    // The edited cell may have moved, so the editor follows it.
    if (m_editor)
        placeEditor();
}

// ---------------------------------------------------------------- selection

void ExtendedTableView::publishSelection(RECT selection)
{
    m_selection = selection;
    if (m_delegate)
        m_delegate->tableViewSelectionDidChange(*this);
}

void ExtendedTableView::setSelection(RECT selection)
{
    // The block's top-left cell becomes the current cell.
    m_currentCell = POINT{selection.left, selection.top};
    publishSelection(selection);
    update();
}

void ExtendedTableView::selectColumn(int column, bool)
{
    if (column < 0 || column >= numberOfColumns())
        return;
    update();
    // The flag is ignored; the whole column over every row is selected.
    setSelection(RECT{column, 0, column + 1, numberOfRows()});
}

void ExtendedTableView::selectRow(int row, bool)
{
    if (row < 0 || row >= numberOfRows())
        return;
    update();
    setSelection(RECT{0, row, numberOfColumns(), row + 1});
}

void ExtendedTableView::rowChanged(int row)
{
    abortEditing();
    selectRow(row, false);
    // Repaints at once instead of scheduling an update.
    repaint();
}

void ExtendedTableView::setSelectionNeedsDisplay(bool)
{
    update();
}

void ExtendedTableView::setDraggingColumn(bool flag)
{
    m_draggingColumn = flag;
    update();
}

void ExtendedTableView::selectCurrentCell()
{
    // Collapses any block to the current cell and scrolls it into view.
    publishSelection(ExtendedTableSingleCell(m_currentCell));
    scrollRowToVisible(m_currentCell.y);
    scrollColumnToVisible(m_currentCell.x);
    update();
}

// ---------------------------------------------------------------- movement

void ExtendedTableView::moveDown()
{
    // At an edge the cell stays put, but selectCurrentCell still collapses the block to it.
    if (m_currentCell.y + 1 <= numberOfRows() - 1)
        ++m_currentCell.y;
    selectCurrentCell();
}

void ExtendedTableView::moveUp()
{
    if (m_currentCell.y - 1 >= 0)
        --m_currentCell.y;
    selectCurrentCell();
}

void ExtendedTableView::moveRight()
{
    if (m_currentCell.x + 1 <= numberOfColumns() - 1)
        ++m_currentCell.x;
    selectCurrentCell();
}

void ExtendedTableView::moveLeft()
{
    if (m_currentCell.x - 1 >= 0)
        --m_currentCell.x;
    selectCurrentCell();
}

void ExtendedTableView::pageDown()
{
    // Counts whole rows of m_rowHeight, without spacing. The max keeps row 0 when the table has no
    // rows and the min gives -1.
    const int page = visibleRect().height() / m_rowHeight;
    m_currentCell.y = std::max(0, std::min(m_currentCell.y + page, numberOfRows() - 1));
    selectCurrentCell();
}

void ExtendedTableView::pageUp()
{
    const int page = visibleRect().height() / m_rowHeight;
    m_currentCell.y = std::max(m_currentCell.y - page, 0);
    selectCurrentCell();
}

void ExtendedTableView::moveToBeginningOfLine()
{
    // When the cell is already at the target, nothing happens, not even collapsing the block.
    if (m_currentCell.x != 0) {
        m_currentCell.x = 0;
        selectCurrentCell();
    }
}

void ExtendedTableView::moveToEndOfLine()
{
    const int last = numberOfColumns() - 1;
    if (last >= 0 && m_currentCell.x != last) {
        m_currentCell.x = last;
        selectCurrentCell();
    }
}

void ExtendedTableView::moveToBeginningOfDocument()
{
    if (m_currentCell.y != 0) {
        m_currentCell.y = 0;
        selectCurrentCell();
    }
}

void ExtendedTableView::moveToEndOfDocument()
{
    const int last = numberOfRows() - 1;
    if (last >= 0 && m_currentCell.y != last) {
        m_currentCell.y = last;
        selectCurrentCell();
    }
}

namespace {
// How much of the old page stays in view after a page scroll.
constexpr int kExtendedTablePageOverlap = 10;
} // namespace

void ExtendedTableView::scrollPageDown()
{
    const QRect visible = visibleRect();
    // Leaves 10 pixels of the old page in view: a 300-pixel view steps 290, capped at the last
    // full scroll position.
    const int step = std::max(1, visible.height() - kExtendedTablePageOverlap);
    const int bottom = std::max(0, contentSize().height() - visible.height());
    scrollToPoint(QPoint(visible.x(), std::min(visible.y() + step, bottom)));
    update();
}

void ExtendedTableView::scrollPageUp()
{
    const QRect visible = visibleRect();
    const int step = std::max(1, visible.height() - kExtendedTablePageOverlap);
    scrollToPoint(QPoint(visible.x(), std::max(visible.y() - step, 0)));
    update();
}

void ExtendedTableView::moveDownAndModifySelection()
{
    RECT s = m_selection;
    // A current cell on the block's top means the block grows down from it, up to the last row.
    // Otherwise the top edge moves down and shrinks the block. Block rows 2–4 with current row 2
    // become rows 2–5.
    if (m_currentCell.y == s.top) {
        if (s.bottom < numberOfRows()) {
            ++s.bottom;
            scrollRowToVisible(s.bottom - 1);
        }
    } else {
        ++s.top;
        scrollRowToVisible(s.top);
    }
    publishSelection(s);
    update();
}

void ExtendedTableView::moveUpAndModifySelection()
{
    RECT s = m_selection;
    // Shrinks from the bottom when anchored at the top with more than one row; otherwise grows
    // upward while above row 0.
    if (m_currentCell.y == s.top && s.bottom - s.top > 1) {
        --s.bottom;
        scrollRowToVisible(s.bottom);
    } else if (s.top > 0) {
        --s.top;
        scrollRowToVisible(s.top);
    }
    publishSelection(s);
    update();
}

void ExtendedTableView::moveForwardAndModifySelection()
{
    RECT s = m_selection;
    // The same rule as for rows, applied to columns.
    if (m_currentCell.x == s.left) {
        if (s.right < numberOfColumns()) {
            ++s.right;
            scrollColumnToVisible(s.right - 1);
        }
    } else {
        ++s.left;
        scrollColumnToVisible(s.left);
    }
    publishSelection(s);
    update();
}

void ExtendedTableView::moveBackwardAndModifySelection()
{
    RECT s = m_selection;
    if (m_currentCell.x == s.left && s.right - s.left > 1) {
        --s.right;
        scrollColumnToVisible(s.right);
    } else if (s.left > 0) {
        --s.left;
        scrollColumnToVisible(s.left);
    }
    publishSelection(s);
    update();
}

// ---------------------------------------------------------------- editing

void ExtendedTableView::editColumn(int column, int row, bool select)
{
    if (column < 0 || column >= numberOfColumns() || row < 0 || row >= numberOfRows())
        return;
    TableColumn& tc = tableColumn(column);
    // The delegate may veto first; after that both the column and its data cell must be editable.
    if (m_delegate && !m_delegate->tableViewShouldEditTableColumn(*this, tc, row))
        return;
    if (!tc.isEditable() || !tc.dataCell().isEditable())
        return;
    if (m_editor)
        abortEditing();
    // The starting text is the data cell's title after loading the value, or null when there is no
    // data source.
    const TableData* value = m_dataSource ? m_dataSource->objectValueForTableColumn(*this, tc, row) : nullptr;
    tc.dataCell().setObjectValue(value);
    const QString text = tc.dataCell().title();

    m_editedColumn = column;
    m_editedRow = row;
    m_editor = new ExtendedTableFieldEditor(*this);
    m_editor->setFont(TableCell::font());
    m_editor->setFrame(false);
    m_editor->setText(text);
    if (select)
        m_editor->selectAll();
    placeEditor();
    // editingFinished, sent on Return or focus loss, commits through endEditing.
    QObject::connect(m_editor, &QLineEdit::editingFinished, this, [this] { endEditing(); });
    m_editor->show();
    m_editor->setFocus();
    const QRect frame = frameOfCellAtColumnRow(column, row);
    // The 5-pixel margin repaints around the cell; drawRow skips the edited cell so the editor
    // sits on white.
    update(QRect(widgetFromTable(frame.topLeft()), frame.size()).adjusted(-5, -5, 5, 5));
}

void ExtendedTableView::placeEditor()
{
    if (!m_editor)
        return;
    const QRect frame = tableColumn(m_editedColumn).dataCell().editingFrame(
        frameOfCellAtColumnRow(m_editedColumn, m_editedRow));
    m_editor->setGeometry(QRect(widgetFromTable(frame.topLeft()), frame.size()));
}

void ExtendedTableView::abortEditing()
{
    if (!m_editor)
        return;
    // m_editor is cleared and the signals cut before hide. A focused QLineEdit losing focus emits
    // editingFinished, which would otherwise re-enter endEditing. deleteLater matters because this
    // can run inside the editor's own key handler.
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    const QRect frame = frameOfCellAtColumnRow(m_editedColumn, m_editedRow);
    m_editedColumn = -1;
    m_editedRow = -1;
    QObject::disconnect(editor, nullptr, this, nullptr);
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus();
    update(QRect(widgetFromTable(frame.topLeft()), frame.size()).adjusted(-5, -5, 5, 5));
}

void ExtendedTableView::endEditing()
{
    // m_endingEdit blocks re-entry. The text, column and row are read before abortEditing clears
    // them.
    if (!m_editor || m_endingEdit)
        return;
    m_endingEdit = true;
    const QString text = m_editor->text();
    const int column = m_editedColumn;
    const int row = m_editedRow;
    abortEditing();
    // Writes back only with a data source and while the column index is still in range.
    if (m_dataSource && column < numberOfColumns())
        m_dataSource->setObjectValueForTableColumn(*this, text, tableColumn(column), row);
    // The committed cell becomes the current cell and the whole selection.
    m_currentCell = POINT{column, row};
    publishSelection(ExtendedTableSingleCell(m_currentCell));
    textDidEndEditing(column, row);
    update();
    m_endingEdit = false;
}

void ExtendedTableView::textDidEndEditing(int, int) {}

// ---------------------------------------------------------------- drawing

void ExtendedTableView::setNeedsDisplayInRect(const QRect& tableRect)
{
    update(QRect(widgetFromTable(tableRect.topLeft()), tableRect.size()));
}

void ExtendedTableView::reloadData()
{
    tile();
    update();
}

QColor ExtendedTableView::swatchColor()
{
    return QColor(170, 170, 170);
}

const TableData* ExtendedTableView::valueToDraw(int column, int row)
{
    return m_dataSource ? m_dataSource->objectValueForTableColumn(*this, tableColumn(column), row) : nullptr;
}

void ExtendedTableView::drawAfterRow(QPainter&, int, const QRect&) {}

void ExtendedTableView::drawRow(QPainter& painter, int row, const QRect& clip)
{
    const int first = std::max(0, columnAtPoint(QPoint(std::max(0, clip.left()), 0)));
    for (int column = first; column < numberOfColumns(); ++column) {
        if (m_columnLeft[size_t(column)] > clip.right())
            break;
        const QRect frame = frameOfCellAtColumnRow(column, row);
        const TableData* value = valueToDraw(column, row);
        if (!value) {
            // A missing value draws a grey swatch in place of a cell.
            painter.fillRect(frame, swatchColor());
            continue;
        }
        if (column == m_editedColumn && row == m_editedRow)
            continue;
        // A column has one data cell, loaded with each value before drawing. Its represented
        // object is cleared afterwards, so the cell keeps no pointer to the value.
        TableCell& cell = tableColumn(column).dataCell();
        cell.setImage(value->image());
        cell.setTitle(value->text());
        cell.setRepresentedObject(value);
        // No highlight shows while a header drag is in progress.
        cell.setHighlighted(blockContains(m_selection, column, row) && !m_draggingColumn);
        cell.setCurrent(column == m_currentCell.x && row == m_currentCell.y);
        painter.save();
        cell.drawWithFrame(painter, frame, *this);
        painter.restore();
        cell.setRepresentedObject(nullptr);
    }
    drawAfterRow(painter, row, clip);
}

void ExtendedTableView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The white fill comes first because the widget paints opaquely; an empty table stays white.
    painter.fillRect(event->rect(), Qt::white);
    const QPoint offset = scrollOffset();
    painter.translate(-offset);
    const QRect clip = event->rect().translated(offset);
    const int rows = numberOfRows();
    if (rows <= 0 || m_columns.empty())
        return;
    const int stride = m_rowHeight + m_intercellSpacing.height();
    // With stride 18, a clip from y 40 to 100 draws rows 2 to 5.
    const int first = std::max(0, clip.top() / stride);
    const int last = std::min(rows - 1, clip.bottom() / stride);
    for (int row = first; row <= last; ++row)
        drawRow(painter, row, clip);
}

// ---------------------------------------------------------------- mouse

void ExtendedTableView::releaseMouseDownEvent()
{
    m_mouseDownEvent.reset();
}

void ExtendedTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The old current cell serves as the anchor for Shift and is restored for a press inside the
    // block.
    const POINT previous = m_currentCell;
    setFocus(Qt::MouseFocusReason);
    const std::optional<POINT> clicked = cellAtPoint(tableFromWidget(event->position().toPoint()));
    if (!clicked)
        return;
    // A copy of the press is kept until the next press or releaseMouseDownEvent.
    m_mouseDownEvent.reset(static_cast<QMouseEvent*>(event->clone()));
    m_currentCell = *clicked;
    singleClick(event, previous, *clicked);
}

void ExtendedTableView::singleClick(QMouseEvent* event, POINT previous, POINT clicked)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!shift && blockContains(m_selection, clicked.x, clicked.y)) {
        // The block may now be dragged; a release without a drag selects the
        // clicked cell.
        m_currentCell = previous;
        // m_firstMove makes the release select the cell under the mouse.
        m_firstMove = true;
        return;
    }
    if (shift) {
        // The block spans the anchor and the clicked cell, which stays current: anchor (1,2) and
        // click (3,0) give {1,0,4,3}.
        publishSelection(RECT{std::min(previous.x, clicked.x), std::min(previous.y, clicked.y),
                              std::max(previous.x, clicked.x) + 1, std::max(previous.y, clicked.y) + 1});
        m_currentCell = previous;
        update();
        return;
    }
    // A plain click selects the cell and follows the mouse until release;
    // the delegate hears of the block once, at the release.
    m_selection = ExtendedTableSingleCell(clicked);
    update();
    m_tracking = true;
    m_trackingPoint = event->position().toPoint();
    m_trackingTimer->start();
    // The first call only confirms the single cell, since the anchor is the clicked cell.
    extendTrackingTo(m_trackingPoint);
}

void ExtendedTableView::extendTrackingTo(QPoint widgetPoint)
{
    const std::optional<POINT> cell = cellAtPoint(tableFromWidget(widgetPoint));
    if (!cell)
        return;
    // The block runs inclusively from the anchor to the cell under the mouse. An unchanged block
    // causes no scrolling or repaint.
    const RECT block{std::min(m_currentCell.x, cell->x), std::min(m_currentCell.y, cell->y),
                     std::max(m_currentCell.x, cell->x) + 1, std::max(m_currentCell.y, cell->y) + 1};
    if (ExtendedTableSameBlock(block, m_selection))
        return;
    scrollRowToVisible(cell->y);
    scrollColumnToVisible(cell->x);
    m_selection = block;
    update();
}

void ExtendedTableView::trackingStep()
{
    // The mouse may rest outside the visible part: the clamped cell under it
    // keeps moving as the table scrolls.
    if (m_tracking)
        extendTrackingTo(m_trackingPoint);
}

void ExtendedTableView::stopTracking()
{
    m_tracking = false;
    m_trackingTimer->stop();
}

void ExtendedTableView::mouseMoveEvent(QMouseEvent* event)
{
    // During tracking, moves update the stored point; otherwise left-button moves go to the
    // mouseDragged hook, empty here.
    if (m_tracking) {
        m_trackingPoint = event->position().toPoint();
        extendTrackingTo(m_trackingPoint);
        return;
    }
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event);
}

void ExtendedTableView::mouseDragged(QMouseEvent*) {}

void ExtendedTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The final block goes to the delegate once, here.
    if (m_tracking) {
        m_trackingPoint = event->position().toPoint();
        extendTrackingTo(m_trackingPoint);
        stopTracking();
        publishSelection(m_selection);
        update();
        return;
    }
    if (m_firstMove) {
        m_firstMove = false;
        const std::optional<POINT> cell = cellAtPoint(tableFromWidget(event->position().toPoint()));
        if (!cell)
            return;
        m_currentCell = *cell;
        scrollRowToVisible(cell->y);
        scrollColumnToVisible(cell->x);
        publishSelection(ExtendedTableSingleCell(*cell));
        update();
    }
}

void ExtendedTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Ends tracking from the first press and cancels a pending m_firstMove.
    if (m_tracking)
        stopTracking();
    m_firstMove = false;
    const std::optional<POINT> clicked = cellAtPoint(tableFromWidget(event->position().toPoint()));
    if (!clicked)
        return;
    m_mouseDownEvent.reset(static_cast<QMouseEvent*>(event->clone()));
    m_currentCell = *clicked;
    doubleClick(*clicked);
}

void ExtendedTableView::doubleClick(POINT clicked)
{
    publishSelection(ExtendedTableSingleCell(clicked));
    update();
    editColumn(clicked.x, clicked.y, true);
    // When editColumn declines (veto, a non-editable column or cell, or out of range), the double
    // click is posted as a notification instead.
    if (!m_editor)
        NSNotificationCenterRef::defaultCenter().postNotificationName(kDoubleClickedNotification, this);
}

void ExtendedTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // menuForPoint gets table coordinates; the base answers null, so no menu shows.
    if (QMenu* menu = menuForPoint(tableFromWidget(event->pos())))
        menu->popup(event->globalPos());
}

QMenu* ExtendedTableView::menuForPoint(QPoint)
{
    return nullptr;
}

QString ExtendedTableView::toolTipForPoint(QPoint)
{
    return QString();
}

QString ExtendedTableView::toolTipForHeaderColumn(int)
{
    return QString();
}

bool ExtendedTableView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipForPoint(tableFromWidget(help->pos()));
        // As in the header: an empty text hides the tooltip, and the event counts as handled
        // either way.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------- keys

void ExtendedTableView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool control = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (event->key()) {
    // Home and End only scroll; the current cell and selection stay.
    case Qt::Key_Home:
        scrollRowToVisible(0);
        break;
    case Qt::Key_End:
        scrollRowToVisible(numberOfRows() - 1);
        break;
    case Qt::Key_Down:
        // Shift wins over Control: it grows or shrinks the block, Control jumps to the end, and a
        // plain arrow steps one cell.
        shift ? moveDownAndModifySelection() : control ? moveToEndOfDocument() : moveDown();
        break;
    case Qt::Key_Up:
        shift ? moveUpAndModifySelection() : control ? moveToBeginningOfDocument() : moveUp();
        break;
    case Qt::Key_Right:
        shift ? moveForwardAndModifySelection() : control ? moveToEndOfLine() : moveRight();
        break;
    case Qt::Key_Left:
        shift ? moveBackwardAndModifySelection() : control ? moveToBeginningOfLine() : moveLeft();
        break;
    case Qt::Key_PageDown:
        // Alt scrolls without moving the current cell; a plain page key moves the current cell by
        // a page.
        alt ? scrollPageDown() : pageDown();
        break;
    case Qt::Key_PageUp:
        alt ? scrollPageUp() : pageUp();
        break;
    default:
        // Other keys go on to QWidget.
        QWidget::keyPressEvent(event);
    }
}
