/*
 * A column browser. A horizontally scrolling area holds one vertically scrolling TB_Column per
 * level of the selected path, and the delegate supplies each column's rows and hears of every
 * selection through browserAction. Selecting a cell removes the columns after it and, for a
 * non-leaf cell, appends and fills a new one. Mouse events from the columns pass through
 * columnMouseDown, columnMouseDragged and columnMouseUp, which choose between a click selection,
 * opening a catalog and starting a drag through the engine and drag source made in the
 * constructor. The free functions at the end are what the engine calls back through an opaque view
 * pointer.
 */
#include "TemplateBrowser/TB_Browser.h"

#include "Bridges/TB_Bridges.h"
#include "Browser/TB_BrowserImpl.h"
#include "Descriptors/DD_DragObject.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "Shell/CCorvaneApp.h"
#include "Window/TB_WindowOperations.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// A steady clock never goes back when the wall clock is changed, so the delay and auto-scroll
// comparisons below stay monotonic.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whether the pointer has left the 8 x 8 square around the press (its
// lower edges inside, its upper ones outside, y growing upwards).
bool PastDragThreshold(QPoint press, QPoint now)
{
    // Example: a press at (10, 10) and a pointer at (14, 10) give dx = 4, which is past the
    // threshold. At (6, 10) dx = -4, which is still inside.
    const int dx = now.x() - press.x();
    const int dyUp = press.y() - now.y();
    return dx < -4 || dx >= 4 || dyUp < -4 || dyUp >= 4;
}

} // namespace

// now() reads m_clock, which starts as SteadySeconds. The drag source is owned here and lent to
// the engine and to every drag session.
TB_Browser::TB_Browser(QWidget* parent)
    : QScrollArea(parent), m_clock(SteadySeconds), m_dragSource(std::make_unique<DD_ZarvonixDDSource>())
{
    setObjectName(QStringLiteral("TB_Browser"));
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("TB_BrowserColumns"));
    setWidget(m_container);
    setFocusPolicy(Qt::StrongFocus);
    // Two double-click intervals.
    m_selectionDelay = 2.0 * QApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    m_lastSelectionTime = now();
    m_lastAutoScrollTime = now();
    // The engine is created with this view and the drag source. The destructor frees it with
    // TB_BrowserImpl_delete, after the drop target.
    m_engine = TB_BrowserImpl_create(this, m_dragSource.get());
    m_dropTarget = new QtDropTarget(this, m_engine);
    // After the drop target's filter, so it sees the drag events first.
    installEventFilter(this);
    // While the pointer rests during a drag, the timer re-sends the last drag move, so the drop
    // target keeps receiving moves without any pointer motion.
    m_restingDrag.setInterval(kRestingDragPeriodMs);
    connect(&m_restingDrag, &QTimer::timeout, this, &TB_Browser::repeatDragMove);
}

TB_Browser::~TB_Browser()
{
    // The drop target's receiver points to the engine: it goes first.
    delete m_dropTarget;
    TB_BrowserImpl_delete(m_engine);
}

double TB_Browser::now() const { return m_clock(); }

// A beep hook, when set, replaces the system beep.
void TB_Browser::beep() const
{
    if (m_beeper)
        m_beeper();
    else
        QApplication::beep();
}

// removeColumnsAfter(-1) removes every column, so column 0 is always rebuilt from scratch.
void TB_Browser::loadColumnZero()
{
    removeColumnsAfter(-1);
    addColumn();
    fillColumn(0);
    scrollToShowLastColumn();
}

// Keeps the selection by name across the reload. If nothing was selected, or the name is gone, the
// columns after this one are dropped. Otherwise the same name is reselected in its new row, and
// the later columns stay.
void TB_Browser::reloadColumn(int column)
{
    TB_Column* matrix = matrixInColumn(column);
    if (!matrix)
        return;
    const TB_Cell* selected = matrix->selectedCell();
    const QString selectedName = selected ? selected->stringValue() : QString();
    matrix->removeAllCells();
    fillColumn(column);
    int row = -1;
    for (int r = 0; !selectedName.isEmpty() && r < matrix->cellCount(); ++r) {
        if (matrix->cellAt(r)->stringValue() == selectedName) {
            row = r;
            break;
        }
    }
    if (row < 0) {
        removeColumnsAfter(column);
        scrollToShowLastColumn();
        return;
    }
    matrix->selectRow(row);
}

