#pragma once

#include <QAbstractItemModel>

class TB_Node;

// The template window's outline: one row per node, one column per node
// property (0 name with the small icon, 1 type, 2 version, 3 artist,
// 4 copyright, 5 date, 6 size, 7 extension); the top level is the roots.
// Items point at nodes of the manager's tree, so the model is reset
// whenever the tree may have changed (reset() forgets every node).
class TB_OutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TB_OutlineModel(QObject* parent = nullptr);

    // Forgets every item; with `withoutFirstRoot` the root that is going
    // (the local root at a project's close) is left out until the next
    // reset.
    void reset(bool withoutFirstRoot = false);
    TB_Node* nodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int rootCount() const;
    TB_Node* rootAt(int row) const;
    int rowOf(TB_Node* node) const;

    int skippedRoots() const;

    // Compared, never followed.
    const TB_Node* m_goingRoot = nullptr;
};
