/*
 * Keeps the size report as a flat vector of entries linked by parent index, with entry 0 reserved
 * for the Other entry from construction on. Report walks parent links up to a top-level entry, so
 * a parent's count includes its children's. Sort reorders the vector into report order. It
 * rewrites parent indices and the pinned index through one old-to-new map.
 */
#include "Export/FL_SizeReporter.h"

#include <algorithm>
#include <numeric>

FL_SizeReporter::FL_SizeReporter()
{
    m_items.emplace_back(UT_String::Localized("FL_ItemOther"), FL_SizeReportItem::kNoParent);
}

int FL_SizeReporter::AddItem(const UT_String& name, int parent)
{
    // While pinned, nothing is added, whatever the name or parent.
    if (m_pinned != 0)
        return m_pinned;
    // Entries only ever point at earlier ones, which keeps every ancestor
    // walk finite. The Other entry (0) is nobody's parent: 0 asks for the
    // top level.
    if (parent <= 0 || !IsValid(parent))
        parent = FL_SizeReportItem::kNoParent;
    m_items.emplace_back(name, parent);
    return int(m_items.size()) - 1;
}

void FL_SizeReporter::Report(int item, int bits)
{
    // The bits are read as an unsigned 32-bit count before being added to 64-bit totals.
    const uint64_t count = uint64_t(uint32_t(bits));
    if (!IsValid(item))
        item = 0;
    int at = item;
    while (true) {
        FL_SizeReportItem& entry = m_items[size_t(at)];
        entry.bits += count;
        if (entry.parent == FL_SizeReportItem::kNoParent)
            break;
        at = entry.parent;
    }
    m_totalBits += count;
}

int FL_SizeReporter::GetDepth(int item) const
{
    if (!IsValid(item))
        return 0;
    int depth = 1;
    // Example: an entry whose parent is top level follows one link and gets depth 2.
    for (int at = item; m_items[size_t(at)].parent != FL_SizeReportItem::kNoParent; at = m_items[size_t(at)].parent)
        ++depth;
    return depth;
}

std::vector<int> FL_SizeReporter::PathOf(int item) const
{
    std::vector<int> path{item};
    for (int at = item; m_items[size_t(at)].parent != FL_SizeReportItem::kNoParent; at = m_items[size_t(at)].parent)
        path.push_back(m_items[size_t(at)].parent);
    std::reverse(path.begin(), path.end());
    return path;
}

void FL_SizeReporter::Sort()
{
    const size_t n = m_items.size();
    std::vector<std::vector<int>> paths(n);
    for (size_t i = 0; i < n; ++i)
        paths[i] = PathOf(int(i));
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // A parent's path is a prefix of its children's, so it sorts first, and siblings compare by
    // their own index, which is their adding order. Entries 1 top, 2 under 1, 3 top and 4 under 1
    // have paths [1], [1,2], [3] and [1,4], giving the order 1, 2, 4, 3, then 0.
    std::stable_sort(order.begin(), order.end(), [&paths](int a, int b) {
        if (a == 0 || b == 0)
            return b == 0 && a != 0;
        return std::lexicographical_compare(paths[size_t(a)].begin(), paths[size_t(a)].end(),
                                            paths[size_t(b)].begin(), paths[size_t(b)].end());
    });
    std::vector<int> newIndex(n);
    for (size_t i = 0; i < n; ++i)
        newIndex[size_t(order[i])] = int(i);
    ItemList sorted;
    sorted.reserve(n);
    for (int old : order) {
        FL_SizeReportItem entry = m_items[size_t(old)];
        if (entry.parent != FL_SizeReportItem::kNoParent)
            entry.parent = newIndex[size_t(entry.parent)];
        sorted.push_back(entry);
    }
    m_items.swap(sorted);
    if (m_pinned != 0)
        m_pinned = newIndex[size_t(m_pinned)];
}
