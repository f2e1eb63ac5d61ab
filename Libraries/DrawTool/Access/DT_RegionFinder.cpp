// The closed area around a point when its boundary may lie in several
// layers: a ray to the right, the face of the stroke arrangement that the
// nearest crossing bounds, traced without touching the drawing, and a region
// built from copies of that face's strokes.

#include "Access/DT_CurrentDrawingAccess.h"

#include "Color/GR_Color.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_CurvePoint2d.h"
#include "Geometry/GR_Segment2d.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A walk that has not closed after this many stops is given up.
constexpr int kDT_RegionFinderMaxSteps = 1000;
constexpr double kDT_RegionFinderSameParam = 1e-9;
constexpr double kDT_RegionFinderSamePoint = 1e-6;
constexpr double kDT_RegionFinderPi = 3.14159265358979323846;

double DT_RegionFinderSnap(double v) { return std::floor(v * 1024.0 + 0.5) / 1024.0; }

double DT_RegionFinderEnd(const GR_VectorStroke* s) { return double(s->GetPath().SegmentCount()); }

// The direction of travel at t along the stroke, increasing parameter when
// dir is positive.
GR_Point2d DT_RegionFinderDirection(const GR_VectorStroke* s, double t, int dir)
{
    const GR_CurvePoint2d info = s->GetPath().GetPointInfo(t);
    GR_Point2d d = dir > 0 ? info.outTangent : info.inTangent;
    if (d.x == 0.0 && d.y == 0.0)
        d = dir > 0 ? info.inTangent : info.outTangent;
    return dir > 0 ? d : GR_Point2d(-d.x, -d.y);
}

bool DT_RegionFinderSameGeometry(const GR_VectorStroke* a, const GR_VectorStroke* b)
{
    const GR_BezierPath2d& pa = a->GetPath();
    const GR_BezierPath2d& pb = b->GetPath();
    if (pa.anchors != pb.anchors || pa.points.size() != pb.points.size())
        return false;
    for (size_t i = 0; i < pa.points.size(); ++i) {
        if (pa.points[i].x != pb.points[i].x || pa.points[i].y != pb.points[i].y)
            return false;
    }
    return true;
}

uint32_t DT_RegionFinderLayerIndex(const GR_VectorStroke* s) { return s->layer ? s->layer->index : 0; }

// Where the ray meets a stroke, with the direction that leaves the crossing
// heading down, so that the point lies on the walk's right.
struct DT_RegionFinderCrossing {
    double x = 0.0;
    GR_VectorStroke* stroke = nullptr;
    double t = 0.0;
    int dir = 1;
};

// One way out of a stop.
struct DT_RegionFinderExit {
    GR_VectorStroke* stroke = nullptr;
    int dir = 1;
    double t = 0.0;
    GR_Point2d tangent;
};

// Counter-clockwise angle from `from` to `to` in (0, 2 pi]: going straight
// back comes last.
double DT_RegionFinderTurn(const GR_Point2d& from, const GR_Point2d& to)
{
    double a = std::atan2(from.x * to.y - from.y * to.x, from.Dot(to));
    if (a <= 0.0)
        a += 2.0 * kDT_RegionFinderPi;
    return a;
}

// The walk around one face of the arrangement of the strokes on layers from
// minLayer up; the face stays on the walk's right.
class DT_RegionFinderWalk {
public:
    DT_RegionFinderWalk(const GR_GeometricHashTable& index, uint32_t minLayer, const GR_Segment2d& ray)
        : m_index(index), m_minLayer(minLayer), m_ray(ray)
    {
    }

