#pragma once

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GR_Contour;

// The boxes of a layer's faces (its contours that are not outer ones) in a
// uniform grid over the layer's box, so that a click looks only at the faces
// whose boxes hold it instead of at every contour of the layer. Built once
// from the finished contour list and never edited: it lives exactly as long
// as the layer's derived data, and the layer drops it with them.
//
// Every answer keeps the layer's order, because that order is what makes a
// point's answer the innermost face (a contour comes before everything
// nested in it). A face whose box would cover many cells is kept aside in a
// list of its own, walked with every query, so that a few large faces never
// cost a cell entry each across the whole grid.
class GR_ContourIndex {
public:
    // A face whose box covers more cells than this is kept aside.
    static constexpr int64_t kMaxCellsPerFace = 256;
    // The grid never has more cells than this each way.
    static constexpr int64_t kMaxCellsPerSide = 2048;

    bool IsBuilt() const { return m_built; }
    void Clear();
    // contours: the layer's contours in its order; area: the layer's box,
    // which holds every contour's box.
    void Build(const std::vector<GR_Contour*>& contours, const GR_Box2d& area);

    // The last face in the layer's order that holds the point under the
    // non-zero rule, that is the innermost one; null when none does.
    GR_Contour* FaceAt(const GR_Point2d& point) const;
    // The faces with a non-empty box overlapping the box (GR_Box2d::Overlaps),
    // in the layer's order.
    void CollectInBox(const GR_Box2d& box, std::vector<GR_Contour*>& out) const;

    size_t GetFaceCount() const { return m_faces.size(); }
    int64_t GetColumns() const { return m_columns; }
    int64_t GetRows() const { return m_rows; }

private:
    // The clamped cell of a coordinate along one axis; monotonic in the
    // coordinate, so a box's cell range holds the cell of each of its points.
    static int64_t Cell(double v, double origin, double size, int64_t count);
    // The clamped cell range of a box.
    void CellRange(const GR_Box2d& box, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const;

    bool m_built = false;
    // Faces in the layer's order; entries below are positions in it.
    std::vector<GR_Contour*> m_faces;
    // The faces kept aside, ascending.
    std::vector<uint32_t> m_large;
    // Cell k holds m_entries[m_cellStart[k] .. m_cellStart[k + 1]), ascending.
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_entries;
    GR_Box2d m_area;
    int64_t m_columns = 0;
    int64_t m_rows = 0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
};
