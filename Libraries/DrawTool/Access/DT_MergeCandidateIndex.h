#pragma once

#include "Geometry/GR_Box2d.h"

#include <cstdint>
#include <vector>

class GR_VectorStroke;

// The strokes one merge pass may intersect, held in a tree of boxes split at
// the median: where crossings are packed close, the drawing's grid puts
// thousands of pieces into one cell, and a stroke must still meet only the
// few whose boxes reach its own. Built once per pass; the strokes must not
// move while it is used.
class DT_MergeCandidateIndex {
public:
    void Build(const std::vector<GR_VectorStroke*>& strokes);
    // Appends the places (in the list given to Build) of the strokes whose
    // closed point box overlaps the closed box.
    void Collect(const GR_Box2d& box, std::vector<uint32_t>& out) const;

private:
    struct Entry {
        GR_Box2d box;
        uint32_t place = 0;
    };
    struct Node {
        GR_Box2d box;
        uint32_t first = 0;
        uint32_t count = 0; // entries of a leaf; 0 for an inner node
        uint32_t left = 0;
        uint32_t right = 0;
    };

    uint32_t BuildNode(uint32_t first, uint32_t count);

    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
};
