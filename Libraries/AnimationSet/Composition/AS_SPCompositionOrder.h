#pragma once

#include "Composition/AS_CompositionOrder.h"

// The scene-planning order: every level kind, as a tree in which a level
// hangs on the peg that moves it. A new level comes first.
class AS_SPCompositionOrder : public AS_CompositionOrder {
public:
    AS_SPCompositionOrder();
    explicit AS_SPCompositionOrder(CDopeSheetObj* owner);

    void AddNode(int32_t levelId, int32_t shown) override;
    // The node with its subtree becomes the last child of the new parent (-1:
    // the top level). A parent inside the moved subtree is the caller's fault.
    int32_t ReparentNode(int32_t node, int32_t newParentNode) override;
    int32_t ReparentAt(int32_t position, int32_t newParentPosition) override;

private:
    class PlaceAfterParent;
};
