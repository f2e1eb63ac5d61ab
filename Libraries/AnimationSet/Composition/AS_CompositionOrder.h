#pragma once

#include "Archive/CPersistentObjBase.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;

// One node of a composition order.
struct AS_CompositionNode {
    int32_t levelId = -1;
    int32_t shown = 0;
    // 1 for a top-level node, a child's is its parent's + 1.
    int32_t depth = 0;
    // Set by the timeline's layer list; stored.
    int32_t flag3 = 0;
    // The element's visibility in the scene; stored.
    int32_t flag4 = 0;
    // Set by the exporters on the nodes they render; never stored.
    int32_t flag5 = 1;
};

// The levels of one scene as an ordered tree: the nodes in pre-order (each
// followed by its descendants) with their depths, and the display order, the
// indices of the shown nodes. Node indices index the nodes; display positions
// index the display order.
//
// Rearranging cuts a node's subtree out, lets a strategy adjust the cut nodes
// and choose where they go, and inserts them back.
class AS_CompositionOrder : public CPersistentObjBase {
public:
    // Level kinds an order accepts, as mask bits.
    enum KindMask : uint32_t {
        kAcceptDrawings = 1,
        kAcceptCameras = 4,
        kAcceptPegs = 8,
        kAcceptSounds = 16,
        kAcceptMediaLinks = 32,
    };

    AS_CompositionOrder() = default;
    explicit AS_CompositionOrder(CDopeSheetObj* owner) : m_owner(owner) {}

    // Node count, then per node: level id, shown (1 byte), depth, flag 3 and
    // flag 4 (1 byte each). A node tree that is not in pre-order (a depth
    // below 1 or more than one below the node before) is damaged data.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Appends {levelId, shown, 1, 0, 1, 1} when the owner's level of that id
    // is of an accepted kind.
    virtual void AddNode(int32_t levelId, int32_t shown);
    virtual int32_t ReparentNode(int32_t node, int32_t newParentNode) = 0;
    virtual int32_t ReparentAt(int32_t position, int32_t newParentPosition) = 0;

    void SetOwner(CDopeSheetObj* owner) { m_owner = owner; }
    CDopeSheetObj* GetOwner() const { return m_owner; }
    uint32_t GetAcceptedKinds() const { return m_acceptedKinds; }

    void RemoveNodeOfKey(int32_t levelId);
    // Without deleteChildren the children move up into the node's place.
    void RemoveNode(int32_t node, bool deleteChildren);
    void RemoveAt(int32_t position, bool deleteChildren);
    // Clears the nodes and reads them again.
    void Reload(DB_Archive& archive);

