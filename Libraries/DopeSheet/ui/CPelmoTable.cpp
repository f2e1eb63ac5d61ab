/*
 * Implements the exposure-sheet table. Notes, locks and tool-tip regions live in a
 * PelmoCellRecords, which reads the table's geometry through the RecordsHost adapter; the drop
 * receiver reads it through DropGeometry. Incoming drags go to m_dropSide, which exists only while
 * a receiver is set. When a drag also carries a block of cells from a table of this process, the
 * table computes its own landing preview in dragOverSection and dragNewColumn, which valueToDraw
 * and drawAfterRow read while painting. Outgoing block drags start once per press in mouseDragged,
 * which posts start and finish notifications around the drag.
 */
#include "CPelmoTable.h"

#include "CellBlockDrag.h"
#include "DS_Cell.h"
#include "ExtTableHeaderView.h"

#include "Drop/PelmoDropReciever.h"
#include "Drop/PelmoDropRecieverEntryPoints.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "QtCommandRouting.h"
#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "String/UT_String.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Compares two blocks field by field so that callers can skip a repaint when the drop feedback has
// not changed.
bool CPelmoTableSameBlock(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The menu shows the sound engine's recent files by their names; importing
// one takes its path through the index.
bool CPelmoTableEngineRecentSound(int index, QString& name)
{
    UT_String path;
    // False when the engine has no sound at this index, which ends the listing in
    // insertRecentSound.
    if (!DS_DopeSheetViewImpl_getRecentSound(index, &path))
        return false;
    // Only the final path component is shown, so two sounds in different folders with the same
    // file name look alike in the menu.
    name = QFileInfo(QString::fromUtf8(path.c_str())).fileName();
    return true;
}

// Process-wide override set by setRecentSoundNames; while it is an empty function, the menu falls
// back to the engine's list.
CPelmoTable::RecentSoundName& CPelmoTableRecentSounds()
{
    static CPelmoTable::RecentSoundName names;
    return names;
}

// The tables alive, so that a notification's sender is known for one.
std::set<const CPelmoTable*>& CPelmoTableLiveTables()
{
    // Tables enter in their constructor and leave in their destructor, so membership means the
    // pointer still names a live table.
    static std::set<const CPelmoTable*> tables;
    return tables;
}

} // namespace

// Lets PelmoCellRecords ask about columns by index or identifier without knowing the view.
// m_recordsHost is declared before m_records, so the host is built first and destroyed last and
// outlives the records that hold it.
class CPelmoTable::RecordsHost : public PelmoCellRecordsHost {
public:
    explicit RecordsHost(CPelmoTable& table) : m_table(table) {}

