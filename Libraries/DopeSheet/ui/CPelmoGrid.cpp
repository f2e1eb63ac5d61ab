/*
 * CPelmoGrid is the exposure sheet's scroll view around a CPelmoTable: it builds the table, wires
 * menus and a drop receiver, and forwards selection, lock, annotation and tool-tip calls to it.
 * Column type and label are kept in maps keyed by column identifier, so they follow columns when
 * they move and are dropped when a column is removed. As data source it wraps each stored value
 * with the text of the row above, the label, the display switches, the tool-tip and lock flags and
 * any sound data. Edits, selection changes, column moves, tool-tip requests and drags are reported
 * through an observable created in the constructor and deleted in the destructor.
 */
#include "CPelmoGrid.h"

#include "CPelmoTable.h"
#include "DS_Cell.h"
#include "DS_MediaCell.h"
#include "DS_SoundCell.h"
#include "DS_VectorCell.h"
#include "ExtTableHeaderView.h"
#include "PelmoCellData.h"
#include "PelmoGridRules.h"
#include "RowNumberMatrix.h"
#include "TableColumn.h"

#include "Drop/PelmoDropRecieverEntryPoints.h"
#include "Grid/DS_PelmoGridObservableEntryPoints.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// A process-wide hook shared by every grid and run after each finished drag; it is empty until
// setInterfaceUpdateHook sets it.
std::function<void()>& CPelmoGridInterfaceUpdateHook()
{
    static std::function<void()> hook;
    return hook;
}

std::unique_ptr<TableCell> CPelmoGridCellOfKind(PelmoColumnKind::Cell kind)
{
    // Sound and media kinds get their own cells; the drawing kind and any other value fall through
    // to a vector cell.
    switch (kind) {
    case PelmoColumnKind::kSoundCell: return std::make_unique<DS_SoundCell>();
    case PelmoColumnKind::kMediaCell: return std::make_unique<DS_MediaCell>();
    case PelmoColumnKind::kDrawingCell: break;
    }
    return std::make_unique<DS_VectorCell>();
}

} // namespace

CPelmoGrid::CPelmoGrid(QWidget* parent) : TableScrollView(parent, kDeferConstruction)
{
    // construct() is called here in the derived constructor, so the table it builds comes from
    // this class's makeTableWithRect; pelmoTable() relies on that to cast.
    construct();
    m_observable = DS_PelmoGridObservable_create();
    // One shared PelmoCellData is reused for every value handed out by objectValueForTableColumn.
    m_shownData = std::make_shared<PelmoCellData>();
}

CPelmoGrid::~CPelmoGrid()
{
    // Observers are removed first, so no drag notification reaches a grid being torn down. The
    // receiver is detached before it is deleted, and the observable it was created with goes last.
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    center.removeObserver(m_startObserver);
    center.removeObserver(m_finishObserver);
    CPelmoTable& table = pelmoTable();
    PelmoDropReciever* receiver = table.dropReceiver();
    table.setDropReceiver(nullptr);
    PelmoDropReciever_delete(receiver);
    table.setDelegate(nullptr);
    DS_PelmoGridObservable_delete(m_observable);
}

// Replaces the hook for all grids, not only this one.
void CPelmoGrid::setInterfaceUpdateHook(std::function<void()> hook) { CPelmoGridInterfaceUpdateHook() = std::move(hook); }

ExtendedTableView* CPelmoGrid::makeTableWithRect(const QRect& rect)
{
    auto* table = new CPelmoTable;
    table->setGeometry(rect);
    // Drags of cells from any exposure-sheet table bracket the drop
    // protocol's drag.
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // The tokens are kept so the destructor can remove both observers; another table made here
    // would overwrite them.
    m_startObserver = center.addObserver(
        this, [this](const NSNotification& n) { startDrag(n); }, CPelmoTable::kStartDragNotification);
    m_finishObserver = center.addObserver(
        this, [this](const NSNotification& n) { finishDrag(n); }, CPelmoTable::kFinishDragNotification);
    table->setIntercellSpacing(QSize(0, 0));
    table->setRowHeight(22);
    // The grid is the table's delegate, so the tableView methods below receive the table's events.
    table->setDelegate(this);
    return table;
}

CPelmoTable& CPelmoGrid::pelmoTable() const { return static_cast<CPelmoTable&>(table()); }

