// Keeping a layer's regions through stroke edits. Tracing every face of a
// large layer again after each edit costs far more than the edit itself,
// while an edit can only change the connected components whose strokes it
// placed, took away or met at a joint. Those are traced again; every other
// component keeps its contours (and with them the fills on its strokes) and
// is only nested anew where its parent face went away or a new face may
// now hold it. The outcome must be the very layer a full rebuild gives, down
// to the order of every list, so the nesting below answers each question
// exactly as the sweep of NestComponents would.
#include "Vector/GR_Layer.h"
#include "Vector/GR_RegionBox.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// Directed strokes by creation order of their strokes, forward first.
struct GR_StrokeAccessSerialLess {
    bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
    {
        if (a.stroke->serial != b.stroke->serial)
            return a.stroke->serial < b.stroke->serial;
        return a.reversed < b.reversed;
    }
};

bool GR_RegionBoxesMeet(const GR_Box2d& a, const GR_Box2d& b)
{
    return !a.empty && !b.empty && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The edges of the layer's box that a stroke's box reaches: only there can
// taking the stroke away shrink the layer's box.
constexpr uint32_t kGR_RegionMinX = 1;
constexpr uint32_t kGR_RegionMinY = 2;
constexpr uint32_t kGR_RegionMaxX = 4;
constexpr uint32_t kGR_RegionMaxY = 8;
constexpr uint32_t kGR_RegionAllEdges = 15;

uint32_t GR_RegionEdgesReached(const GR_Box2d& box, const GR_Box2d& area)
{
    if (area.empty || box.empty)
        return area.empty ? kGR_RegionAllEdges : 0;
    return (box.minX <= area.minX ? kGR_RegionMinX : 0) | (box.minY <= area.minY ? kGR_RegionMinY : 0) |
           (box.maxX >= area.maxX ? kGR_RegionMaxX : 0) | (box.maxY >= area.maxY ? kGR_RegionMaxY : 0);
}

// The edges of the layer's box that the box holds just as well: the same
// place, closed alike, or further out.
uint32_t GR_RegionEdgesHeld(const GR_Box2d& box, const GR_Box2d& area)
{
    if (box.empty)
        return 0;
    auto low = [](double b, int32_t bc, double a, int32_t ac) { return b < a || (b == a && bc == ac); };
    auto high = [](double b, int32_t bc, double a, int32_t ac) { return b > a || (b == a && bc == ac); };
    return (low(box.minX, box.minXClosed, area.minX, area.minXClosed) ? kGR_RegionMinX : 0) |
           (low(box.minY, box.minYClosed, area.minY, area.minYClosed) ? kGR_RegionMinY : 0) |
           (high(box.maxX, box.maxXClosed, area.maxX, area.maxXClosed) ? kGR_RegionMaxX : 0) |
           (high(box.maxY, box.maxYClosed, area.maxY, area.maxYClosed) ? kGR_RegionMaxY : 0);
}

// Pairs of a queried component and a candidate face cost one containment
// test each; past this many per stroke of the layer nesting everything once
// is cheaper.
constexpr size_t kGR_RegionPairsPerStroke = 4;
constexpr size_t kGR_RegionMinPairs = 4096;

} // namespace

size_t GR_Layer::CountFaces(const GR_Component* k)
{
    return size_t(std::count_if(k->inner.begin(), k->inner.end(), [](const GR_Contour* x) { return !x->bounds.empty; }));
}

bool GR_Layer::SweepKey::operator<(const SweepKey& o) const
{
    if (x < o.x)
        return true;
    if (o.x < x)
        return false;
    if (y < o.y)
        return true;
    if (o.y < y)
        return false;
    if (seed != o.seed)
        return seed < o.seed;
    return place < o.place;
}

void GR_Layer::MarkRegionsStale()
{
    m_fullBounds.empty = 1;
    if (!m_derivedValid)
        return;
    m_derivedValid = 0;
    m_regionsStale = 1;
    m_shrunkEdges = 0;
    m_contourIndex.Clear();
    if (m_id != 0)
        DropCanvasObjects(m_id);
}

