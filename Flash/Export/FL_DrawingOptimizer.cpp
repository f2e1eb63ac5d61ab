/*
 * Prepares a working copy of a vector drawing for export and orders its edges. SetDrawing resets
 * the state kept per drawing. RemoveAuxiliaryStrokes drops cutter and boundary strokes, and
 * ConvertStrokes stores each stroke's path limited to degree 2 in m_converted. SimplifyQuadratics
 * and MergeStraightRuns rewrite those stored paths, measuring in pixels, so movieWidth,
 * movieHeight and both scales must be set first. MergeLayers links overlapping layers in a graph,
 * gives each layer a level, and moves the converted strokes into one new layer per level.
 * BuildEdgeOrder then walks one layer's strokes, choosing each next edge by an estimated bit cost,
 * first around joints and then through a spatial candidate index.
 */
#include "Export/FL_DrawingOptimizer.h"

#include "Fitting/GR_PathUtilities.h"
#include "Geometry/GR_BezierFlattener.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_PlaneGeometry.h"
#include "Geometry/GR_Segment2d.h"
#include "Vector/GR_Joint.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks a layer without a single pen colour; two layers that both carry it are not taken to share
// a pen.
constexpr uint64_t kNoPenColor = ~uint64_t(0);
// Room that temporary paths take before they are filled.
constexpr size_t kPathPoints = 128;
constexpr size_t kPathAnchors = 32;

// Binary digits of n; 0 for 0.
int BitLength(uint64_t n)
{
    // BitLength(1) is 1, BitLength(5) is 3 and BitLength(8) is 4.
    int bits = 0;
    for (; n != 0; n >>= 1)
        ++bits;
    return bits;
}

void ReservePath(GR_BezierPath2d& path)
{
    path.points.reserve(kPathPoints);
    path.anchors.reserve(kPathAnchors);
}

GR_Box2d Union(GR_Box2d a, const GR_Box2d& b)
{
    a.AddBox(b);
    return a;
}

} // namespace

// --- layer graph -----------------------------------------------------------

void FL_DrawingOptimizer::Graph::Clear()
{
    m_nodeOf.clear();
    m_nodes.clear();
}

FL_DrawingOptimizer::LayerNode* FL_DrawingOptimizer::Graph::AddLayer(GR_Layer* layer)
{
    // Each layer gets one node, and adding it again returns that node.
    if (LayerNode* existing = FindNode(layer))
        return existing;
    m_nodes.push_back(std::make_unique<LayerNode>());
    LayerNode* node = m_nodes.back().get();
    node->layers.push_back(layer);
    m_nodeOf[layer] = node;
    return node;
}

FL_DrawingOptimizer::LayerNode* FL_DrawingOptimizer::Graph::FindNode(GR_Layer* layer) const
{
    const auto it = m_nodeOf.find(layer);
    return it == m_nodeOf.end() ? nullptr : it->second;
}

void FL_DrawingOptimizer::Graph::Connect(LayerNode* upper, LayerNode* lower, int weight)
{
    // The link is stored on both nodes with the same weight; connecting a pair again keeps the
    // larger weight, so a weight-1 link never drops back to 0.
    auto [down, addedDown] = upper->lower.emplace(lower, weight);
    if (!addedDown)
        down->second = std::max(down->second, weight);
    auto [up, addedUp] = lower->upper.emplace(upper, weight);
    if (!addedUp)
        up->second = std::max(up->second, weight);
}

bool FL_DrawingOptimizer::LineStyleLess::operator()(const GR_LineStyle& a, const GR_LineStyle& b) const
{
    // The ids compare as signed, so ids with the top bit set sort before the others; the all-ones
    // id, for one, compares as -1.
    const int64_t ca = int64_t(a.GetColorId());
    const int64_t cb = int64_t(b.GetColorId());
    if (ca != cb)
        return ca < cb;
    if (a.GetType() != b.GetType())
        return a.GetType() < b.GetType();
    return a.GetWidth() < b.GetWidth();
}