    QString columnIdentifier(int column) const override
    {
        // An out-of-range column gives an empty identifier instead of reaching tableColumn.
        return column >= 0 && column < m_table.numberOfColumns() ? m_table.tableColumn(column).identifier()
                                                                  : QString();
    }
    int columnWithIdentifier(const QString& identifier) const override
    {
        return m_table.indexOfColumnWithIdentifier(identifier);
    }
    int numberOfRows() const override { return m_table.numberOfRows(); }
    QRect frameOfCell(int column, int row) const override { return m_table.frameOfCellAtColumnRow(column, row); }
    QRect visibleRect() const override { return m_table.visibleRect(); }
    // Gives the half-open range [first, end) of columns that overlap the rect, assuming columns
    // run left to right. Example: 40-pixel columns at x 0, 40, 80, 120 and a rect from 50 to 110
    // give first 1 (column 0 ends at 39) and end 3 (column 3 starts at 120).
    void columnsInRect(const QRect& rect, int& first, int& end) const override
    {
        first = end = 0;
        const int columns = m_table.numberOfColumns();
        int column = 0;
        while (column < columns && m_table.rectOfColumn(column).right() < rect.left())
            ++column;
        first = column;
        while (column < columns && m_table.rectOfColumn(column).left() <= rect.right())
            ++column;
        end = column;
    }
    void rowsInRect(const QRect& rect, int& first, int& end) const override
    {
        // The stride includes the intercell spacing and is at least 1, so the division cannot
        // fault. Example: height 18 and spacing 2 give stride 20; a rect from y 45 to 104 gives
        // rows [2, 6), clamped to the row count.
        const int stride = std::max(1, m_table.rowHeight() + m_table.intercellSpacing().height());
        const int rows = m_table.numberOfRows();
        first = std::clamp(rect.top() / stride, 0, rows);
        end = std::clamp(rect.bottom() / stride + 1, first, rows);
    }
    QRect headerRectOfColumn(int column) const override
    {
        // Without a header view the answer is a zero-height strip over the column's horizontal
        // span.
        if (ExtTableHeaderView* header = m_table.headerView())
            return header->headerRectOfColumn(column);
        const QRect rect = m_table.rectOfColumn(column);
        return QRect(rect.x(), 0, rect.width(), 0);
    }
    void setHeaderIndicator(int column, bool annotated) override
    {
        // An annotated column shows the "annot" image in its header; a null image clears it. The
        // header repaints even when the column is out of range.
        if (column >= 0 && column < m_table.numberOfColumns())
            m_table.tableColumn(column).setIndicatorImage(annotated ? DS_Cell::namedImage("annot") : QImage());
        if (ExtTableHeaderView* header = m_table.headerView())
            header->update();
    }
    // Both region sets belong to the table; the records only fill them.
    ToolTipRegions& cellRegions() override { return m_table.m_cellRegions; }
    ToolTipRegions& headerRegions() override { return m_table.m_headerRegions; }

private:
    CPelmoTable& m_table;
};

// Answers the drop receiver's geometry questions in its point and rect types, converting to and
// from the table's integer coordinates.
class CPelmoTable::DropGeometry : public CPelmoTableInterface {
public:
    explicit DropGeometry(CPelmoTable& table) : m_table(table) {}

    int columnAtPoint(NSPoint point) override { return m_table.columnAtPoint(Point(point)); }
    int rowAtPoint(NSPoint point) override { return m_table.rowAtPoint(Point(point)); }
    NSRect frameOfCellAtColumnRow(int column, int row) override
    {
        const QRect frame = m_table.frameOfCellAtColumnRow(column, row);
        return NSRect{float(frame.x()), float(frame.y()), float(frame.width()), float(frame.height())};
    }
    int numberOfRows() override { return m_table.numberOfRows(); }
    // Null until setDropReceiver is given a receiver.
    DD_DropReceiver* dropReceiver() override { return m_table.m_dropReceiver; }
    DD_ZarvonixDDSource* dragSource() override { return &m_table.m_dragSource; }

private:
    // Flooring maps a fractional point to the pixel that contains it, for example (12.7, -0.2) to
    // (12, -1), where plain truncation would give (12, 0).
    static QPoint Point(NSPoint point) { return QPoint(int(std::floor(point.x)), int(std::floor(point.y))); }

    CPelmoTable& m_table;
};

CPelmoTable::CPelmoTable(QWidget* parent)
    : ExtendedTableView(parent), m_recordsHost(std::make_unique<RecordsHost>(*this)),
      m_records(std::make_unique<PelmoCellRecords>(*m_recordsHost)),
      m_dropGeometry(std::make_unique<DropGeometry>(*this))
{
    // Without this, Qt delivers no drag events to the table.
    setAcceptDrops(true);
    CPelmoTableLiveTables().insert(this);
}

CPelmoTable::~CPelmoTable() { CPelmoTableLiveTables().erase(this); }

CPelmoTable* CPelmoTable::fromSender(const void* sender)
{
    // The pointer is only looked up in the set, never dereferenced, so any sender can be passed
    // in; the const_cast is valid because registered tables are non-const objects.
    auto* table = static_cast<const CPelmoTable*>(sender);
    return CPelmoTableLiveTables().count(table) ? const_cast<CPelmoTable*>(table) : nullptr;
}

// ---------------------------------------------------------------- notes

void CPelmoTable::setNeedsToolTipForCell(bool need, int column, int row, bool show, ToolTipOwner* owner)
{
    m_records->setNeedsToolTipForCell(need, column, row, show, owner);
}

