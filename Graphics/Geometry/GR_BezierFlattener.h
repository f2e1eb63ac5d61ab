#pragma once

#include "Geometry/GR_Bezier2d.h"

#include <vector>

// Turns one segment into a polyline by adaptive forward differencing. The
// step starts fine enough for the control-polygon length and is then doubled
// or halved while walking, judged by how far each skipped-over point lies
// from the chord of its neighbours. `scale` converts drawing units into the
// units of the tolerances and of the step limit 3.0.
class GR_BezierFlattener {
public:
    double scale;
    double flatTolerance = 0.15;
    double keepTolerance = 0.5;
    double splitTolerance = 0.9;
    std::vector<GR_Point2d> points;
    int readIndex = 0;

    // thresholds: flat, keep and split, or null for the defaults.
    explicit GR_BezierFlattener(double scale, const double* thresholds = nullptr);

    int Flatten(const GR_Bezier2d& curve);
    int GetNextPoint(GR_Point2d& out);
    // The curve's end flags decide whether its first and last points are
    // emitted. Returns the number appended.
    int AppendPoints(const GR_Bezier2d& curve, std::vector<GR_Point2d>& out) const;
};