TB_Column* TB_Browser::matrixInColumn(int column) const
{
    // Any column outside 0..lastColumn() gives null, including -1.
    return column >= 0 && column <= lastColumn() ? m_columns[size_t(column)].matrix : nullptr;
}

int TB_Browser::firstVisibleColumn() const
{
    if (m_columns.empty())
        return -1;
    const int width = columnWidth();
    // Rounds to the nearest column. With a width of 200 and a scroll of 150, (150 + 100) / 200 =
    // 1, so a column more than half scrolled out no longer counts.
    const int first = (horizontalScrollBar()->value() + width / 2) / width;
    return std::clamp(first, 0, lastColumn());
}

int TB_Browser::lastVisibleColumn() const
{
    if (m_columns.empty())
        return -1;
    // Every column that shows in the view, even in part.
    const int right = horizontalScrollBar()->value() + viewport()->width() - 1;
    // Example: scroll 0, viewport 450, width 200 gives right = 449, which is column 2, even though
    // only 49 pixels of it show.
    return std::clamp(right / columnWidth(), firstVisibleColumn(), lastColumn());
}

void TB_Browser::dropNodes()
{
    for (const Column& column : m_columns)
        column.matrix->dropNodes();
}

// New columns get their place from resizeEvent(nullptr), which lays out every column and skips the
// base handler.
void TB_Browser::addColumn()
{
    Column column;
    column.scroll = new QScrollArea(m_container);
    column.scroll->setObjectName(QStringLiteral("TB_BrowserColumn%1").arg(m_columns.size()));
    column.scroll->setWidgetResizable(true);
    column.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column.scroll->setFrameShape(QFrame::NoFrame);
    column.matrix = new TB_Column;
    // A name changed in place changes the path that the window's title and
    // the properties show: they hear of it as of a new selection.
    connect(column.matrix, &TB_Column::renameEnded, this, [this](int, bool renamed) {
        if (renamed && m_delegate)
            m_delegate->browserAction(this);
    });
    column.scroll->setWidget(column.matrix);
    m_columns.push_back(column);
    resizeEvent(nullptr);
    column.scroll->show();
}

void TB_Browser::fillColumn(int column)
{
    TB_Column* matrix = matrixInColumn(column);
    if (!matrix || !m_delegate)
        return;
    const int rows = m_delegate->numberOfRowsInColumn(this, column);
    for (int row = 0; row < rows; ++row) {
        if (std::unique_ptr<TB_Cell> cell = m_delegate->cellForRow(this, row, column))
            matrix->addCell(std::move(cell));
    }
}

// Passing -1 removes every column. During a drag, the scroll areas are hidden and parked in
// m_retiredColumns, and their deletion waits until runDrag ends.
void TB_Browser::removeColumnsAfter(int column)
{
    while (lastColumn() > column) {
        Column last = m_columns.back();
        m_columns.pop_back();
        last.matrix->abortEditing();
        last.scroll->hide();
        if (m_dragging)
            m_retiredColumns.emplace_back(last.scroll);
        else
            last.scroll->deleteLater();
    }
    resizeEvent(nullptr);
}

int TB_Browser::minColumnWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + kMinColumnContentWidth;
}

// Example: a minimum of 150 and a viewport of 700 give 700 / 150 = 4 columns (at most
// kMaxVisibleColumns), each 175 wide. A viewport of 100 still gives one column of width 150.
int TB_Browser::columnWidth() const
{
    const int minimum = minColumnWidth();
    const int view = viewport()->width();
    const int visible = std::clamp(view / minimum, 1, kMaxVisibleColumns);
    return std::max(minimum, view / visible);
}

