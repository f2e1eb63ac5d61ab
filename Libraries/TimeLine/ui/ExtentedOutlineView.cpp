/*
 * Shows the timeline's layer rows in a Qt tree view whose model is a TL_DataSource, and takes
 * mouse selection, expansion, check boxes, row dragging and drops away from the toolkit. A press
 * is sorted by where it lands: the check column waits for release, Shift extends through the data
 * source, and the name cell may become a drag. The disclosure strip toggles expansion, and
 * anywhere else starts a range that follows the pointer until release, when finishRangeTracking
 * hands it to the data source. Drags carry the pressed row in a private pasteboard type through a
 * QtDragSession on the view's DD_ZarvonixDDSource, which is lent to the TL_OutlineViewImpl given
 * to setImplementation. Drops are placed above, below or onto a row and judged by the data
 * source's validateDrop.
 */
#include "ExtentedOutlineView.h"

#include "TL_CheckCell.h"
#include "TL_DataSource.h"
#include "TL_TextCell.h"
#include "TL_TimelineNotifications.h"
#include "TL_TracksView.h"

#include "Document/TL_LayerListEntryPoints.h"
#include "Descriptors/DD_DragObject.h"
#include "Outline/TL_OutlineViewImpl.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include "Images/NSImages.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"

#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "QtImage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

// Posted after every drop event, taken or not.
const char kOutlineDidAcceptDrop[] = "TL_OutlineDidAcceptedDrop";
// Modifier bits handed to validateDrop for Alt and Control.
constexpr unsigned kOutlineOptionBit = 0x100000;
constexpr unsigned kOutlineControlBit = 0x80000;

// One runner shared by all outline views; while it is empty, startDrag runs the drag session
// itself.
ExtentedOutlineView::DragRunner& InstalledOutlineDragRunner()
{
    static ExtentedOutlineView::DragRunner runner;
    return runner;
}

// Loaded once on first use; a null image when the named image is missing or is not a QtImage, and
// then no marker is drawn.
QImage OutlineNoteMarker()
{
    static const QImage marker = [] {
        auto* named = dynamic_cast<QtImage*>(NSImageRef_imageNamed("annot"));
        return named ? named->PreferredBitmap() : QImage();
    }();
    return marker;
}

} // namespace

// Where a drop lands: childIndex -1 means onto item itself, otherwise the position among item's
// children.
struct OutlineDropTarget {
    QModelIndex item;
    int childIndex = -1;
};

// The private pasteboard type of the outline's own row drags, carrying the row as four big-endian
// bytes.
const char* ExtentedOutlineView::DragType()
{
    return "ExtentedOutlineViewInternalFormat";
}

// The check and name column delegates are parented to the view, so Qt deletes them with it.
ExtentedOutlineView::ExtentedOutlineView(QWidget* parent)
    : QTreeView(parent), m_dragSource(std::make_unique<DD_ZarvonixDDSource>())
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Expansion follows the layer list: the view never opens a row by
    // itself, only through this class's clicks and the data source.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIndentation(14);
    header()->hide();
    setItemDelegateForColumn(TL_DataSource::kCheckColumn, new TL_CheckCell(this));
    setItemDelegateForColumn(TL_DataSource::kNameColumn, new TL_TextCell(this));
}

// The impl is told to drop the drag source, which is destroyed along with this view.
ExtentedOutlineView::~ExtentedOutlineView()
{
    if (m_impl)
        m_impl->SetDragSource(nullptr);
}

// The old impl gives back the drag source before the new one receives it, so only the current impl
// holds it.
void ExtentedOutlineView::setImplementation(TL_OutlineViewImpl* impl)
{
    if (m_impl)
        m_impl->SetDragSource(nullptr);
    m_impl = impl;
    if (m_impl)
        m_impl->SetDragSource(m_dragSource.get());
}

void ExtentedOutlineView::setDragRunner(DragRunner runner) { InstalledOutlineDragRunner() = std::move(runner); }

// A null data source clears the model and skips column setup. Otherwise the tree's branch strip
// goes in the name column and the check column is sized to kRowHeight + 4.
void ExtentedOutlineView::setDataSource(TL_DataSource* dataSource)
{
    m_dataSource = dataSource;
    setModel(dataSource);
    if (!dataSource)
        return;
    setTreePosition(TL_DataSource::kNameColumn);
    header()->setStretchLastSection(true);
    header()->resizeSection(TL_DataSource::kCheckColumn, kRowHeight + 4);
}

