#include "Access/DT_MergeCandidateIndex.h"

#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <array>

namespace {

// Entries a leaf holds before it is split.
constexpr uint32_t kDT_MergeCandidateLeaf = 8;

bool DT_MergeCandidateOverlap(const GR_Box2d& a, const GR_Box2d& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

} // namespace

void DT_MergeCandidateIndex::Build(const std::vector<GR_VectorStroke*>& strokes)
{
    m_entries.clear();
    m_nodes.clear();
    m_entries.reserve(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
        const GR_Box2d box = strokes[i]->GetPointBounds();
        if (!box.empty)
            m_entries.push_back(Entry{box, uint32_t(i)});
    }
    if (m_entries.empty())
        return;
    m_nodes.reserve(2 * (m_entries.size() / kDT_MergeCandidateLeaf + 1));
    BuildNode(0, uint32_t(m_entries.size()));
}

uint32_t DT_MergeCandidateIndex::BuildNode(uint32_t first, uint32_t count)
{
    const uint32_t index = uint32_t(m_nodes.size());
    m_nodes.emplace_back();
    GR_Box2d box = m_entries[first].box;
    for (uint32_t i = first + 1; i < first + count; ++i)
        box.AddBox(m_entries[i].box);
    m_nodes[index].box = box;
    if (count <= kDT_MergeCandidateLeaf) {
        m_nodes[index].first = first;
        m_nodes[index].count = count;
        return index;
    }
    // Halve along the longer side, by box centres.
    const bool alongX = box.maxX - box.minX >= box.maxY - box.minY;
    const auto centre = [alongX](const Entry& e) {
        return alongX ? e.box.minX + e.box.maxX : e.box.minY + e.box.maxY;
    };
    const uint32_t half = count / 2;
    std::nth_element(m_entries.begin() + first, m_entries.begin() + first + half, m_entries.begin() + first + count,
                     [&centre](const Entry& a, const Entry& b) { return centre(a) < centre(b); });
    const uint32_t left = BuildNode(first, half);
    const uint32_t right = BuildNode(first + half, count - half);
    m_nodes[index].left = left;
    m_nodes[index].right = right;
    return index;
}

void DT_MergeCandidateIndex::Collect(const GR_Box2d& box, std::vector<uint32_t>& out) const
{
    if (m_nodes.empty() || box.empty)
        return;
    // Asked once for every stroke near a pending one: the walk allocates
    // nothing. Halving keeps the depth below 64 for any count of entries,
    // and a walk holds at most one node per level and the node it is at.
    std::array<uint32_t, 128> stack;
    size_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = m_nodes[stack[--depth]];
        if (!DT_MergeCandidateOverlap(node.box, box))
            continue;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                if (DT_MergeCandidateOverlap(m_entries[i].box, box))
                    out.push_back(m_entries[i].place);
            }
            continue;
        }
        stack[depth++] = node.left;
        stack[depth++] = node.right;
    }
}
