/*
 * Keeps a stroke's geometry on the 1/1024 grid and its end tangents current: the constructors that
 * take a path or stroke data, and SetGeometry, all pass through SettleGeometry, which snaps every
 * point, straightens lines, then computes the tangents from the settled path. A global atomic
 * counter hands each stroke a creation serial, and a comparator orders strokes by geometry alone.
 */
#include "Vector/GR_VectorStroke.h"

#include "Geometry/GR_Bezier2d.h"

#include <atomic>
#include <cmath>

uint64_t GR_NextCreationSerial()
{
    // Starts at 1, and each call returns a distinct value even across threads; relaxed order is
    // enough because only uniqueness and growth are needed.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// endLinks is not copied, so the copy starts outside any ring; data is copied whole, breaks
// included.
GR_VectorStroke::GR_VectorStroke(const GR_VectorStroke& other)
    : homeLayer(other.homeLayer), layer(other.layer), startTangent(other.startTangent),
      endTangent(other.endTangent), data(other.data)
{
}

GR_VectorStroke::GR_VectorStroke(const GR_StrokeData& strokeData, GR_Layer* aLayer)
    : homeLayer(aLayer), layer(aLayer), data(strokeData)
{
    SettleGeometry();
}

GR_VectorStroke::GR_VectorStroke(const GR_BezierPath2d& path)
{
    data.path = path;
    SettleGeometry();
}

GR_VectorStroke::GR_VectorStroke(const GR_BezierPath2d& path, const GR_VectorStroke& model)
    : homeLayer(model.homeLayer), layer(model.layer), data(path, model.data)
{
    // The data constructor takes colours and pen from the model but not its breaks, so they are
    // copied here.
    data.startBreak = model.data.startBreak;
    data.endBreak = model.data.endBreak;
    SettleGeometry();
}

void GR_VectorStroke::SetGeometry(const GR_BezierPath2d& path)
{
    // Only points and anchors change; colours, pen and breaks stay.
    data.path.points = path.points;
    data.path.anchors = path.anchors;
    SettleGeometry();
}

void GR_VectorStroke::SettleGeometry()
{
    // Snapping comes first so that straightening and the tangents both see the grid positions that
    // coincident strokes share.
    for (UT_Point2f& p : data.path.points) {
        p.x = float(GR_SnapToGrid(double(p.x)));
        p.y = float(GR_SnapToGrid(double(p.y)));
    }
    data.path.StraightenLines();
    ComputeTangents();
}

void GR_VectorStroke::ComputeTangents()
{
    const GR_BezierPath2d& path = data.path;
    const int segments = path.SegmentCount();
    GR_Point2d start(0.0, 0.0);
    for (int i = 0; i < segments; ++i) {
        const GR_Point2d d = path.GetSegment(i).GetStartDirection();
        if (d.x != 0.0 || d.y != 0.0) {
            // Segments with a zero start direction are skipped; the first nonzero one is negated
            // so the start tangent points away from the stroke. If none exists the tangent stays
            // zero and IsDegenerate reports 1.
            start = GR_Point2d(-d.x, -d.y);
            break;
        }
    }
    GR_Point2d end(0.0, 0.0);
    for (int i = segments - 1; i >= 0; --i) {
        const GR_Point2d d = path.GetSegment(i).GetEndDirection();
        if (d.x != 0.0 || d.y != 0.0) {
            end = d;
            break;
        }
    }
    startTangent = UT_Point2f{float(start.x), float(start.y)};
    endTangent = UT_Point2f{float(end.x), float(end.y)};
}

int GR_VectorStroke::IsDegenerate() const
{
    if (data.path.anchors.size() < 2)
        return 1;
    if (startTangent.x == 0.0f && startTangent.y == 0.0f)
        return 1;
    if (endTangent.x == 0.0f && endTangent.y == 0.0f)
        return 1;
    return 0;
}

GR_Point2d GR_VectorStroke::GetStartPoint() const { return data.path.GetAnchorPoint(0); }

GR_Point2d GR_VectorStroke::GetEndPoint() const { return data.path.GetAnchorPoint(data.path.AnchorCount() - 1); }

GR_Point2d GR_VectorStroke::GetTangent(uint32_t atEnd) const
{
    const UT_Point2f& t = atEnd ? endTangent : startTangent;
    return GR_Point2d(t.x, t.y);
}

void GR_VectorStroke::SetSideColor(const GR_ColorRef& color, int side)
{
    if (side == 0)
        data.leftColor = color;
    else
        data.rightColor = color;
}

bool GR_VectorStrokeLess::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    const GR_BezierPath2d& pa = a->data.path;
    const GR_BezierPath2d& pb = b->data.path;
    if (pa.points.size() != pb.points.size())
        return pa.points.size() < pb.points.size();
    if (pa.anchors.size() != pb.anchors.size())
        return pa.anchors.size() < pb.anchors.size();
    // Anchor gaps compare each segment's point count, so a cubic followed by a line orders apart
    // from a line followed by a cubic even with equal totals.
    for (size_t i = 0; i + 1 < pa.anchors.size(); ++i) {
        const int na = pa.anchors[i + 1] - pa.anchors[i];
        const int nb = pb.anchors[i + 1] - pb.anchors[i];
        if (na != nb)
            return na < nb;
    }
    // Points compare by x, then y; strokes with all points equal are equivalent, which lets
    // identical strokes meet in a sorted set.
    for (size_t i = 0; i < pa.points.size(); ++i) {
        const UT_Point2f& p = pa.points[i];
        const UT_Point2f& q = pb.points[i];
        if (p.x != q.x || p.y != q.y) {
            if (p.x != q.x)
                return p.x < q.x;
            return p.y < q.y;
        }
    }
    return false;
}