// The sync state stays on while the view is reset and synchronize reapplies the list's expansion;
// a leftover drag state is cleared first.
void ExtentedOutlineView::reloadData()
{
    if (!m_dataSource)
        return;
    m_dataSource->setSyncState(true);
    // The model was reset by the data source; the view drops its own
    // expansion and takes the list's again.
    reset();
    m_dataSource->setDragState(false);
    m_dataSource->synchronize(this);
    m_dataSource->setSyncState(false);
    viewport()->update();
}

// Rows

int ExtentedOutlineView::rowAtPoint(QPoint point) const
{
    // -1 without a data source; otherwise the data source maps the index under the point.
    return m_dataSource ? m_dataSource->rowForIndex(indexAt(point)) : -1;
}

// Spans the whole viewport width at the height of the row's check cell; empty with no data source
// or no visible cell.
QRect ExtentedOutlineView::rectOfRow(int row) const
{
    if (!m_dataSource)
        return {};
    const QRect cell = visualRect(m_dataSource->indexForRow(row, TL_DataSource::kCheckColumn));
    return cell.isValid() ? QRect(0, cell.top(), viewport()->width(), cell.height()) : QRect();
}

bool ExtentedOutlineView::isRowSelected(int row) const
{
    return m_dataSource && selectionModel()
        && selectionModel()->isSelected(m_dataSource->indexForRow(row, TL_DataSource::kNameColumn));
}

// The drag zone is the row's name cell; a press there may start a row drag.
QRect ExtentedOutlineView::dragZoneOfRow(int row) const
{
    return m_dataSource ? visualRect(m_dataSource->indexForRow(row, TL_DataSource::kNameColumn)) : QRect();
}

// True only for a row whose layer has children, in the kDisclosureWidth strip just left of its
// name cell; with the name cell at x 40, that is x 40 - kDisclosureWidth to 39.
bool ExtentedOutlineView::clickInTriangle(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    const QRect zone = [&] {
        if (!m_dataSource)
            return QRect();
        // The name cell starts after the branch strip; a point left of it
        // is still on the name column's row.
        const int row = m_dataSource->rowForIndex(index);
        // The index's internal id is passed as the layer whose children are counted.
        if (row < 0 || m_dataSource->countChildrenForLayer(static_cast<int>(index.internalId())) <= 0)
            return QRect();
        const QRect name = dragZoneOfRow(row);
        return QRect(name.left() - kDisclosureWidth, name.top(), kDisclosureWidth, name.height());
    }();
    return zone.contains(point);
}

// Clicks

void ExtentedOutlineView::postSelectionChanged()
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, this);
}

