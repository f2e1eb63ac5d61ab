// The merge at the end of an edit: pending strokes are placed in their
// layers, intersected with the strokes near them, and every crossed stroke is
// replaced by its pieces, until no stroke is pending. Strokes of identical
// geometry form one class and are cut together.
#include "Access/DT_CurrentDrawingAccess.h"
#include "Access/DT_MergeCandidateIndex.h"

#include "Geometry/GR_Bezier2d.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Geometry first, creation order inside one class.
bool DT_StrokeMergeClassOrder(const GR_VectorStroke* a, const GR_VectorStroke* b)
{
    const GR_VectorStrokeLess less;
    if (less(a, b))
        return true;
    if (less(b, a))
        return false;
    return a->serial < b->serial;
}

// A hit counts as the stroke's own end when it lies at an end position, or
// when the point it rounds to on the grid is an end point of the stroke: a
// crossing found a hair inside a piece that already ends there would
// otherwise cut the piece again on every pass.
bool DT_StrokeMergeIsEndHit(const GR_BezierPath2d& path, double position, const GR_Point2d& hit)
{
    const int segments = path.SegmentCount();
    if (position <= 0.0 || position >= double(segments))
        return true;
    const float x = float(GR_SnapToGrid(hit.x));
    const float y = float(GR_SnapToGrid(hit.y));
    const UT_Point2f& start = path.points[path.anchors.front()];
    const UT_Point2f& end = path.points[path.anchors.back()];
    return (x == start.x && y == start.y) || (x == end.x && y == end.y);
}

// A crossing found after the first pass is no crossing of the strokes as
// drawn: cutting moved piece ends onto the grid, and a neighbour running at
// a tiny angle now passes the moved end on the wrong side. Cutting at the
// new crossing would move ends again and again. Instead the neighbour is led
// through the end it passes within one grid step of, a point already on the
// grid, so the pieces meet there and nothing moves any more. Answers the
// position on `path` nearest `end`, or a negative value when the path does
// not come that close.
constexpr double kDT_StrokeMergeSnapReach = 1.0 / 1024.0;

double DT_StrokeMergeSnapPosition(const GR_BezierPath2d& path, const UT_Point2f& end)
{
    double best = kDT_StrokeMergeSnapReach * kDT_StrokeMergeSnapReach;
    double t = -1.0;
    if (!path.FindNearest(GR_Point2d(end.x, end.y), best, t))
        return -1.0;
    return t;
}

uint32_t DT_StrokeMergeBreakFlag(const GR_VectorStroke* crossing)
{
    return crossing->data.lineStyle.GetType() == GR_LineStyle::kCutter ? 1u : 0u;
}

bool DT_StrokeMergeSerialSequenceLess(const std::vector<GR_VectorStroke*>& a, const std::vector<GR_VectorStroke*>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), GR_StrokeSerialLess());
}

// One piece of `path` between two positions, its ends put on the cut points.
// Only the segments the piece lies on are copied: a stroke cut at thousands
// of places must not copy its whole path for every piece. The positions are
// moved by a whole number of segments, which leaves their fractions exact.
GR_BezierPath2d DT_StrokeMergePiece(const GR_BezierPath2d& path, double from, double to, const GR_Point2d* first,
                                    const GR_Point2d* last)
{
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const int segments = path.SegmentCount();
    const int k0 = std::clamp(int(std::floor(lo)), 0, std::max(segments - 1, 0));
    const int k1 = std::clamp(int(std::ceil(hi)), k0 + 1, std::max(segments, k0 + 1));
    GR_BezierPath2d piece;
    if (segments > 0) {
        const int base = path.anchors[k0];
        piece.points.assign(path.points.begin() + base, path.points.begin() + path.anchors[k1] + 1);
        piece.anchors.reserve(size_t(k1 - k0 + 1));
        for (int a = k0; a <= k1; ++a)
            piece.anchors.push_back(uint16_t(path.anchors[a] - base));
    }
    piece.GetSubPath(from - k0, to - k0);
    if (piece.points.empty())
        return piece;
    if (first)
        piece.points[piece.anchors.front()] = UT_Point2f{float(first->x), float(first->y)};
    if (last)
        piece.points[piece.anchors.back()] = UT_Point2f{float(last->x), float(last->y)};
    return piece;
}

} // namespace

bool DT_CurrentDrawingAccess::CutRecordLess::operator()(const CutRecord& a, const CutRecord& b) const
{
    if (DT_StrokeMergeSerialSequenceLess(a.strokes, b.strokes))
        return true;
    if (DT_StrokeMergeSerialSequenceLess(b.strokes, a.strokes))
        return false;
    return a.position < b.position;
}