void CPelmoTable::setNeedsToolTipForColumn(bool need, int column, bool show, ToolTipOwner* owner)
{
    m_records->setNeedsToolTipForColumn(need, column, show, owner);
}

bool CPelmoTable::isHeaderAnnotated(int column) const { return m_records->needsToolTipForColumn(column); }

// The records and the menu map are keyed from the column's index and identifier, so they are
// cleared before the base class removes the column. Out-of-range indexes are ignored.
void CPelmoTable::removeTableColumn(int index)
{
    if (index < 0 || index >= numberOfColumns())
        return;
    m_records->forgetColumn(index);
    m_cellMenus.erase(tableColumn(index).identifier());
    ExtendedTableView::removeTableColumn(index);
}

QString CPelmoTable::toolTipForPoint(QPoint tablePoint)
{
    QString text;
    // TextAt fills text only when a region lies under the point; otherwise the tip is empty.
    return m_cellRegions.TextAt(this, tablePoint, text) ? text : QString();
}

QString CPelmoTable::toolTipForHeaderColumn(int column)
{
    ExtTableHeaderView* header = headerView();
    // The header regions are queried at the centre of the column's header rect; without a header,
    // or for a negative column, there is no tip.
    if (!header || column < 0)
        return QString();
    QString text;
    const QPoint point = header->headerRectOfColumn(column).center();
    return m_headerRegions.TextAt(header, point, text) ? text : QString();
}

// ---------------------------------------------------------------- menus

void CPelmoTable::setCellMenu(int column, QMenu* menu)
{
    // Menus are keyed by column identifier, not index, so a menu follows its column when it moves.
    // Out-of-range columns are ignored.
    if (column >= 0 && column < numberOfColumns())
        m_cellMenus[tableColumn(column).identifier()] = menu;
}

QMenu* CPelmoTable::cellMenu(int column) const
{
    if (column < 0 || column >= numberOfColumns())
        return nullptr;
    const auto it = m_cellMenus.find(tableColumn(column).identifier());
    return it == m_cellMenus.end() ? nullptr : it->second;
}

void CPelmoTable::setRecentSoundNames(RecentSoundName names) { CPelmoTableRecentSounds() = std::move(names); }

void CPelmoTable::insertRecentSound(QMenu* menu)
{
    // The sound engine keeps ten names at most.
    constexpr int kMostSounds = 10;
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    // Walks back to index 1, keeping the first item. Only actions parented by the menu are
    // deleted; others are just detached.
    for (qsizetype i = actions.size() - 1; i >= 1; --i) {
        menu->removeAction(actions[i]);
        if (actions[i]->parent() == menu)
            delete actions[i];
    }
    // The installed override wins; otherwise names come from the engine's recent-sound lookup.
    const RecentSoundName names =
        CPelmoTableRecentSounds() ? CPelmoTableRecentSounds() : RecentSoundName(CPelmoTableEngineRecentSound);
    QString name;
    // With no name at index 0 the menu keeps only its first item and gets no separator.
    if (!names || !names(0, name))
        return;
    menu->addSeparator();
    // Stops at the first missing index or after ten items; each action routes "importRecentSound:"
    // with its index.
    for (int index = 0; index < kMostSounds && names(index, name); ++index)
        QtAction_setSelector(menu->addAction(name), "importRecentSound:", index);
}

QMenu* CPelmoTable::menuForPoint(QPoint tablePoint)
{
    const int column = columnAtPoint(tablePoint);
    const int row = rowAtPoint(tablePoint);
    // A click outside the selection selects the clicked cell alone. Flagging before and after the
    // change repaints both the old and the new selection.
    if (column >= 0 && row >= 0 && !blockContains(selection(), column, row)) {
        setSelectionNeedsDisplay(true);
        setSelection(RECT{column, row, column + 1, row + 1});
        setSelectionNeedsDisplay(true);
    }
    const RECT now = selection();
    // A selection spanning more than one column gets the general menu.
    if (now.right - now.left > 1)
        return m_generalMenu;
    insertRecentSound(m_importSoundMenu);
    // Column -1 (outside every column) gets the table's own menu; a click below the last row still
    // gets that column's cell menu.
    return column >= 0 ? cellMenu(column) : m_menu;
}