void GR_Layer::NoteStaleAt(const GR_StrokeAccess& end)
{
    GR_StrokeAccess d = end;
    do {
        const auto it = m_componentOf.find(d.stroke);
        if (it != m_componentOf.end())
            m_staleComponents.insert(it->second);
        d = d.Next();
    } while (d != end && !d.IsNull());
}

void GR_Layer::NoteStrokeAdded(GR_VectorStroke* stroke)
{
    MarkRegionsStale();
    m_addedStrokes.insert(stroke);
    // The stroke joins every component it meets at its ends.
    NoteStaleAt(GR_StrokeAccess(stroke, 0));
    NoteStaleAt(GR_StrokeAccess(stroke, 1));
}

void GR_Layer::NoteStrokeRemoved(GR_VectorStroke* stroke)
{
    MarkRegionsStale();
    if (m_addedStrokes.erase(stroke))
        return;
    const auto it = m_componentOf.find(stroke);
    if (it == m_componentOf.end())
        return;
    m_staleComponents.insert(it->second);
    // The address may come back for another stroke.
    m_componentOf.erase(it);
    m_shrunkEdges |= GR_RegionEdgesReached(stroke->GetPointBounds(), m_bounds);
}

void GR_Layer::DiscardRegions()
{
    m_regionsStale = 0;
    // Nothing was deleted while stale: the lists still hold every component
    // and contour of the last build.
    DeleteComponents();
    DeleteContours();
    m_bounds.empty = 1;
}

void GR_Layer::TraceComponents(const TraceList& strokes, std::vector<GR_Component*>& traced)
{
    // The oldest stroke left seeds the next component, as in a full build:
    // a component's contours, their first strokes and its outer contour
    // depend only on its own strokes, and never on where they lie in memory,
    // so that the same drawing is traced (and its fills settled) the same
    // way in every run. The contours of a component are started from its
    // oldest directed stroke not yet walked. One giant component must cost
    // its strokes, not a tree search for each step: what is left and what
    // was walked are marks in one table, and the directed strokes to start
    // from wait in a heap, skipped when a walk has passed them meanwhile.
    enum : uint8_t { kLeft = 1, kWalkedForward = 2, kWalkedBackward = 4 };
    std::unordered_map<const GR_VectorStroke*, uint8_t> marks;
    marks.reserve(strokes.size());
    for (GR_VectorStroke* stroke : strokes)
        marks[stroke] = kLeft;
    const auto walkedBit = [](const GR_StrokeAccess& d) { return d.reversed ? kWalkedBackward : kWalkedForward; };
    // A min-heap on (serial, direction): forward first, as the sorted queue
    // of a full build takes them.
    const auto later = [](const GR_StrokeAccess& a, const GR_StrokeAccess& b) {
        return GR_StrokeAccessSerialLess()(b, a);
    };
    std::vector<GR_StrokeAccess> queue;
    size_t next = 0;
    for (;;) {
        while (next < strokes.size() && !(marks[strokes[next]] & kLeft))
            ++next;
        if (next == strokes.size())
            break;
        GR_Component* component = new GR_Component;
        traced.push_back(component);
        ComponentRecord& record = m_componentRecords[component];
        record.seed = strokes[next]->serial;
        std::vector<GR_VectorStroke*>& found = record.strokes;
        queue.assign(1, GR_StrokeAccess(strokes[next], 0));
        while (!queue.empty()) {
            std::pop_heap(queue.begin(), queue.end(), later);
            const GR_StrokeAccess start = queue.back();
            queue.pop_back();
            const auto startMark = marks.find(start.stroke);
            if (startMark != marks.end() && (startMark->second & walkedBit(start)))
                continue;
            GR_StrokeAccess d = start;
            do {
                uint8_t& mark = marks[d.stroke];
                if (mark & kLeft) {
                    mark &= uint8_t(~kLeft);
                    queue.push_back(d.Reversed());
                    std::push_heap(queue.begin(), queue.end(), later);
                    found.push_back(d.stroke);
                    m_componentOf[d.stroke] = component;
                }
                mark |= walkedBit(d);
                d = d.ContourNext();
            } while (d != start && !d.IsNull());
            GR_Contour* contour = new GR_Contour(start);
            component->AddContour(contour);
            contour->component = component;
        }
        component->ChooseOuterContour();
        m_faceCount += CountFaces(component);
    }
}

