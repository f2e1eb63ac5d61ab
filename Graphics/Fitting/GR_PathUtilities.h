#pragma once

#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <vector>

class GR_BezierPath2d;

// How far GR_LimitPathDegree lowers curves, and how closely the lowered
// pieces must follow them.
struct GR_DegreeLimit {
    int32_t maxDegree;
    double tolerance;
    GR_DegreeLimit(int32_t degree, double tol) : maxDegree(degree), tolerance(tol) {}
};

// Passes of a [1/4 1/2 1/4] filter over the points; the ends stay put. Each
// point is filtered with its predecessor's value from before the pass.
void GR_SmoothPath(GR_BezierPath2d& path, int passes);

// Cuts every leg into equal steps no longer than `spacing` in x and in y;
// every input point is kept and the last one appears once. spacing <= 0
// copies the points. The path needs a point and an anchor.
void GR_ResamplePath(double spacing, const GR_BezierPath2d& path, std::vector<GR_Point2d>& out);
// The same over a polyline; the input must not be empty.
void GR_ResamplePolyline(double spacing, const std::vector<GR_Point2d>& in, std::vector<GR_Point2d>& out);

// Appends every segment of `path` to `out`, cutting segments of a higher
// degree than the limit into joined lower-degree pieces.
void GR_LimitPathDegree(const GR_DegreeLimit& limit, const GR_BezierPath2d& path, GR_BezierPath2d& out);

// C(n, k) from a table kept for the run; 0 <= k <= n. Exact up to n = 33.
int32_t GR_Binomial(int n, int k);