// ---------------------------------------------------------------- drop target

void CPelmoTable::setDropReceiver(PelmoDropReciever* receiver)
{
    m_dropReceiver = receiver;
    // A null receiver also drops the drop side, after which every drag event is ignored.
    m_dropSide = receiver ? std::make_unique<DD_ZarvonixDDReceiver>(receiver) : nullptr;
}

CPelmoTableRef CPelmoTable::tableRef() { return m_dropGeometry.get(); }

std::optional<RECT> CPelmoTable::draggedBlock(const QDropEvent& event)
{
    // event.source() is null for drags from other processes, so those never yield a block;
    // ReadPayload is given the source table's size to check the block against.
    const auto* source = dynamic_cast<const ExtendedTableView*>(event.source());
    const QMimeData* data = event.mimeData();
    const QString type = QtDragMimeType(dragType().toStdString());
    if (!source || !data || !data->hasFormat(type))
        return std::nullopt;
    return CellBlockDrag::ReadPayload(data->data(type), source->numberOfColumns(), source->numberOfRows());
}

namespace {

// A drag event in the table's coordinates, as the drop protocol reads it.
DD_DraggingInfo CPelmoTableDraggingInfo(QDropEvent& event, DD_Pasteboard& pasteboard, QPoint offset)
{
    DD_DraggingInfo info = QtDraggingInfo(event, pasteboard);
    // The offset callers pass is tableFromWidget(QPoint()), so adding it moves the event point
    // into the table's coordinates.
    info.x += offset.x();
    info.y += offset.y();
    return info;
}

} // namespace

bool CPelmoTable::answerDrag(QDropEvent& event, uint32_t operation, bool entering)
{
    // Without acceptance on entering the toolkit sends no moves; a drag the
    // receiver takes in part may become acceptable as the pointer moves.
    if (entering ? m_dropSide->GetDropRenderMode() == 0 : operation == 0) {
        event.ignore();
        return false;
    }
    // On success the toolkit is told the drop action matching the protocol's operation.
    event.setDropAction(QtDropActionFromOperation(operation));
    event.accept();
    return true;
}

void CPelmoTable::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_dropSide) {
        event->ignore();
        return;
    }
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const uint32_t operation =
        m_dropSide->DraggingEntered(CPelmoTableDraggingInfo(*event, pasteboard, tableFromWidget(QPoint())));
    // The overwrite flag is read after DraggingEntered, so it reflects what the receiver decided
    // for this drag.
    setOverwriteDrag(PelmoDropReciever_overwriteDrag(m_dropReceiver) != 0);
    const std::optional<RECT> block = draggedBlock(*event);
    m_blockDragOver = block.has_value();
    // A block shows where it lands from its first move on.
    if (operation == 0 || !block)
        resetDrag();
    // Overwrite mode changes how cells are drawn, so the table repaints when it turns on.
    if (overwriteDrag())
        update();
    answerDrag(*event, operation, true);
}

void CPelmoTable::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dropSide) {
        event->ignore();
        return;
    }
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const DD_DraggingInfo info = CPelmoTableDraggingInfo(*event, pasteboard, tableFromWidget(QPoint()));
    const uint32_t operation = m_dropSide->DraggingUpdated(info);
    // The previous flag is kept so that the table repaints only when overwrite mode flips.
    const bool wasOverwrite = overwriteDrag();
    setOverwriteDrag(PelmoDropReciever_overwriteDrag(m_dropReceiver) != 0);
    const std::optional<RECT> block = draggedBlock(*event);
    m_blockDragOver = block.has_value();
    // A block from our own table gets the table's own preview; any other drag shows the receiver's
    // feedback.
    if (operation != 0 && block)
        blockDraggingUpdated(*block, info.sourceOperationMask, tableFromWidget(event->position().toPoint()));
    else
        resetDrag();
    if (wasOverwrite != overwriteDrag())
        update();
    answerDrag(*event, operation, false);
}