void DT_CurrentDrawingAccess::ApplyStrokeStates(StrokeStateMap& states)
{
    // The grid is updated once for the whole walk: a crowded cell is merged
    // and closed up once, not shifted for every piece. Strokes leaving the
    // grid keep their paths until it has let them go.
    std::vector<GR_VectorStroke*> entering;
    std::vector<GR_VectorStroke*> leaving;
    std::vector<GR_VectorStroke*> doomed;
    for (auto it = states.begin(); it != states.end();) {
        GR_VectorStroke* stroke = it->first;
        bool drop = false;
        switch (it->second) {
        case kNew:
            NotifyListeners(stroke->layer, kLayerChanged);
            if (stroke->layer->AddStroke(stroke)) {
                stroke->homeLayer = stroke->layer;
                entering.push_back(stroke);
                MarkDirty(stroke);
            } else {
                drop = true;
                ForgetStroke(stroke);
                doomed.push_back(stroke);
            }
            break;
        case kChanged:
            NotifyListeners(stroke->homeLayer, kLayerChanged);
            NotifyListeners(stroke->layer, kLayerChanged);
            if (stroke->homeLayer && stroke->homeLayer != stroke->layer)
                MarkVacated(stroke->homeLayer, stroke);
            if (stroke->homeLayer)
                stroke->homeLayer->RemoveStroke(stroke);
            // Fills and lines of a moved stroke still count for the layer it
            // came from until the contours are rebuilt.
            if (stroke->homeLayer && stroke->homeLayer != stroke->layer && !m_fillOrigins.count(stroke))
                m_fillOrigins[stroke] = stroke->homeLayer;
            if (stroke->layer->AddStroke(stroke)) {
                stroke->homeLayer = stroke->layer;
                MarkDirty(stroke);
            } else {
                drop = true;
                leaving.push_back(stroke);
                ForgetStroke(stroke);
                doomed.push_back(stroke);
            }
            break;
        case kRemoved:
            NotifyListeners(stroke->layer, kLayerChanged);
            MarkVacated(stroke->layer, stroke);
            stroke->layer->RemoveStroke(stroke);
            leaving.push_back(stroke);
            drop = true;
            ForgetStroke(stroke);
            doomed.push_back(stroke);
            break;
        case kNewRemoved:
            drop = true;
            ForgetStroke(stroke);
            doomed.push_back(stroke);
            break;
        default:
            break;
        }
        it = drop ? states.erase(it) : std::next(it);
    }
    DropStrokesFromIndex(leaving);
    AddStrokesToIndex(entering);
    for (GR_VectorStroke* stroke : doomed)
        delete stroke;
}