void TB_Browser::resizeEvent(QResizeEvent* event)
{
    if (event)
        QScrollArea::resizeEvent(event);
    const int height = viewport()->height();
    const int column = columnWidth();
    // The container is never narrower than the viewport. Each column is drawn one pixel narrower
    // than its slot.
    const int width = std::max(int(m_columns.size()) * column, viewport()->width());
    m_container->resize(width, height);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].scroll->setGeometry(int(i) * column, 0, column - 1, height);
}

// Scrolls by whole columns, just far enough to show the last one. With width 200, five columns and
// a 700 viewport, needed = 300, which rounds up to 400.
void TB_Browser::scrollToShowLastColumn()
{
    const int column = columnWidth();
    const int needed = (lastColumn() + 1) * column - viewport()->width();
    const int value = needed <= 0 ? 0 : ((needed + column - 1) / column) * column;
    horizontalScrollBar()->setValue(value);
}

// The column must exist, because its matrix is used unchecked. A leaf selection ends the path with
// no new column.
void TB_Browser::selectRowInColumn(int row, int column)
{
    TB_Column* matrix = matrixInColumn(column);
    matrix->selectRow(row);
    removeColumnsAfter(column);
    if (TB_Cell* cell = matrix->cellAt(row); cell && !cell->isLeaf()) {
        addColumn();
        fillColumn(column + 1);
    }
    scrollToShowLastColumn();
}

TB_Cell* TB_Browser::selectedCell() const
{
    TB_Column* matrix = selectedMatrix();
    return matrix ? matrix->selectedCell() : nullptr;
}

int TB_Browser::selectedRow() const
{
    TB_Column* matrix = selectedMatrix();
    return matrix ? matrix->selectedRow() : -1;
}

// Searches from the deepest column back, so the answer is the last column that holds a selection.
int TB_Browser::selectedColumn() const
{
    for (int column = lastColumn(); column >= 0; --column) {
        if (matrixInColumn(column)->selectedRow() >= 0)
            return column;
    }
    return -1;
}

// One name per column that has a selection, in column order. This is what path() answers.
QStringList TB_Browser::selectedNames() const
{
    QStringList names;
    for (const Column& column : m_columns) {
        if (const TB_Cell* cell = column.matrix->selectedCell())
            names << cell->stringValue();
    }
    return names;
}

void TB_Browser::endEditing()
{
    for (const Column& column : m_columns)
        column.matrix->textDidEndEditing();
}

// A delayed call is made during drag hovers. The first hover on a cell only records it. Later
// hovers on the same cell open it once m_selectionDelay has passed, and the timer then restarts
// for the next one.
void TB_Browser::selectRow(int row, int column, bool edit, bool delayed)
{
    TB_Column* matrix = matrixInColumn(column);
    TB_Cell* cell = matrix ? matrix->cellAt(row) : nullptr;
    if (!cell || !cell->isEnabled())
        return;
    if (delayed) {
        if (cell != m_cellToDelayedSelect) {
            m_cellToDelayedSelect = cell;
            m_lastSelectionTime = now();
            return;
        }
        if (now() < m_lastSelectionTime + m_selectionDelay)
            return;
        m_lastSelectionTime = now();
    }
    // Ending an edit commits a rename, which can reload the columns. That is why the cell is
    // checked again below.
    endEditing();
    // The rename may have changed the column; the cell is looked up again.
    cell = matrix->cellAt(row);
    if (!cell || !cell->isEnabled())
        return;
    const bool editing = edit && TB_Node_mayRename(cell->node());
    selectRowInColumn(row, column);
    // Raising and activating the window first lets the field editor get keyboard focus.
    if (editing) {
        window()->raise();
        window()->activateWindow();
        matrix->editRow(row);
    } else {
        matrix->setFocus(Qt::OtherFocusReason);
    }
    if (m_delegate)
        m_delegate->browserAction(this);
}