void CPelmoTable::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The leaving event carries no data, so m_blockDragOver decides which feedback to clear.
    event->accept();
    if (!m_dropSide)
        return;
    m_dropSide->DraggingExited(DD_DraggingInfo());
    setOverwriteDrag(false);
    if (m_blockDragOver)
        blockDraggingExited();
    else
        resetDrag();
    m_blockDragOver = false;
}

void CPelmoTable::dropEvent(QDropEvent* event)
{
    // Cleared first so the flag is false even when the drop is refused.
    m_blockDragOver = false;
    if (!m_dropSide) {
        event->ignore();
        return;
    }
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const DD_DraggingInfo info = CPelmoTableDraggingInfo(*event, pasteboard, tableFromWidget(QPoint()));
    const std::optional<RECT> block = draggedBlock(*event);
    // The drop protocol decides; a block's own verdict on where it fits
    // changes nothing here.
    if (!m_dropSide->PrepareForDragOperation(info) || !m_dropSide->PerformDragOperation(info)) {
        event->ignore();
        return;
    }
    // After a successful drop the preview is cleared and the data reloaded, so cells show what the
    // receiver changed.
    if (block)
        clearBlockFeedback();
    else
        resetDrag();
    // The source reads what happened from the last-drop result.
    event->acceptProposedAction();
    reloadData();
}

void CPelmoTable::resetDrag()
{
    // Without a receiver the feedback is no new column (-1) and an empty section. The repaint is
    // skipped when both values are unchanged.
    const int newColumn = m_dropReceiver ? PelmoDropReciever_insertColumn(m_dropReceiver) : -1;
    const RECT section = m_dropReceiver ? PelmoDropReciever_dropCellRect(m_dropReceiver) : RECT{0, 0, 0, 0};
    if (newColumn == dragNewColumn() && CPelmoTableSameBlock(section, dragOverSection()))
        return;
    setDragNewColumn(newColumn);
    setDragOverSection(section);
    update();
}

void CPelmoTable::blockDraggingUpdated(const RECT& block, uint32_t sourceOperations, QPoint tablePoint)
{
    const RECT previousSection = dragOverSection();
    const int previousNewColumn = dragNewColumn();
    // Bit 0 of the source's operation mask turns copy mode on for the preview.
    setCopyDrag((sourceOperations & 1) != 0);
    const int column = columnAtPoint(tablePoint);
    const int row = rowAtPoint(tablePoint);
    const bool overCell = column >= 0 && row >= 0;
    // The horizontal offset of the pointer inside the cell under it. Off the cells, TargetAt gets
    // column and row -1 and an offset of 0.
    const double into = overCell ? tablePoint.x() - frameOfCellAtColumnRow(column, row).x() : 0.0;
    const CellBlockDrag::Target target =
        CellBlockDrag::TargetAt(block, overCell ? column : -1, overCell ? row : -1, into, numberOfColumns());
    setDragOverSection(target.section);
    setDragNewColumn(target.newColumn);
    if (previousNewColumn != target.newColumn || !CPelmoTableSameBlock(previousSection, target.section))
        update();
}

void CPelmoTable::clearBlockFeedback()
{
    // Does not repaint; callers call update when they need it.
    setDragOverSection(RECT{0, 0, 0, 0});
    setDragNewColumn(-1);
}

void CPelmoTable::blockDraggingExited()
{
    clearBlockFeedback();
    update();
}

// ---------------------------------------------------------------- drawing

const TableData* CPelmoTable::valueToDraw(int column, int row)
{
    const RECT over = dragOverSection();
    // With no preview section, cells draw their own values.
    if (blockIsEmpty(over))
        return ExtendedTableView::valueToDraw(column, row);
    const std::optional<int> shown =
        CellBlockDrag::PreviewRow(column, row, over, selection(), numberOfRows(), copyDrag(), overwriteDrag());
    return shown ? ExtendedTableView::valueToDraw(column, *shown) : nullptr;
}

