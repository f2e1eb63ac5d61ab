/*
 * Presents the engine's layer list as a Qt item model with a check column and a name column, each
 * index carrying its layer number as internal id and its place among its siblings as row.
 * updateLayerList rebuilds a table of parent, position and child count on every reset, and
 * rebuildRows lazily maps layers to the flat outline rows that the layer list's calls take.
 * Anything that changes expansion or order clears m_rowsValid. Selection flows both ways:
 * synchronize pushes the list's expansion and selected range into a QTreeView, while the
 * outlineView* calls change the list and, except the subtree call, post
 * kTL_TrackSelectionDidChanged. validateDrop and acceptDrop turn a view's drop position into the
 * list's row, on-item and after arguments.
 */
#include "TL_DataSource.h"

#include "TL_LevelMode.h"
#include "TL_TimelineNotifications.h"

#include "Document/TL_LayerListEntryPoints.h"

#include "Images/NSImages.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "QtImage.h"
#include "String/UT_String.h"

#include <QHash>
#include <QImage>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace {

// These are the results validateDrop returns.
constexpr int kDropNone = 0;
constexpr int kDropCopy = 1;
constexpr int kDropLink = 2;
constexpr int kDropMove = 16;
// These bits are tested in the modifiers given to validateDrop, and when both are set
// kDropOptionBit wins.
constexpr unsigned kDropOptionBit = 0x100000;
constexpr unsigned kDropControlBit = 0x80000;

QString DataSourceText(const UT_String& text)
{
    return QString::fromUtf8(text.c_str());
}

// Each looked-up name is cached, a miss included, so a name with no image is asked for once and
// then gives a null image every time.
QImage KindIcon(const QString& name)
{
    static QHash<QString, QImage> icons;
    auto found = icons.find(name);
    if (found != icons.end())
        return found.value();
    QImage icon;
    if (auto* named = dynamic_cast<QtImage*>(NSImageRef_imageNamed(name.toUtf8().constData())))
        icon = named->PreferredBitmap();
    icons.insert(name, icon);
    return icon;
}

} // namespace

// One mode is picked with current before selected before excluded; a current row that is also
// selected and excluded gets kTL_LevelCurrent.
int TL_DataSource::levelMode(bool current, bool selected, bool excluded)
{
    if (current)
        return kTL_LevelCurrent;
    if (selected)
        return kTL_LevelSelected;
    return excluded ? kTL_LevelExcluded : kTL_LevelPlain;
}

TL_DataSource::TL_DataSource(QObject* parent) : QAbstractItemModel(parent) {}

TL_DataSource::~TL_DataSource() = default;

void TL_DataSource::setPelmoLayerList(TL_PelmoLayerList* list)
{
    m_layerList = list;
    updateLayerList();
}

void TL_DataSource::updateLayerList()
{
    // The reset makes attached views drop every index, since layer numbers and positions may all
    // change.
    beginResetModel();
    // A negative layer count gives an empty table.
    m_nodes.assign(std::max(0, TL_LayerList_countLayers(m_layerList)), Node{});
    // One walk of the tree gives every layer its parent and place, so that
    // parent() needs no search.
    std::vector<int> pending;
    const int roots = TL_LayerList_countRootLayers(m_layerList);
    for (int n = 0; n < roots; ++n) {
        const int layer = TL_LayerList_rootLayerIndex(m_layerList, n);
        // Out-of-range root numbers are skipped rather than written outside the table.
        if (layer < 0 || layer >= static_cast<int>(m_nodes.size()))
            continue;
        // The fields are parent, place among siblings and child count: a parent of -1 marks a
        // root, and the count stays -1 until the layer is popped.
        m_nodes[layer] = Node{-1, n, -1};
        pending.push_back(layer);
    }
    while (!pending.empty()) {
        const int layer = pending.back();
        pending.pop_back();
        const int children = TL_LayerList_countChildren(m_layerList, layer);
        m_nodes[layer].childCount = children;
        for (int n = 0; n < children; ++n) {
            const int child = TL_LayerList_childLayerIndex(m_layerList, layer, n);
            if (child < 0 || child >= static_cast<int>(m_nodes.size()))
                continue;
            m_nodes[child] = Node{layer, n, -1};
            pending.push_back(child);
        }
    }
    // The row maps are rebuilt on the next lookup rather than here.
    m_rowsValid = false;
    endResetModel();
}