// Selects the full row alone and moves the current index there without changing the selection
// again; a row with no index is ignored.
void ExtentedOutlineView::selectRowAlone(int row)
{
    const QModelIndex index = m_dataSource ? m_dataSource->indexForRow(row, TL_DataSource::kNameColumn) : QModelIndex();
    if (!index.isValid() || !selectionModel())
        return;
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// Only left presses with a data source are handled, and other buttons never reach QTreeView. The
// per-press state is reset first, so a stale drag zone, range or check row never carries over.
void ExtentedOutlineView::mousePressEvent(QMouseEvent* event)
{
    if (!m_dataSource || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_mouseDownLocation = point;
    m_clickInDragZone = false;
    m_trackingRow = -1;
    m_checkRow = -1;
    activateWindow();
    const QModelIndex index = indexAt(point);
    const int row = m_dataSource->rowForIndex(index);
    // Outside every row superMouseDown finds no row either, so such a press changes nothing.
    if (row < 0) {
        superMouseDown(event);
        return;
    }
    if (index.column() == TL_DataSource::kCheckColumn) {
        // The box toggles when the button is released over it.
        m_checkRow = row;
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        m_dataSource->outlineViewExtendSelectionToRow(this, row);
        return;
    }
    m_clickInDragZone = dragZoneOfRow(row).contains(point);
    // Alt selects the row's subtree, then the press goes on to the drag-zone or plain-click
    // handling.
    if (event->modifiers() & Qt::AltModifier)
        m_dataSource->outlineViewSelectSubtreeAtRow(this, row);
    // A press on a selected row keeps the whole selection so all of it can be dragged; release
    // reduces it to that row if no drag started.
    if (m_clickInDragZone) {
        if (!isRowSelected(row))
            selectRowAlone(row);
        return;
    }
    superMouseDown(event);
}

// Handles presses outside the check column and drag zone.
void ExtentedOutlineView::superMouseDown(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    if (row < 0)
        return;
    // Closing updates the view, then the list. Opening turns canExpand on only around setExpanded
    // and then expands the list's row. Either way the change is posted and the view
    // resynchronised.
    if (clickInTriangle(point)) {
        const QModelIndex item = m_dataSource->indexForRow(row, 0);
        if (isExpanded(item)) {
            setExpanded(item, false);
            m_dataSource->collapseItemAtRow(row);
        } else {
            m_dataSource->setCanExpand(true);
            setExpanded(item, true);
            m_dataSource->setCanExpand(false);
            m_dataSource->expandItemAtRow(row);
        }
        postSelectionChanged();
        m_dataSource->synchronize(this);
        return;
    }
    // A Command-click is a plain click: the toolkit's own toggling is never
    // asked. The rows crossed until release become one range.
    m_dataSource->setProcessSelectionChanging(false);
    selectRowAlone(row);
    m_dataSource->setProcessSelectionChanging(true);
    m_trackingRow = row;
}

void ExtentedOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A drag-zone press turns into a drag only once the pointer has moved startDragDistance
    // (Manhattan) from the press, and then stops being a click.
    if (m_clickInDragZone && (event->buttons() & Qt::LeftButton)) {
        if ((point - m_mouseDownLocation).manhattanLength() < QApplication::startDragDistance())
            return;
        m_clickInDragZone = false;
        startDrag(point);
        return;
    }
    if (m_trackingRow < 0 || !(event->buttons() & Qt::LeftButton) || !m_dataSource)
        return;
    int row = rowAtPoint(point);
    // Past the rows, a point above the view extends to row 0 and a point below extends to the last
    // row.
    if (row < 0) {
        const int rows = TL_LayerList_countRows(m_dataSource->pelmoLayerList());
        row = point.y() < 0 ? 0 : rows - 1;
    }
    // For example, a press on row 5 moved to row 2 selects rows 2 to 5 in the view, again without
    // the data source processing it.
    const int first = std::min(row, m_trackingRow);
    const int last = std::max(row, m_trackingRow);
    m_dataSource->setProcessSelectionChanging(false);
    selectionModel()->select(m_dataSource->selectionForRows(first, last),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_dataSource->setProcessSelectionChanging(true);
}

// Finds the lowest and highest selected rows and hands over a range from the pressed row to the
// far end. Pressed 5 with 2..5 selected gives (5, 2), and pressed 2 gives (2, 5); with nothing
// selected the pressed row alone is used.
void ExtentedOutlineView::finishRangeTracking()
{
    const int clicked = m_trackingRow;
    m_trackingRow = -1;
    int lowest = INT_MAX;
    int highest = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        lowest = std::min(lowest, m_dataSource->rowForIndex(range.topLeft()));
        highest = std::max(highest, m_dataSource->rowForIndex(range.bottomRight()));
    }
    if (highest < 0)
        lowest = highest = clicked;
    m_dataSource->outlineViewSelectRange(this, clicked, clicked == lowest ? highest : lowest);
}

void ExtentedOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dataSource)
        return;
    const QPoint point = event->position().toPoint();
    if (m_clickInDragZone) {
        // The press did not become a drag: the row alone is selected.
        m_clickInDragZone = false;
        const int row = rowAtPoint(point);
        if (row >= 0)
            selectRowAlone(row);
    }
    if (m_trackingRow >= 0)
        finishRangeTracking();
    // The box toggles only when the release is over the check cell of the pressed row; the value
    // is flipped from the cell's current state and just that row is repainted.
    if (m_checkRow >= 0) {
        const QModelIndex index = indexAt(point);
        if (index.column() == TL_DataSource::kCheckColumn && m_dataSource->rowForIndex(index) == m_checkRow) {
            const bool visible = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            m_dataSource->setData(index, visible ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            viewport()->update(rectOfRow(m_checkRow));
        }
        m_checkRow = -1;
    }
}

void ExtentedOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is one more click; it never opens
    // a row or edits a name.
    mousePressEvent(event);
}