// --- set-up ----------------------------------------------------------------

FL_DrawingOptimizer::FL_DrawingOptimizer(CM_PaletteList* palettes) : m_access(&m_graphicOps)
{
    // m_access is built on m_graphicOps, so the palettes given here reach the stroke edits as
    // well.
    m_graphicOps.SetPaletteList(palettes);
}

void FL_DrawingOptimizer::SetPaletteList(CM_PaletteList* palettes) { m_graphicOps.SetPaletteList(palettes); }

void FL_DrawingOptimizer::SetDrawing(GR_DrawingObj* drawing)
{
    m_access.SetDrawing(drawing);
    // Everything keyed by stroke or layer pointers is dropped, so nothing from the previous
    // drawing is reused.
    m_converted.clear();
    m_candidates.Clear();
    m_visited.clear();
}

const GR_StrokeData* FL_DrawingOptimizer::GetConvertedData(GR_VectorStroke* stroke) const
{
    const auto it = m_converted.find(stroke);
    return it == m_converted.end() ? nullptr : &it->second;
}

GR_Point2d FL_DrawingOptimizer::ToPixels(const GR_Point2d& p) const
{
    // A drawing x of 0.1 in a 500-wide movie with a horizontal scale of 2 gives 100 pixels.
    return GR_Point2d(p.x * movieWidth * horizontalScale, p.y * movieHeight * verticalScale);
}

// --- strokes ---------------------------------------------------------------

void FL_DrawingOptimizer::RemoveAuxiliaryStrokes()
{
    GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return;
    // Every removal falls between one BeginEdit and its EndEdit.
    m_access.BeginEdit(1);
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(i))->Strokes()) {
            const uint8_t type = stroke->data.lineStyle.GetType();
            if (type == GR_LineStyle::kCutter || type == GR_LineStyle::kBoundary)
                m_access.RemoveStroke(stroke);
        }
    }
    m_access.EndEdit();
}

void FL_DrawingOptimizer::ConvertStrokes()
{
    m_converted.clear();
    GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return;
    // Each stroke's entry gets its path limited to degree 2, along with the stroke's colours and
    // line style, so the entry can stand in for the stroke's data when MergeLayers copies it.
    const GR_DegreeLimit limit(2, 100.0);
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(i))->Strokes()) {
            GR_StrokeData& entry = m_converted[stroke];
            GR_LimitPathDegree(limit, stroke->data.path, entry.path);
            entry.leftColor = stroke->data.leftColor;
            entry.rightColor = stroke->data.rightColor;
            entry.lineStyle = stroke->data.lineStyle;
        }
    }
}