// Answers true only when the point is over a row. When the point is inside a column but below its
// rows, *column is still set and *row stays -1. A point outside every visible column sets *column
// to -1.
bool TB_Browser::getRowColumnForPoint(int* row, int* column, QPoint point) const
{
    *row = -1;
    for (int c = std::max(0, firstVisibleColumn()); c <= lastVisibleColumn(); ++c) {
        const Column& entry = m_columns[size_t(c)];
        const QPoint inMatrix = entry.matrix->mapFrom(this, point);
        const int r = entry.matrix->rowAtPoint(inMatrix);
        const QRect inside(entry.scroll->mapTo(this, QPoint(0, 0)), entry.scroll->size());
        if (!inside.contains(point))
            continue;
        *column = c;
        if (r >= 0) {
            *row = r;
            return true;
        }
        return false;
    }
    *column = -1;
    return false;
}

// Over a catalog, this selects it, delayed during drags. Over a leaf, a disabled cell, or empty
// space in a column, it falls back to that column's parent: the selected catalog one column to the
// left. In column 0, or outside every column, it answers null.
TB_Cell* TB_Browser::selectCellByPoint(QPoint point, bool delayed)
{
    int row = -1;
    int column = -1;
    if (getRowColumnForPoint(&row, &column, point)) {
        TB_Cell* cell = matrixInColumn(column)->cellAt(row);
        if (!cell->isEnabled())
            return nullptr;
        if (TB_Node_isCatalog(cell->node())) {
            if (cell != selectedCell())
                selectRow(row, column, false, delayed);
            return cell;
        }
        if (delayed)
            return nullptr;
    }
    if (column <= 0)
        return nullptr;
    TB_Column* previous = matrixInColumn(column - 1);
    const int parentRow = previous->selectedRow();
    TB_Cell* parent = previous->cellAt(parentRow);
    if (!parent || !TB_Node_isCatalog(parent->node()))
        return nullptr;
    // During a drag the parent is answered without selecting it, so hovering does not collapse the
    // columns.
    if (parent == selectedCell() || delayed)
        return parent;
    selectRow(parentRow, column - 1, false, false);
    return parent;
}

// Scrolls one column left at most once every 1 + d seconds. A call more than 5 + d seconds after
// the last event only restarts the clock. Example: with d = 0.5, a first hover resets the clock,
// and a hover between 1.5 s and 5.5 s later scrolls.
void TB_Browser::autoScrollBack(float value)
{
    const double d = std::fabs(double(value));
    const double time = now();
    if (time < m_lastAutoScrollTime + 1 + d)
        return;
    if (time > m_lastAutoScrollTime + 5 + d) {
        m_lastAutoScrollTime = time;
        return;
    }
    m_lastAutoScrollTime = time;
    const int first = firstVisibleColumn();
    if (first > 0)
        horizontalScrollBar()->setValue((first - 1) * columnWidth());
}

int TB_Browser::columnOf(const TB_Column* matrix) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].matrix == matrix)
            return int(i);
    }
    return -1;
}

QPoint TB_Browser::toView(const TB_Column* matrix, QPoint point) const { return matrix->mapTo(this, point); }

// Reselects the row already selected in the column to the left. This rebuilds `column` with
// nothing selected in it. Column 0 is treated as column 1, so it reselects its own row.
void TB_Browser::selectPreviousColumnsRow(int column)
{
    const int shown = std::max(column, 1);
    TB_Column* previous = matrixInColumn(shown - 1);
    if (previous)
        selectRow(previous->selectedRow(), shown - 1, false, false);
}

void TB_Browser::columnMouseDown(TB_Column* matrix, QMouseEvent* event)
{
    // A press with the Meta modifier is handled as a right click.
    if (event->modifiers() & Qt::MetaModifier) {
        columnRightMouseDown(matrix, event);
        return;
    }
    // A press only records where it landed. Selecting waits for the release, and dragging waits
    // for movement.
    m_pressed = true;
    m_dragStarted = false;
    m_pressPosition = toView(matrix, event->position().toPoint());
    getRowColumnForPoint(&m_clickedRow, &m_clickedColumn, m_pressPosition);
}