GR_Layer::SweepKey GR_Layer::ComponentKey(const GR_Component* component) const
{
    return SweepKey{component->anchorBounds.maxX, component->anchorBounds.maxY, m_componentRecords.at(component).seed,
                    0};
}

GR_Layer::Candidate GR_Layer::MakeCandidate(GR_Contour* x, size_t place) const
{
    const SweepKey own = ComponentKey(x->component);
    return Candidate{x, SweepKey{x->bounds.minX, x->bounds.minY, own.seed, 1 + 2 * place},
                     SweepKey{x->bounds.maxX, x->bounds.maxY, own.seed, 2 + 2 * place}};
}

bool GR_Layer::ParentBefore(const GR_Contour* a, const GR_Contour* b) const
{
    // Faces of strokes that overlap without a joint can share the crossing.
    // The smaller box is the inner face; past that the order the faces were
    // traced in decides, never where they lie in memory: a rebuild places
    // them elsewhere, and must nest every component where the edits did.
    auto area = [](const GR_Box2d& box) { return (box.maxX - box.minX) * (box.maxY - box.minY); };
    const double areaA = area(a->bounds), areaB = area(b->bounds);
    if (areaA != areaB)
        return areaA < areaB;
    const uint64_t seedA = m_componentRecords.at(a->component).seed, seedB = m_componentRecords.at(b->component).seed;
    if (seedA != seedB)
        return seedA < seedB;
    const auto& faces = a->component->inner;
    return std::find(faces.begin(), faces.end(), a) < std::find(faces.begin(), faces.end(), b);
}

GR_Contour* GR_Layer::FindParentContour(GR_Component* k, const std::vector<Candidate>& candidates) const
{
    GR_Point2d probe;
    if (!k->GetProbePoint(probe))
        return nullptr;
    const SweepKey at = ComponentKey(k);
    GR_Contour* parent = nullptr;
    double bestX = 0.0;
    for (const Candidate& c : candidates) {
        GR_Contour* x = c.contour;
        // The sweep toggles a face at each corner of its box: the face is
        // seen by a component's event when exactly one of those lies before.
        if (x->component == k || x->bounds.empty || k->anchorBounds.empty ||
            !GR_RegionBoxWithin(k->anchorBounds, x->bounds) || (c.low < at) == (c.high < at))
            continue;
        double crossing = 0.0;
        if (!x->Contains(probe, 1, &crossing))
            continue;
        if (!parent || crossing < bestX || (crossing == bestX && ParentBefore(x, parent))) {
            parent = x;
            bestX = crossing;
        }
    }
    return parent;
}

void GR_Layer::RemoveFromOrderedList(ComponentList& list, std::vector<GR_Component*> gone) const
{
    if (gone.empty())
        return;
    // The list is in sweep order: each is found by its key, then the list is
    // closed up in one pass.
    std::vector<size_t> places;
    for (GR_Component* k : gone) {
        const SweepKey key = ComponentKey(k);
        auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [this](const GR_Component* c, const SweepKey& v) { return ComponentKey(c) < v; });
        if (it == list.end() || *it != k)
            it = std::find(list.begin(), list.end(), k);
        if (it != list.end())
            places.push_back(size_t(it - list.begin()));
    }
    std::sort(places.begin(), places.end());
    size_t out = 0;
    size_t next = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (next < places.size() && places[next] == i) {
            ++next;
            continue;
        }
        list[out++] = list[i];
    }
    list.resize(out);
}