// Rows

void TL_DataSource::rebuildRows() const
{
    // Both row maps are caches that stay in use until expansion, a drop, a reset or synchronize
    // clears m_rowsValid.
    if (m_rowsValid)
        return;
    m_rowOfLayer.assign(m_nodes.size(), -1);
    m_layerOfRow.clear();
    // Depth first in tree order; a collapsed layer's children get no row.
    std::vector<int> stack;
    // Roots are pushed last to first so the first root pops first; roots A (expanded, children B
    // and C) and D give rows A 0, B 1, C 2, D 3.
    for (int n = TL_LayerList_countRootLayers(m_layerList) - 1; n >= 0; --n)
        stack.push_back(TL_LayerList_rootLayerIndex(m_layerList, n));
    while (!stack.empty()) {
        const int layer = stack.back();
        stack.pop_back();
        if (layer < 0 || layer >= static_cast<int>(m_nodes.size()))
            continue;
        const int row = static_cast<int>(m_layerOfRow.size());
        m_rowOfLayer[layer] = row;
        m_layerOfRow.push_back(layer);
        const int children = m_nodes[layer].childCount;
        // The collapsed flag is asked with the row just given to this layer, so the list must
        // number its rows in the same order.
        if (children > 0 && !TL_LayerList_isRowCollapsed(m_layerList, row)) {
            for (int n = children - 1; n >= 0; --n)
                stack.push_back(TL_LayerList_childLayerIndex(m_layerList, layer, n));
        }
    }
    m_rowsValid = true;
}

int TL_DataSource::rowForIndex(const QModelIndex& index) const
{
    // Indexes of another model are refused, since their internal id is not a layer number here.
    if (!index.isValid() || index.model() != this)
        return -1;
    rebuildRows();
    const auto layer = static_cast<size_t>(index.internalId());
    return layer < m_rowOfLayer.size() ? m_rowOfLayer[layer] : -1;
}

int TL_DataSource::layerForRow(int row) const
{
    rebuildRows();
    // Out-of-range rows, -1 included, give -1, which indexForLayer turns into an invalid index.
    return row >= 0 && row < static_cast<int>(m_layerOfRow.size()) ? m_layerOfRow[row] : -1;
}

QModelIndex TL_DataSource::indexForLayer(int layer, int column) const
{
    if (layer < 0 || layer >= static_cast<int>(m_nodes.size()))
        return {};
    // The index row is the layer's place among its siblings, not its outline row.
    return createIndex(m_nodes[layer].position, column, static_cast<quintptr>(layer));
}

QModelIndex TL_DataSource::indexForRow(int row, int column) const
{
    return indexForLayer(layerForRow(row), column);
}

bool TL_DataSource::isRowExcluded(int row) const
{
    return TL_LayerList_isRowExcluded(m_layerList, row) != 0;
}

int TL_DataSource::currentSelection() const
{
    return TL_LayerList_currentRow(m_layerList);
}

void TL_DataSource::expandItemAtRow(int row)
{
    TL_LayerList_expandRow(m_layerList, row);
    // Expansion renumbers the list's rows, so the cached maps are dropped.
    m_rowsValid = false;
}

void TL_DataSource::collapseItemAtRow(int row)
{
    // While this is false, outlineViewSelectionDidChange returns at once, so selection changes
    // that the collapse brings are not written back into the list.
    m_processSelectionChanging = false;
    TL_LayerList_collapseRow(m_layerList, row);
    m_rowsValid = false;
    m_processSelectionChanging = true;
}

// Selection both ways

