/*
 * Collects the contours of one connected part of the stroke graph and chooses which of them bounds
 * it from outside. Contours arrive through AddContour and go to the inner list while no outer is
 * set, widening the point and anchor boxes as they come. ChooseOuterContour then lays a probe line
 * just beside the extreme anchor and finds the stroke side at the lowest crossing along it. The
 * contour holding that side moves out of the inner list and becomes the outer one.
 */
#include "Vector/GR_Component.h"

#include "Geometry/GR_PlaneGeometry.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <set>

namespace {
constexpr double kHalfGrid = 0.00048828125;
} // namespace

void GR_Component::AddContour(GR_Contour* contour)
{
    if (contour != outer)
        inner.push_back(contour);
    // Both boxes grow for every contour, the outer one included.
    bounds.AddBox(contour->bounds);
    anchorBounds.AddBox(contour->GetAnchorBounds());
}

int GR_Component::GetProbeLine(GR_Segment2d& segment, int& vertical) const
{
    const GR_Box2d& a = anchorBounds;
    const GR_Box2d& b = bounds;
    if (a.empty)
        return 0;
    const double aw = a.maxX - a.minX;
    const double ah = a.maxY - a.minY;
    // When the anchor box has extent, the line crosses its longer side half a step past its
    // minimum, so it never passes through that anchor exactly.
    if (aw != 0.0 || ah != 0.0) {
        if (aw > ah) {
            const double x = a.minX + kHalfGrid;
            segment = GR_Segment2d(GR_Point2d(x, b.minY - 1.0), GR_Point2d(x, b.maxY + 1.0), 1, 1);
            vertical = 1;
        } else {
            const double y = a.minY + kHalfGrid;
            segment = GR_Segment2d(GR_Point2d(b.minX - 1.0, y), GR_Point2d(b.maxX + 1.0, y), 1, 1);
            vertical = 0;
        }
        return 1;
    }
    const double bw = b.maxX - b.minX;
    const double bh = b.maxY - b.minY;
    if (bw == 0.0 && bh == 0.0)
        return 0;
    const double ax = a.minX;
    const double ay = a.minY;
    if (bw > bh) {
        // With a single anchor, the line goes to whichever side has more room; for bounds 0..10
        // and an anchor at x = 8, 8 > 2 gives x = 8 - half step.
        const double x = (ax - b.minX > b.maxX - ax) ? ax - kHalfGrid : ax + kHalfGrid;
        segment = GR_Segment2d(GR_Point2d(x, b.minY - 1.0), GR_Point2d(x, b.maxY + 1.0), 1, 1);
        vertical = 1;
    } else {
        const double y = (ay - b.minY > b.maxY - ay) ? ay - kHalfGrid : ay + kHalfGrid;
        segment = GR_Segment2d(GR_Point2d(b.minX - 1.0, y), GR_Point2d(b.maxX + 1.0, y), 1, 1);
        vertical = 0;
    }
    return 1;
}

void GR_Component::ChooseOuterContour()
{
    if (inner.empty())
        return;
    // A lone contour is taken as outer without probing.
    if (inner.size() == 1) {
        outer = inner.front();
        inner.clear();
        return;
    }
    GR_Segment2d probe;
    int vertical = 0;
    if (!GetProbeLine(probe, vertical))
        return;
    const GR_Box2d probeBox = probe.GetBox();
    const GR_Point2d probeDir = probe.end - probe.start;
    // Starts beyond the bounds, so any real crossing replaces it.
    GR_Point2d best(bounds.maxX + 1.0, bounds.maxY + 1.0);
    GR_StrokeAccess chosen;
    std::set<const GR_VectorStroke*> seen;
    for (const GR_Contour* contour : inner) {
        contour->ForEach([&](const GR_StrokeAccess& d) {
            // The box tests come first: most strokes of a large component
            // lie off the probe, and a stroke failing them fails again on
            // its other side (the best crossing only moves closer).
            const GR_Box2d box = d.stroke->GetPointBounds();
            if (box.empty || !box.Overlaps(probeBox))
                return;
            // A stroke beginning past the best crossing along the probe cannot hold a lower one.
            if ((vertical ? box.minY : box.minX) > (vertical ? best.y : best.x))
                return;
            // Both sides of a stroke are on the rings, but its curve is intersected only once.
            if (!seen.insert(d.stroke).second)
                return;
            GR_CurveIntersectionList records;
            d.stroke->GetPath().IntersectWith(probe, records);
            for (const GR_CurveIntersection& r : records) {
                const GR_Point2d& q = r.second.point;
                if (!(vertical ? q.y < best.y : q.x < best.x))
                    continue;
                best = q;
                GR_Point2d dir = r.first.inTangent;
                if (dir.x == 0.0 && dir.y == 0.0)
                    dir = r.first.outTangent;
                // The sign of the cross product between the probe direction and the curve tangent
                // picks which side of the stroke faces the probe's start.
                chosen = GR_StrokeAccess(d.stroke, GR_CrossProduct(probeDir, dir) < 0.0 ? 1u : 0u);
                const GR_StrokeAccessCoincidentLess coincident;
                // Bounded by the ring's length in case of a cyclic tie.
                for (int guard = chosen.CountLinked(); guard > 0 && coincident(chosen, chosen.Next()); --guard)
                    chosen = chosen.Next();
            }
        });
    }
    if (chosen.IsNull())
        return;
    // Whichever contour runs along the chosen side becomes outer; if none does, the lists stay as
    // they were.
    for (auto it = inner.begin(); it != inner.end(); ++it) {
        bool holds = false;
        (*it)->ForEach([&](const GR_StrokeAccess& d) { holds = holds || d == chosen; });
        if (holds) {
            outer = *it;
            inner.erase(it);
            return;
        }
    }
}

int GR_Component::GetProbePoint(GR_Point2d& point) const
{
    // Falls back to the first inner contour while no outer has been chosen.
    const GR_Contour* c = outer ? outer : (inner.empty() ? nullptr : inner.front());
    if (!c || c->first.IsNull())
        return 0;
    point = c->first.GetStartPoint();
    return 1;
}

void GR_Component::CollectStrokes(std::set<GR_VectorStroke*>& out) const
{
    // Going through a set means a stroke shared by two contours appears only once.
    if (outer)
        outer->CollectStrokes(out);
    for (const GR_Contour* c : inner)
        c->CollectStrokes(out);
}