    bool Trace(const DT_RegionFinderCrossing& start, GR_BezierPath2d& path,
               DT_CurrentDrawingAccess::QueryStrokeSet& strokes, double& limit)
    {
        path.Clear();
        strokes.clear();
        GR_VectorStroke* s = start.stroke;
        int dir = start.dir;
        double t = start.t;
        for (int step = 0; step < kDT_RegionFinderMaxSteps; ++step) {
            strokes.insert(s);
            std::vector<std::pair<GR_VectorStroke*, double>> star;
            const double stop = NextStop(s, dir, t, star);
            if (step > 0 && s == start.stroke && dir == start.dir &&
                (start.t - t) * dir >= -kDT_RegionFinderSameParam &&
                (stop - start.t) * dir >= -kDT_RegionFinderSameParam) {
                AppendPart(s, t, start.t, dir, path, limit);
                return true;
            }
            AppendPart(s, t, stop, dir, path, limit);
            DT_RegionFinderExit next;
            if (!ChooseExit(s, dir, stop, star, next))
                return false;
            s = next.stroke;
            dir = next.dir;
            t = next.t;
        }
        return false;
    }

private:
    // The parameter of the nearest crossing ahead (the stroke's end when
    // none), and the other strokes crossing there with their parameters.
    double NextStop(GR_VectorStroke* s, int dir, double t, std::vector<std::pair<GR_VectorStroke*, double>>& star)
    {
        double best = dir > 0 ? DT_RegionFinderEnd(s) : 0.0;
        const GR_Point2d here = s->GetPath().PointAt(t);
        GR_GeometricHashTable::StrokeSet near;
        m_index.CollectNearPath(s->GetPath(), near);
        std::vector<GR_VectorStroke*> ordered(near.begin(), near.end());
        std::sort(ordered.begin(), ordered.end(), GR_StrokeSerialLess());
        for (GR_VectorStroke* n : ordered) {
            // Strokes of one layer meet only at its joints, which the ring
            // of the stroke's end gives.
            if (n == s || n->layer == s->layer || DT_RegionFinderLayerIndex(n) < m_minLayer ||
                DT_RegionFinderSameGeometry(n, s))
                continue;
            GR_CurveIntersectionList hits;
            s->GetPath().Intersect(n->GetPath(), true, hits);
            for (const GR_CurveIntersection& hit : hits) {
                const double u = hit.first.t;
                if ((u - t) * dir <= kDT_RegionFinderSameParam)
                    continue;
                const GR_Point2d d = hit.first.point - here;
                if (d.Dot(d) < kDT_RegionFinderSamePoint * kDT_RegionFinderSamePoint)
                    continue;
                const double beyond = (u - best) * dir;
                if (beyond > kDT_RegionFinderSameParam)
                    continue;
                if (beyond < -kDT_RegionFinderSameParam) {
                    star.clear();
                    best = u;
                }
                star.emplace_back(n, hit.second.t);
            }
        }
        return best;
    }

    bool ChooseExit(GR_VectorStroke* s, int dir, double stop,
                    const std::vector<std::pair<GR_VectorStroke*, double>>& star, DT_RegionFinderExit& out)
    {
        std::vector<DT_RegionFinderExit> exits;
        auto add = [&exits](GR_VectorStroke* stroke, int d, double t) {
            const GR_Point2d tangent = DT_RegionFinderDirection(stroke, t, d);
            if (tangent.x != 0.0 || tangent.y != 0.0)
                exits.push_back(DT_RegionFinderExit{stroke, d, t, tangent});
        };
        const double end = dir > 0 ? DT_RegionFinderEnd(s) : 0.0;
        const bool atEnd = std::fabs(stop - end) <= kDT_RegionFinderSameParam;
        if (!atEnd)
            add(s, dir, stop);
        for (const auto& [n, v] : star) {
            if (v < DT_RegionFinderEnd(n) - kDT_RegionFinderSameParam)
                add(n, 1, v);
            if (v > kDT_RegionFinderSameParam)
                add(n, -1, v);
        }
        if (atEnd) {
            const GR_StrokeAccess own(s, dir > 0 ? 1u : 0u);
            for (GR_StrokeAccess e = own.Next(); !e.IsNull() && e != own; e = e.Next())
                add(e.stroke, e.reversed ? -1 : 1, e.reversed ? DT_RegionFinderEnd(e.stroke) : 0.0);
        }
        if (exits.empty())
            return false;
        const GR_Point2d in = DT_RegionFinderDirection(s, stop, dir);
        const GR_Point2d back(-in.x, -in.y);
        double bestTurn = std::numeric_limits<double>::infinity();
        for (const DT_RegionFinderExit& e : exits) {
            const double turn = DT_RegionFinderTurn(back, e.tangent);
            // Of pieces leaving the same way, the older stroke: any fixed
            // order gives the same boundary on every run.
            if (turn < bestTurn ||
                (turn == bestTurn && (e.stroke->serial < out.stroke->serial ||
                                      (e.stroke == out.stroke && e.dir < out.dir)))) {
                bestTurn = turn;
                out = e;
            }
        }
        return true;
    }