void CPelmoGrid::awakeFromNib(const Menus& menus)
{
    m_menus = menus;
    CPelmoTable& table = pelmoTable();
    table.setMenu(menus.element);
    table.setImportSoundMenu(menus.importSound);
    table.setGeneralMenu(menus.cellSmall);
    headerView().setMenu(menus.top);
    rowNumbers().installEventFilter(this);
    // Existing columns get their type's cell menu now, and columns typed later get theirs in
    // setColumnType; untyped columns (type -1) get none.
    for (int column = 0; column < numberOfColumns(); ++column)
        table.setCellMenu(column, cellMenuFor(columnType(column)));
    // The guard keeps repeated calls from creating a second receiver; the receiver reports to this
    // grid's observable.
    if (!table.dropReceiver())
        table.setDropReceiver(PelmoDropReciever_create(m_observable, table.tableRef()));
}

// ---------------------------------------------------------------- forwarding

RECT CPelmoGrid::selection() const { return table().selection(); }

void CPelmoGrid::setSelection(RECT selection)
{
    table().setSelection(selection);
    // After selecting, the selection's top-left cell is scrolled into view.
    table().scrollRowToVisible(selection.top);
    table().scrollColumnToVisible(selection.left);
}

POINT CPelmoGrid::currentCell() const { return table().currentCell(); }

void CPelmoGrid::setRowHeight(int height)
{
    table().setRowHeight(height);
    // The row numbers are laid out on the table's rows: thumbnails turned on
    // or off would leave them on the old rows.
    rowNumbers().update();
}

void CPelmoGrid::editColumn(int column, int row, bool select) { table().editColumn(column, row, select); }

void CPelmoGrid::setLock(bool lock, int column, int row) { pelmoTable().setLock(lock, column, row); }

bool CPelmoGrid::isCellLocked(POINT cell) const { return pelmoTable().isCellLocked(cell.x, cell.y); }

void CPelmoGrid::setAnnotStatus(bool status, int column, int row)
{
    pelmoTable().setNeedsToolTipForCell(status, column, row, m_showToolTip, this);
}

void CPelmoGrid::setAnnotStatusForColumn(bool status, int column)
{
    pelmoTable().setNeedsToolTipForColumn(status, column, m_showToolTip, this);
}

void CPelmoGrid::setShowToolTips(bool show)
{
    // The switch is stored for later annotations and for refreshToolTips, then applied to the
    // table.
    m_showToolTip = show;
    pelmoTable().updateToolTips(this, show);
}

void CPelmoGrid::changeTimingAsBar()
{
    // Each call flips the switch; the repaint lets objectValueForTableColumn pass the new value to
    // every cell.
    m_showTimingAsBar = !m_showTimingAsBar;
    viewport()->update();
}

void CPelmoGrid::changeDisplayLevelName()
{
    m_showLevelName = !m_showLevelName;
    viewport()->update();
}

void CPelmoGrid::refreshToolTips() { pelmoTable().updateToolTips(this, m_showToolTip); }

void CPelmoGrid::tile()
{
    // Tool tips are recomputed after each relayout or scroll, since the visible cells have moved.
    TableScrollView::tile();
    refreshToolTips();
}

void CPelmoGrid::reflectScrolledClipView()
{
    TableScrollView::reflectScrolledClipView();
    refreshToolTips();
}

// ---------------------------------------------------------------- columns

int CPelmoGrid::columnType(int column) const
{
    // Returns -1 for a column out of range or one never typed.
    if (column < 0 || column >= numberOfColumns())
        return -1;
    return m_columnTypes.value(table().tableColumn(column).identifier(), -1);
}

QMenu* CPelmoGrid::cellMenuFor(int type) const
{
    switch (type) {
    // Only types 0, 1, 2 and 6 have a menu; any other type, including -1, gets none.
    case 0: return m_menus.vectorCell;
    case 1: return m_menus.imageCell;
    case 2: return m_menus.soundCell;
    case 6: return m_menus.mediaCell;
    default: return nullptr;
    }
}

