/*
 * Keeps a scene's levels as a tree stored flat in pre-order: each node has a depth, children
 * follow their parent one level deeper, and a subtree runs until the next node that is not deeper
 * than its root. A display order holds the indices of shown nodes in list order and is rebuilt
 * after every structural change or change of shown flags. Positions index the display order; node
 * indices index the full list. Moves and removals go through CutAndInsert, which cuts out a
 * subtree, asks a strategy where to reinsert it and how to change it, then reinserts it.
 */
#include "Composition/AS_CompositionOrder.h"

#include "Archive/DB_Archive.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// Level id, shown, depth, flag 3, flag 4.
constexpr uint32_t kStoredNodeSize = 4 + 1 + 4 + 1 + 1;

uint32_t KindBit(int32_t kind)
{
    // Only these kinds can join an order; any other kind maps to no bit, and AddNode refuses it.
    switch (kind) {
    case kAS_VectorKind:
    case kAS_BitmapKind:
        return AS_CompositionOrder::kAcceptDrawings;
    case kAS_CameraKind:
        return AS_CompositionOrder::kAcceptCameras;
    case kAS_PegKind:
        return AS_CompositionOrder::kAcceptPegs;
    case kAS_SoundKind:
        return AS_CompositionOrder::kAcceptSounds;
    case kAS_MediaLinkKind:
        return AS_CompositionOrder::kAcceptMediaLinks;
    default:
        return 0;
    }
}

} // namespace

void AS_CompositionOrder::Load(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, kStoredNodeSize);
    NodeList nodes(static_cast<size_t>(count));
    int32_t previousDepth = 0;
    for (AS_CompositionNode& node : nodes) {
        AS_ReadLevelId(archive, node.levelId);
        uint8_t shown = 0, flag3 = 0, flag4 = 0;
        archive >> shown >> node.depth >> flag3 >> flag4;
        // Pre-order: a node is top-level or at most one deeper than the node
        // before. Everything that walks the tree relies on it.
        if (node.depth < 1 || node.depth > previousDepth + 1)
            archive.ThrowUnexpectedData();
        // Remembered so the next node can be checked against it; the first node must have depth 1.
        previousDepth = node.depth;
        node.shown = shown != 0 ? 1 : 0;
        node.flag3 = flag3;
        node.flag4 = flag4;
        // flag5 is not stored, so every loaded node starts with it set.
        node.flag5 = 1;
    }
    // Nodes are built in a local list and moved in only after every depth check passes, so a load
    // that throws leaves m_nodes as it was.
    m_nodes = std::move(nodes);
    RebuildDisplayOrder();
}

void AS_CompositionOrder::Save(DB_Archive& archive) const
{
    archive << static_cast<int32_t>(m_nodes.size());
    for (const AS_CompositionNode& node : m_nodes) {
        AS_WriteLevelId(archive, node.levelId);
        // shown is written as 0 or 1 and the two flags are cut to one byte each, matching what
        // Load reads.
        archive << static_cast<uint8_t>(node.shown != 0 ? 1 : 0) << node.depth << static_cast<uint8_t>(node.flag3)
                << static_cast<uint8_t>(node.flag4);
    }
}

void AS_CompositionOrder::AddNode(int32_t levelId, int32_t shown)
{
    const AS_DopeSheetLevelObj* level = m_owner ? m_owner->FindLevel(levelId) : nullptr;
    // Levels the owner doesn't know and kinds this order doesn't accept are dropped; an id already
    // in the list is added again.
    if (!level || !(KindBit(level->GetKind()) & m_acceptedKinds))
        return;
    m_nodes.push_back({levelId, shown, 1, 0, 1, 1});
    RebuildDisplayOrder();
}

void AS_CompositionOrder::RemoveNodeOfKey(int32_t levelId)
{
    // Only the first node with that id is removed, along with its whole subtree.
    const int32_t node = FindNode(levelId);
    if (node >= 0)
        RemoveNode(node, true);
}