void FL_DrawingOptimizer::AppendQuadratic(const GR_Point2d& p0, const GR_Point2d& c, const GR_Point2d& p2,
                                          GR_BezierPath2d& out) const
{
    // All three points are rounded to whole pixels before the flatness test.
    const auto round = [](const GR_Point2d& p) { return GR_Point2d(std::floor(p.x + 0.5), std::floor(p.y + 0.5)); };
    const GR_Point2d r0 = round(ToPixels(p0));
    const GR_Point2d rc = round(ToPixels(c));
    const GR_Point2d r2 = round(ToPixels(p2));
    const GR_Point2d chord = r2 - r0;
    const double chordSquared = chord.x * chord.x + chord.y * chord.y;
    const GR_Point2d toC = rc - r0;
    // t places the control point's projection along the chord; only when it falls within the chord
    // can the curve be taken as straight.
    const double t = chordSquared > 0.0 ? (toC.x * chord.x + toC.y * chord.y) / chordSquared : 0.0;
    if (t >= 0.0 && t <= 1.0) {
        const GR_Point2d nearest = GR_Segment2d(r0, r2).NearestPoint(rc);
        // A rounded control point less than 0.3 pixel from the chord gives a line; p0 (0, 0), c
        // (5, 0.2), p2 (10, 0) in pixels round c to (5, 0), which lies on the chord.
        if (std::hypot(rc.x - nearest.x, rc.y - nearest.y) < 0.3) {
            out.AddLine(p0, p2);
            return;
        }
    }
    // factor turns squared drawing lengths into square pixels, and a leg shorter than one pixel
    // gives a line.
    const double factor = (movieWidth * horizontalScale) * (movieHeight * verticalScale);
    const GR_Point2d leg1 = p0 - c;
    const GR_Point2d leg2 = c - p2;
    const double l1 = (leg1.x * leg1.x + leg1.y * leg1.y) * factor;
    const double l2 = (leg2.x * leg2.x + leg2.y * leg2.y) * factor;
    if (l1 < 1.0 || l2 < 1.0) {
        out.AddLine(p0, p2);
        return;
    }
    GR_Bezier2d curve;
    curve.degree = 2;
    curve.points[0] = p0;
    curve.points[1] = c;
    curve.points[2] = p2;
    // The ratio's bounds are met by products, so that legs of exactly 1 and
    // 7 keep their curve whatever a division would round to.
    if (l1 * 7.0 >= l2 && l1 <= l2 * 7.0) {
        out.AddSegment(curve);
        return;
    }
    // Legs whose squared lengths differ by more than 7 to 1, such as 1 and 8, are flattened into
    // lines instead of kept as one quadratic.
    GR_BezierFlattener flattener(std::sqrt(movieWidth * movieHeight * horizontalScale * verticalScale));
    flattener.Flatten(curve);
    std::vector<GR_Point2d> samples;
    GR_Point2d point;
    while (flattener.GetNextPoint(point))
        samples.push_back(point);
    // A curve that flattens to fewer than two points becomes a single line.
    if (samples.size() < 2) {
        out.AddLine(p0, p2);
        return;
    }
    // The ends stay exactly where the neighbouring segments meet them.
    samples.front() = p0;
    samples.back() = p2;
    for (size_t i = 1; i < samples.size(); ++i)
        out.AddLine(samples[i - 1], samples[i]);
}

void FL_DrawingOptimizer::SimplifyQuadratics()
{
    // Each entry's path is rebuilt: lines are copied as they are and quadratics go through
    // AppendQuadratic, which may turn them into lines.
    for (auto& [stroke, entry] : m_converted) {
        const GR_BezierPath2d& path = entry.path;
        GR_BezierPath2d result;
        ReservePath(result);
        for (int k = 0; k < path.SegmentCount(); ++k) {
            const int degree = path.anchors[size_t(k) + 1] - path.anchors[size_t(k)];
            if (degree <= 1) {
                result.AddSegment(path.GetSegment(k));
            } else if (degree == 2) {
                const int at = path.anchors[size_t(k)];
                AppendQuadratic(path.GetPoint(at), path.GetPoint(at + 1), path.GetPoint(at + 2), result);
            }
            // Higher degrees do not come out of the conversion.
        }
        // Only points and anchors are moved in, so the path's other members stay as they were.
        entry.path.points = std::move(result.points);
        entry.path.anchors = std::move(result.anchors);
    }
}