void TL_DataSource::synchronize(QTreeView* outline)
{
    if (!outline)
        return;
    // While this is set, selection signals raised by the calls below are ignored by
    // outlineViewSelectionDidChange, so the list is not rewritten with its own state.
    m_syncState = true;
    m_rowsValid = false;
    // Expansion: the list's collapsed flags, asked row by row while the
    // rows grow with each expansion.
    for (int row = 0; row < TL_LayerList_countRows(m_layerList); ++row) {
        const int layer = layerForRow(row);
        if (layer < 0 || m_nodes[layer].childCount <= 0)
            continue;
        const QModelIndex item = indexForLayer(layer, 0);
        const bool collapsed = TL_LayerList_isRowCollapsed(m_layerList, row) != 0;
        if (!collapsed && !outline->isExpanded(item)) {
            // m_canExpand is raised only around this call that expands the view.
            m_canExpand = true;
            outline->setExpanded(item, true);
            m_canExpand = false;
        } else if (collapsed && outline->isExpanded(item)) {
            outline->setExpanded(item, false);
        }
    }
    // Selection: one call with the whole range, split only where the rows
    // change parent (a selection range cannot cross parents).
    int first = -1;
    int last = -1;
    TL_LayerList_getSelectedRowRange(m_layerList, &first, &last);
    const QItemSelection selection = selectionForRows(first, last);
    if (QItemSelectionModel* model = outline->selectionModel()) {
        // ClearAndSelect replaces the view's whole selection, and Rows widens each range across
        // every column.
        model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QModelIndex current = indexForRow(currentSelection(), kNameColumn);
        // When the list's current row has no index, the name cell of the first selected row
        // becomes current; NoUpdate moves it without touching the selection just set.
        model->setCurrentIndex(current.isValid() ? current : indexForRow(first, kNameColumn),
                               QItemSelectionModel::NoUpdate);
    }
    m_syncState = false;
}

QItemSelection TL_DataSource::selectionForRows(int first, int last) const
{
    QItemSelection selection;
    // An empty or reversed range, such as first -1, gives an empty selection.
    if (first < 0 || last < first)
        return selection;
    int runStart = first;
    for (int row = first; row <= last; ++row) {
        // A run ends at the last row or where the next row's parent differs from the run's first;
        // rows 2 to 5, with 2 and 3 inside a group and 4 and 5 at the root, give ranges 2–3 and
        // 4–5. At the last row the parents are not compared.
        const bool endOfRun = row == last || parent(indexForRow(row + 1, 0)) != parent(indexForRow(runStart, 0));
        if (!endOfRun)
            continue;
        const QModelIndex top = indexForRow(runStart, 0);
        // Each range spans from column 0 to the last column.
        const QModelIndex bottom = indexForRow(row, kColumnCount - 1);
        if (top.isValid() && bottom.isValid())
            selection.select(top, bottom);
        runStart = row + 1;
    }
    return selection;
}

void TL_DataSource::outlineViewSelectRange(QTreeView* outline, int anchorRow, int farRow)
{
    // Selecting the anchor alone and then extending keeps anchorRow as the list's anchor, on
    // whichever side farRow lies.
    TL_LayerList_selectRowRange(m_layerList, anchorRow, anchorRow);
    TL_LayerList_extendSelectionToRow(m_layerList, farRow);
    synchronize(outline);
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, outline);
}

void TL_DataSource::outlineViewSelectionDidChange(QTreeView* outline)
{
    // Nothing is written to the list during this view's own drag, during synchronize, or while a
    // collapse runs.
    if (m_dragState || m_syncState || !m_processSelectionChanging || !outline || !outline->selectionModel())
        return;
    int lowest = INT_MAX;
    int highest = -1;
    for (const QItemSelectionRange& range : outline->selectionModel()->selection()) {
        // A range holds consecutive siblings: its ends are its lowest and
        // highest rows.
        const int top = rowForIndex(range.topLeft());
        const int bottom = rowForIndex(range.bottomRight());
        if (top >= 0)
            lowest = std::min(lowest, top);
        if (bottom >= 0)
            highest = std::max(highest, bottom);
    }
    // A selection with gaps becomes its whole span; none clears it.
    TL_LayerList_selectRowRange(m_layerList, lowest == INT_MAX ? 1 : lowest, highest < 0 ? 0 : highest);
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, outline);
}

void TL_DataSource::outlineViewExtendSelectionToRow(QTreeView* outline, int row)
{
    // The list's existing anchor stays and only the far end moves to `row`.
    TL_LayerList_extendSelectionToRow(m_layerList, row);
    synchronize(outline);
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, outline);
}

void TL_DataSource::outlineViewSelectSubtreeAtRow(QTreeView* outline, int row)
{
    // The row becomes the whole selection first, so selectChildren grows this row's subtree; no
    // selection notification is posted.
    TL_LayerList_selectRowRange(m_layerList, row, row);
    TL_LayerList_selectChildren(m_layerList);
    synchronize(outline);
}