void AS_CompositionOrder::RemoveNode(int32_t node, bool deleteChildren)
{
    if (!IsNode(node))
        return;
    // Giving the node itself as target makes DeleteFunc put any surviving children back where the
    // subtree was.
    DeleteFunc strategy(*this, deleteChildren);
    CutAndInsert(node, node, strategy);
}

void AS_CompositionOrder::RemoveAt(int32_t position, bool deleteChildren)
{
    RemoveNode(GetNodeAt(position), deleteChildren);
}

void AS_CompositionOrder::Reload(DB_Archive& archive)
{
    m_nodes.clear();
    m_displayOrder.clear();
    // Clears first, so if Load throws the order stays empty rather than keeping the old tree.
    Load(archive);
}

void AS_CompositionOrder::MoveNode(int32_t node, int32_t target, bool before)
{
    if (!IsNode(node) || target < -1 || target >= GetNodeCount())
        return;
    const int32_t end = SubtreeEnd(node);
    // A subtree can't be moved into itself, so a target inside it is refused; a target of -1 means
    // the front of the list.
    if (target > node && target < end)
        return;
    int32_t insertBefore = target;
    // Example: depths 1,2,1,2 and node 2 (depth 1) moved after node 0: insertBefore starts at 1,
    // skips node 1 (depth 2) and stops at 2.
    if (!before && target >= 0) {
        // After the target and the nodes below it that are deeper than the
        // moved node; past the last node means appending.
        insertBefore = target + 1;
        while (insertBefore < GetNodeCount() && m_nodes[insertBefore].depth > m_nodes[node].depth)
            ++insertBefore;
    }
    BaseModifChilds strategy(*this);
    CutAndInsert(node, insertBefore, strategy);
}

void AS_CompositionOrder::MoveAt(int32_t position, int32_t targetPosition, bool before)
{
    // Target positions are turned into node indices; a negative position means the front.
    MoveNode(GetNodeAt(position), targetPosition < 0 ? -1 : GetNodeAt(targetPosition), before);
}

void AS_CompositionOrder::SetNodeShown(int32_t node, int32_t value)
{
    if (!IsNode(node))
        return;
    const int32_t end = SubtreeEnd(node);
    // Showing or hiding a node does the same to its whole subtree.
    for (int32_t i = node; i < end; ++i)
        m_nodes[i].shown = value;
    RebuildDisplayOrder();
}

int32_t AS_CompositionOrder::FindNode(int32_t levelId) const
{
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        if (m_nodes[i].levelId == levelId)
            return i;
    }
    return -1;
}

int32_t AS_CompositionOrder::FindPosition(int32_t levelId) const
{
    const int32_t node = FindNode(levelId);
    if (node < 0)
        return -1;
    // Also -1 when the node exists but is hidden.
    const auto it = std::find(m_displayOrder.begin(), m_displayOrder.end(), node);
    return it == m_displayOrder.end() ? -1 : static_cast<int32_t>(it - m_displayOrder.begin());
}

int32_t AS_CompositionOrder::GetDisplayPosition(int32_t node) const
{
    // The binary search relies on the display order being sorted; for a hidden node it answers the
    // position of the next shown node, or the count if none follows.
    const auto it = std::lower_bound(m_displayOrder.begin(), m_displayOrder.end(), node);
    return static_cast<int32_t>(it - m_displayOrder.begin());
}

int32_t AS_CompositionOrder::GetNodeAt(int32_t position) const
{
    if (position < 0 || position >= GetCount())
        return -1;
    return m_displayOrder[position];
}

int32_t AS_CompositionOrder::GetNodeKey(int32_t node) const { return IsNode(node) ? m_nodes[node].levelId : -1; }

int32_t AS_CompositionOrder::GetKeyAt(int32_t position) const { return GetNodeKey(GetNodeAt(position)); }

