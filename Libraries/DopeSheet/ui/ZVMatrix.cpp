/*
 * A one-column list of check boxes, one row per element, that turns user actions into
 * notifications on its own observable. While m_flipped is set, row order runs opposite to element
 * index, and rowOfIndex/indexOfRow convert between them. Each box's clicked signal reaches
 * cellChanged, which selects the row and reports the element as shown or hidden, but never lets
 * the last checked box be unchecked. Drops are reported as reorders in element indices. After
 * every row change sizeToCells resizes the widget, and followWidthOf keeps the cell width equal to
 * a watched widget's width through an event filter.
 */
#include "ZVMatrix.h"

#include "Grid/DS_PelmoGridObservableEntryPoints.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

ZVMatrixCell::ZVMatrixCell(ZVMatrix* matrix)
    : m_matrix(matrix)
{
    // The list keeps the keyboard focus, for Home and End.
    setFocusPolicy(Qt::NoFocus);
}

// Asks the style where the check box's text would sit in a cell at the origin with the size of
// bounds, then moves that rect to bounds' corner and clips it to bounds. For example, with bounds
// at (10, 40) sized 120 x 22 and a text rect of (20, 0, 100, 22), the result is (30, 40, 100, 22).
QRect ZVMatrixCell::titleRectForBounds(const QRect& bounds) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), bounds.size());
    // The rect is placed at the origin so the style's answer does not depend on where the cell
    // happens to be; the translation below puts it back in place.
    const QRect title = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    return title.translated(bounds.topLeft()).intersected(bounds);
}

// Only the indicator's rect counts as a hit, so QAbstractButton toggles the box on presses there
// and lets presses on the title fall through.
bool ZVMatrixCell::hitButton(const QPoint& pos) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this).contains(pos);
}

void ZVMatrixCell::paintEvent(QPaintEvent* event)
{
    int row = -1;
    int column = -1;
    // A cell the matrix cannot find, or one neither selected nor highlighted, is painted as a
    // plain check box.
    if (m_matrix->findCell(this, row, column) &&
        (m_matrix->isSelected(row, column) || m_matrix->isHighlighted(row, column))) {
        QPainter painter(this);
        QColor highlight = palette().color(QPalette::Highlight);
        // A translucent highlight (alpha 80 of 255) is drawn first, so the check box painted on
        // top of it stays readable.
        highlight.setAlpha(80);
        painter.fillRect(rect(), highlight);
    }
    QCheckBox::paintEvent(event);
}

ZVMatrix::ZVMatrix(QWidget* parent)
    : DragMatrix(parent), m_observable(DS_PelmoGridObservable_create())
{
    // The row height comes from a real check box's size hint so each row fits the style's box; the
    // width of 120 holds until followWidthOf sets another.
    const QCheckBox prototype(QStringLiteral("X"));
    setCellSize(QSize(120, prototype.sizeHint().height()));
    // Rows are one pixel apart vertically, and the single column needs no horizontal gap.
    setIntercellSpacing(QSize(0, 1));
    sizeToCells();
}

ZVMatrix::~ZVMatrix()
{
    // The filter is removed so the watched widget no longer sends events here; m_widthSource is a
    // QPointer and reads as null if that widget is already gone.
    if (m_widthSource)
        m_widthSource->removeEventFilter(this);
    DS_PelmoGridObservable_delete(m_observable);
}

// The same formula maps both ways. With 5 items and flipping on, index 0 is row 4 and index 4 is
// row 0, and indexOfRow(4) gives back 0.
int ZVMatrix::rowOfIndex(int index) const { return m_flipped ? count() - 1 - index : index; }

int ZVMatrix::indexOfRow(int row) const { return m_flipped ? count() - 1 - row : row; }

ZVMatrixCell* ZVMatrix::cellOfIndex(int index) const
{
    // The list has only column 0; callers test the result for null before using it.
    return static_cast<ZVMatrixCell*>(cellAt(rowOfIndex(index), 0));
}

QWidget* ZVMatrix::makeCell()
{
    auto* cell = new ZVMatrixCell(this);
    // clicked is emitted after the box has toggled, so cellChanged sees the new state. The
    // connection belongs to the cell and ends when the cell is destroyed.
    QObject::connect(cell, &QAbstractButton::clicked, this, [this, cell] { cellChanged(cell); });
    return cell;
}

void ZVMatrix::addItem(const QString& title, bool visible)
{
    // When flipped, the new element is the last index and therefore goes in row 0, the top. Either
    // way, index numberOfRows() - 1 below addresses the row just made.
    if (m_flipped)
        insertRow(0);
    else
        addRow();
    setItem(title, visible, numberOfRows() - 1);
    sizeToCells();
}

