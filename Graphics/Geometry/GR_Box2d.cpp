/*
 * Grows boxes point by point or box by box and answers distance, overlap and containment queries,
 * while each side carries a flag saying whether it is closed. Tie rules decide which flag a side
 * keeps when two candidates have the same value, and the overlap and containment tests read those
 * flags. A box built from a piece whose end point is excluded can therefore touch its neighbour's
 * box without overlapping it.
 */
#include "Geometry/GR_Box2d.h"

namespace {

// Whether `value` replaces the current minimum under the tie rule.
bool BeatsMin(double value, double current, int32_t closed)
{
    // Example: with minX 2 and open, a closed point at x 2 takes over the side and closes it, but
    // an open point at x 2 never replaces a closed side.
    return closed ? value <= current : value < current;
}

bool BeatsMax(double value, double current, int32_t closed)
{
    return closed ? value >= current : value > current;
}

// Sides hi (of one box) and lo (of the other) are apart, or touch with at
// least one of them open.
bool Separated(double hi, int32_t hiClosed, double lo, int32_t loClosed)
{
    // Example: hi 3 closed and lo 3 open are separated; only two closed sides at equal values
    // count as touching.
    return hi < lo || (hi == lo && !(hiClosed && loClosed));
}

} // namespace

void GR_Box2d::AddPoint(const GR_Point2d& p, int32_t closed)
{
    // The first point overwrites all four sides and their flags, so the default closed flags of an
    // empty box never survive.
    if (empty) {
        empty = 0;
        minX = maxX = p.x;
        minY = maxY = p.y;
        minXClosed = minYClosed = maxXClosed = maxYClosed = closed;
        return;
    }
    if (BeatsMin(p.x, minX, closed)) {
        minX = p.x;
        minXClosed = closed;
    }
    if (BeatsMin(p.y, minY, closed)) {
        minY = p.y;
        minYClosed = closed;
    }
    if (BeatsMax(p.x, maxX, closed)) {
        maxX = p.x;
        maxXClosed = closed;
    }
    if (BeatsMax(p.y, maxY, closed)) {
        maxY = p.y;
        maxYClosed = closed;
    }
}

void GR_Box2d::AddBox(const GR_Box2d& other)
{
    if (other.empty)
        return;
    if (empty) {
        *this = other;
        empty = 0;
        return;
    }
    // Each side is compared on its own, so a merged box can end up with a mix of open and closed
    // sides taken from both inputs.
    if (BeatsMin(other.minX, minX, other.minXClosed)) {
        minX = other.minX;
        minXClosed = other.minXClosed;
    }
    if (BeatsMin(other.minY, minY, other.minYClosed)) {
        minY = other.minY;
        minYClosed = other.minYClosed;
    }
    if (BeatsMax(other.maxX, maxX, other.maxXClosed)) {
        maxX = other.maxX;
        maxXClosed = other.maxXClosed;
    }
    if (BeatsMax(other.maxY, maxY, other.maxYClosed)) {
        maxY = other.maxY;
        maxYClosed = other.maxYClosed;
    }
}

double GR_Box2d::DistanceSquared(const GR_Point2d& q) const
{
    if (empty)
        return 0.0;
    double dx = 0.0, dy = 0.0;
    // Only the values are used here, so an open side counts as part of the box, and a point on any
    // border is at distance 0.
    if (q.x < minX)
        dx = minX - q.x;
    else if (q.x > maxX)
        dx = q.x - maxX;
    if (q.y < minY)
        dy = minY - q.y;
    else if (q.y > maxY)
        dy = q.y - maxY;
    return dx * dx + dy * dy;
}

bool GR_Box2d::Overlaps(const GR_Box2d& q) const
{
    const GR_Box2d& p = *this;
    if (p.empty || q.empty)
        return false;
    // Each test pairs one box's max side with the other's min side on one axis, and all four must
    // pass. Empty boxes never overlap anything.
    return !Separated(q.maxX, q.maxXClosed, p.minX, p.minXClosed) &&
           !Separated(q.maxY, q.maxYClosed, p.minY, p.minYClosed) &&
           !Separated(p.maxX, p.maxXClosed, q.minX, q.minXClosed) &&
           !Separated(p.maxY, p.maxYClosed, q.minY, q.minYClosed);
}

bool GR_Box2d::Contains(const GR_Point2d& p) const
{
    if (empty)
        return false;
    // Each bound honours its own flag, so a point on an open side is outside even though
    // DistanceSquared gives it 0.
    const bool x0 = minXClosed ? p.x >= minX : p.x > minX;
    const bool x1 = maxXClosed ? p.x <= maxX : p.x < maxX;
    const bool y0 = minYClosed ? p.y >= minY : p.y > minY;
    const bool y1 = maxYClosed ? p.y <= maxY : p.y < maxY;
    return x0 && x1 && y0 && y1;
}