void CPelmoGrid::setColumnType(int column, int type)
{
    // The kind is looked up before the range check, and an out-of-range column is then left
    // unchanged.
    const PelmoColumnKind& kind = PelmoColumnKind::ForType(type);
    if (column < 0 || column >= numberOfColumns())
        return;
    TableColumn& tableColumn = table().tableColumn(column);
    // A fresh data cell of the kind's class replaces the column's; sound columns later recompute
    // its editability per row in tableViewShouldEditTableColumn.
    std::unique_ptr<TableCell> cell = CPelmoGridCellOfKind(kind.cell);
    cell->setEditable(kind.editable);
    tableColumn.setDataCell(std::move(cell));
    tableColumn.headerCell().setImage(DS_Cell::namedImage(QString::fromLatin1(kind.headerImage)));
    // The type is stored under the identifier, so it stays with the column when columns move.
    m_columnTypes.insert(tableColumn.identifier(), type);
    pelmoTable().setCellMenu(column, cellMenuFor(type));
    headerView().update();
}

void CPelmoGrid::setLabelForColumn(const QString& label, int column)
{
    // A label for an out-of-range column is ignored; stored labels are read back by
    // objectValueForTableColumn.
    if (column >= 0 && column < numberOfColumns())
        m_columnLabels.insert(table().tableColumn(column).identifier(), label);
}

void CPelmoGrid::changeColumnColor(int column, const QColor& color)
{
    if (column < 0 || column >= numberOfColumns())
        return;
    // Only a DS_Cell data cell takes a colour; any other cell is left as is.
    if (auto* cell = dynamic_cast<DS_Cell*>(&table().tableColumn(column).dataCell()))
        cell->setColor(color);
}

void CPelmoGrid::removeColumnAtIndex(int index)
{
    // The maps are cleaned while the index still names the column, and the base removal runs even
    // for an invalid index.
    if (index >= 0 && index < numberOfColumns()) {
        const QString identifier = table().tableColumn(index).identifier();
        m_columnLabels.remove(identifier);
        m_columnTypes.remove(identifier);
    }
    TableScrollView::removeColumnAtIndex(index);
}

void CPelmoGrid::resetContentForColumn(int index)
{
    // The table's own state for the column is reset before the base clears the column's content.
    pelmoTable().resetContentForColumn(index);
    TableScrollView::resetContentForColumn(index);
}

// ---------------------------------------------------------------- data source

const TableData* CPelmoGrid::objectValueForTableColumn(ExtendedTableView& table, const TableColumn& column, int row)
{
    // An empty cell stays null; otherwise the stored value is wrapped with display state.
    const TableData* stored = TableScrollView::objectValueForTableColumn(table, column, row);
    if (!stored)
        return nullptr;
    const int index = table.indexOfColumnWithIdentifier(column.identifier());
    // Row 0 has no row above, so its previous text is empty.
    const TableData* above = row > 0 ? TableScrollView::objectValueForTableColumn(table, column, row - 1) : nullptr;
    const CPelmoTable& pelmo = pelmoTable();
    *m_shownData = PelmoCellData(above ? above->text() : QString(), m_columnLabels.value(column.identifier()),
                                 m_showTimingAsBar, m_showLevelName, pelmo.needsToolTipForCell(index, row),
                                 pelmo.isCellLocked(index, row));
    // Sound data comes from the stored value's user data when there is any, else null.
    m_shownData->setSoundData(stored->userData() ? stored->userData()->soundData() : nullptr);
    // The pointer returned is a member reused by every call, so a caller must copy what it needs
    // before calling again; setObjectValueForTableColumn copies the text for that reason.
    m_shownValue = TableData(stored->image(), stored->text(), m_shownData);
    return &m_shownValue;
}

void CPelmoGrid::setObjectValueForTableColumn(ExtendedTableView& table, const QString& value,
                                              const TableColumn& column, int row)
{
    // Text is read before and after the base stores the value, and observers are told only when
    // PelmoGridRules counts it as new text.
    const TableData* before = objectValueForTableColumn(table, column, row);
    const QString oldText = before ? before->text() : QString();
    TableScrollView::setObjectValueForTableColumn(table, value, column, row);
    const TableData* after = objectValueForTableColumn(table, column, row);
    const QString newText = after ? after->text() : QString();
    if (PelmoGridRules::IsNewCellText(oldText, newText))
        DS_PelmoGridObservable_notifyCellTextEdited(m_observable, newText.toUtf8().constData());
}

// ---------------------------------------------------------------- delegate

