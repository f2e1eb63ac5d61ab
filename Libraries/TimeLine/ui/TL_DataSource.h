#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <vector>

class QItemSelection;
class QTreeView;
class TL_OutlineViewImpl;
class TL_PelmoLayerList;

// The layer outline's model: the scene's layers as a tree, asked of the
// layer list through its entry points, never of the document. Column 0 is
// the visibility box, column 1 the name with the kind icon and the weight.
//
// An item's internal id is its layer index (the list of all layers); the
// layer list speaks in rows (the shown ones), which this model derives from
// the list's own collapsed flags, so the view's rows and the list's agree
// once synchronize() has run. The view expands an item only inside the
// canExpand bracket, so expansion always follows the layer list.
class TL_DataSource : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kCheckColumn = 0, kNameColumn = 1, kColumnCount = 2 };
    enum Role {
        // The name of the kind icon ("vector_element" ... "media_element").
        ImageNameRole = Qt::UserRole + 1,
        // Whether the layer has a note (the outline marks the row).
        HasNoteRole,
    };
    // The level mode a cell is drawn in (kTL_LevelModeRole): current before
    // selected before excluded before plain; plain for every row while a
    // drag image is drawn.
    static int levelMode(bool current, bool selected, bool excluded);

    explicit TL_DataSource(QObject* parent = nullptr);
    ~TL_DataSource() override;

    void setPelmoLayerList(TL_PelmoLayerList* list);
    TL_PelmoLayerList* pelmoLayerList() const { return m_layerList; }
    // Rebuilds the tree from the layer list: the outline must be reloaded
    // after it.
    void updateLayerList();

    void setDragState(bool on) { m_dragState = on; }
    bool dragState() const { return m_dragState; }
    void setExternalDragState(bool on) { m_externalDrag = on; }
    bool externalDragState() const { return m_externalDrag; }
    void setSyncState(bool on) { m_syncState = on; }
    bool syncState() const { return m_syncState; }
    void setProcessSelectionChanging(bool on) { m_processSelectionChanging = on; }
    bool processSelectionChanging() const { return m_processSelectionChanging; }
    void setCreateDragImage(bool on) { m_createDragImage = on; }
    bool createDragImage() const { return m_createDragImage; }
    void setCanExpand(bool on) { m_canExpand = on; }
    bool shouldExpandItem() const { return m_canExpand; }

    // The tree in layer indices.
    int countRootLayers() const;
    int countChildrenForLayer(int layer) const;

    // Rows (as the layer list shows them) and their items.
    int rowForIndex(const QModelIndex& index) const;
    QModelIndex indexForRow(int row, int column = kNameColumn) const;
    bool isRowExcluded(int row) const;
    int currentSelection() const;
    void expandItemAtRow(int row);
    void collapseItemAtRow(int row);

    // The layer list's expansion, selection and notes brought into the view.
    void synchronize(QTreeView* outline);
    // The outline's selection handed to the layer list as one range.
    void outlineViewSelectionDidChange(QTreeView* outline);
    void outlineViewExtendSelectionToRow(QTreeView* outline, int row);
    void outlineViewSelectSubtreeAtRow(QTreeView* outline, int row);
    // The row alone selected in the layer list, then extended to the far
    // row; the outline follows and the change is posted.
    void outlineViewSelectRange(QTreeView* outline, int anchorRow, int farRow);
    // The rows first to last as few ranges as the tree allows (a range
    // cannot cross parents).
    QItemSelection selectionForRows(int first, int last) const;
    // The note under the point, empty when none.
    QString toolTipForRow(int row) const;

    // Drops: 0 no operation, else the platform operation (1 copy, 2 link,
    // 16 move). A refused validation leaves the proposal as it was.
    struct DropProposal {
        QModelIndex item;
        int childIndex = -1;
    };
    int validateDrop(TL_OutlineViewImpl* receiver, bool carriesTracksFormat, DropProposal& proposal,
                     unsigned modifiers) const;
    bool acceptDrop(TL_OutlineViewImpl* receiver, const QModelIndex& item, int childIndex);

    // QAbstractItemModel.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        int parent = -1;
        int position = 0;
        int childCount = -1;
    };
    void rebuildRows() const;
    QModelIndex indexForLayer(int layer, int column) const;
    int layerForRow(int row) const;
    bool dropCheck(TL_OutlineViewImpl* receiver, int row, bool onItem, bool after) const;

    TL_PelmoLayerList* m_layerList = nullptr;
    std::vector<Node> m_nodes;
    // Layer index to row (-1 when hidden by a collapsed parent) and back,
    // derived from the layer list's collapsed flags on demand.
    mutable std::vector<int> m_rowOfLayer;
    mutable std::vector<int> m_layerOfRow;
    mutable bool m_rowsValid = false;
    bool m_dragState = false;
    bool m_syncState = false;
    bool m_externalDrag = false;
    bool m_canExpand = false;
    bool m_processSelectionChanging = true;
    bool m_createDragImage = false;
};