void TB_Browser::columnRightMouseDown(TB_Column* matrix, QMouseEvent* event)
{
    m_dragStarted = false;
    m_pressed = false;
    const QPoint point = toView(matrix, event->position().toPoint());
    if (getRowColumnForPoint(&m_clickedRow, &m_clickedColumn, point))
        selectRow(m_clickedRow, m_clickedColumn, false, false);
    else if (m_clickedColumn >= 0)
        selectPreviousColumnsRow(m_clickedColumn);
    // The press record is cleared, so the release that follows selects nothing.
    m_clickedRow = -1;
    m_clickedColumn = -1;
    showMenu(event->globalPosition().toPoint());
}

void TB_Browser::showMenu(QPoint globalPosition)
{
    if (m_menu)
        m_menu->popup(globalPosition);
}

// A leaf gets a cell-sized transparent image with row 0's picture centred and faded. A catalog is
// first scrolled into view, because its image is taken from the cell's on-screen rectangle.
QImage TB_Browser::dragImage(int row, int column)
{
    TB_Column* matrix = matrixInColumn(column);
    TB_Cell* cell = matrix ? matrix->cellAt(row) : nullptr;
    if (!cell)
        return {};
    const QRect frame = matrix->cellFrame(row);
    if (cell->isLeaf()) {
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const TB_Cell* thumbnail = matrix->cellAt(0);
        if (thumbnail && !thumbnail->image().isNull()) {
            const QImage& picture = thumbnail->image();
            QPainter painter(&image);
            painter.setOpacity(TB_Cell::kDragImageOpacity);
            painter.drawImage(QPoint((frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2),
                              picture);
        }
        return image;
    }
    m_columns[size_t(column)].scroll->ensureVisible(frame.center().x(), frame.center().y(), 0, frame.height() / 2);
    return matrix->dragImageForRect(frame);
}

// Decides once per press, because m_dragStarted ends every later call. A press below the rows acts
// like a click on empty space. A catalog is opened instead of dragged, and is renamed if it was
// already selected outside column 0.
void TB_Browser::columnMouseDragged(TB_Column* matrix, QMouseEvent* event)
{
    if (m_dragStarted || !m_pressed || m_clickedColumn < 0)
        return;
    if (m_clickedRow < 0) {
        m_dragStarted = true;
        selectPreviousColumnsRow(m_clickedColumn);
        return;
    }
    TB_Column* pressed = matrixInColumn(m_clickedColumn);
    TB_Cell* cell = pressed ? pressed->cellAt(m_clickedRow) : nullptr;
    if (!cell)
        return;
    if (TB_Node_isCatalog(cell->node())) {
        m_dragStarted = true;
        selectRow(m_clickedRow, m_clickedColumn, m_clickedColumn > 0 && cell == selectedCell(), false);
        return;
    }
    // Disabled cells never drag, except the one in row 0.
    if (!cell->isEnabled() && m_clickedRow != 0)
        return;
    if (!PastDragThreshold(m_pressPosition, toView(matrix, event->position().toPoint())))
        return;
    m_dragStarted = true;
    const QImage image = dragImage(m_clickedRow, m_clickedColumn);
    const QPoint origin = toView(pressed, pressed->cellFrame(m_clickedRow).topLeft());
    // A drag-starter hook, when set, replaces runDrag.
    if (m_dragStarter)
        m_dragStarter(this, cell, image, origin);
    else
        runDrag(cell, image, origin);
}

void TB_Browser::runDrag(TB_Cell* cell, const QImage& image, QPoint imageOrigin)
{
    // The m_dragging guard keeps a second drag from starting inside the first one's loop.
    if (m_dragging || !cell)
        return;
    static constexpr uint32_t kDragOperations = DD_OperationCopy | DD_OperationLink | DD_OperationMove;
    m_dragging = true;
    {
        // The session gives the engine its pasteboard before the engine
        // puts the drag's descriptor there.
        QtDragSession session(this, *m_dragSource);
        if (TB_BrowserImpl_beginDrag(m_engine, cell->node())) {
            if (!image.isNull())
                session.SetPixmap(QPixmap::fromImage(image), m_pressPosition - imageOrigin);
            if (m_dragLoop)
                m_dragLoop(session);
            else
                session.Exec(kDragOperations);
        }
        // The drop may have reloaded the columns: `cell` is not used again.
        TB_BrowserImpl_endDrag(m_engine);
    }
    m_dragging = false;
    // Columns removed during the drag are deleted only now. QPointer skips any that were already
    // destroyed.
    for (const QPointer<QScrollArea>& column : m_retiredColumns)
        if (column)
            column->deleteLater();
    m_retiredColumns.clear();
    // The menus and windows answer what the drop changed.
    if (CCorvaneApp* app = CCorvaneApp_theApp())
        app->setNeedsUpdate(true);
    update();
}

void TB_Browser::columnMouseUp(TB_Column* matrix, QMouseEvent* event)
{
    Q_UNUSED(matrix);
    Q_UNUSED(event);
    // A press that started no drag selects on release. Clicking the cell that is already selected,
    // outside column 0, starts a rename.
    if (m_pressed && !m_dragStarted && m_clickedColumn >= 0) {
        if (m_clickedRow >= 0) {
            TB_Cell* cell = matrixInColumn(m_clickedColumn)->cellAt(m_clickedRow);
            selectRow(m_clickedRow, m_clickedColumn, m_clickedColumn > 0 && cell && cell == selectedCell(), false);
        } else {
            selectPreviousColumnsRow(m_clickedColumn);
        }
    }
    m_pressed = false;
    m_dragStarted = false;
}

bool TB_Browser::eventFilter(QObject* watched, QEvent* event)
{
    // Synthetic moves from repeatDragMove pass straight through, so they do not restart the timer
    // or overwrite the stored drag.
    if (watched != this || m_repeatingDragMove)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        const auto* move = static_cast<QDragMoveEvent*>(event);
        m_dragPosition = move->position().toPoint();
        m_dragData = move->mimeData();
        m_dragActions = move->possibleActions();
        m_dragButtons = move->buttons();
        m_dragModifiers = move->modifiers();
        // Restarting on every real move means the repeats begin only after the pointer has rested
        // for a full period.
        m_restingDrag.start();
        break;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        m_restingDrag.stop();
        // Clearing the data makes the next timeout stop the timer in repeatDragMove.
        m_dragData = nullptr;
        break;
    default:
        break;
    }
    // The drop target handles the event.
    return QScrollArea::eventFilter(watched, event);
}

