#pragma once

#include "Geometry/GR_Point2d.h"

#include <cstdint>

// Bounds of points, each side marked closed when an included point attains
// it and open when only an excluded end point does. Touching boxes overlap
// only where both touching sides are closed, so the shared end of two
// neighbouring pieces is not examined when one of them excludes it.
struct GR_Box2d {
    int32_t empty = 1;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    int32_t minXClosed = 1;
    int32_t minYClosed = 1;
    int32_t maxXClosed = 1;
    int32_t maxYClosed = 1;

    // A closed point wins ties; an open one must lie strictly beyond.
    void AddPoint(const GR_Point2d& p, int32_t closed);
    // On a tie a closed side replaces an open one, never the reverse.
    void AddBox(const GR_Box2d& other);
    // 0 for an empty box or a point inside, borders included.
    double DistanceSquared(const GR_Point2d& q) const;
    // This box is the first argument's; both must be non-empty.
    bool Overlaps(const GR_Box2d& other) const;
    // True when p lies inside; closed edges admit equality, open ones do not.
    bool Contains(const GR_Point2d& p) const;
};
