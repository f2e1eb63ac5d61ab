#include "Composition/AS_SPCompositionOrder.h"

#include "Levels/AS_DopeSheetLevelObj.h"

namespace {

constexpr uint32_t kAllKinds = AS_CompositionOrder::kAcceptDrawings | AS_CompositionOrder::kAcceptCameras |
                               AS_CompositionOrder::kAcceptPegs | AS_CompositionOrder::kAcceptSounds |
                               AS_CompositionOrder::kAcceptMediaLinks;

} // namespace

// Locates the parent as the reparenting strategy does, but inserts after the
// parent's existing subtree so that the node becomes its last child.
class AS_SPCompositionOrder::PlaceAfterParent : public ReparentFunc {
public:
    explicit PlaceAfterParent(AS_SPCompositionOrder& order) : ReparentFunc(order), m_sp(order) {}

    int32_t Place(int32_t node, int32_t target, int32_t cutCount) override
    {
        const int32_t parent = ReparentFunc::Place(node, target, cutCount);
        if (target == -1 || !m_sp.IsNode(parent))
            return m_sp.GetNodeCount();
        return m_sp.SubtreeEnd(parent);
    }

private:
    AS_SPCompositionOrder& m_sp;
};

AS_SPCompositionOrder::AS_SPCompositionOrder() { m_acceptedKinds |= kAllKinds; }

AS_SPCompositionOrder::AS_SPCompositionOrder(CDopeSheetObj* owner) : AS_CompositionOrder(owner)
{
    m_acceptedKinds |= kAllKinds;
}

void AS_SPCompositionOrder::AddNode(int32_t levelId, int32_t shown)
{
    // The base appends when the kind is accepted; the new node then moves to
    // the front with the same test.
    const int32_t before = GetNodeCount();
    AS_CompositionOrder::AddNode(levelId, shown);
    if (GetNodeCount() == before || before == 0)
        return;
    MoveNode(before, 0, true);
}

int32_t AS_SPCompositionOrder::ReparentNode(int32_t node, int32_t newParentNode)
{
    if (!IsNode(node) || (newParentNode != -1 && !IsNode(newParentNode)))
        return 0;
    PlaceAfterParent strategy(*this);
    CutAndInsert(node, newParentNode, strategy);
    return 1;
}

int32_t AS_SPCompositionOrder::ReparentAt(int32_t position, int32_t newParentPosition)
{
    return ReparentNode(GetNodeAt(position), newParentPosition < 0 ? -1 : GetNodeAt(newParentPosition));
}