void TB_Browser::repeatDragMove()
{
    if (!m_dragData) {
        m_restingDrag.stop();
        return;
    }
    QDragMoveEvent move(m_dragPosition, m_dragActions, m_dragData, m_dragButtons, m_dragModifiers);
    m_repeatingDragMove = true;
    QApplication::sendEvent(this, &move);
    m_repeatingDragMove = false;
}

void TB_Browser::keyPressEvent(QKeyEvent* event)
{
    if (columnKeyDown(nullptr, event))
        event->accept();
    else
        QScrollArea::keyPressEvent(event);
}

bool TB_Browser::columnKeyDown(TB_Column* /*column*/, QKeyEvent* event)
{
    // Keys act on the column just before the last one. A handled key answers true even when
    // nothing moves.
    const int selectionColumn = lastColumn() - 1;
    TB_Column* matrix = matrixInColumn(selectionColumn);
    const int row = matrix ? matrix->selectedRow() : -1;
    const int rows = matrix ? matrix->cellCount() : 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_delegate)
            m_delegate->onRenameFile(this);
        return true;
    case Qt::Key_Up:
        if (matrix && row > 0)
            selectRow(row - 1, selectionColumn, false, false);
        return true;
    case Qt::Key_Down:
        // With nothing selected (row -1), Down selects row 0.
        if (matrix && row != rows - 1)
            selectRow(row + 1, selectionColumn, false, false);
        return true;
    case Qt::Key_Left:
        if (selectionColumn > 0)
            selectRow(matrixInColumn(selectionColumn - 1)->selectedRow(), selectionColumn - 1, false, false);
        else
            beep();
        return true;
    case Qt::Key_Right: {
        const TB_Cell* selected = selectedCell();
        // Moves into the last column only when the selection is a catalog whose contents column
        // has rows.
        if (lastColumn() >= 1 && selected && TB_Node_isCatalog(selected->node()) &&
            matrixInColumn(lastColumn())->cellCount() > 0)
            selectRow(0, lastColumn(), false, false);
        else
            beep();
        return true;
    }
    case Qt::Key_PageUp:
        if (matrix)
            selectRow(std::max(row - kPageRows, 0), selectionColumn, false, false);
        return true;
    case Qt::Key_PageDown:
        if (matrix)
            selectRow(std::min(row + kPageRows, rows - 1), selectionColumn, false, false);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // The first or the last row shown; the selection stays.
        if (matrix) {
            QScrollBar* bar = m_columns[size_t(selectionColumn)].scroll->verticalScrollBar();
            bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
        }
        return true;
    default:
        return false;
    }
}

