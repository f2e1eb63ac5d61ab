/*
 * Answers geometry and colour questions for one closed ring of stroke sides, which ForEach walks
 * from the access held in first. The constructor takes the box over every path point of the ring,
 * and most tests reject against it before looking at curves. Point containment shoots a ray to the
 * right and sums the signed crossings of each side. Painting and stroke collection reach the
 * nested components as well, through their outer contours.
 */
#include "Vector/GR_Contour.h"

#include "Geometry/GR_Bezier2d.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_VectorStroke.h"

#include <cmath>

namespace {

constexpr double kContourHalfGrid = 0.00048828125;

void AddPathPoints(GR_Box2d& box, const GR_BezierPath2d& path)
{
    for (const UT_Point2f& p : path.points)
        box.AddPoint(GR_Point2d(p.x, p.y), 1);
}

} // namespace

GR_Contour::GR_Contour(const GR_StrokeAccess& aFirst) : first(aFirst)
{
    // The box holds control points as well as anchors, so it covers every curve of the ring.
    ForEach([this](const GR_StrokeAccess& d) { AddPathPoints(bounds, d.stroke->GetPath()); });
}

void GR_Contour::GetPath(GR_BezierPath2d& path) const
{
    path.Clear();
    ForEach([&path](const GR_StrokeAccess& d) {
        // A reversed side adds its stroke in path order and any other side adds it backwards, so
        // the pieces join head to tail around the ring.
        if (d.reversed)
            path.Append(d.stroke->GetPath());
        else
            path.AppendReversed(d.stroke->GetPath());
    });
}

GR_Box2d GR_Contour::GetAnchorBounds() const
{
    GR_Box2d box;
    ForEach([&box](const GR_StrokeAccess& d) {
        const GR_BezierPath2d& path = d.stroke->GetPath();
        // Anchors only, so this box can be smaller than bounds when handles bulge out.
        for (uint16_t a : path.anchors)
            box.AddPoint(path.GetPoint(a), 1);
    });
    return box;
}

int GR_Contour::Contains(const GR_Point2d& point, int nonZero, double* crossingX) const
{
    if (!bounds.Contains(point))
        return 0;
    // One unit longer than the box is wide, so the ray always leaves it.
    const double length = (bounds.maxX - bounds.minX) + 1.0;
    const GR_Segment2d probe(point, GR_Point2d(point.x + length, point.y), 1, 1);
    int sum = 0;
    bool endHit = false;
    double minT = 1.0;
    ForEach([&](const GR_StrokeAccess& d) {
        bool hit = false;
        const int s = d.stroke->GetPath().CountCrossings(probe, hit, minT);
        // Each side adds its count with a sign set by which side it is, so a stroke bordering this
        // ring on one side only still counts.
        sum += d.reversed ? s : -s;
        endHit = endHit || hit;
    });
    // A ray that meets a curve end gives no answer and counts as outside.
    if (endHit)
        return 0;
    // minT is the smallest ray parameter over all sides, giving the x of the nearest crossing.
    if (crossingX)
        *crossingX = point.x + minT * length;
    // Sums of 4 and 8 are inside here; a sum of 2 is not, since 2 % 4 is not 0.
    if (nonZero)
        return sum != 0 && sum % 4 == 0 ? 1 : 0;
    // Even-odd: 4 and -4 are inside, while 8 leaves remainder 0 and counts as outside.
    const int r = sum % 8;
    return r == 4 || r == -4 ? 1 : 0;
}

int GR_Contour::IsOuter() const { return component && component->outer == this ? 1 : 0; }

void GR_Contour::SetFillColor(const GR_ColorRef& color) const
{
    ForEach([&color](const GR_StrokeAccess& d) { d.SetLeftColor(color); });
}

void GR_Contour::PaintRegion(const GR_ColorRef& color) const
{
    // Nested islands get the colour on their outer contours too, so the region's fill reaches
    // their edges.
    SetFillColor(color);
    for (const GR_Component* island : nested)
        if (island->outer)
            island->outer->SetFillColor(color);
}

void GR_Contour::CollectStrokes(GR_StrokeSet& out) const
{
    ForEach([&out](const GR_StrokeAccess& d) { out.insert(d.stroke); });
}

void GR_Contour::CollectRegionStrokes(GR_StrokeSet& out) const
{
    CollectStrokes(out);
    for (const GR_Component* island : nested)
        if (island->outer)
            island->outer->CollectStrokes(out);
}

int GR_Contour::IsOutsidePath(const GR_BezierPath2d& path, int nonZero) const
{
    // An empty path is never reported as outside.
    if (path.points.empty())
        return 0;
    if (bounds.empty || !bounds.Overlaps(path.GetBounds()))
        return 1;
    int outside = 1;
    ForEach([&](const GR_StrokeAccess& d) {
        // Once one stroke fails, the remaining strokes are still visited but not tested.
        if (outside && !d.stroke->GetPath().IsOutside(path, nonZero != 0))
            outside = 0;
    });
    return outside;
}

int GR_Contour::ContainsPath(const GR_BezierPath2d& path, int nonZero) const
{
    GR_Box2d anchorBox;
    for (uint16_t a : path.anchors)
        anchorBox.AddPoint(path.GetPoint(a), 1);
    // A path without anchors is never contained.
    if (anchorBox.empty || bounds.empty)
        return 0;
    if (anchorBox.minX < bounds.minX || anchorBox.maxX > bounds.maxX || anchorBox.minY < bounds.minY ||
        anchorBox.maxY > bounds.maxY)
        return 0;
    // The start anchor must be inside, and no stroke of the ring may cross the path; together
    // these keep the whole path inside.
    if (!Contains(path.GetAnchorPoint(0), nonZero, nullptr))
        return 0;
    int inside = 1;
    ForEach([&](const GR_StrokeAccess& d) {
        GR_CurveIntersectionList records;
        if (inside && d.stroke->GetPath().Intersect(path, true, records) != 0)
            inside = 0;
    });
    return inside;
}

int GR_Contour::GetCutLine(GR_Segment2d& segment, int& vertical) const
{
    const GR_Box2d a = GetAnchorBounds();
    if (a.empty)
        return 0;
    const double w = a.maxX - a.minX;
    const double h = a.maxY - a.minY;
    if (w == 0.0 && h == 0.0)
        return 0;
    const GR_Box2d& c = bounds;
    if (w > h) {
        vertical = 1;
        // The line runs across the longer side through the anchor box's middle, snapped and pulled
        // back half a step; for x from 0 to 10 it lies just below the snapped 5.
        const double m = GR_SnapToGrid((a.minX + a.maxX) * 0.5) - kContourHalfGrid;
        segment = GR_Segment2d(GR_Point2d(m, GR_SnapToGrid(c.minY - 1.0)), GR_Point2d(m, GR_SnapToGrid(c.maxY + 1.0)), 1,
                               1);
    } else {
        vertical = 0;
        const double m = GR_SnapToGrid((a.minY + a.maxY) * 0.5) - kContourHalfGrid;
        segment = GR_Segment2d(GR_Point2d(GR_SnapToGrid(c.minX - 1.0), m), GR_Point2d(GR_SnapToGrid(c.maxX + 1.0), m), 1,
                               1);
    }
    return 1;
}

int GR_Contour::IntersectSegment(const GR_Segment2d& segment, GR_CurveIntersectionList& records) const
{
    int total = 0;
    // Records of every side go into the one list; the return value is the sum of the counts
    // reported.
    ForEach([&](const GR_StrokeAccess& d) { total += d.stroke->GetPath().IntersectWith(segment, records); });
    return total;
}