void FL_DrawingOptimizer::MergeCollinearPoints(const std::vector<GR_Point2d>& points, GR_BezierPath2d& out) const
{
    // Every emitted point gets its own anchor, so the output is a chain of lines. With fewer than
    // three points, each is kept.
    out.Clear();
    const auto emit = [&out](const GR_Point2d& p) {
        out.points.push_back(UT_Point2f{float(p.x), float(p.y)});
        out.anchors.push_back(uint16_t(out.points.size() - 1));
    };
    if (points.size() < 3) {
        for (const GR_Point2d& p : points)
            emit(p);
        return;
    }
    emit(points[0]);
    size_t s = 0;
    size_t e = 1;
    size_t candidate = 1;
    // s to e is the reference segment, measured in pixels. A point whose projection falls before
    // 0.99 of the segment, or that lies 0.1 pixel or more from it, emits the previous candidate,
    // which becomes the new start, with the tested point as the new end. The last candidate always
    // ends the chain.
    for (size_t i = 2; i < points.size(); ++i) {
        const GR_Point2d ps = ToPixels(points[s]);
        const GR_Point2d pe = ToPixels(points[e]);
        const GR_Point2d p = ToPixels(points[i]);
        const GR_Point2d along = pe - ps;
        const double lengthSquared = along.x * along.x + along.y * along.y;
        const double t = lengthSquared > 0.0 ? ((p.x - ps.x) * along.x + (p.y - ps.y) * along.y) / lengthSquared : 0.0;
        const GR_Point2d nearest = GR_Segment2d(ps, pe).NearestPoint(p);
        if (t < 0.99 || std::hypot(p.x - nearest.x, p.y - nearest.y) >= 0.1) {
            emit(points[candidate]);
            s = candidate;
            e = i;
        }
        candidate = i;
    }
    emit(points[candidate]);
}

void FL_DrawingOptimizer::MergeStraightRuns()
{
    for (auto& [stroke, entry] : m_converted) {
        const GR_BezierPath2d& path = entry.path;
        GR_BezierPath2d result;
        ReservePath(result);
        const int segments = path.SegmentCount();
        // A segment is a line when its anchors are one point apart.
        const auto isLine = [&path](int k) { return path.anchors[size_t(k) + 1] - path.anchors[size_t(k)] == 1; };
        for (int k = 0; k < segments;) {
            if (!isLine(k)) {
                result.AddSegment(path.GetSegment(k));
                ++k;
                continue;
            }
            int end = k;
            while (end < segments && isLine(end))
                ++end;
            // A lone line is copied as it is; a run of lines from k up to end passes its end - k +
            // 1 anchor points through MergeCollinearPoints.
            if (end - k == 1) {
                result.AddSegment(path.GetSegment(k));
            } else {
                std::vector<GR_Point2d> run;
                run.reserve(size_t(end - k) + 1);
                for (int a = k; a <= end; ++a)
                    run.push_back(path.GetAnchorPoint(a));
                GR_BezierPath2d thinned;
                ReservePath(thinned);
                MergeCollinearPoints(run, thinned);
                result.Append(thinned);
            }
            k = end;
        }
        entry.path.points = std::move(result.points);
        entry.path.anchors = std::move(result.anchors);
    }
}

// --- layers ----------------------------------------------------------------

void FL_DrawingOptimizer::CollectLayers()
{
    // The graph gets one node per layer, and m_layerOrder keeps each layer's drawing index for the
    // sort in AssignLevels.
    m_graph.Clear();
    m_layerOrder.clear();
    GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        GR_Layer* layer = drawing->GetLayer(uint32_t(i));
        m_layerOrder.emplace(layer, i);
        m_graph.AddLayer(layer);
    }
}

void FL_DrawingOptimizer::ConnectLayers()
{
    GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return;
    // The line, fill, translucent and whole bounds of each layer are gathered once, so the pair
    // loop only compares boxes.
    struct Boxes {
        GR_Box2d line;
        GR_Box2d fill;
        GR_Box2d translucent;
        GR_Box2d whole;
        uint64_t pen = kNoPenColor;
    };
    const size_t count = drawing->GetLayerCount();
    std::vector<Boxes> boxes(count);
    for (size_t i = 0; i < count; ++i) {
        GR_Layer* layer = drawing->GetLayer(uint32_t(i));
        Boxes& b = boxes[i];
        b.line = layer->GetLineBounds();
        b.fill = layer->GetFilledBounds();
        b.translucent = layer->GetTranslucentFillBounds(m_graphicOps);
        b.whole = Union(b.line, b.fill);
        b.pen = layer->GetSinglePenColor();
    }
    for (size_t i = 0; i < count; ++i) {
        LayerNode* upper = m_graph.AddLayer(drawing->GetLayer(uint32_t(i)));
        const Boxes& u = boxes[i];
        for (size_t j = 0; j < i; ++j) {
            LayerNode* lower = m_graph.AddLayer(drawing->GetLayer(uint32_t(j)));
            const Boxes& l = boxes[j];
            const bool samePen = u.pen != kNoPenColor && u.pen == l.pen;
            // Layer i lies above every earlier layer j. Weight 1, which forces i to a higher level
            // than j, is used when i's translucent fill meets j's fill, i's fill meets j's lines,
            // or their lines meet without one shared pen. Any other overlap of the whole bounds
            // gives weight 0; disjoint layers are not linked.
            if (u.translucent.Overlaps(l.fill) || u.fill.Overlaps(l.line) || (!samePen && u.line.Overlaps(l.line)))
                Graph::Connect(upper, lower, 1);
            else if (u.whole.Overlaps(l.whole))
                Graph::Connect(upper, lower, 0);
        }
    }
}

