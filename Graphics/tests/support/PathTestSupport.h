/*
 * Helpers that build paths for tests, either from explicit points and anchor indices or as a
 * closed polygon of lines, and that compare two paths by their stored points and anchors.
 */
#pragma once

#include "Geometry/GR_BezierPath2d.h"

#include "support/CurveTestSupport.h"

// A path through the points with the given anchor indices.
inline GR_BezierPath2d MakePath(std::initializer_list<GR_Point2d> pts, std::initializer_list<uint16_t> anchors)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : pts)
        path.points.push_back(UT_Point2f{float(p.x), float(p.y)});
    // The anchor indices are taken as given and not checked against the number of points.
    path.anchors.assign(anchors);
    return path;
}

// A closed polygon of lines.
inline GR_BezierPath2d Polygon(std::initializer_list<GR_Point2d> corners)
{
    GR_BezierPath2d path;
    const GR_Point2d* prev = nullptr;
    for (const GR_Point2d& p : corners) {
        if (prev)
            path.AddLine(*prev, p);
        prev = &p;
    }
    // Closes the polygon with a line from the last corner back to the first.
    path.AddLine(*prev, *corners.begin());
    return path;
}

inline bool SamePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b)
{
    // Two paths are the same only if their points and anchors match exactly.
    return a.points == b.points && a.anchors == b.anchors;
}
