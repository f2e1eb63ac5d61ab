#pragma once

#include "Geometry/GR_Point2d.h"
#include "Vector/GR_StrokeAccess.h"

#include <cstddef>
#include <functional>
#include <vector>

class GR_Layer;

// The directed strokes of one layer, both directions of each, filed in a
// grid by start point. The edge order asks it for the candidates around a
// point ring by ring, so that choosing where to go on after an unconnected
// stroke looks at the strokes nearby rather than at the whole layer.
class FL_EdgeCandidateIndex {
public:
    struct Candidate {
        GR_StrokeAccess access;
        GR_Point2d point;
        // Place in the layer's stroke order, the reversed direction first:
        // the order in which a full scan would meet the candidates.
        size_t order = 0;
    };
    // Whether a candidate's stroke is placed already; placed candidates are
    // dropped from the grid as they are met.
    using IsPlaced = std::function<bool(const GR_VectorStroke*)>;
    // Called with the candidates of one ring of cells and the least
    // distance, in x or in y, that any of them lies from the point; answers
    // whether to go on to the next ring.
    using RingVisitor = std::function<bool(const std::vector<const Candidate*>& ring, double leastDistance)>;

    void Build(const GR_Layer& layer);
    void Clear();
    const GR_Layer* GetLayer() const { return m_layer; }
    size_t GetCandidateCount() const { return m_candidates.size(); }

    // Rings of cells outward from the point's cell until the visitor stops
    // or the grid is exhausted.
    void VisitRings(const GR_Point2d& point, const IsPlaced& placed, const RingVisitor& visit);

private:
    long CellX(double x) const;
    long CellY(double y) const;
    void CollectCell(long cx, long cy, const IsPlaced& placed, std::vector<const Candidate*>& out);

    const GR_Layer* m_layer = nullptr;
    std::vector<Candidate> m_candidates;
    // Candidate indices per cell, row by row.
    std::vector<std::vector<size_t>> m_cells;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_cellSize = 1.0;
    long m_columns = 0;
    long m_rows = 0;
};
