#pragma once
// Which slot (so which drawing level) each object of a frame takes: by
// depth within the frame, kept in the slots of the most frequent full frame
// when a frame shows fewer objects than there are slots.

#include "MovieImport/FL_FrameDepthObjects.h"

#include <cstdint>
#include <map>
#include <vector>

class flaFrame;
class flaMovie;

class FL_DepthSlots {
public:
    // The slot level ids are the element importer's; their count is the
    // slot count.
    explicit FL_DepthSlots(const std::vector<int32_t>& slotLevels);

    void ChooseOrder(const flaMovie& movie, const FL_FrameDepthObjects& objects);
    void AssignFrame(const flaFrame& frame, const FL_FrameDepthObjects& objects);
    // The slot level of the object at that depth in the current frame; -1
    // for a depth the frame does not show.
    int32_t Find(int32_t depth) const;
    // -1 for a depth the frame does not show.
    int SlotIndexOf(int32_t depth) const;
    int32_t SlotAt(int index) const { return m_slotLevels[size_t(index)]; }
    int GetSlotCount() const { return int(m_slotLevels.size()); }
    const std::vector<int32_t>& GetCanonicalOrder() const { return m_canonicalOrder; }

    // Sorts the pairs by depth and gives their character ids in that order.
    static void SortedValues(std::vector<int32_t>& ids, std::vector<FL_DepthPair>& pairs);

private:
    std::vector<int32_t> m_canonicalOrder;
    std::map<int32_t, int32_t> m_current;
    const std::vector<int32_t>& m_slotLevels;
};
