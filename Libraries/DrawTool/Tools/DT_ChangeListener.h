#pragma once

#include "Access/DT_CurrentDrawingAccess.h"

#include <cstdint>
#include <set>
#include <vector>

// Records the layers an edit adds and removes, by position, so that layer
// indices taken before the edit can be followed through it: a tool that
// keeps its own copies keyed by layer index re-keys them this way.
class DT_ChangeListener : public DT_CurrentDrawingAccess::DT_Listener {
public:
    struct Record {
        int32_t index = 0;
        int32_t kind = 0;
    };

    // Changes of a layer's content do not move any index: only additions
    // and removals are kept.
    void OnChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int kind) override;

    // Where the layer that was at `index` before the edit is now; the one
    // below it (-1 at the bottom) when that layer itself was removed.
    int32_t MapLayerIndex(int32_t index) const;
    // The present positions of the layers the edit added and kept.
    void CollectAddedLayers(std::set<int32_t>& out) const;

    const std::vector<Record>& Records() const { return m_records; }

private:
    std::vector<Record> m_records;
};
