/*
 * A stroke taken in one direction: the reversed flag picks which end's link slot, start point,
 * tangent and side colours belong to it, so one walk serves either way along a stroke. Next and
 * SetNext read and write the link stored at the directed start, chaining directed strokes into a
 * ring or a chain ending at null; Previous and CountLinked walk that chain. The comparators order
 * by address, by leaving angle with creation order breaking ties, or only among strokes leaving
 * the same way.
 */
#include "Vector/GR_StrokeAccess.h"

#include "Geometry/GR_PlaneGeometry.h"
#include "Vector/GR_VectorStroke.h"

#include <functional>

GR_StrokeAccess GR_StrokeAccess::Next() const { return stroke->endLinks[reversed ? 1 : 0]; }

void GR_StrokeAccess::SetNext(const GR_StrokeAccess& next) const { stroke->endLinks[reversed ? 1 : 0] = next; }

// A linear walk: returns the member whose Next is this one, or the last member when the chain
// reaches null first.
GR_StrokeAccess GR_StrokeAccess::Previous() const
{
    GR_StrokeAccess cur = *this;
    for (;;) {
        const GR_StrokeAccess next = cur.Next();
        if (next == *this || next.IsNull())
            return cur;
        cur = next;
    }
}

int GR_StrokeAccess::CountLinked() const
{
    // Counts this access too, so an unlinked stroke gives 1.
    int count = 1;
    for (GR_StrokeAccess cur = Next(); !cur.IsNull() && cur != *this; cur = cur.Next())
        ++count;
    return count;
}

GR_Point2d GR_StrokeAccess::GetStartPoint() const
{
    return reversed ? stroke->GetEndPoint() : stroke->GetStartPoint();
}

GR_Point2d GR_StrokeAccess::GetStartTangent() const { return stroke->GetTangent(reversed); }

// A reference into the stroke: writing through a reversed access sets the stroke's right colour.
GR_ColorRef& GR_StrokeAccess::GetLeftColor() const
{
    return reversed ? stroke->data.rightColor : stroke->data.leftColor;
}

GR_ColorRef& GR_StrokeAccess::GetRightColor() const
{
    return reversed ? stroke->data.leftColor : stroke->data.rightColor;
}

bool GR_StrokeAccessLess::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    if (a.stroke != b.stroke)
        return std::less<const GR_VectorStroke*>()(a.stroke, b.stroke);
    return a.reversed < b.reversed;
}

namespace {

bool SameDirection(const GR_Point2d& u, const GR_Point2d& v)
{
    // Zero cross product and non-negative dot: parallel and pointing the same way; a zero tangent
    // matches every direction.
    return u.x * v.y - u.y * v.x == 0.0 && u.x * v.x + u.y * v.y >= 0.0;
}

// Tie-break of strokes leaving the same way, by creation order: never by
// address, or the ring (and with it which of two overlapping strokes a
// joint keeps, and the bytes saved) would change from run to run with where
// the strokes happened to be allocated.
bool TieLess(const GR_StrokeAccess& a, const GR_StrokeAccess& b)
{
    // Forward accesses come in ascending creation order, reversed ones in descending order, and
    // every forward one precedes every reversed one.
    if (a.reversed == b.reversed) {
        const GR_StrokeSerialLess less;
        return a.reversed ? less(b.stroke, a.stroke) : less(a.stroke, b.stroke);
    }
    return a.reversed == 0;
}

} // namespace

bool GR_StrokeAccessAngleLess::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    const GR_Point2d u = a.GetStartTangent();
    const GR_Point2d v = b.GetStartTangent();
    if (SameDirection(u, v))
        return TieLess(a, b);
    return GR_VectorAngleLess()(u, v);
}

bool GR_StrokeAccessCoincidentLess::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    // False for any two accesses leaving different ways, so only those leaving the same way are
    // ordered, by the tie-break above.
    return SameDirection(a.GetStartTangent(), b.GetStartTangent()) && TieLess(a, b);
}