void FL_DrawingOptimizer::AssignLevels()
{
    std::vector<LayerNode*> stack;
    for (const auto& node : m_graph.Nodes()) {
        // remaining counts the lower links not yet settled, and nodes without any start at level
        // 0. Since every link runs from a later layer to an earlier one, the graph has no cycle
        // and every node is reached. Each node's level is the largest lower level plus the link's
        // weight: if B's translucent fill meets A's fill, B is at level 1, and C, which meets B
        // only by its bounds, joins level 1 as well.
        node->remaining = int(node->lower.size());
        node->level = 0;
        node->visited = 0;
        if (node->remaining == 0)
            stack.push_back(node.get());
    }
    m_groups.clear();
    while (!stack.empty()) {
        LayerNode* node = stack.back();
        stack.pop_back();
        node->visited = 1;
        // The group list grows to hold the node's level.
        if (m_groups.size() <= size_t(node->level))
            m_groups.resize(size_t(node->level) + 1);
        auto& group = m_groups[size_t(node->level)];
        group.insert(group.end(), node->layers.begin(), node->layers.end());
        for (auto& [up, weight] : node->upper) {
            up->level = std::max(up->level, node->level + weight);
            if (--up->remaining == 0)
                stack.push_back(up);
        }
    }
    // Every run of one drawing gives the same file: the layers of a group
    // are visited in drawing order.
    const auto drawingOrder = [this](const GR_Layer* a, const GR_Layer* b) {
        return m_layerOrder[a] < m_layerOrder[b];
    };
    for (auto& group : m_groups)
        std::sort(group.begin(), group.end(), drawingOrder);
}

void FL_DrawingOptimizer::MergeLayers()
{
    // The three passes must run in this order, and each starts from a cleared graph.
    CollectLayers();
    ConnectLayers();
    AssignLevels();
    if (GetDrawing()) {
        m_access.BeginEdit(1);
        for (const auto& group : m_groups) {
            // Each level becomes one new layer that takes the strokes of all its layers in drawing
            // order, using the converted data where there is any.
            GR_Layer* merged = m_access.InsertLayer(nullptr);
            for (GR_Layer* layer : group) {
                // The strokes are copied out first, because adding and removing strokes changes
                // the layer's own list.
                const std::vector<GR_VectorStroke*> strokes(layer->StrokesBegin(), layer->StrokesEnd());
                for (GR_VectorStroke* stroke : strokes) {
                    const GR_StrokeData* converted = GetConvertedData(stroke);
                    GR_VectorStroke* copy = m_access.AddStroke(converted ? *converted : stroke->data, layer);
                    if (copy)
                        m_access.MoveStroke(copy, merged);
                    m_access.RemoveStroke(stroke);
                }
            }
        }
        m_access.EndEdit();
    }
    // Graph, groups and order are cleared, since they point at layers that are now empty.
    m_graph.Clear();
    m_groups.clear();
    m_layerOrder.clear();
}

// --- edge order ------------------------------------------------------------