    // The stroke's part from t0 to t1 in travel order, its ends on the
    // exact stops and every point on the grid.
    void AppendPart(GR_VectorStroke* s, double t0, double t1, int dir, GR_BezierPath2d& path, double& limit)
    {
        if (std::fabs(t1 - t0) <= kDT_RegionFinderSameParam)
            return;
        GR_BezierPath2d part = s->GetPath();
        part.GetSubPath(std::min(t0, t1), std::max(t0, t1));
        if (part.points.empty())
            return;
        if (dir < 0)
            part.Reverse();
        const GR_Point2d a = s->GetPath().PointAt(t0);
        const GR_Point2d b = s->GetPath().PointAt(t1);
        part.points.front() = UT_Point2f{float(a.x), float(a.y)};
        part.points.back() = UT_Point2f{float(b.x), float(b.y)};
        for (UT_Point2f& p : part.points)
            p = UT_Point2f{float(DT_RegionFinderSnap(p.x)), float(DT_RegionFinderSnap(p.y))};
        GR_CurveIntersectionList hits;
        part.IntersectWith(m_ray, hits);
        for (const GR_CurveIntersection& hit : hits)
            limit = std::max(limit, hit.first.point.x);
        path.Append(part);
    }

    const GR_GeometricHashTable& m_index;
    uint32_t m_minLayer;
    GR_Segment2d m_ray;
};

GR_Box2d DT_RegionFinderGrown(const GR_Box2d& box, double by)
{
    GR_Box2d grown;
    if (box.empty)
        return grown;
    grown.AddPoint(GR_Point2d(box.minX - by, box.minY - by), 1);
    grown.AddPoint(GR_Point2d(box.maxX + by, box.maxY + by), 1);
    return grown;
}

// Components lying inside the boundary and sharing none of its strokes
// become holes of the region.
void DT_RegionFinderAddEnclosed(GR_VectorDrawingObj& drawing, uint32_t minLayer, const GR_BezierPath2d& boundary,
                                DT_CurrentDrawingAccess::QueryStrokeSet& strokes)
{
    const GR_Box2d box = DT_RegionFinderGrown(boundary.GetBounds(), 2.0);
    for (uint32_t i = minLayer; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayer(i);
        if (!layer->GetBounds().Overlaps(box))
            continue;
        for (GR_Component* component : layer->Components()) {
            if (!component->outer || !component->bounds.Overlaps(box))
                continue;
            GR_StrokeSet outer;
            component->outer->CollectStrokes(outer);
            if (outer.empty() || std::any_of(outer.begin(), outer.end(),
                                             [&strokes](GR_VectorStroke* s) { return strokes.count(s) != 0; }))
                continue;
            if (boundary.ContainsPoint((*outer.begin())->GetStartPoint(), true))
                strokes.insert(outer.begin(), outer.end());
        }
    }
}

} // namespace

