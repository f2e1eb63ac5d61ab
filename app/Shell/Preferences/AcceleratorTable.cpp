/*
 * Serves the shortcut page's command list to a QTableView as one column of the current category's
 * command names. It reads the rows from the page on every query, so the model keeps no copy and a
 * reset is all that a change needs.
 */
#include "Shell/Preferences/AcceleratorTable.h"

#include "Shell/Preferences/AcceleratorPrefTabView.h"

#include "Bundle/NSBundleRef.h"
#include "UICategory.h"
#include "UICommand.h"

AcceleratorTable::AcceleratorTable(AcceleratorPrefTabView* dataProvider)
    : QAbstractTableModel(dataProvider), m_dataProvider(dataProvider)
{
}

int AcceleratorTable::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    if (parent.isValid())
        return 0;
    const UICategory* category = m_dataProvider->currentCategory();
    return category ? static_cast<int>(category->allCommands().size()) : 0;
}

int AcceleratorTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant AcceleratorTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const UICategory* category = m_dataProvider->currentCategory();
    // With no category, or with a row past the category's command list, the query gives no data
    // instead of indexing out of range.
    if (!category || index.row() < 0 || index.row() >= static_cast<int>(category->allCommands().size()))
        return {};
    return QString::fromStdString(category->allCommands()[static_cast<std::size_t>(index.row())]->localizedName());
}

QVariant AcceleratorTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 0)
        return {};
    return QString::fromStdString(NSBundle_localizedString("PR_CommandColumn"));
}

Qt::ItemFlags AcceleratorTable::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void AcceleratorTable::reload()
{
    // Nothing is copied, so an empty reset is enough: the view asks again for the row count and
    // names of whatever category the page now shows.
    beginResetModel();
    endResetModel();
}