AS_DopeSheetLevelObj* AS_CompositionOrder::GetNodeLevel(int32_t node) const
{
    if (!IsNode(node) || !m_owner)
        return nullptr;
    return m_owner->FindLevel(m_nodes[node].levelId);
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelAt(int32_t position) const
{
    return GetNodeLevel(GetNodeAt(position));
}

int32_t AS_CompositionOrder::GetNodeShown(int32_t node) const { return IsNode(node) ? m_nodes[node].shown : 0; }

int32_t AS_CompositionOrder::GetNodeDepth(int32_t node) const { return IsNode(node) ? m_nodes[node].depth : 0; }

int32_t AS_CompositionOrder::GetDepthAt(int32_t position) const { return GetNodeDepth(GetNodeAt(position)); }

int32_t AS_CompositionOrder::GetNodeFlag3(int32_t node) const { return IsNode(node) ? m_nodes[node].flag3 : 0; }

void AS_CompositionOrder::SetNodeFlag3(int32_t node, int32_t value)
{
    if (IsNode(node))
        m_nodes[node].flag3 = value;
}

int32_t AS_CompositionOrder::GetNodeFlag4(int32_t node) const { return IsNode(node) ? m_nodes[node].flag4 : 0; }

void AS_CompositionOrder::SetNodeFlag4(int32_t node, int32_t value)
{
    if (IsNode(node))
        m_nodes[node].flag4 = value;
}

int32_t AS_CompositionOrder::GetNodeFlag5(int32_t node) const { return IsNode(node) ? m_nodes[node].flag5 : 0; }

void AS_CompositionOrder::SetNodeFlag5(int32_t node, int32_t value)
{
    if (IsNode(node))
        m_nodes[node].flag5 = value;
}

int32_t AS_CompositionOrder::GetFlag3At(int32_t position) const { return GetNodeFlag3(GetNodeAt(position)); }

void AS_CompositionOrder::SetFlag3At(int32_t position, int32_t value) { SetNodeFlag3(GetNodeAt(position), value); }

int32_t AS_CompositionOrder::GetFlag4At(int32_t position) const { return GetNodeFlag4(GetNodeAt(position)); }

void AS_CompositionOrder::SetFlag4At(int32_t position, int32_t value) { SetNodeFlag4(GetNodeAt(position), value); }

int32_t AS_CompositionOrder::GetParentNode(int32_t node) const
{
    if (!IsNode(node))
        return -1;
    // Because of the pre-order depth rule, the nearest earlier node with a smaller depth is the
    // direct parent.
    for (int32_t i = node - 1; i >= 0; --i) {
        if (m_nodes[i].depth < m_nodes[node].depth)
            return i;
    }
    return -1;
}

int32_t AS_CompositionOrder::GetParentNodeOfKey(int32_t levelId) const { return GetParentNode(FindNode(levelId)); }

int32_t AS_CompositionOrder::GetChildNode(int32_t node, int32_t n) const
{
    // -1 stands for the root, whose children are the depth-1 nodes; -2 means there is no such
    // child.
    if (node != -1 && !IsNode(node))
        return -2;
    const int32_t first = node + 1;
    const int32_t end = node == -1 ? GetNodeCount() : SubtreeEnd(node);
    const int32_t childDepth = node == -1 ? 1 : m_nodes[node].depth + 1;
    for (int32_t i = first; i < end; ++i) {
        // n counts down over direct children only, so n = 1 picks the second child.
        if (m_nodes[i].depth == childDepth && n-- == 0)
            return i;
    }
    return -2;
}

int32_t AS_CompositionOrder::GetChildNodeOfKey(int32_t levelId, int32_t n) const
{
    return GetChildNode(FindNode(levelId), n);
}

int32_t AS_CompositionOrder::IsAncestor(int32_t a, int32_t b) const
{
    // The root -1 is an ancestor of every valid node.
    if (!IsNode(b))
        return 0;
    if (a == -1)
        return 1;
    for (int32_t parent = GetParentNode(b); parent >= 0; parent = GetParentNode(parent)) {
        if (parent == a)
            return 1;
    }
    return 0;
}

int32_t AS_CompositionOrder::IsAncestorAt(int32_t positionA, int32_t positionB) const
{
    return IsAncestor(GetNodeAt(positionA), GetNodeAt(positionB));
}

int32_t AS_CompositionOrder::BaseModifChilds::Place(int32_t node, int32_t target, int32_t cutCount)
{
    if (target == -1)
        return 0;
    // A target after the removed subtree shifts back by its size: cutting 3 nodes at index 2 with
    // target 8 reinserts at 5, in front of the node that was at 8.
    return node < target ? target - cutCount : target;
}

int32_t AS_CompositionOrder::ReparentFunc::Place(int32_t node, int32_t target, int32_t cutCount)
{
    const int32_t parent = BaseModifChilds::Place(node, target, cutCount);
    // Keeps the depth of the node now at the landing index; Adjust then makes the subtree root one
    // deeper than that node.
    if (target != -1 && m_order.IsNode(parent))
        m_targetDepth = m_order.m_nodes[parent].depth;
    return parent;
}

void AS_CompositionOrder::ReparentFunc::Adjust(NodeList& cut)
{
    if (cut.empty())
        return;
    // Every cut node shifts by the same amount, so the subtree keeps its shape: with a target
    // depth of 2 and a root at depth 1, depths 1,2 become 3,4.
    const int32_t shift = m_targetDepth + 1 - cut.front().depth;
    for (AS_CompositionNode& node : cut)
        node.depth += shift;
}

// Reinserts at the node's own index, where the subtree was.
int32_t AS_CompositionOrder::DeleteFunc::Place(int32_t node, int32_t, int32_t) { return node; }

void AS_CompositionOrder::DeleteFunc::Adjust(NodeList& cut)
{
    if (m_deleteChildren) {
        // With children deleted nothing is reinserted; otherwise only the root goes and each
        // descendant moves up one level.
        cut.clear();
        return;
    }
    cut.erase(cut.begin());
    for (AS_CompositionNode& node : cut)
        node.depth -= 1;
}

void AS_CompositionOrder::CutAndInsert(int32_t node, int32_t target, BaseModifChilds& strategy)
{
    const int32_t end = SubtreeEnd(node);
    NodeList cut(m_nodes.begin() + node, m_nodes.begin() + end);
    m_nodes.erase(m_nodes.begin() + node, m_nodes.begin() + end);
    // Clamped because a strategy may give an index past the end of the shortened list.
    const int32_t place =
        std::clamp(strategy.Place(node, target, static_cast<int32_t>(cut.size())), 0, GetNodeCount());
    strategy.Adjust(cut);
    m_nodes.insert(m_nodes.begin() + place, cut.begin(), cut.end());
    RebuildDisplayOrder();
}

int32_t AS_CompositionOrder::SubtreeEnd(int32_t node) const
{
    int32_t end = node + 1;
    while (end < GetNodeCount() && m_nodes[end].depth > m_nodes[node].depth)
        ++end;
    return end;
}

void AS_CompositionOrder::RebuildDisplayOrder()
{
    m_displayOrder.clear();
    for (int32_t i = 0; i < GetNodeCount(); ++i) {
        // Built in node order, which keeps the list sorted for GetDisplayPosition.
        if (m_nodes[i].shown != 0)
            m_displayOrder.push_back(i);
    }
}

// Adds drawings, sounds and media links to whatever kinds the base constructor accepts.
AS_DSCompositionOrder::AS_DSCompositionOrder() { m_acceptedKinds |= kAcceptDrawings | kAcceptSounds | kAcceptMediaLinks; }

AS_DSCompositionOrder::AS_DSCompositionOrder(CDopeSheetObj* owner) : AS_CompositionOrder(owner)
{
    m_acceptedKinds |= kAcceptDrawings | kAcceptSounds | kAcceptMediaLinks;
}
