#pragma once

#include "CenterLine/Triangulate.h"
#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Exact order of plane points: x, then y.
struct GR_Point2dLess {
    bool operator()(const GR_Point2d& a, const GR_Point2d& b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// One side of a triangulation call: the polygon with its holes as built from
// contours, and the record handed to or received from `triangulate`.
class GR_TriangulationData {
public:
    std::vector<GR_Point2d> points;
    std::vector<std::pair<int32_t, int32_t>> segments;
    std::vector<GR_Point2d> holes;
    std::map<GR_Point2d, int32_t, GR_Point2dLess> pointIndex;
    triangulateio io;

    GR_TriangulationData() = default;
    GR_TriangulationData(const GR_TriangulationData&) = delete;
    GR_TriangulationData& operator=(const GR_TriangulationData&) = delete;
    ~GR_TriangulationData();

    // Zeroes the record without freeing anything.
    void ClearTriangleIO();
    // Frees the record's arrays and empties the lists.
    void Release();
    // Merges equal points: later copies take the number of the first,
    // segments follow, and segments whose ends meet are dropped.
    void MergeEqualPoints();
    // Copies the lists into the record's arrays; the holes from `firstHole`.
    void FillTriangleIO(size_t firstHole);
};
