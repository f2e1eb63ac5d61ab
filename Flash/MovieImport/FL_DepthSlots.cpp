/*
 * Maps the depths of a frame's objects onto a fixed set of slot levels. ChooseOrder runs once over
 * the movie. It keeps as the canonical order the depth-sorted id list seen most often among frames
 * that fill every slot. AssignFrame then runs per frame, before Find or SlotIndexOf, and rebuilds
 * the depth-to-level map. The slot levels are held by reference, so the vector given to the
 * constructor must outlive this object, and its current size is the slot count at every call.
 */
#include "MovieImport/FL_DepthSlots.h"

#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"

#include <algorithm>
#include <string>
#include <unordered_map>

FL_DepthSlots::FL_DepthSlots(const std::vector<int32_t>& slotLevels) : m_slotLevels(slotLevels) {}

void FL_DepthSlots::SortedValues(std::vector<int32_t>& ids, std::vector<FL_DepthPair>& pairs)
{
    // The sort is stable, so objects at equal depths keep the order the frame listed them in;
    // afterwards ids[k] always belongs to pairs[k].
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const FL_DepthPair& a, const FL_DepthPair& b) { return a.second < b.second; });
    ids.clear();
    ids.reserve(pairs.size());
    for (const FL_DepthPair& p : pairs)
        ids.push_back(p.first);
}

void FL_DepthSlots::ChooseOrder(const flaMovie& movie, const FL_FrameDepthObjects& objects)
{
    // The full frames' id lists are counted in a hash map, so that a long
    // movie costs one pass: the most frequent list wins, a tie going to the
    // list met first.
    struct Count {
        int count = 0;
        int first = 0;
        std::vector<int32_t> ids;
    };
    std::unordered_map<std::string, Count> counts;
    const Count* best = nullptr;
    std::vector<FL_DepthPair> pairs;
    std::vector<int32_t> ids;
    // Only frames whose object count equals the slot count compete. A movie with none leaves the
    // canonical order as it was.
    const int slots = GetSlotCount();
    for (int f = 0; f < movie.GetFrameCount(); ++f) {
        const flaFrame* frame = movie.GetFrame(f);
        if (!frame || objects.CountFrameObjects(*frame) != slots)
            continue;
        pairs.clear();
        objects.GetFrameObjects(*frame, pairs);
        SortedValues(ids, pairs);
        // The key is the raw bytes of the id list, so two frames match only when they hold the
        // same ids in the same depth order.
        std::string key(reinterpret_cast<const char*>(ids.data()), ids.size() * sizeof(int32_t));
        auto [it, fresh] = counts.try_emplace(std::move(key));
        Count& c = it->second;
        if (fresh) {
            c.first = f;
            c.ids = ids;
        }
        ++c.count;
        // The pointer stays valid as the map grows, because an unordered map moves no elements on
        // rehash. Example: lists A, B, A, B in frames 0 to 3 both reach two, and A stays best
        // because it was met at frame 0.
        if (!best || c.count > best->count || (c.count == best->count && c.first < best->first))
            best = &c;
    }
    if (best)
        m_canonicalOrder = best->ids;
}

void FL_DepthSlots::AssignFrame(const flaFrame& frame, const FL_FrameDepthObjects& objects)
{
    m_current.clear();
    std::vector<FL_DepthPair> pairs;
    objects.GetFrameObjects(frame, pairs);
    std::vector<int32_t> ids;
    SortedValues(ids, pairs);
    // Spare slots are those the frame leaves empty; the value is negative when the frame shows
    // more objects than there are slots.
    int spare = GetSlotCount() - int(pairs.size());
    int skipped = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        // An object whose id sits later in the canonical order than its rank here is pushed
        // forward by at most the spare slots left. Example: 3 slots, canonical order 7, 8, 9, and
        // a frame showing 8 and 9. Object 8 skips one slot to index 1, and 9 follows at index 2.
        if (spare > 0) {
            const auto found = std::find(m_canonicalOrder.begin(), m_canonicalOrder.end(), ids[k]);
            if (found != m_canonicalOrder.end()) {
                const int p = int(found - m_canonicalOrder.begin());
                if (p > int(k)) {
                    const int skip = std::min(spare, p - int(k));
                    skipped += skip;
                    spare -= skip;
                }
            }
        }
        const int slot = int(k) + skipped;
        // Objects past the last slot get no entry, so Find gives -1 for their depth.
        if (slot < GetSlotCount())
            m_current[pairs[k].second] = SlotAt(slot);
    }
}

int32_t FL_DepthSlots::Find(int32_t depth) const
{
    const auto found = m_current.find(depth);
    return found == m_current.end() ? -1 : found->second;
}

int FL_DepthSlots::SlotIndexOf(int32_t depth) const
{
    const int32_t level = Find(depth);
    if (level == -1)
        return -1;
    // The level Find gives is searched for again in the slot list to give its index.
    const auto at = std::find(m_slotLevels.begin(), m_slotLevels.end(), level);
    return at == m_slotLevels.end() ? -1 : int(at - m_slotLevels.begin());
}