int FL_DrawingOptimizer::EdgeCost(const GR_StrokeAccess& current, const GR_StrokeAccess& candidate) const
{
    // Changing the right or left fill costs fillBits each, and changing the line style costs
    // lineBits.
    const GR_StrokeData& c = current.stroke->data;
    const GR_StrokeData& a = candidate.stroke->data;
    int cost = 0;
    if (a.rightColor.Get() != c.rightColor.Get())
        cost += fillBits;
    if (a.leftColor.Get() != c.leftColor.Get())
        cost += fillBits;
    if (!(a.lineStyle == c.lineStyle))
        cost += lineBits;
    const GR_Point2d from = current.GetStartPoint();
    const GR_Point2d to = candidate.GetStartPoint();
    if (from == to)
        return cost;
    // A move of 0.01 in a 500-wide movie at scale 1 is 0.01 × 500 × 20 + 0.5 = 100.5 twips,
    // truncated to 100, whose 7 bits plus 5 add 12 to the cost; the twips lambda caps huge values
    // at 9e18 before the conversion.
    const double dx = std::fabs((from.x - to.x) * movieWidth * 20.0 * horizontalScale + 0.5);
    const double dy = std::fabs((from.y - to.y) * movieHeight * 20.0 * verticalScale + 0.5);
    const auto twips = [](double v) { return v < 9.0e18 ? uint64_t(v) : uint64_t(9.0e18); };
    return cost + 5 + std::max(BitLength(twips(dx)), BitLength(twips(dy)));
}

bool FL_DrawingOptimizer::StartsBefore(const GR_StrokeAccess& a, const GR_StrokeAccess& b)
{
    // Ties go by lower y, then lower x, then start tangent angle.
    const GR_Point2d p = a.GetStartPoint();
    const GR_Point2d q = b.GetStartPoint();
    if (p.y != q.y)
        return p.y < q.y;
    if (p.x != q.x)
        return p.x < q.x;
    return GR_VectorAngleLess()(a.GetStartTangent(), b.GetStartTangent());
}

GR_StrokeAccess FL_DrawingOptimizer::ScanUnconnected(GR_Layer* layer, const GR_StrokeAccess& current)
{
    // The index is rebuilt only when the layer changes; BuildEdgeOrder clears it at the start of
    // every layer.
    if (m_candidates.GetLayer() != layer)
        m_candidates.Build(*layer);
    // The cheapest candidate, of equal costs the one starting lowest, then
    // leftmost, then by its start direction, then the first a scan in stroke
    // order meets; rings are visited while they could still hold one as
    // cheap as the best so far.
    const FL_EdgeCandidateIndex::Candidate* best = nullptr;
    int bestCost = -1;
    // Twips per drawing unit on the smaller axis, so the distance bound never exceeds a true move
    // cost.
    const double perUnit =
        std::min(std::fabs(movieWidth * 20.0 * horizontalScale), std::fabs(movieHeight * 20.0 * verticalScale));
    const auto placed = [this](const GR_VectorStroke* stroke) { return IsPlaced(stroke); };
    const auto visit = [&](const std::vector<const FL_EdgeCandidateIndex::Candidate*>& ring, double least) {
        if (best) {
            // A ring at least least away costs 5 plus the bits of floor(least × perUnit - 1) or
            // more, since colour costs are never negative. With least 0.01 and perUnit 10000 that
            // is 5 + 7 = 12, and once the best cost is below 12 the ring reports false unscanned.
            const double twips = std::floor(least * perUnit - 1.0);
            const int bound = least > 0.0 ? 5 + BitLength(twips > 0.0 ? uint64_t(std::min(twips, 9.0e18)) : 0) : 0;
            if (bound > bestCost)
                return false;
        }
        for (const FL_EdgeCandidateIndex::Candidate* c : ring) {
            const int cost = EdgeCost(current, c->access);
            bool take = !best || cost < bestCost;
            if (!take && cost == bestCost) {
                if (StartsBefore(c->access, best->access))
                    take = true;
                else if (!StartsBefore(best->access, c->access))
                    take = c->order < best->order;
            }
            if (take) {
                best = c;
                bestCost = cost;
            }
        }
        return true;
    };
    m_candidates.VisitRings(current.GetStartPoint(), placed, visit);
    // The chosen candidate is returned reversed; with none at all, current comes back, which
    // BuildEdgeOrder takes as the end of the walk.
    return best ? best->access.Reversed() : current;
}

