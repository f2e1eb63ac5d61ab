#pragma once

#include "Export/FL_SizeReportItem.h"
#include "Records/flaDump.h"
#include "String/UT_String.h"

#include <cstdint>
#include <vector>

// Collects every write of a movie into a tree of named entries, so that the
// export can say how many bytes each scene, frame, level and drawing costs.
// Entry 0 is the Other entry: whatever is written while the writer carries
// no report id lands there.
class FL_SizeReporter : public flaDump::SizeCallback {
public:
    using ItemList = std::vector<FL_SizeReportItem>;

    FL_SizeReporter();
    ~FL_SizeReporter() override = default;

    // A new entry under the parent (0: top level, as the Other entry has no
    // children), or the pinned entry while
    // one is pinned, in which case nothing is added.
    int AddItem(const UT_String& name, int parent);
    // Everything added while pinned counts for this one entry (a media
    // object's sprite, with all that lies inside it).
    void PinItem(int item) { m_pinned = item; }
    void UnpinItem() { m_pinned = 0; }
    int GetPinnedItem() const { return m_pinned; }

    // Adds the bits to the entry, to each of its ancestors and to the total.
    // An index outside the list counts for the Other entry.
    void Report(int item, int bits) override;

    uint64_t GetTotalBits() const { return m_totalBits; }
    void SetTitle(const UT_String& title) { m_title = title; }
    const UT_String& GetTitle() const { return m_title; }
    const FL_SizeReportItem& GetItem(int index) const { return m_items[size_t(index)]; }
    size_t GetItemCount() const { return m_items.size(); }
    ItemList::const_iterator begin() const { return m_items.begin(); }
    ItemList::const_iterator end() const { return m_items.end(); }

    // 1 for a top-level entry, one more for every ancestor.
    int GetDepth(int item) const;
    // Report order: a walk of the tree in which every entry follows its
    // parent and siblings keep the order they were added in; the Other entry
    // comes last. Parent indices are renumbered to match.
    void Sort();

private:
    bool IsValid(int item) const { return item >= 0 && size_t(item) < m_items.size(); }
    // Top-level ancestor first, the entry itself last.
    std::vector<int> PathOf(int item) const;

    UT_String m_title;
    ItemList m_items;
    int m_pinned = 0;
    uint64_t m_totalBits = 0;
};