void GR_Layer::InsertIntoOrderedList(ComponentList& list, std::vector<GR_Component*> added) const
{
    if (added.empty())
        return;
    std::vector<std::pair<size_t, GR_Component*>> places;
    for (GR_Component* k : added) {
        const SweepKey key = ComponentKey(k);
        const auto it = std::upper_bound(list.begin(), list.end(), key,
                                         [this](const SweepKey& v, const GR_Component* c) { return v < ComponentKey(c); });
        places.emplace_back(size_t(it - list.begin()), k);
    }
    std::sort(places.begin(), places.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return ComponentKey(a.second) < ComponentKey(b.second);
    });
    ComponentList merged;
    merged.reserve(list.size() + places.size());
    size_t next = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        while (next < places.size() && places[next].first == i)
            merged.push_back(places[next++].second);
        if (i < list.size())
            merged.push_back(list[i]);
    }
    list.swap(merged);
}

void GR_Layer::CollectComponents(const std::vector<GR_Component*>& from, std::vector<GR_Component*>& out) const
{
    std::vector<GR_Component*> work(from.rbegin(), from.rend());
    while (!work.empty()) {
        GR_Component* k = work.back();
        work.pop_back();
        out.push_back(k);
        for (auto x = k->inner.rbegin(); x != k->inner.rend(); ++x)
            work.insert(work.end(), (*x)->nested.rbegin(), (*x)->nested.rend());
    }
}

void GR_Layer::NestAllComponents(std::vector<GR_Component*> live)
{
    // In the order a full build traces them, then the full sweep.
    std::sort(live.begin(), live.end(),
              [this](const GR_Component* a, const GR_Component* b) { return ComponentKey(a).seed < ComponentKey(b).seed; });
    for (GR_Component* k : live) {
        k->parent = nullptr;
        for (GR_Contour* x : k->inner)
            x->nested.clear();
    }
    m_rootComponents.clear();
    m_components = std::move(live);
    NestComponents();
}

void GR_Layer::DeleteTracedComponent(GR_Component* k)
{
    m_faceCount -= CountFaces(k);
    if (k->outer)
        delete k->outer;
    for (GR_Contour* x : k->inner)
        delete x;
    m_componentRecords.erase(k);
    delete k;
}

void GR_Layer::RecomputeBounds()
{
    // Strokes cut in two leave their pieces where they were: the layer's
    // box is measured again only when no new stroke holds an edge that one
    // taken away reached.
    GR_Box2d added;
    for (GR_VectorStroke* stroke : m_addedStrokes)
        added.AddBox(stroke->GetPointBounds());
    const uint32_t lost = m_shrunkEdges & ~GR_RegionEdgesHeld(added, m_bounds);
    if (lost || m_bounds.empty) {
        m_bounds = GR_Box2d();
        for (GR_VectorStroke* stroke : m_strokes)
            m_bounds.AddBox(stroke->GetPointBounds());
        return;
    }
    m_bounds.AddBox(added);
}