void ExtentedOutlineView::keyPressEvent(QKeyEvent* event)
{
    // Delete and Backspace go to deletePressed when one is set; otherwise QTreeView handles the
    // key.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && deletePressed) {
        deletePressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ExtentedOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    // Outside the rows the empty-selection menu opens. A row not yet selected is first selected
    // alone, while a selected row keeps the whole selection for the menu.
    const int row = rowAtPoint(event->pos());
    if (row < 0) {
        if (m_emptySelectionMenu)
            m_emptySelectionMenu->popup(event->globalPos());
        return;
    }
    if (!isRowSelected(row))
        selectRowAlone(row);
    if (m_rowMenu)
        m_rowMenu->popup(event->globalPos());
}

void ExtentedOutlineView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Every selection change, including those this class makes, reaches the data source after the
    // toolkit has updated.
    QTreeView::selectionChanged(selected, deselected);
    if (m_dataSource)
        m_dataSource->outlineViewSelectionDidChange(this);
}

// Painting

void ExtentedOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // m_badDataFlag, set after a drop may have changed the list, stops painting until a reload
    // clears it.
    if (m_badDataFlag || !m_dataSource)
        return;
    const int row = m_dataSource->rowForIndex(index);
    const QRect rowRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    const bool current = row == m_dataSource->currentSelection();
    // Current and selected rows are left to the cells; excluded rows get a fixed light grey,
    // others the palette base.
    if (!current && !isRowSelected(row)) {
        const QColor ground = m_dataSource->isRowExcluded(row) ? QColor::fromRgbF(0.78f, 0.78f, 0.78f, 1.0f)
                                                                : palette().color(QPalette::Base);
        painter->fillRect(rowRect, ground);
    }
    QStyleOptionViewItem plain = option;
    // The cells draw their own ground by level mode; the toolkit's
    // highlight would cover it.
    plain.state &= ~QStyle::State_Selected;
    QTreeView::drawRow(painter, plain, index);
    if (index.data(TL_DataSource::HasNoteRole).toBool()) {
        const QImage marker = OutlineNoteMarker();
        if (!marker.isNull()) {
            // The marker sits 4 pixels from the row's right edge, centred vertically; a 200-pixel
            // viewport and a 12-pixel marker put it at x 184.
            const int x = rowRect.right() + 1 - marker.width() - 4;
            const int y = rowRect.top() + (rowRect.height() - marker.height()) / 2;
            painter->drawImage(QPoint(x, y), marker);
        }
    }
}

// Dragging rows

void ExtentedOutlineView::startDrag(QPoint point)
{
    // The dragged row is the one under the press, not under point; point only sets where the image
    // hangs from the pointer.
    if (!m_dataSource || !selectionModel())
        return;
    const int row = rowAtPoint(m_mouseDownLocation);
    if (row < 0)
        return;
    // The row image is grabbed while the data source draws for a drag image, then copied at 75%
    // opacity onto a transparent pixmap.
    m_dataSource->setCreateDragImage(true);
    const QRect rows = rectOfRow(row);
    QPixmap image = viewport()->grab(rows);
    m_dataSource->setCreateDragImage(false);
    QPixmap faded;
    if (!image.isNull()) {
        faded = QPixmap(image.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.75);
        painter.drawPixmap(0, 0, image);
    }
    {
        // The session gives the engine the drag's pasteboard: the layers
        // reach any view of the program that takes levels (the sheet, the
        // template window), and the row marks the drag as the outline's
        // own, which the tracks refuse.
        QtDragSession session(this, *m_dragSource);
        QtDragMimeData& data = session.GetMimeData();
        // The row goes out as four big-endian bytes, so row 3 is 00 00 00 03.
        const qint32 bigEndian = qToBigEndian<qint32>(row);
        const auto* rowBytes = reinterpret_cast<const uint8_t*>(&bigEndian);
        data.DeclareTypes({DragType()}, m_dragSource.get());
        data.SetData(DD_PasteboardBytes(rowBytes, rowBytes + sizeof bigEndian), DragType());
        // The impl learns of the drag before the data source's drag state is set, and endDrag runs
        // after the drag returns, still inside the session's scope.
        TL_OutlineViewImpl_startDrag(m_impl, nullptr);
        m_dataSource->setDragState(true);
        if (!faded.isNull())
            session.SetPixmap(faded, point - rows.topLeft());
        // An installed runner takes the place of Exec, which offers copy, move and link.
        if (const DragRunner& runner = InstalledOutlineDragRunner())
            runner(*this, data, faded);
        else
            session.Exec(DD_OperationCopy | DD_OperationMove | DD_OperationLink);
        TL_OutlineViewImpl_endDrag(m_impl);
    }
    // Once the session is gone the rows are reloaded and the bad-data flag cleared, so the view
    // paints again.
    reloadData();
    m_badDataFlag = false;
    viewport()->update();
}