void DT_CurrentDrawingAccess::FindIntersections(StrokeStateMap& states, CutSet& cuts)
{
    // The strokes do not move until the pass ends. The strokes near any
    // pending one are read from the grid once, and each is handed to the
    // pending strokes whose boxes its own box reaches: a later pass with a
    // few new pieces in a crowded cell pays for reading the cell, not for
    // indexing it. A stroke whose box does not reach S's cannot cross it, so
    // leaving it out changes no record.
    std::vector<GR_VectorStroke*> placed;
    std::vector<const GR_BezierPath2d*> paths;
    placed.reserve(states.size());
    paths.reserve(states.size());
    for (const auto& [stroke, state] : states) {
        if (stroke->homeLayer && stroke->homeLayer->HasStroke(stroke)) {
            placed.push_back(stroke);
            paths.push_back(&stroke->GetPath());
        }
    }
    std::vector<GR_VectorStroke*> universe;
    m_spatialIndex->CollectNearPaths(paths, universe);
    paths.clear();
    DT_MergeCandidateIndex index;
    index.Build(placed);
    std::unordered_map<const GR_VectorStroke*, size_t> slots;
    slots.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        slots[placed[i]] = i;
    // Candidates are kept as places in `universe`, each with its place in
    // `placed` (or -1) looked up once: whether a candidate still waits in
    // the map is then a flag, not a search, however often it is asked.
    std::vector<int32_t> universeSlot(universe.size(), -1);
    std::vector<std::vector<uint32_t>> reaching(placed.size());
    std::vector<uint32_t> reached;
    for (size_t u = 0; u < universe.size(); ++u) {
        if (const auto it = slots.find(universe[u]); it != slots.end())
            universeSlot[u] = int32_t(it->second);
        reached.clear();
        index.Collect(universe[u]->GetPointBounds(), reached);
        for (const uint32_t place : reached)
            reaching[place].push_back(uint32_t(u));
    }
    // A placed stroke leaves the map only below, where its flag is set; the
    // map itself is searched only for a stroke that is not placed, and only
    // when the map holds such at all.
    std::vector<uint8_t> done(placed.size(), 0);
    const bool unplacedWaiting = states.size() != placed.size();
    const auto isPending = [&](uint32_t u) {
        const int32_t slot = universeSlot[u];
        return slot >= 0 ? done[size_t(slot)] == 0 : unplacedWaiting && states.count(universe[u]) != 0;
    };
    const auto classOrder = [&universe](uint32_t a, uint32_t b) {
        return DT_StrokeMergeClassOrder(universe[a], universe[b]);
    };

    std::vector<uint32_t> candidates;
    std::vector<size_t> classEnds;
    // A stroke meets only a handful of layers: plain lists, kept across the
    // strokes of the pass so that each pending piece costs no allocation.
    std::vector<GR_VectorStroke*> group;
    std::vector<GR_Layer*> groupLayers;
    std::vector<GR_Layer*> unchangedLayers;
    std::vector<GR_VectorStroke*> members;
    GR_CurveIntersectionList hits;
    const auto holds = [](const std::vector<GR_Layer*>& layers, const GR_Layer* layer) {
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    while (!states.empty()) {
        GR_VectorStroke* s = states.begin()->first;
        const auto slot = slots.find(s);
        if (slot == slots.end()) {
            // Nothing placed to intersect.
            states.erase(states.begin());
            continue;
        }
        candidates.swap(reaching[slot->second]);
        if (std::none_of(candidates.begin(), candidates.end(), [&](uint32_t u) { return universe[u] == s; })) {
            candidates.push_back(uint32_t(universe.size()));
            universe.push_back(s);
            universeSlot.push_back(int32_t(slot->second));
        }
        std::sort(candidates.begin(), candidates.end(), classOrder);
        // Sorted by geometry first, a class ends where the geometry grows:
        // one comparison per neighbour marks every class, S's included.
        classEnds.clear();
        size_t sAt = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (universe[candidates[i]] == s)
                sAt = i;
            if (i + 1 == candidates.size() ||
                GR_VectorStrokeLess()(universe[candidates[i]], universe[candidates[i + 1]]))
                classEnds.push_back(i + 1);
        }
        const auto ownEnd = std::upper_bound(classEnds.begin(), classEnds.end(), sAt);
        const size_t ownFirst = ownEnd == classEnds.begin() ? 0 : *(ownEnd - 1);
        const size_t ownLast = *ownEnd;

        group.clear();
        groupLayers.clear();
        unchangedLayers.clear();
        for (size_t i = ownFirst; i < ownLast; ++i) {
            const uint32_t u = candidates[i];
            GR_VectorStroke* g = universe[u];
            group.push_back(g);
            if (!holds(groupLayers, g->layer))
                groupLayers.push_back(g->layer);
            if (!g->geometryChanged && !holds(unchangedLayers, CurrentLayerOf(g)))
                unchangedLayers.push_back(CurrentLayerOf(g));
            g->geometryChanged = 0;
            states.erase(g);
            if (universeSlot[u] >= 0)
                done[size_t(universeSlot[u])] = 1;
        }

        const GR_BezierPath2d& sPath = s->GetPath();
        size_t first = 0;
        for (const size_t last : classEnds) {
            const auto begin = candidates.begin() + long(first);
            const auto end = candidates.begin() + long(last);
            const bool ownClass = first == ownFirst;
            first = last;

            bool sameLayer = false;
            bool pending = false;
            bool bothUnchanged = false;
            for (auto m = begin; m != end; ++m) {
                const GR_VectorStroke* member = universe[*m];
                sameLayer = sameLayer || holds(groupLayers, member->layer);
                pending = pending || isPending(*m);
                bothUnchanged = bothUnchanged || (!member->geometryChanged && holds(unchangedLayers, CurrentLayerOf(member)));
            }
            if (!sameLayer || pending || bothUnchanged)
                continue;

            GR_VectorStroke* f = universe[*begin];
            const GR_BezierPath2d& fPath = f->GetPath();
            hits.clear();
            if (ownClass) {
                if (sPath.SegmentCount() == 0)
                    continue;
                const UT_Point2f& a = sPath.points[sPath.anchors.front()];
                const UT_Point2f& b = sPath.points[sPath.anchors.back()];
                const bool closed = a.x == b.x && a.y == b.y;
                sPath.SelfIntersect(GR_AnchorRange{0, uint16_t(sPath.SegmentCount()), 1, closed ? 0 : 1}, hits);
            } else {
                sPath.Intersect(fPath, false, hits);
            }
            if (hits.empty())
                continue;
            members.clear();
            for (auto m = begin; m != end; ++m)
                members.push_back(universe[*m]);
            for (const GR_CurveIntersection& hit : hits) {
                const GR_Point2d p = hit.first.point;
                if (m_lastMergePasses > 1 && (!DT_StrokeMergeIsEndHit(sPath, hit.first.t, p) ||
                                              !DT_StrokeMergeIsEndHit(fPath, hit.second.t, p))) {
                    if (LeadThroughEnd(sPath, fPath, members, DT_StrokeMergeBreakFlag(s), cuts) ||
                        LeadThroughEnd(fPath, sPath, group, DT_StrokeMergeBreakFlag(f), cuts))
                        continue;
                }
                bool cut = false;
                if (!DT_StrokeMergeIsEndHit(sPath, hit.first.t, p))
                    cut = cuts.insert(CutRecord{p.x, p.y, group, hit.first.t, DT_StrokeMergeBreakFlag(f)}).second;
                if (!DT_StrokeMergeIsEndHit(fPath, hit.second.t, p))
                    cut = cuts.insert(CutRecord{p.x, p.y, members, hit.second.t, DT_StrokeMergeBreakFlag(s)}).second || cut;
                m_lastMergeCrossings += cut ? 1 : 0;
            }
        }
    }
}

