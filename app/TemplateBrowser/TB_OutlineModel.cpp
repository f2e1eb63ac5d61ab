/*
 * Presents the template manager's node tree as an eight-column Qt tree model. Top-level rows are
 * the manager's roots, less the first one while it is the remembered going root, and a catalog
 * node's rows are its children. Every index stores its TB_Node pointer as the internal pointer,
 * and parent() finds the parent's row by searching its siblings through rowOf. data() supplies the
 * name or column text and a 16-pixel thumbnail, and setData() renames a node through the first
 * column only.
 */
#include "TemplateBrowser/TB_OutlineModel.h"

#include "TemplateBrowser/TB_Cell.h"

#include "Nodes/TB_CatalogNode.h"
#include "Window/TB_WindowOperations.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace {

QString OutlineText(const UT_String& text) { return QString::fromUtf8(text.c_str()); }

} // namespace

TB_OutlineModel::TB_OutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

void TB_OutlineModel::reset(bool withoutFirstRoot)
{
    beginResetModel();
    // Only the identity of the current root 0 is kept, and only when the caller asks for it to be
    // left out.
    m_goingRoot = withoutFirstRoot ? TB_TemplateMgr_root(0) : nullptr;
    endResetModel();
}

// Example: with three roots and the remembered node still first, rootCount gives 2 and row 0 maps
// to manager root 1; once that node is no longer root 0, the offset drops back to 0 without
// another reset.
int TB_OutlineModel::skippedRoots() const
{
    // Only while the going root is still the first one.
    return m_goingRoot && TB_TemplateMgr_root(0) == m_goingRoot ? 1 : 0;
}

// Clamped so that the row count is never negative.
int TB_OutlineModel::rootCount() const { return std::max(0, TB_TemplateMgr_rootCount() - skippedRoots()); }

TB_Node* TB_OutlineModel::rootAt(int row) const { return TB_TemplateMgr_root(row + skippedRoots()); }

TB_Node* TB_OutlineModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TB_Node*>(index.internalPointer()) : nullptr;
}

// A linear search that runs at every parent() call; a node without a parent is searched among the
// visible roots only, so a skipped root gives -1.
int TB_OutlineModel::rowOf(TB_Node* node) const
{
    TB_Node* parent = node->GetParent();
    if (!parent) {
        for (int row = 0; row < rootCount(); ++row)
            if (rootAt(row) == node)
                return row;
        return -1;
    }
    const int32_t count = TB_Node_childCount(parent);
    for (int32_t row = 0; row < count; ++row)
        if (TB_Node_childAt(parent, row) == node)
            return int(row);
    return -1;
}

QModelIndex TB_OutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // A row or column outside the eight columns or outside the parent's rowCount gives an invalid
    // index.
    if (row < 0 || column < 0 || column >= 8 || row >= rowCount(parent))
        return {};
    TB_Node* node = parent.isValid() ? TB_Node_childAt(nodeOf(parent), row) : rootAt(row);
    return createIndex(row, column, node);
}

QModelIndex TB_OutlineModel::parent(const QModelIndex& child) const
{
    TB_Node* node = nodeOf(child);
    TB_Node* parent = node ? node->GetParent() : nullptr;
    if (!parent)
        return {};
    const int row = rowOf(parent);
    // Parents are always made in column 0, the only column with rows; a parent found neither among
    // its siblings nor among the visible roots makes the child report the top level.
    return row < 0 ? QModelIndex() : createIndex(row, 0, parent);
}

int TB_OutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return rootCount();
    if (parent.column() != 0)
        return 0;
    TB_Node* node = nodeOf(parent);
    // Nodes that are not catalogs are leaves.
    return TB_Node_isCatalog(node) ? int(TB_Node_childCount(node)) : 0;
}

int TB_OutlineModel::columnCount(const QModelIndex&) const { return 8; }

bool TB_OutlineModel::hasChildren(const QModelIndex& parent) const
{
    // Answers yes for any catalog without counting, so an empty catalog still reports children.
    return !parent.isValid() || (parent.column() == 0 && TB_Node_isCatalog(nodeOf(parent)));
}

QVariant TB_OutlineModel::data(const QModelIndex& index, int role) const
{
    TB_Node* node = nodeOf(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return OutlineText(TB_Node_fileName(node));
        // A column without text for this node shows as an empty string rather than as no data.
        return OutlineText(TB_Node_columnText(node, index.column()).value_or(UT_String()));
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        const QImage icon = TB_Cell::thumbnailOfSize(QSizeF(16, 16), node, true);
        // A null thumbnail gives no decoration at all.
        return icon.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(icon)));
    }
    return {};
}

bool TB_OutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TB_Node* node = nodeOf(index);
    if (role != Qt::EditRole || index.column() != 0 || !node)
        return false;
    // The edited text passes through TB_Node_nameKeepingExtension before the rename, and views
    // hear of the change only when the rename succeeds.
    const UT_String name = TB_Node_nameKeepingExtension(node, UT_String(value.toString().toUtf8().toStdString()));
    const bool renamed = TB_Node_rename(node, name, true);
    if (renamed)
        emit dataChanged(index, index);
    return renamed;
}

Qt::ItemFlags TB_OutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Names only, and never a root's.
    if (index.column() == 0 && index.parent().isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TB_OutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The keys are in column order, so section n labels the column that data() fills for n.
    static const char* const keys[] = {"TB_COLUMN_NAME",      "TB_COLUMN_TYPE", "TB_COLUMN_VERSION",
                                       "TB_COLUMN_ARTIST",    "TB_COLUMN_COPYRIGHT", "TB_COLUMN_DATE",
                                       "TB_COLUMN_SIZE",      "TB_COLUMN_EXTENSION"};
    return section >= 0 && section < 8 ? OutlineText(UT_String::Localized(keys[section])) : QVariant();
}