// Drops

int ExtentedOutlineView::validateDropAt(QDropEvent* event, OutlineDropTarget& target) const
{
    if (!m_dataSource)
        return 0;
    // Drags from the tracks are flagged so validateDrop can tell them apart.
    const bool tracksDrag = event->mimeData()->hasFormat(TL_TracksView::DragMimeType());
    const QPoint point = event->position().toPoint();
    const QModelIndex under = indexAt(point);
    TL_DataSource::DropProposal proposal;
    // Below the last row, the drop is proposed at the end of the top level.
    if (!under.isValid()) {
        proposal = {QModelIndex(), m_dataSource->rowCount()};
    } else {
        const QRect rect = visualRect(under);
        const QModelIndex item = under.sibling(under.row(), 0);
        // Column 0 stands for the row. The edge band is a quarter of the row, at least 2 pixels,
        // so an 18-pixel row gives 4. Within 4 pixels of the top proposes before the row, within 4
        // of the bottom of a closed row proposes after it, and anywhere else, or the bottom of an
        // open row, proposes onto it.
        const int margin = std::max(2, rect.height() / 4);
        if (point.y() < rect.top() + margin)
            proposal = {item.parent(), item.row()};
        else if (point.y() > rect.bottom() - margin && !isExpanded(item))
            proposal = {item.parent(), item.row() + 1};
        else
            proposal = {item, -1};
    }
    unsigned modifiers = 0;
    if (event->modifiers() & Qt::AltModifier)
        modifiers |= kOutlineOptionBit;
    if (event->modifiers() & Qt::ControlModifier)
        modifiers |= kOutlineControlBit;
    const int operation = m_dataSource->validateDrop(m_impl, tracksDrag, proposal, modifiers);
    target = OutlineDropTarget{proposal.item, proposal.childIndex};
    return operation;
}

namespace {

// 16 maps to move, 2 to link and any other code to copy.
Qt::DropAction OutlineDropAction(int operation)
{
    return operation == 16 ? Qt::MoveAction : operation == 2 ? Qt::LinkAction : Qt::CopyAction;
}

} // namespace

void ExtentedOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags of the tracks' type are refused, and a drag this view did not start is marked
    // external.
    if (!m_dataSource || event->mimeData()->hasFormat(TL_TracksView::DragMimeType())) {
        event->ignore();
        return;
    }
    if (!m_dataSource->dragState())
        m_dataSource->setExternalDragState(true);
    event->acceptProposedAction();
}

void ExtentedOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    OutlineDropTarget target;
    const int operation = validateDropAt(event, target);
    // An operation of 0 means the data source refuses a drop here.
    if (!operation) {
        event->ignore();
        return;
    }
    event->setDropAction(OutlineDropAction(operation));
    event->accept();
}

void ExtentedOutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_dataSource)
        m_dataSource->setExternalDragState(false);
    event->accept();
}

void ExtentedOutlineView::dropEvent(QDropEvent* event)
{
    OutlineDropTarget target;
    const int operation = validateDropAt(event, target);
    const bool external = m_dataSource && m_dataSource->externalDragState();
    bool done = false;
    // For a drag started here, the impl's drag state is reset before the drop is applied. A
    // missing child index is passed as 0, and the view is marked bad because the list may have
    // changed.
    if (operation) {
        if (!external)
            TL_OutlineViewImpl_resetDragState(m_impl);
        done = m_dataSource->acceptDrop(m_impl, target.item, target.childIndex < 0 ? 0 : target.childIndex);
        markBadData();
    }
    // An external drop reloads at once; an internal one is reloaded by startDrag after the session
    // returns.
    if (done && external) {
        reloadData();
        m_badDataFlag = false;
    }
    if (m_dataSource)
        m_dataSource->setExternalDragState(false);
    if (done) {
        event->setDropAction(OutlineDropAction(operation));
        event->accept();
    } else {
        event->ignore();
    }
    NSNotificationCenterRef::defaultCenter().postNotificationName(kOutlineDidAcceptDrop, this);
}