bool DT_CurrentDrawingAccess::LeadThroughEnd(const GR_BezierPath2d& ends, const GR_BezierPath2d& passing,
                                             const std::vector<GR_VectorStroke*>& passingClass, uint32_t breaksChain,
                                             CutSet& cuts)
{
    for (const uint16_t anchor : {ends.anchors.front(), ends.anchors.back()}) {
        const UT_Point2f& end = ends.points[anchor];
        const double t = DT_StrokeMergeSnapPosition(passing, end);
        if (t < 0.0)
            continue;
        const GR_Point2d at(end.x, end.y);
        // Strokes that already meet at that end and still cross are cut
        // where they cross.
        if (DT_StrokeMergeIsEndHit(passing, t, at))
            continue;
        if (cuts.insert(CutRecord{at.x, at.y, passingClass, t, breaksChain}).second)
            ++m_lastMergeCrossings;
        return true;
    }
    return false;
}

void DT_CurrentDrawingAccess::SplitAtIntersections(const CutSet& cuts, StrokeStateMap& states)
{
    auto makePieces = [&](const std::vector<GR_VectorStroke*>& strokes, const GR_BezierPath2d& piece,
                          const uint32_t* startBreak, const uint32_t* endBreak) {
        for (GR_VectorStroke* t : strokes) {
            auto* made = new GR_VectorStroke(piece, *t);
            const auto origin = m_fillOrigins.find(t);
            if (origin != m_fillOrigins.end())
                m_fillOrigins[made] = origin->second;
            if (startBreak)
                made->data.startBreak = *startBreak;
            if (endBreak)
                made->data.endBreak = *endBreak;
            states[made] = kNew;
        }
    };

    for (auto run = cuts.begin(); run != cuts.end();) {
        auto end = run;
        while (end != cuts.end() && end->strokes == run->strokes)
            ++end;
        const std::vector<GR_VectorStroke*>& strokes = run->strokes;
        // The cut strokes stay until the next pass deletes them.
        const GR_BezierPath2d& path = strokes.front()->GetPath();
        const double n = double(path.SegmentCount());
        for (GR_VectorStroke* t : strokes)
            states[t] = kRemoved;

        const GR_Point2d firstPoint(run->x, run->y);
        makePieces(strokes, DT_StrokeMergePiece(path, 0.0, run->position, nullptr, &firstPoint), nullptr,
                   &run->breaksChain);
        auto previous = run;
        for (auto next = std::next(run); next != end; previous = next, ++next) {
            const GR_Point2d a(previous->x, previous->y);
            const GR_Point2d b(next->x, next->y);
            makePieces(strokes, DT_StrokeMergePiece(path, previous->position, next->position, &a, &b),
                       &previous->breaksChain, &next->breaksChain);
        }
        const GR_Point2d lastPoint(previous->x, previous->y);
        makePieces(strokes, DT_StrokeMergePiece(path, previous->position, n, &lastPoint, nullptr),
                   &previous->breaksChain, nullptr);
        run = end;
    }
}

void DT_CurrentDrawingAccess::RunMergePasses()
{
    m_lastMergePasses = 0;
    m_lastMergeCrossings = 0;
    m_lastMergeStopped = false;
    if (!m_spatialIndex)
        UpdateSpatialIndex();
    CutSet cuts;
    while (!m_strokeStates.empty()) {
        ApplyStrokeStates(m_strokeStates);
        if (++m_lastMergePasses > m_mergePassLimit) {
            // Every stroke is placed by now; what would still be cut stays
            // whole rather than hang the pen-up.
            m_lastMergeStopped = true;
            for (auto& [stroke, state] : m_strokeStates)
                stroke->geometryChanged = 0;
            m_strokeStates.clear();
            break;
        }
        FindIntersections(m_strokeStates, cuts);
        SplitAtIntersections(cuts, m_strokeStates);
        cuts.clear();
    }
}
