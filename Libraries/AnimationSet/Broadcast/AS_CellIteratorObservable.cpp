/*
 * Applies show and hide to the iterator's order and optionally tells observers. Also holds the
 * process's single current cell.
 */
#include "Broadcast/AS_CellIteratorObservable.h"

#include "Composition/AS_CompositionOrder.h"

void AS_CellIteratorObservable::SetNodeShown(int32_t node, int32_t shown, int32_t notify,
                                             const AS_CellIteratorObserverInterface* sender)
{
    // With no order, nothing changes and no record is sent.
    if (!m_order)
        return;
    m_order->SetNodeShown(node, shown);
    // Revalidated before any broadcast, so observers see the new state.
    Revalidate();
    if (!notify)
        return;
    AS_CellIteratorObserverData data;
    data.kind = shown ? AS_CellIteratorObserverData::kLevelShown : AS_CellIteratorObserverData::kLevelHidden;
    data.value = m_order->GetDisplayPosition(node);
    Broadcast(data, sender);
}

AS_CellIteratorObservable& AS_GetCurrentCell()
{
    static AS_CellIteratorObservable currentCell;
    return currentCell;
}