GR_StrokeAccess FL_DrawingOptimizer::NextEdge(GR_Layer* layer, const GR_StrokeAccess& current)
{
    GR_StrokeAccess best = current;
    bool chosen = false;
    int bestCost = -1;
    // A ring holds each directed stroke once; the bound only guards against
    // a damaged one.
    size_t guard = layer->GetStrokeCount() * 2 + 1;
    // The walk goes around the ring from current until it comes back to it. Placed strokes are
    // skipped, the first of several equal costs wins, and a cost of 0 is returned at once.
    for (GR_StrokeAccess a = current.Next(); a != current && !a.IsNull() && guard-- > 0; a = a.Next()) {
        if (IsPlaced(a.stroke))
            continue;
        const int cost = EdgeCost(current, a);
        if (!chosen || cost < bestCost) {
            best = a.Reversed();
            bestCost = cost;
            chosen = true;
            if (bestCost == 0)
                return best;
        }
    }
    if (chosen)
        return best;
    // Every stroke around the ring is already placed, so the nearest free candidate is searched
    // for instead.
    return ScanUnconnected(layer, current);
}

void FL_DrawingOptimizer::BuildEdgeOrder(GR_Layer* layer, std::vector<GR_StrokeAccess>& list)
{
    m_visited.clear();
    list.clear();
    m_candidates.Clear();
    if (!layer || layer->GetStrokeCount() == 0)
        return;
    m_lineStyles.clear();
    m_colors.clear();
    for (GR_VectorStroke* stroke : layer->Strokes()) {
        m_lineStyles.emplace(stroke->data.lineStyle, 0);
        if (stroke->data.leftColor)
            m_colors.insert(stroke->data.leftColor.Get());
        if (stroke->data.rightColor)
            m_colors.insert(stroke->data.rightColor.Get());
    }
    // fillBits is the bit length of the number of distinct colours, at least 1; five colours give
    // 3. lineBits is the same for distinct line styles.
    fillBits = m_colors.size() >= 2 ? BitLength(m_colors.size()) : 1;
    lineBits = m_lineStyles.size() >= 2 ? BitLength(m_lineStyles.size()) : 1;

    GR_StrokeAccess start;
    // The walk starts by default at the first joint's head. A joint linking an odd number of
    // strokes moves the start to its reversed head, and a joint linking just one ends the search
    // there.
    for (auto joint = layer->JointsBegin(); joint != layer->JointsEnd(); ++joint) {
        const GR_StrokeAccess& head = joint->GetHead();
        if (start.IsNull())
            start = head;
        if (head.IsNull())
            continue;
        const int degree = head.CountLinked();
        if (degree % 2 == 1)
            start = head.Reversed();
        if (degree == 1)
            break;
    }
    // Without any joint head, the first stroke is taken in its stored direction.
    if (start.IsNull())
        start = GR_StrokeAccess(*layer->StrokesBegin(), 0);

    const size_t total = layer->GetStrokeCount();
    list.reserve(total);
    GR_StrokeAccess current = start;
    // Each chosen stroke is marked placed before the next is picked, and the walk ends once every
    // stroke of the layer is in the list.
    while (true) {
        m_visited.insert(current.stroke);
        list.push_back(current);
        if (m_visited.size() >= total)
            break;
        const GR_StrokeAccess next = NextEdge(layer, current);
        // Nothing left to choose (a stroke outside the layer's set was
        // reached through a damaged ring): stop rather than loop.
        if (next == current || IsPlaced(next.stroke))
            break;
        current = next;
    }
}