void CPelmoTable::drawAfterRow(QPainter& painter, int row, const QRect& clip)
{
    ExtendedTableView::drawAfterRow(painter, row, clip);
    const int newColumn = dragNewColumn();
    const int columns = numberOfColumns();
    // The marker goes before column newColumn; newColumn equal to the column count means after the
    // last column.
    if (newColumn < 0 || columns == 0 || newColumn > columns)
        return;
    QRectF frame = newColumn == columns ? QRectF(frameOfCellAtColumnRow(columns - 1, row))
                                        : QRectF(frameOfCellAtColumnRow(newColumn, row));
    // Example: with 3 columns and newColumn 3, the marker uses column 2's frame shifted right by
    // its width.
    if (newColumn == columns)
        frame.translate(frame.width(), 0);
    const CellBlockDrag::Marker marker = CellBlockDrag::MarkerIn(frame, row);
    // Save and restore keep these pen and brush settings out of the base class's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    if (marker.circle)
        painter.drawEllipse(*marker.circle);
    painter.drawLine(marker.line);
    painter.restore();
}

// ---------------------------------------------------------------- drag source

QPixmap CPelmoTable::imageForSelection(QRect& rect)
{
    rect = QRect();
    const RECT block = selection();
    if (blockIsEmpty(block) || numberOfColumns() == 0)
        return QPixmap();
    const QRect first = frameOfCellAtColumnRow(block.left, block.top);
    // right and bottom are exclusive, so the last cell is (right - 1, bottom - 1). Example: block
    // left 1, top 2, right 3, bottom 5 spans cells (1,2) to (2,4).
    const QRect last = frameOfCellAtColumnRow(block.right - 1, block.bottom - 1);
    const QRect frame(first.topLeft(),
                      QSize(last.x() - first.x() + last.width(), last.y() - first.y() + last.height()));
    // Only the visible part is grabbed; rect stays in table coordinates so the caller can place
    // the hotspot.
    rect = frame.intersected(visibleRect());
    if (rect.isEmpty())
        return QPixmap();
    const QPixmap shot = grab(QRect(widgetFromTable(rect.topLeft()), rect.size()));
    QPixmap image(shot.size());
    image.setDevicePixelRatio(shot.devicePixelRatio());
    // Drawing the grab at 75% opacity on a transparent pixmap gives the drag image its
    // translucency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(0.75);
    painter.drawPixmap(0, 0, shot);
    return image;
}

void CPelmoTable::mouseDragged(QMouseEvent* event)
{
    // firstMove allows one drag per press; later moves of the same press are ignored.
    if (!firstMove())
        return;
    setFirstMove(false);
    const QPoint point = tableFromWidget(event->position().toPoint());
    if (columnAtPoint(point) >= 0 && rowAtPoint(point) >= 0) {
        QRect rect;
        const QPixmap image = imageForSelection(rect);
        // The hotspot is the press point relative to the image's top-left, both in widget
        // coordinates; the current point is used when no press event was kept.
        const QPoint pressed = mouseDownEvent() ? mouseDownEvent()->position().toPoint() : event->position().toPoint();
        const std::string type = dragType().toStdString();
        const QByteArray bytes = CellBlockDrag::Payload(selection());
        NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
        {
            // The session is scoped so it is gone before the preview is cleared and the table
            // repainted.
            QtDragSession session(this, m_dragSource);
            QtDragMimeData& data = session.GetMimeData();
            data.DeclareTypes({type}, &m_dragSource);
            data.SetData(DD_PasteboardBytes(bytes.begin(), bytes.end()), type);
            // The drag protocol adds its own types and caches its drag
            // object while this is told.
            center.postNotificationName(kStartDragNotification, this);
            if (!image.isNull())
                session.SetPixmap(image, pressed - widgetFromTable(rect.topLeft()));
            session.Exec(kSourceOperations);
            center.postNotificationName(kFinishDragNotification, this);
        }
        clearBlockFeedback();
        update();
    }
    // Runs whether or not a drag started, so the next press starts afresh.
    releaseMouseDownEvent();
}
