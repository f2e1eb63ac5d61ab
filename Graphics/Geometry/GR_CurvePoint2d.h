#pragma once

#include "Geometry/GR_Point2d.h"

// A point of a curve with the tangents on both sides (not normalised; zero
// before the start and after the end) and its parameter.
struct GR_CurvePoint2d {
    GR_Point2d point;
    GR_Point2d inTangent;
    GR_Point2d outTangent;
    double t = 0.0;
};

// Where two curves meet: the point as seen from each of them, each computed
// from that curve's own parameter.
struct GR_CurveIntersection {
    GR_CurvePoint2d first;
    GR_CurvePoint2d second;
};
