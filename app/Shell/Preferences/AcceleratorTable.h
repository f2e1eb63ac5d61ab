#pragma once

#include <QAbstractTableModel>

class AcceleratorPrefTabView;

// The command table of the shortcut page: the commands of the page's
// current category by their names for the user, read-only.
class AcceleratorTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AcceleratorTable(AcceleratorPrefTabView* dataProvider);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The category or its commands changed.
    void reload();

private:
    AcceleratorPrefTabView* m_dataProvider;
};