QString TL_DataSource::toolTipForRow(int row) const
{
    // A negative row gives an empty string without asking the list.
    if (row < 0)
        return {};
    UT_String note;
    TL_LayerList_getRowNote(m_layerList, row, &note);
    return DataSourceText(note);
}

// Drops

bool TL_DataSource::dropCheck(TL_OutlineViewImpl* receiver, int row, bool onItem, bool after) const
{
    return TL_LayerList_validateDrop(m_layerList, receiver, row, onItem, after, m_externalDrag) != 0;
}

int TL_DataSource::validateDrop(TL_OutlineViewImpl* receiver, bool carriesTracksFormat, DropProposal& proposal,
                                unsigned modifiers) const
{
    // Drags carrying the tracks format are refused before any position is checked.
    if (carriesTracksFormat)
        return kDropNone;
    const QModelIndex item = proposal.item;
    bool accepted = false;
    // A negative child index means a drop onto the item itself; an accepted one is rewritten to
    // column 0 of the item with child index 0.
    if (proposal.childIndex < 0) {
        if (!item.isValid())
            return kDropNone;
        accepted = dropCheck(receiver, rowForIndex(item), true, false);
        if (accepted)
            proposal = DropProposal{item.sibling(item.row(), 0), 0};
    } else {
        const int n = rowCount(item);
        // Between children, the reference is the child at the index, or the one before it past the
        // end; with 3 children, index 3 checks after child 2 and index 0 checks before child 0.
        const bool after = proposal.childIndex >= n;
        const QModelIndex reference = index(after ? proposal.childIndex - 1 : proposal.childIndex, 0, item);
        const int referenceRow = rowForIndex(reference);
        if (referenceRow >= 0) {
            accepted = dropCheck(receiver, referenceRow, false, after);
        } else {
            // No row: the parent is collapsed, or the outline is empty and
            // there is nothing to drop beside.
            const int itemRow = rowForIndex(item);
            if (itemRow < 0)
                return kDropNone;
            accepted = dropCheck(receiver, itemRow, true, false);
            if (accepted)
                proposal = DropProposal{item.sibling(item.row(), 0), 0};
        }
    }
    if (!accepted)
        return kDropNone;
    // The outline's own drag is always a move; otherwise kDropOptionBit gives a move,
    // kDropControlBit a link, and neither a copy.
    if (m_dragState)
        return kDropMove;
    if (modifiers & kDropOptionBit)
        return kDropMove;
    if (modifiers & kDropControlBit)
        return kDropLink;
    return kDropCopy;
}

bool TL_DataSource::acceptDrop(TL_OutlineViewImpl* receiver, const QModelIndex& item, int childIndex)
{
    // Drops onto an item itself are not performed here; validateDrop has already rewritten
    // accepted ones to child index 0.
    if (childIndex < 0)
        return false;
    const int n = rowCount(item);
    // At child index 0, an item with no children takes the drop onto itself, and an empty outline
    // drops at row 0 not on an item. A collapsed item takes it onto its row, and otherwise it goes
    // before the first child at row + 1, so the root's row -1 gives row 0.
    if (childIndex == 0) {
        int row = item.isValid() ? rowForIndex(item) : -1;
        if (n <= 0) {
            TL_LayerList_acceptDrop(m_layerList, receiver, std::max(row, 0), item.isValid(), false, m_externalDrag);
        } else if (row >= 0 && TL_LayerList_isRowCollapsed(m_layerList, row)) {
            TL_LayerList_acceptDrop(m_layerList, receiver, row, true, false, m_externalDrag);
        } else {
            TL_LayerList_acceptDrop(m_layerList, receiver, row + 1, false, false, m_externalDrag);
        }
    } else {
        // Other child indexes use the same reference child as validateDrop, and a reference with
        // no row refuses the drop.
        const bool after = childIndex >= n;
        const int row = rowForIndex(index(after ? childIndex - 1 : childIndex, 0, item));
        if (row < 0)
            return false;
        TL_LayerList_acceptDrop(m_layerList, receiver, row, false, after, m_externalDrag);
    }
    // The list's order changed, so the row maps are rebuilt on the next lookup.
    m_rowsValid = false;
    return true;
}

// The model

