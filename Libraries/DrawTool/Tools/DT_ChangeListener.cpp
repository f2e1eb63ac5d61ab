/*
 * Keeps an ordered log of layer additions and removals and replays it, either to map an index from
 * before the edit to the present one or to find where the added layers now sit.
 */
#include "Tools/DT_ChangeListener.h"

#include "Vector/GR_Layer.h"

namespace {
constexpr int kDT_ChangeListenerAdded = DT_CurrentDrawingAccess::kLayerAdded;
constexpr int kDT_ChangeListenerRemoved = DT_CurrentDrawingAccess::kLayerRemoved;
} // namespace

void DT_ChangeListener::OnChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int kind)
{
    if (kind != kDT_ChangeListenerAdded && kind != kDT_ChangeListenerRemoved)
        return;
    if (!drawing || !layer)
        return;
    // The drawing keeps each layer's index equal to its position; a removed
    // layer is announced before it goes.
    m_records.push_back(Record{int32_t(layer->index), kind});
}

int32_t DT_ChangeListener::MapLayerIndex(int32_t index) const
{
    // Each record, in order, shifts every index at or above its position. With the records
    // "removed at 1", then "added at 2", index 3 goes to 2 and back to 3, and index 1 goes to 0,
    // the layer below.
    for (const Record& r : m_records) {
        if (index >= r.index)
            index += r.kind == kDT_ChangeListenerAdded ? 1 : -1;
    }
    return index;
}

void DT_ChangeListener::CollectAddedLayers(std::set<int32_t>& out) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].kind != kDT_ChangeListenerAdded)
            continue;
        int32_t p = m_records[i].index;
        bool removed = false;
        // Follows the added layer through the later records. A later removal at its current
        // position means the layer is gone, so it is not reported.
        for (size_t j = i + 1; j < m_records.size() && !removed; ++j) {
            const Record& r = m_records[j];
            if (r.kind == kDT_ChangeListenerRemoved && p == r.index)
                removed = true;
            else if (p >= r.index)
                p += r.kind == kDT_ChangeListenerAdded ? 1 : -1;
        }
        if (!removed)
            out.insert(p);
    }
}
