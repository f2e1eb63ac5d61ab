/*
 * Files each stroke of one layer twice, once per direction, in a grid of square cells keyed by
 * start point, then hands the unplaced candidates to a visitor ring by ring outward from a query
 * point. Build sizes the grid to about one start per cell over the bounding box of all starts.
 * VisitRings passes each ring with a lower bound on its distance, so the visitor can stop once
 * nothing nearer can remain. Reading a cell removes the candidates whose stroke is placed, so the
 * grid only shrinks until Build runs again.
 */
#include "Export/FL_EdgeCandidateIndex.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>

void FL_EdgeCandidateIndex::Clear()
{
    m_layer = nullptr;
    m_candidates.clear();
    m_cells.clear();
    m_columns = 0;
    m_rows = 0;
}

void FL_EdgeCandidateIndex::Build(const GR_Layer& layer)
{
    Clear();
    m_layer = &layer;
    m_candidates.reserve(layer.GetStrokeCount() * 2);
    size_t order = 0;
    for (GR_VectorStroke* stroke : layer.Strokes()) {
        // The reversed direction (1) is pushed before the forward one (0), so the order numbers
        // match the reversed-first scan order.
        for (uint32_t reversed : {1u, 0u}) {
            const GR_StrokeAccess access(stroke, reversed);
            m_candidates.push_back(Candidate{access, access.GetStartPoint(), order++});
        }
    }
    if (m_candidates.empty())
        return;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const Candidate& c : m_candidates) {
        minX = std::min(minX, c.point.x);
        minY = std::min(minY, c.point.y);
        maxX = std::max(maxX, c.point.x);
        maxY = std::max(maxY, c.point.y);
    }
    // About one stroke end per cell over the box of all ends.
    const double side = std::max(maxX - minX, maxY - minY);
    // Example: 10 strokes give 20 candidates and ceil(sqrt(20)) = 5, so a box whose longer side is
    // 100 gets 20-unit cells.
    const double perSide = std::ceil(std::sqrt(double(m_candidates.size())));
    // When every start lies on one point the side is 0; a cell size of 1 keeps the divisions
    // finite and puts all candidates in one cell.
    m_cellSize = side > 0.0 ? side / perSide : 1.0;
    m_minX = minX;
    m_minY = minY;
    // The maximum lands on its own index: with the example above, floor(100 / 20) = 5, so that
    // axis gets 6 columns.
    m_columns = CellX(maxX) + 1;
    m_rows = CellY(maxY) + 1;
    m_cells.assign(size_t(m_columns * m_rows), {});
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        const Candidate& c = m_candidates[i];
        m_cells[size_t(CellY(c.point.y) * m_columns + CellX(c.point.x))].push_back(i);
    }
}

long FL_EdgeCandidateIndex::CellX(double x) const { return long(std::floor((x - m_minX) / m_cellSize)); }

long FL_EdgeCandidateIndex::CellY(double y) const { return long(std::floor((y - m_minY) / m_cellSize)); }

void FL_EdgeCandidateIndex::CollectCell(long cx, long cy, const IsPlaced& placed, std::vector<const Candidate*>& out)
{
    if (cx < 0 || cy < 0 || cx >= m_columns || cy >= m_rows)
        return;
    // Kept indices are shifted down in place and the tail cut off, so placed candidates are never
    // visited again.
    std::vector<size_t>& cell = m_cells[size_t(cy * m_columns + cx)];
    size_t kept = 0;
    for (size_t i : cell) {
        if (placed(m_candidates[i].access.stroke))
            continue;
        cell[kept++] = i;
        out.push_back(&m_candidates[i]);
    }
    cell.resize(kept);
}

void FL_EdgeCandidateIndex::VisitRings(const GR_Point2d& point, const IsPlaced& placed, const RingVisitor& visit)
{
    if (m_cells.empty())
        return;
    const long qx = std::clamp(CellX(point.x), 0L, m_columns - 1);
    const long qy = std::clamp(CellY(point.y), 0L, m_rows - 1);
    // Enough rings for the farthest grid edge in any direction from the clamped query cell.
    const long last = std::max({qx, qy, m_columns - 1 - qx, m_rows - 1 - qy});
    std::vector<const Candidate*> ring;
    for (long r = 0; r <= last; ++r) {
        ring.clear();
        if (r == 0) {
            CollectCell(qx, qy, placed, ring);
        } else {
            // Ring r is the border of the square r cells out; the top and bottom rows take the
            // corners, so the side columns skip them. Cells off the grid are dropped by
            // CollectCell.
            for (long cx = qx - r; cx <= qx + r; ++cx) {
                CollectCell(cx, qy - r, placed, ring);
                CollectCell(cx, qy + r, placed, ring);
            }
            for (long cy = qy - r + 1; cy <= qy + r - 1; ++cy) {
                CollectCell(qx - r, cy, placed, ring);
                CollectCell(qx + r, cy, placed, ring);
            }
        }
        // A point in ring r lies beyond r - 1 whole cells in x or in y; the
        // query point may lie outside the box of the grid, where its cell
        // was clamped, which only makes the true distance larger.
        const double least = r <= 1 ? 0.0 : double(r - 1) * m_cellSize * (1.0 - 1e-9);
        if (!visit(ring, least))
            return;
    }
}
