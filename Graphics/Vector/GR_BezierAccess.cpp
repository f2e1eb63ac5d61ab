/*
 * Answers position, degree, control points, neighbours and sort order for one stroke segment seen
 * from one of its ends, reading everything from the stroke's path through the held stroke access.
 * The path keeps a flat point list plus anchors that index into it, so segment i runs from point
 * anchors[i] to point anchors[i+1]. At an interior anchor, Next and Previous swap between the two
 * segment ends that meet there. At a stroke's first or last anchor, they hand over to the stroke
 * access's own Next and Previous, which reach the linked strokes at that joint.
 */
#include "Vector/GR_BezierAccess.h"

#include "Vector/GR_VectorStroke.h"

#include <functional>

namespace {
// std::less gives a total order on pointers, which the built-in < does not promise for unrelated
// objects, so the sorts below stay well defined.
bool AddrLess(const void* a, const void* b) { return std::less<const void*>()(a, b); }
} // namespace

GR_BezierAccess::GR_BezierAccess(const GR_StrokeAccess& strokeAccess) : access(strokeAccess)
{
    const uint32_t count = GetSegmentCount();
    // A reversed access stands at the stroke's last anchor, so it views the last segment; an empty
    // path falls back to index 0.
    index = (access.reversed && count > 0) ? count - 1 : 0;
}

// Orders by layer address, then stroke address, then segment, then side, so both ends of one
// segment sort next to each other.
bool GR_BezierAccess::operator<(const GR_BezierAccess& o) const
{
    if (GetHomeLayer() != o.GetHomeLayer())
        return AddrLess(GetHomeLayer(), o.GetHomeLayer());
    if (access.stroke != o.access.stroke)
        return AddrLess(access.stroke, o.access.stroke);
    if (index != o.index)
        return index < o.index;
    return access.reversed < o.access.reversed;
}

bool GR_BezierAccess::IsSameStroke(const GR_BezierAccess& o) const
{
    return GetHomeLayer() == o.GetHomeLayer() && access.stroke == o.access.stroke;
}

GR_Layer* GR_BezierAccess::GetHomeLayer() const { return access.stroke ? access.stroke->homeLayer : nullptr; }

uint32_t GR_BezierAccess::GetSegmentCount() const
{
    const size_t anchors = access.stroke->GetPath().anchors.size();
    // One anchor and no anchors both give zero segments.
    return anchors == 0 ? 0 : uint32_t(anchors - 1);
}

uint32_t GR_BezierAccess::GetDegree() const
{
    const auto& anchors = access.stroke->GetPath().anchors;
    // The point count between the two anchors; for anchors {0, 3, 4}, segment 0 has degree 3 and
    // segment 1 has degree 1.
    return uint32_t(anchors[index + 1] - anchors[index]);
}

bool GR_BezierAccess::IsAtStrokeEnd() const
{
    // True at anchor 0 seen forwards or at the last anchor seen backwards; only these anchors can
    // join other strokes.
    return (index == 0 && !access.reversed) || (access.reversed && index + 1 == GetSegmentCount());
}

GR_Point2d GR_BezierAccess::GetStartPoint() const
{
    const GR_BezierPath2d& path = access.stroke->GetPath();
    return path.GetAnchorPoint(int(access.reversed ? index + 1 : index));
}

GR_Point2d GR_BezierAccess::GetHandlePoint() const
{
    const GR_BezierPath2d& path = access.stroke->GetPath();
    const int first = path.anchors[index];
    const int degree = int(GetDegree());
    if (degree <= 1)
        return GetStartPoint();
    // Reversed, the handle is the point just before anchor index + 1; for a cubic starting at
    // point 3 that is point 5 rather than point 4.
    return path.GetPoint(access.reversed ? first + degree - 1 : first + 1);
}

GR_BezierAccess GR_BezierAccess::Next() const
{
    if (IsAtStrokeEnd())
        return GR_BezierAccess(access.Next());
    // Around interior anchor index, the other end there is segment index - 1 seen backwards.
    if (!access.reversed)
        return GR_BezierAccess(GR_StrokeAccess(access.stroke, 1), index - 1);
    return GR_BezierAccess(GR_StrokeAccess(access.stroke, 0), index + 1);
}

GR_BezierAccess GR_BezierAccess::Previous() const
{
    if (IsAtStrokeEnd())
        return GR_BezierAccess(access.Previous());
    if (!access.reversed)
        return GR_BezierAccess(GR_StrokeAccess(access.stroke, 1), index - 1);
    return GR_BezierAccess(GR_StrokeAccess(access.stroke, 0), index + 1);
}

// An interior anchor always joins exactly two segment ends.
int GR_BezierAccess::GetValence() const { return IsAtStrokeEnd() ? access.CountLinked() : 2; }

void GR_BezierAccess::FillBezier(GR_Bezier2d& out) const
{
    const GR_BezierPath2d& path = access.stroke->GetPath();
    const int first = path.anchors[index];
    out.degree = int32_t(GetDegree());
    for (int i = 0; i <= out.degree; ++i)
        out.points[i] = path.GetPoint(first + i);
    // Points are copied in stroke order even for a reversed view.
    out.box.empty = 1;
}

bool GR_BezierAccess::LessByStartPoint(const GR_BezierAccess& a, const GR_BezierAccess& b)
{
    if (a.GetHomeLayer() != b.GetHomeLayer())
        return AddrLess(a.GetHomeLayer(), b.GetHomeLayer());
    const GR_Point2d pa = a.GetStartPoint();
    const GR_Point2d pb = b.GetStartPoint();
    if (pa.x != pb.x)
        return pa.x < pb.x;
    // Equal points compare false both ways, so they count as equivalent.
    return pa.y < pb.y;
}

bool GR_BezierAccess::LessByIndex(const GR_BezierAccess& a, const GR_BezierAccess& b)
{
    if (a.GetHomeLayer() != b.GetHomeLayer())
        return AddrLess(a.GetHomeLayer(), b.GetHomeLayer());
    if (a.access.stroke != b.access.stroke)
        return AddrLess(a.access.stroke, b.access.stroke);
    return a.index < b.index;
}
