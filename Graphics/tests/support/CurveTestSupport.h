/*
 * Helpers for curve tests: a curve built from given control points, a random cubic with
 * grid-snapped points drawn from a seeded generator, and the distance between two points.
 */
#pragma once

#include "Geometry/GR_Bezier2d.h"

#include <random>

inline GR_Bezier2d MakeCurve(std::initializer_list<GR_Point2d> pts)
{
    GR_Bezier2d c;
    // The degree is one less than the number of points: four points give a cubic.
    c.degree = int(pts.size()) - 1;
    int i = 0;
    for (const GR_Point2d& p : pts)
        c.points[i++] = p;
    return c;
}

// A cubic with grid-snapped control points in [0, size)², as strokes store them.
inline GR_Bezier2d RandomCubic(std::mt19937& rng, double size = 100.0)
{
    std::uniform_real_distribution<double> coord(0.0, size);
    GR_Bezier2d c;
    for (GR_Point2d& p : c.points)
        p = GR_SnapToGrid(GR_Point2d(coord(rng), coord(rng)));
    return c;
}

inline double Distance(const GR_Point2d& a, const GR_Point2d& b)
{
    const GR_Point2d d = a - b;
    // The Euclidean distance, from the square root of the dot product of the difference with
    // itself.
    return std::sqrt(d.Dot(d));
}