    // Moves a node with its subtree before the target (before non-zero; the
    // start for target -1) or after the target and its deeper followers.
    // A target inside the moved subtree changes nothing.
    void MoveNode(int32_t node, int32_t target, bool before);
    // The same with display positions; a negative target means none.
    void MoveAt(int32_t position, int32_t targetPosition, bool before);
    // The node and its subtree.
    void SetNodeShown(int32_t node, int32_t value);

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_nodes.size()); }
    int32_t GetCount() const { return static_cast<int32_t>(m_displayOrder.size()); }
    int32_t FindNode(int32_t levelId) const;
    // -1 when absent or hidden.
    int32_t FindPosition(int32_t levelId) const;
    // The first display position whose node is not before the node.
    int32_t GetDisplayPosition(int32_t node) const;
    // The node at a display position; -1 for a negative or past-the-end one.
    int32_t GetNodeAt(int32_t position) const;
    int32_t GetNodeKey(int32_t node) const;
    // The form the drag-and-drop code calls.
    void GetNodeKey(int32_t& levelId, int32_t node) const { levelId = GetNodeKey(node); }
    int32_t GetKeyAt(int32_t position) const;
    AS_DopeSheetLevelObj* GetNodeLevel(int32_t node) const;
    AS_DopeSheetLevelObj* GetLevelAt(int32_t position) const;
    int32_t GetNodeShown(int32_t node) const;
    int32_t GetNodeDepth(int32_t node) const;
    int32_t GetDepthAt(int32_t position) const;
    int32_t GetNodeFlag3(int32_t node) const;
    void SetNodeFlag3(int32_t node, int32_t value);
    int32_t GetNodeFlag4(int32_t node) const;
    void SetNodeFlag4(int32_t node, int32_t value);
    int32_t GetNodeFlag5(int32_t node) const;
    void SetNodeFlag5(int32_t node, int32_t value);
    int32_t GetFlag3At(int32_t position) const;
    void SetFlag3At(int32_t position, int32_t value);
    int32_t GetFlag4At(int32_t position) const;
    void SetFlag4At(int32_t position, int32_t value);
    // The nearest earlier node of smaller depth; -1 at the top.
    int32_t GetParentNode(int32_t node) const;
    int32_t GetParentNodeOfKey(int32_t levelId) const;
    // The n-th direct child (from 0) of a node, or of the top level for -1;
    // -2 when there is none.
    int32_t GetChildNode(int32_t node, int32_t n) const;
    int32_t GetChildNodeOfKey(int32_t levelId, int32_t n) const;
    // Node -1 is everybody's ancestor; node -1 has none.
    int32_t IsAncestor(int32_t a, int32_t b) const;
    int32_t IsAncestorAt(int32_t positionA, int32_t positionB) const;

    const std::vector<AS_CompositionNode>& GetNodes() const { return m_nodes; }
    const std::vector<int32_t>& GetDisplayOrder() const { return m_displayOrder; }

protected:
    using NodeList = std::vector<AS_CompositionNode>;

    // Chooses where cut nodes go back and adjusts them.
    class BaseModifChilds {
    public:
        explicit BaseModifChilds(AS_CompositionOrder& order) : m_order(order) {}
        virtual ~BaseModifChilds() = default;
        // The insertion point in the shortened node vector.
        virtual int32_t Place(int32_t node, int32_t target, int32_t cutCount);
        virtual void Adjust(NodeList& cut) {}

    protected:
        AS_CompositionOrder& m_order;
    };

    // Moves the cut nodes under the target: the first gets the target's
    // depth + 1, the others keep their depth below it.
    class ReparentFunc : public BaseModifChilds {
    public:
        using BaseModifChilds::BaseModifChilds;
        int32_t Place(int32_t node, int32_t target, int32_t cutCount) override;
        void Adjust(NodeList& cut) override;

    private:
        int32_t m_targetDepth = 0;
    };

    // Drops the cut node, with its subtree or with its children moved up.
    class DeleteFunc : public BaseModifChilds {
    public:
        DeleteFunc(AS_CompositionOrder& order, bool deleteChildren)
            : BaseModifChilds(order), m_deleteChildren(deleteChildren)
        {
        }
        int32_t Place(int32_t node, int32_t target, int32_t cutCount) override;
        void Adjust(NodeList& cut) override;

    private:
        bool m_deleteChildren;
    };

    // Cuts the node's subtree, adjusts it and inserts it where the strategy
    // places it.
    void CutAndInsert(int32_t node, int32_t target, BaseModifChilds& strategy);
    // One past the node's subtree.
    int32_t SubtreeEnd(int32_t node) const;
    bool IsNode(int32_t node) const { return node >= 0 && node < GetNodeCount(); }
    void RebuildDisplayOrder();

    uint32_t m_acceptedKinds = 0;

private:
    CDopeSheetObj* m_owner = nullptr;
    NodeList m_nodes;
    std::vector<int32_t> m_displayOrder;
};

// The exposure-sheet order: a flat list of drawing, sound and media-link
// levels that gives the columns of the exposure sheet and the timeline.
class AS_DSCompositionOrder : public AS_CompositionOrder {
public:
    AS_DSCompositionOrder();
    explicit AS_DSCompositionOrder(CDopeSheetObj* owner);

    // The exposure sheet has no tree.
    int32_t ReparentNode(int32_t, int32_t) override { return 0; }
    int32_t ReparentAt(int32_t, int32_t) override { return 0; }
};