QStringList TB_Browser::path() const { return selectedNames(); }

void TB_Browser::setPath(const QStringList& names)
{
    // Each selection rebuilds the next column, so the loop walks into it, because lastColumn() is
    // checked again on every pass. The walk stops at the first name not found.
    for (int column = 0; column < names.size() && column <= lastColumn(); ++column) {
        TB_Column* matrix = matrixInColumn(column);
        int found = -1;
        for (int row = 0; row < matrix->cellCount(); ++row) {
            if (matrix->cellAt(row)->stringValue() == names[column]) {
                found = row;
                break;
            }
        }
        if (found < 0)
            return;
        // A row already selected is left alone, so matching later columns are kept. In the last
        // column it is selected again to open its contents.
        if (matrix->selectedRow() != found || column == lastColumn())
            selectRowInColumn(found, column);
    }
}

void TB_Browser::sendAction()
{
    if (m_delegate)
        m_delegate->browserAction(this);
}

// What the engine asks of the browser view.

TB_Node* TB_Browser_nodeAtDragPoint(void* view, int x, int y)
{
    auto* browser = static_cast<TB_Browser*>(view);
    // The left 16 pixels scroll back when earlier columns are hidden. Example: x = 8 gives a value
    // of 0.5, so scrolls wait at least 1.5 s between steps.
    if (browser->firstVisibleColumn() > 0 && x <= 15) {
        browser->autoScrollBack(float(x) * 0.0625f);
        return nullptr;
    }
    TB_Cell* cell = browser->selectCellByPoint(QPoint(x, y), true);
    return cell ? cell->node() : nullptr;
}

TB_Node* TB_Browser_nodeAtPoint(void* view, int x, int y)
{
    TB_Cell* cell = static_cast<TB_Browser*>(view)->selectCellByPoint(QPoint(x, y), false);
    return cell ? cell->node() : nullptr;
}

void TB_Browser_selectNodeNamed(void* view, const UT_String& fileName, bool edit)
{
    auto* browser = static_cast<TB_Browser*>(view);
    // Only the last column is searched, and the first file-name match wins.
    TB_Column* matrix = browser->matrixInColumn(browser->lastColumn());
    if (!matrix)
        return;
    for (int row = 0; row < matrix->cellCount(); ++row) {
        TB_Node* node = matrix->cellAt(row)->node();
        if (node && TB_Node_fileName(node) == fileName) {
            browser->selectRow(row, browser->lastColumn(), edit, false);
            return;
        }
    }
}

void TB_Browser_refreshColumn(void* view, int column)
{
    auto* browser = static_cast<TB_Browser*>(view);
    TB_Column* matrix = browser->matrixInColumn(column);
    if (!matrix)
        return;
    // The path is saved by name before the reload. Reselecting rebuilds the later columns, setPath
    // restores the deeper levels that still exist, and the delegate then hears of the result.
    const QStringList path = browser->path();
    browser->reloadColumn(column);
    browser->selectRow(matrix->selectedRow(), column, false, false);
    browser->setPath(path);
    browser->sendAction();
}
