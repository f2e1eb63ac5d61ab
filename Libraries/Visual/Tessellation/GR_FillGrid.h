#pragma once

#include <cstdint>

// Exact geometry on the tessellator's grid of 1/1024: points are integers in
// grid steps, so crossings and cell tests need no rounding.
struct GR_FillGridPoint {
    int64_t x = 0;
    int64_t y = 0;

    friend bool operator==(const GR_FillGridPoint& a, const GR_FillGridPoint& b) { return a.x == b.x && a.y == b.y; }
};

// A common point of two segments, snapped to the grid, and whether it lies
// strictly inside each of them.
struct GR_FillGridCommon {
    GR_FillGridPoint point;
    bool insideFirst = false;
    bool insideSecond = false;
};

namespace GR_FillGrid {

// Points farther out (about 10^9 drawing units) are not handled exactly.
constexpr int64_t kLimit = int64_t(1) << 40;

// The grid point of a snapped point; false when it is not finite or too far out.
bool FromCoordinates(double x, double y, GR_FillGridPoint& out);
double ToCoordinate(int64_t v);

// The common points of p0-p1 and q0-q1 that lie inside at least one of them
// (up to two: the ends of a collinear overlap). Returns their count.
int Intersect(const GR_FillGridPoint& p0, const GR_FillGridPoint& p1, const GR_FillGridPoint& q0,
              const GR_FillGridPoint& q1, GR_FillGridCommon out[2]);

// Whether the segment a-b meets the grid cell of c: the points that snap to
// c, a half-open square of one grid step.
bool TouchesCell(const GR_FillGridPoint& a, const GR_FillGridPoint& b, const GR_FillGridPoint& c);

} // namespace GR_FillGrid