void ZVMatrix::setItem(const QString& title, bool visible, int index)
{
    if (ZVMatrixCell* cell = cellOfIndex(index)) {
        cell->setText(title);
        cell->setChecked(visible);
    }
}

void ZVMatrix::setValue(bool value, int index)
{
    if (ZVMatrixCell* cell = cellOfIndex(index))
        cell->setChecked(value);
}

void ZVMatrix::removeItemAtIndex(int index)
{
    // The element index is converted to a row before the row is removed, and the widget then
    // shrinks to the remaining rows.
    removeRow(rowOfIndex(index));
    sizeToCells();
}

void ZVMatrix::removeAllItems()
{
    // The count is taken once because each removal lowers numberOfRows(); removing index 0 that
    // many times empties the list.
    const int rows = numberOfRows();
    for (int i = 0; i < rows; ++i)
        removeItemAtIndex(0);
}

void ZVMatrix::selectCellAtRow(int row, int column)
{
    // Selecting must never show or hide an element: the box keeps its state.
    auto* cell = static_cast<ZVMatrixCell*>(cellAt(row, column));
    if (!cell)
        return;
    // The state is read before selectCell and written back after it, undoing any change selectCell
    // makes. setChecked does not emit clicked, so cellChanged does not run again.
    const bool checked = cell->isChecked();
    selectCell(row, column);
    cell->setChecked(checked);
}

void ZVMatrix::cellClicked(int row, int column)
{
    // click() toggles the box and emits clicked, so a click handed to the matrix takes the same
    // path through cellChanged as a press on the box.
    if (auto* cell = static_cast<ZVMatrixCell*>(cellAt(row, column)))
        cell->click();
}

void ZVMatrix::cellChanged(ZVMatrixCell* cell)
{
    int row = -1;
    int column = -1;
    // A cell that is no longer in the matrix is ignored.
    if (!findCell(cell, row, column))
        return;
    selectCellAtRow(row, column);
    // Notifications carry element indices, not rows.
    const int index = indexOfRow(row);
    if (cell->isChecked()) {
        DS_PelmoGridObservable_notifyElementShown(m_observable, index);
        return;
    }
    // Counts the checked boxes in column 0 after this cell's own uncheck. For example, if three
    // rows exist and only this one was checked, the count is 0.
    int checked = 0;
    for (int r = 0; r < numberOfRows(); ++r) {
        const auto* other = static_cast<const ZVMatrixCell*>(cellAt(r, 0));
        checked += other && other->isChecked() ? 1 : 0;
    }
    if (checked == 0) {
        // The last shown element cannot be hidden from the list.
        cell->setChecked(true);
        return;
    }
    // Reached only while at least one other element stays checked.
    DS_PelmoGridObservable_notifyElementHidden(m_observable, index);
}

void ZVMatrix::dropped(int from, int to)
{
    // Both ends are converted to element indices. With 5 rows and flipping on, a drag from row 4
    // to row 1 is reported as index 0 to index 3.
    DS_PelmoGridObservable_notifyElementReordered(m_observable, indexOfRow(from), indexOfRow(to));
}

void ZVMatrix::frameChanged(const QWidget& view)
{
    // Only the width follows the view; the row height is kept.
    setCellSize(QSize(view.width(), cellSize().height()));
    sizeToCells();
}

void ZVMatrix::followWidthOf(QWidget* view)
{
    // Only one widget is followed at a time, so the previous one stops being watched.
    if (m_widthSource)
        m_widthSource->removeEventFilter(this);
    m_widthSource = view;
    if (!view)
        return;
    view->installEventFilter(this);
    // The current width is applied at once instead of waiting for the first resize.
    frameChanged(*view);
}

bool ZVMatrix::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the followed widget matter; every event is still passed on to the base
    // filter, so nothing is consumed here.
    if (watched == m_widthSource && event->type() == QEvent::Resize)
        frameChanged(*m_widthSource);
    return DragMatrix::eventFilter(watched, event);
}

void ZVMatrix::sizeToCells()
{
    // At least one column is counted, so an empty matrix keeps one cell's width. No rows gives
    // height 0. For example, 3 rows of 22 px with 1 px spacing give 3*22 + 2*1 = 68.
    const int columns = std::max(numberOfColumns(), 1);
    const int rows = numberOfRows();
    const QSize cell = cellSize();
    const QSize spacing = intercellSpacing();
    resize(columns * cell.width() + (columns - 1) * spacing.width(),
           rows > 0 ? rows * cell.height() + (rows - 1) * spacing.height() : 0);
}