void GR_Layer::UpdateRegions()
{
    m_regionsStale = 0;
    RecomputeBounds();

    // The strokes to trace again: the ones placed since, and what is left
    // of the components they met or lost a stroke from.
    TraceList retrace(m_addedStrokes.begin(), m_addedStrokes.end());
    std::vector<GR_Component*> orphans;
    std::vector<GR_Component*> goneRoots;
    std::map<GR_Contour*, std::vector<GR_Component*>> goneNested;
    for (GR_Component* k : m_staleComponents) {
        for (GR_VectorStroke* s : m_componentRecords.at(k).strokes) {
            const auto it = m_componentOf.find(s);
            if (it != m_componentOf.end() && it->second == k) {
                retrace.push_back(s);
                m_componentOf.erase(it);
            }
        }
        for (GR_Contour* x : k->inner) {
            for (GR_Component* j : x->nested) {
                if (!m_staleComponents.count(j))
                    orphans.push_back(j);
            }
        }
        if (!k->parent)
            goneRoots.push_back(k);
        else if (!m_staleComponents.count(k->parent->component))
            goneNested[k->parent].push_back(k);
    }
    RemoveFromOrderedList(m_rootComponents, goneRoots);
    for (auto& [x, gone] : goneNested)
        RemoveFromOrderedList(x->nested, gone);
    for (GR_Component* k : m_staleComponents)
        DeleteTracedComponent(k);
    m_staleComponents.clear();
    m_addedStrokes.clear();
    for (GR_Component* j : orphans)
        j->parent = nullptr;

    std::sort(retrace.begin(), retrace.end(), GR_LayerStrokeOrder());
    retrace.erase(std::unique(retrace.begin(), retrace.end()), retrace.end());
    std::vector<GR_Component*> traced;
    TraceComponents(retrace, traced);

    // Faces that may hold a component to be nested, and the kept components
    // a new face may now hold.
    GR_Box2d reach;
    std::vector<GR_Contour*> newFaces;
    std::vector<Candidate> candidates;
    for (GR_Component* k : traced) {
        reach.AddBox(k->anchorBounds);
        for (size_t i = 0; i < k->inner.size(); ++i) {
            GR_Contour* x = k->inner[i];
            if (!x->bounds.empty) {
                newFaces.push_back(x);
                candidates.push_back(MakeCandidate(x, i));
                reach.AddBox(x->bounds);
            }
        }
    }
    for (GR_Component* j : orphans)
        reach.AddBox(j->anchorBounds);
    // Without faces but the new ones the kept components hold no parent,
    // and only a new face can take one in.
    std::vector<GR_Component*> kept;
    if (m_faceCount > newFaces.size() || !newFaces.empty()) {
        CollectComponents(m_rootComponents, kept);
        CollectComponents(orphans, kept);
    }
    const std::set<GR_Component*> orphaned(orphans.begin(), orphans.end());
    std::vector<GR_Component*> captured;
    for (GR_Component* j : kept) {
        for (size_t i = 0; i < j->inner.size(); ++i) {
            if (GR_RegionBoxesMeet(j->inner[i]->bounds, reach))
                candidates.push_back(MakeCandidate(j->inner[i], i));
        }
        if (newFaces.empty() || !GR_RegionBoxesMeet(j->anchorBounds, reach) || orphaned.count(j))
            continue;
        for (GR_Contour* x : newFaces) {
            if (GR_RegionBoxWithin(j->anchorBounds, x->bounds)) {
                captured.push_back(j);
                break;
            }
        }
    }

    std::vector<GR_Component*> queried(traced);
    queried.insert(queried.end(), orphans.begin(), orphans.end());
    queried.insert(queried.end(), captured.begin(), captured.end());
    const size_t budget = std::max(kGR_RegionMinPairs, kGR_RegionPairsPerStroke * m_strokes.size());
    if (queried.size() * candidates.size() > budget) {
        std::vector<GR_Component*> live;
        CollectComponents(m_rootComponents, live);
        CollectComponents(orphans, live);
        live.insert(live.end(), traced.begin(), traced.end());
        NestAllComponents(std::move(live));
    } else {
        // Captured components leave the places they held; then every
        // queried component takes the place the sweep would give it.
        std::vector<GR_Component*> capturedRoots;
        std::map<GR_Contour*, std::vector<GR_Component*>> capturedNested;
        for (GR_Component* j : captured) {
            if (j->parent)
                capturedNested[j->parent].push_back(j);
            else
                capturedRoots.push_back(j);
        }
        RemoveFromOrderedList(m_rootComponents, capturedRoots);
        for (auto& [x, gone] : capturedNested)
            RemoveFromOrderedList(x->nested, gone);
        std::vector<GR_Component*> newRoots;
        std::map<GR_Contour*, std::vector<GR_Component*>> newNested;
        for (GR_Component* k : queried) {
            GR_Contour* parent = FindParentContour(k, candidates);
            k->parent = parent;
            if (parent)
                newNested[parent].push_back(k);
            else
                newRoots.push_back(k);
        }
        InsertIntoOrderedList(m_rootComponents, newRoots);
        for (auto& [x, added] : newNested)
            InsertIntoOrderedList(x->nested, added);
    }
    m_listsStale = true;
}

void GR_Layer::SortInRootOrder(std::vector<GR_Component*>& roots)
{
    RebuildDerivedData();
    std::sort(roots.begin(), roots.end(),
              [this](const GR_Component* a, const GR_Component* b) { return ComponentKey(a) < ComponentKey(b); });
}