GR_Contour* DT_CurrentDrawingAccess::GetPaintableContourAt(GR_Point2d& point, GR_Layer* hint)
{
    if (!m_drawing)
        return nullptr;
    UpdateSpatialIndex();
    // Stroke points lie on the grid: half a step below it the ray never
    // meets a point or a horizontal run of points.
    point.x = DT_RegionFinderSnap(point.x);
    point.y = DT_RegionFinderSnap(point.y) - 1.0 / 2048.0;
    if (!m_spatialIndex)
        return nullptr;
    const GR_Box2d bounds = m_drawing->GetBoundsBox();
    const double width = bounds.empty ? 0.0 : bounds.maxX - bounds.minX;
    const GR_Segment2d ray(point, GR_Point2d(point.x + width + 1.0, point.y));
    const uint32_t minLayer = hint ? hint->index : 0;

    const GR_Box2d rayBox = ray.GetBox();
    GR_GeometricHashTable::StrokeSet candidates;
    m_spatialIndex->CollectInBox(rayBox, candidates);
    std::vector<DT_RegionFinderCrossing> crossings;
    for (GR_VectorStroke* s : candidates) {
        if (DT_RegionFinderLayerIndex(s) < minLayer)
            continue;
        GR_CurveIntersectionList hits;
        s->GetPath().IntersectWith(ray, hits);
        for (const GR_CurveIntersection& hit : hits) {
            GR_Point2d d = hit.first.outTangent;
            if (d.x == 0.0 && d.y == 0.0)
                d = hit.first.inTangent;
            if (d.y == 0.0)
                continue; // grazing the ray: no side to walk
            crossings.push_back(DT_RegionFinderCrossing{hit.first.point.x, s, hit.first.t, d.y < 0.0 ? 1 : -1});
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const DT_RegionFinderCrossing& a, const DT_RegionFinderCrossing& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.stroke != b.stroke)
            return a.stroke->serial < b.stroke->serial;
        return a.t < b.t;
    });

    DT_RegionFinderWalk walk(*m_spatialIndex, minLayer, ray);
    double limit = -std::numeric_limits<double>::infinity();
    for (const DT_RegionFinderCrossing& c : crossings) {
        if (c.x <= limit)
            continue;
        GR_BezierPath2d boundary;
        QueryStrokeSet strokes;
        if (!walk.Trace(c, boundary, strokes, limit))
            return nullptr;
        limit = std::max(limit, c.x);
        if (!boundary.ContainsPoint(point, true))
            continue;
        DT_RegionFinderAddEnclosed(*m_drawing, minLayer, boundary, strokes);
        // A face all of whose strokes lie in one layer is a region of that
        // layer already.
        GR_Layer* only = (*strokes.begin())->layer;
        if (std::all_of(strokes.begin(), strokes.end(), [only](GR_VectorStroke* s) { return s->layer == only; })) {
            if (GR_Contour* contour = only->FindContourAt(point))
                return contour;
        }
        return BuildRegionFromStrokes(hint, point, strokes);
    }
    return nullptr;
}

GR_Contour* DT_CurrentDrawingAccess::BuildRegionFromStrokes(GR_Layer* target, const GR_Point2d& point,
                                                           const QueryStrokeSet& strokes)
{
    if (!m_drawing || strokes.empty())
        return nullptr;
    // The copies are merged and cut on a scratch drawing first, so that a
    // set of strokes enclosing nothing leaves the drawing and its history
    // untouched.
    GR_VectorDrawingObj scratch;
    DT_CurrentDrawingAccess work;
    work.SetDrawing(&scratch);
    std::vector<GR_StrokeData*> copies;
    for (GR_VectorStroke* s : strokes) {
        auto* data = new GR_StrokeData(s->data);
        data->leftColor = GR_ColorRef();
        data->rightColor = GR_ColorRef();
        data->lineStyle = GR_LineStyle(GR_LineStyle::kBoundary, 0, 1.0);
        copies.push_back(data);
    }
    GR_Layer* layer = work.AddStrokesAsNewLayer(copies, nullptr);
    GR_Contour* contour = layer ? layer->FindContourAt(point) : nullptr;
    if (!contour)
        return nullptr;

    GR_StrokeSet keep;
    contour->CollectStrokes(keep);
    for (GR_Component* nested : contour->nested) {
        if (nested->outer)
            nested->outer->CollectStrokes(keep);
    }
    work.BeginEdit(1);
    work.SetContourFillWithNested(contour, GR_ColorRef(new GR_Color(~uint64_t(0))));
    const std::vector<GR_VectorStroke*> all(layer->StrokesBegin(), layer->StrokesEnd());
    for (GR_VectorStroke* s : all) {
        if (keep.count(s))
            work.SetStrokeLineStyle(s, GR_LineStyle(GR_LineStyle::kNoLine, 0, 1.0));
        else
            work.RemoveStroke(s);
    }
    work.EndEdit();
    // The scratch drawing holds this one layer, unless the edit emptied it.
    if (scratch.GetLayerCount() != 1)
        return nullptr;

    std::vector<GR_StrokeData*> region;
    for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it)
        region.push_back(new GR_StrokeData((*it)->data));
    if (!target) {
        GR_Layer* bottom = AddStrokesAsNewLayerBelow(region, nullptr);
        return bottom ? bottom->FindContourAt(point) : nullptr;
    }
    GR_Layer* top = AddStrokesAsNewLayer(region, nullptr);
    if (!top)
        return nullptr;
    MoveLayerStrokes(top, target);
    return target->FindContourAt(point);
}
