// The read-only stroke questions of the drawing access: the stroke nearest
// the pointer, the strokes an outline catches, the pieces of one drawn line.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Query/DT_StrokePick.h"

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The index hands out strokes in address order; queries walk them in
// creation order so that ties go the same way on every run.
std::vector<GR_VectorStroke*> DT_StrokeQueriesByCreation(const GR_GeometricHashTable::StrokeSet& strokes)
{
    std::vector<GR_VectorStroke*> ordered(strokes.begin(), strokes.end());
    std::sort(ordered.begin(), ordered.end(), GR_StrokeSerialLess());
    return ordered;
}

// The outline with its closing segment, so that crossings of that segment
// count too.
GR_BezierPath2d DT_StrokeQueriesClosed(const GR_BezierPath2d& outline)
{
    GR_BezierPath2d closed = outline;
    if (closed.SegmentCount() > 0) {
        const GR_Point2d first = closed.GetAnchorPoint(0);
        const GR_Point2d last = closed.GetAnchorPoint(closed.AnchorCount() - 1);
        if (first.x != last.x || first.y != last.y)
            closed.AddLine(last, first);
    }
    return closed;
}

} // namespace

bool DT_CurrentDrawingAccess::PickStroke(const GR_Point2d& p, double maxSquaredDistance, DT_StrokePick& out)
{
    if (!m_drawing || !(maxSquaredDistance >= 0.0))
        return false;
    UpdateSpatialIndex();
    if (!m_spatialIndex)
        return false;
    // Only the cells of the few pixels round the pointer are looked at.
    const double r = std::sqrt(maxSquaredDistance);
    GR_Box2d box;
    box.AddPoint(GR_Point2d(p.x - r, p.y - r), 1);
    box.AddPoint(GR_Point2d(p.x + r, p.y + r), 1);
    GR_GeometricHashTable::StrokeSet candidates;
    m_spatialIndex->CollectInBox(box, candidates);

    double best = maxSquaredDistance;
    bool found = false;
    for (GR_VectorStroke* c : DT_StrokeQueriesByCreation(candidates)) {
        if (c->GetPointBounds().DistanceSquared(p) > best)
            continue;
        // The path search keeps only strictly nearer points; one step up
        // lets an equally near later stroke win.
        double distance = std::nextafter(best, std::numeric_limits<double>::infinity());
        double t = 0.0;
        if (c->FindNearest(p, distance, t) && distance <= best) {
            best = distance;
            out.stroke = c;
            out.position = t;
            found = true;
        }
    }
    return found;
}

void DT_CurrentDrawingAccess::FindStrokesInPath(const GR_BezierPath2d& outline, QueryStrokeSet& out)
{
    if (!m_drawing) {
        out.clear();
        return;
    }
    UpdateSpatialIndex();
    if (!m_spatialIndex || outline.points.empty())
        return;
    const GR_BezierPath2d closed = DT_StrokeQueriesClosed(outline);

    GR_GeometricHashTable::StrokeSet inBox;
    m_spatialIndex->CollectInBox(closed.GetBounds(), inBox);
    for (GR_VectorStroke* s : DT_StrokeQueriesByCreation(inBox)) {
        if (out.count(s))
            continue;
        if (closed.ContainsPoint(s->GetStartPoint(), true) || closed.ContainsPoint(s->GetEndPoint(), true))
            out.insert(s);
    }

    GR_GeometricHashTable::StrokeSet nearPath;
    m_spatialIndex->CollectNearPath(closed, nearPath);
    for (GR_VectorStroke* s : DT_StrokeQueriesByCreation(nearPath)) {
        if (out.count(s))
            continue;
        GR_CurveIntersectionList hits;
        if (closed.Intersect(s->GetPath(), true, hits) > 0 || !hits.empty())
            out.insert(s);
    }
}

void DT_CurrentDrawingAccess::CollectStrokeChain(GR_VectorStroke* stroke, QueryStrokeSet& out)
{
    // A worklist rather than recursion: a long line cut at many crossings
    // would otherwise go one stack frame deep per piece.
    std::vector<GR_VectorStroke*> pending{stroke};
    while (!pending.empty()) {
        GR_VectorStroke* s = pending.back();
        pending.pop_back();
        if (!s || !out.insert(s).second)
            continue;
        for (uint32_t end = 0; end < 2; ++end) {
            if (end == 0 ? s->data.startBreak : s->data.endBreak)
                continue;
            const GR_StrokeAccess own(s, end);
            for (GR_StrokeAccess e = own.Next(); !e.IsNull() && e != own; e = e.Next()) {
                if (e.stroke->data.lineStyle == s->data.lineStyle && !out.count(e.stroke))
                    pending.push_back(e.stroke);
            }
        }
    }
}