QModelIndex TL_DataSource::index(int row, int column, const QModelIndex& parentIndex) const
{
    // Only column 0 items have children, and the list is asked for the layer at this sibling
    // position.
    if (row < 0 || column < 0 || column >= kColumnCount)
        return {};
    int layer = -1;
    if (!parentIndex.isValid())
        layer = TL_LayerList_rootLayerIndex(m_layerList, row);
    else if (parentIndex.column() == 0)
        layer = TL_LayerList_childLayerIndex(m_layerList, static_cast<int>(parentIndex.internalId()), row);
    if (layer < 0 || layer >= static_cast<int>(m_nodes.size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(layer));
}

QModelIndex TL_DataSource::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const auto layer = static_cast<size_t>(child.internalId());
    if (layer >= m_nodes.size())
        return {};
    // A root's parent is -1, which indexForLayer turns into the invalid root index.
    return indexForLayer(m_nodes[layer].parent, 0);
}

int TL_DataSource::countRootLayers() const
{
    return TL_LayerList_countRootLayers(m_layerList);
}

int TL_DataSource::countChildrenForLayer(int layer) const
{
    return layer >= 0 && layer < static_cast<int>(m_nodes.size()) ? m_nodes[layer].childCount : -1;
}

int TL_DataSource::rowCount(const QModelIndex& parentIndex) const
{
    // A negative count from the list is clamped to 0.
    if (!parentIndex.isValid())
        return std::max(0, countRootLayers());
    if (parentIndex.column() != 0)
        return 0;
    // A layer not yet given a child count holds -1, which reads as no children.
    return std::max(0, countChildrenForLayer(static_cast<int>(parentIndex.internalId())));
}

int TL_DataSource::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

bool TL_DataSource::hasChildren(const QModelIndex& parentIndex) const
{
    return rowCount(parentIndex) > 0;
}

QVariant TL_DataSource::data(const QModelIndex& index, int role) const
{
    // Each role is answered through the item's outline row, so an item with no row, such as one
    // under a collapsed parent, has no data.
    const int row = rowForIndex(index);
    if (row < 0)
        return {};
    const bool nameColumn = index.column() == kNameColumn;
    switch (role) {
    case Qt::DisplayRole:
        if (nameColumn) {
            UT_String name;
            TL_LayerList_appendRowName(m_layerList, row, &name);
            return DataSourceText(name);
        }
        return {};
    case Qt::CheckStateRole:
        if (nameColumn)
            return {};
        return TL_LayerList_isRowVisible(m_layerList, row) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        // The icon is found by asking this model for the row's image name.
        if (nameColumn)
            return KindIcon(index.data(ImageNameRole).toString());
        return {};
    case ImageNameRole:
        if (nameColumn) {
            UT_String image;
            TL_LayerList_appendRowImageName(m_layerList, row, &image);
            return DataSourceText(image);
        }
        return {};
    case kTL_LevelModeRole: {
        // While a drag image is being made, every row reads as plain, so the image carries no
        // highlight.
        if (m_createDragImage)
            return int(kTL_LevelPlain);
        int first = -1;
        int last = -1;
        TL_LayerList_getSelectedRowRange(m_layerList, &first, &last);
        // A row counts as selected when it lies in the list's selected range, and first -1 means
        // there is no range.
        return levelMode(row == currentSelection(), first >= 0 && row >= first && row <= last, isRowExcluded(row));
    }
    case kTL_BoldRole:
        return TL_LayerList_isRowBold(m_layerList, row) != 0;
    case Qt::ToolTipRole: {
        const QString note = toolTipForRow(row);
        // An empty note gives no value, so the view shows no tool tip.
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    case HasNoteRole:
        return !toolTipForRow(row).isEmpty();
    default:
        return {};
    }
}

bool TL_DataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = rowForIndex(index);
    // Only the check column's check state is writable; names are not edited through the model.
    if (row < 0 || index.column() == kNameColumn || role != Qt::CheckStateRole)
        return false;
    const bool visible = value.toInt() == Qt::Checked;
    // The list records the change as one undoable "Show" or "Hide".
    TL_LayerList_setRowVisible(m_layerList, row, visible);
    // Only this one cell's check state is reported as changed.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TL_DataSource::flags(const QModelIndex& index) const
{
    // The invalid root accepts drops, so drops at the top level outside every item are allowed.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Every valid item can be dragged and dropped on, and only the check column is user-checkable.
    if (index.column() == kCheckColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