bool CPelmoGrid::tableViewShouldEditTableColumn(ExtendedTableView& table, TableColumn& column, int row)
{
    // A column whose type is not 2 answers from its data cell's own editability.
    if (m_columnTypes.value(column.identifier(), -1) != 2)
        return column.dataCell().isEditable();
    // One data cell serves every row of a sound column: only lip-sync
    // frames take a typed mouth letter.
    const TableData* value = objectValueForTableColumn(table, column, row);
    const _SoundCellData* sound = value && value->userData() ? value->userData()->soundData() : nullptr;
    // A row without sound data, or with type 0, is not editable; the shared cell's flag is set to
    // the answer for the row just asked about.
    const bool editable = sound && sound->type != 0;
    column.dataCell().setEditable(editable);
    return editable;
}

void CPelmoGrid::tableViewSelectionDidChange(ExtendedTableView& table)
{
    // Observers get only the flag that PelmoGridRules derives from the selection rectangle.
    DS_PelmoGridObservable_notifySelectionChanged(m_observable, PelmoGridRules::IsSeveralCells(table.selection()));
}

void CPelmoGrid::tableViewColumnDidMove(ExtendedTableView&, int oldColumn, int newColumn)
{
    // Observers are told first, then the tool tips follow the moved cells and the viewport
    // repaints.
    DS_PelmoGridObservable_notifyColumnMoved(m_observable, oldColumn, newColumn);
    refreshToolTips();
    viewport()->update();
}

void CPelmoGrid::tableViewColumnDidResize(ExtendedTableView&, TableColumn&) { refreshToolTips(); }

// ---------------------------------------------------------------- tool tips

QString CPelmoGrid::stringForToolTip(QWidget* view, QPoint point)
{
    // A point in the table asks about a cell, and any other view is treated as the header; a point
    // off every column or row notifies no one.
    if (view == &table()) {
        const int column = table().columnAtPoint(point);
        const int row = table().rowAtPoint(point);
        if (column >= 0 && row >= 0)
            DS_PelmoGridObservable_notifyCellToolTip(m_observable, column, row);
    } else {
        const int column = headerView().columnAtPoint(point);
        if (column >= 0)
            DS_PelmoGridObservable_notifyHeaderToolTip(m_observable, column);
    }
    // The observers have answered through setCellToolTip meanwhile.
    m_toolTip = PelmoGridRules::ToolTipText(m_toolTip);
    return m_toolTip;
}

// ---------------------------------------------------------------- drags

void CPelmoGrid::startDrag(const NSNotification& notification)
{
    // The drop receiver is told before the observers, on start and finish alike; a sender that is
    // not a CPelmoTable is reported as a null table.
    PelmoDropReciever_dragStarted(pelmoTable().dropReceiver());
    CPelmoTable* source = CPelmoTable::fromSender(notification.sender);
    DS_PelmoGridObservable_notifyDragStarted(m_observable, source ? source->tableRef() : nullptr);
}

void CPelmoGrid::finishDrag(const NSNotification& notification)
{
    PelmoDropReciever_dragFinished(pelmoTable().dropReceiver());
    CPelmoTable* source = CPelmoTable::fromSender(notification.sender);
    DS_PelmoGridObservable_notifyDragFinished(m_observable, source ? source->tableRef() : nullptr);
    // Once a drag ends, the shared hook runs if one is set.
    if (const auto& hook = CPelmoGridInterfaceUpdateHook())
        hook();
}

// ---------------------------------------------------------------- menus

void CPelmoGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // What reaches the scroll view: its corner above the row numbers, or
    // its own strips.
    const bool corner = event->pos().x() < staticWidth() && event->pos().y() < headerHeight();
    // The corner opens the element menu and other strips the vector-cell menu; nothing opens if
    // that menu is null.
    if (QMenu* menu = corner ? m_menus.element : m_menus.vectorCell)
        menu->popup(event->globalPos());
}

bool CPelmoGrid::event(QEvent* event)
{
    // The scroll area leaves a click's menu to its viewport; what reaches the
    // grid itself comes from its own strips and corners.
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        // The event is consumed here, so the base class never handles a context menu that reaches
        // the grid.
        return true;
    }
    return TableScrollView::event(event);
}

bool CPelmoGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Right-clicks on the row numbers show the element menu and are consumed even when no menu is
    // set.
    if (watched == &rowNumbers() && event->type() == QEvent::ContextMenu) {
        if (m_menus.element)
            m_menus.element->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return TableScrollView::eventFilter(watched, event);
}
