/*
 * Maintains a layer's strokes and the joints at their ends at once, and derives regions from them
 * only when read. An add or remove either records the edit for an incremental update, when regions
 * exist or are already stale, or invalidates everything. Readers call RebuildDerivedData, which
 * either updates stale regions or traces components, nests them by a sweep and flattens the tree
 * into m_components and m_contours. The flat lists and the contour index catch up only when read,
 * and the bounds caches use the box's empty flag as their validity mark.
 */
#include "Vector/GR_Layer.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_RegionBox.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <map>

// Counts are summed, and the other report's notes are appended after this one's.
void GR_LoadReport::Add(const GR_LoadReport& other)
{
    repairedStrokes += other.repairedStrokes;
    skippedStrokes += other.skippedStrokes;
    renumberedLayers += other.renumberedLayers;
    notes.insert(notes.end(), other.notes.begin(), other.notes.end());
}

// Strokes with an equal serial count as one stroke in a StrokeSet.
bool GR_LayerStrokeOrder::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    return a->serial < b->serial;
}

GR_Layer::GR_Layer() : serial(GR_NextCreationSerial()) {}

GR_Layer::~GR_Layer()
{
    // Regions are freed before the strokes; DeleteComponents first brings lagging lists up to date
    // so that every component is freed.
    DeleteComponents();
    DeleteContours();
    DeleteAllStrokes();
    ClearJoints();
    if (m_id != 0)
        DropCanvasObjects(m_id);
}

int GR_Layer::AddStroke(GR_VectorStroke* stroke)
{
    // A degenerate stroke is refused with 0 and stays the caller's; a stroke already held returns
    // 1 and changes nothing.
    if (stroke->IsDegenerate())
        return 0;
    if (m_strokes.insert(stroke).second) {
        AddStrokeToJoints(stroke);
        // With valid or already stale regions the edit is noted for an incremental update; with no
        // regions built, everything is invalidated.
        if (m_derivedValid || m_regionsStale)
            NoteStrokeAdded(stroke);
        else
            InvalidateDerivedData();
    }
    return 1;
}

int GR_Layer::RemoveStroke(GR_VectorStroke* stroke)
{
    // The stroke leaves the set first, so 0 means it was never held and no joint is touched.
    if (m_strokes.erase(stroke) == 0)
        return 0;
    for (uint32_t end = 0; end < 2; ++end) {
        // Each end starts one directed stroke at a joint; a joint left empty is erased, so the set
        // keeps only occupied positions.
        const GR_StrokeAccess directed(stroke, end);
        const auto it = m_joints.find(directed.GetStartPoint());
        if (it == m_joints.end())
            continue;
        it->Remove(stroke, end);
        if (it->IsEmpty())
            m_joints.erase(it);
    }
    if (m_derivedValid || m_regionsStale)
        NoteStrokeRemoved(stroke);
    else
        InvalidateDerivedData();
    return 1;
}

void GR_Layer::AddStrokeToJoints(GR_VectorStroke* stroke)
{
    for (uint32_t end = 0; end < 2; ++end) {
        const GR_StrokeAccess directed(stroke, end);
        // insert hands back the joint already at that position if there is one; Insert then
        // changes it through the mutable head.
        const auto it = m_joints.insert(GR_Joint(directed.GetStartPoint())).first;
        it->Insert(stroke, end);
    }
}

const GR_Joint* GR_Layer::FindJoint(const GR_Point2d& position) const
{
    const auto it = m_joints.find(position);
    return it == m_joints.end() ? nullptr : &*it;
}

void GR_Layer::InvalidateDerivedData()
{
    // The cached full bounds hold the strokes' own box too, so they are
    // stale after any edit, also while no regions were built.
    m_fullBounds.empty = 1;
    // Stale regions are dropped even when m_derivedValid is already 0, so the next rebuild traces
    // all of them.
    if (m_regionsStale)
        DiscardRegions();
    if (!m_derivedValid)
        return;
    m_derivedValid = 0;
    DeleteComponents();
    DeleteContours();
    m_bounds.empty = 1;
    if (m_id != 0)
        DropCanvasObjects(m_id);
}

void GR_Layer::InvalidateAppearance()
{
    m_fullBounds.empty = 1;
    if (m_id != 0)
        DropCanvasObjects(m_id);
}

void GR_Layer::RebuildDerivedData()
{
    if (m_derivedValid)
        return;
    m_fullBounds.empty = 1;
    // Stale regions are updated from the noted edits instead of being traced from scratch.
    if (m_regionsStale) {
        UpdateRegions();
        m_derivedValid = 1;
        return;
    }
    m_derivedValid = 1;
    m_bounds = GR_Box2d();
    BuildComponents();
    NestComponents();
    FlattenComponentLists();
}

GR_Box2d GR_Layer::GetBounds()
{
    RebuildDerivedData();
    return m_bounds;
}

const GR_Box2d& GR_Layer::GetFullBounds()
{
    // An empty box means the cache is unset, so a layer with no bounds at all recomputes it on
    // every call.
    if (!m_fullBounds.empty)
        return m_fullBounds;
    m_fullBounds = GetBounds();
    const GR_Box2d lines = GetLineBounds();
    if (m_fullBounds.empty)
        m_fullBounds = lines;
    else
        m_fullBounds.AddBox(lines);
    return m_fullBounds;
}

GR_Box2d GR_Layer::GetLineBounds() const
{
    GR_Box2d result;
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->data.lineStyle;
        // Only these two style types count. Width lines are widened on every side: points in
        // [0,10]×[0,5] with width 2 give [-2,12]×[-2,7]. Colour-only lines add their bare point
        // box.
        if (style.GetType() == GR_LineStyle::kColorAndWidth) {
            GR_Box2d box = stroke->GetPointBounds();
            if (box.empty)
                continue;
            const double w = style.GetWidth();
            box.minX -= w;
            box.minY -= w;
            box.maxX += w;
            box.maxY += w;
            result.AddBox(box);
        } else if (style.GetType() == GR_LineStyle::kColorOnly) {
            result.AddBox(stroke->GetPointBounds());
        }
    }
    return result;
}

// Each call rebuilds or flattens only when needed, so a Begin and an End taken with no edit
// between them refer to the same vector.
GR_Layer::ComponentList::const_iterator GR_Layer::RootComponentsBegin() { return RootComponents().begin(); }
GR_Layer::ComponentList::const_iterator GR_Layer::RootComponentsEnd() { return RootComponents().end(); }
GR_Layer::ComponentList::const_iterator GR_Layer::ComponentsBegin() { return Components().begin(); }
GR_Layer::ComponentList::const_iterator GR_Layer::ComponentsEnd() { return Components().end(); }
GR_Layer::ContourList::const_iterator GR_Layer::ContoursBegin() { return Contours().begin(); }
GR_Layer::ContourList::const_iterator GR_Layer::ContoursEnd() { return Contours().end(); }

const GR_Layer::ContourList& GR_Layer::Contours()
{
    RebuildDerivedData();
    FlattenIfStale();
    return m_contours;
}

const GR_Layer::ComponentList& GR_Layer::Components()
{
    RebuildDerivedData();
    FlattenIfStale();
    return m_components;
}

void GR_Layer::FlattenIfStale()
{
    if (m_listsStale)
        FlattenComponentLists();
}

const GR_Layer::ComponentList& GR_Layer::RootComponents()
{
    RebuildDerivedData();
    return m_rootComponents;
}

size_t GR_Layer::GetRootComponentCount() { return RootComponents().size(); }
size_t GR_Layer::GetComponentCount() { return Components().size(); }
size_t GR_Layer::GetContourCount() { return Contours().size(); }

void GR_Layer::DeleteAllStrokes()
{
    for (GR_VectorStroke* stroke : m_strokes)
        delete stroke;
    m_strokes.clear();
}

void GR_Layer::DeleteComponents()
{
    // Lists that lag the tree may miss components, so they are refreshed before anything is freed.
    FlattenIfStale();
    for (GR_Component* c : m_components)
        delete c;
    m_components.clear();
    m_rootComponents.clear();
    m_componentOf.clear();
    m_componentRecords.clear();
    m_faceCount = 0;
    m_staleComponents.clear();
    m_addedStrokes.clear();
}

void GR_Layer::DeleteContours()
{
    FlattenIfStale();
    m_contourIndex.Clear();
    for (GR_Contour* c : m_contours)
        delete c;
    m_contours.clear();
}

void GR_Layer::BuildComponents()
{
    m_contourIndex.Clear();
    // Strokes go to tracing in serial order; m_bounds becomes the union of their point boxes,
    // without line widths.
    const TraceList remaining(m_strokes.begin(), m_strokes.end());
    for (GR_VectorStroke* stroke : m_strokes)
        m_bounds.AddBox(stroke->GetPointBounds());
    TraceComponents(remaining, m_components);
}

void GR_Layer::NestComponents()
{
    struct Event {
        double x;
        double y;
        GR_Contour* contour;
        GR_Component* component;
    };
    std::vector<Event> events;
    for (GR_Component* k : m_components) {
        // A component gives one event at the max corner of its anchor box. Each inner contour
        // gives two, at its min and max corners, so it is active between them.
        events.push_back({k->anchorBounds.maxX, k->anchorBounds.maxY, nullptr, k});
        for (GR_Contour* x : k->inner) {
            events.push_back({x->bounds.minX, x->bounds.minY, x, k});
            events.push_back({x->bounds.maxX, x->bounds.maxY, x, k});
        }
    }
    // Events sort by x, then by y; the stable sort keeps push order for ties, so a contour whose
    // two corners coincide is inserted and then erased.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    using Pair = std::pair<GR_Contour*, GR_Component*>;
    auto pairLess = [](const Pair& a, const Pair& b) {
        // std::less gives a total order on unrelated pointers, which the built-in < does not
        // promise.
        const std::less<const void*> less;
        if (a.first != b.first)
            return less(a.first, b.first);
        return less(a.second, b.second);
    };
    std::set<Pair, decltype(pairLess)> active(pairLess);
    for (const Event& e : events) {
        if (e.contour) {
            const Pair p(e.contour, e.component);
            // The first event of a contour adds its pair; the second removes it.
            if (!active.erase(p))
                active.insert(p);
            continue;
        }
        GR_Component* k = e.component;
        GR_Point2d probe;
        const bool hasProbe = k->GetProbePoint(probe) != 0;
        GR_Contour* parent = nullptr;
        double bestX = 0.0;
        // Only active faces of other components count, and only if their box holds the anchor box
        // and their shape holds the probe. The least crossing wins, and ParentBefore breaks ties.
        // With no probe point no face qualifies, and the component becomes a root.
        for (const Pair& p : active) {
            GR_Contour* x = p.first;
            if (p.second == k || !hasProbe)
                continue;
            if (x->bounds.empty || k->anchorBounds.empty || !GR_RegionBoxWithin(k->anchorBounds, x->bounds))
                continue;
            double crossing = 0.0;
            if (!x->Contains(probe, 1, &crossing))
                continue;
            if (!parent || crossing < bestX || (crossing == bestX && ParentBefore(x, parent))) {
                parent = x;
                bestX = crossing;
            }
        }
        if (!parent) {
            m_rootComponents.push_back(k);
        } else {
            parent->nested.push_back(k);
            k->SetParentContour(parent);
        }
    }
}

void GR_Layer::FlattenComponentLists()
{
    // Both lists are rebuilt from the roots here, at their old sizes, so the index tied to
    // m_contours is dropped too.
    m_listsStale = false;
    m_contourIndex.Clear();
    const size_t components = m_components.size();
    const size_t contours = m_contours.size();
    m_components.clear();
    m_contours.clear();
    m_components.reserve(components);
    m_contours.reserve(contours);
    for (GR_Component* k : m_rootComponents)
        FlattenComponent(k);
}

void GR_Layer::FlattenComponent(GR_Component* k)
{
    // Depth first: a root K with inner A holding K2 gives components [K, K2] and contours [K's
    // outer, A, then K2's].
    m_components.push_back(k);
    if (k->outer)
        m_contours.push_back(k->outer);
    for (GR_Contour* x : k->inner) {
        m_contours.push_back(x);
        for (GR_Component* nested : x->nested)
            FlattenComponent(nested);
    }
}

GR_Contour* GR_Layer::FindContourAt(const GR_Point2d& point)
{
    // A point outside the region bounds is rejected before the index is built or searched.
    if (!GetBounds().Contains(point))
        return nullptr;
    return ContourIndex().FaceAt(point);
}

const GR_ContourIndex& GR_Layer::ContourIndex()
{
    RebuildDerivedData();
    // Contours() flattens first, so the index covers current lists within m_bounds.
    if (!m_contourIndex.IsBuilt())
        m_contourIndex.Build(Contours(), m_bounds);
    return m_contourIndex;
}

GR_Component* GR_Layer::FindComponentOfStroke(GR_VectorStroke* stroke)
{
    // A stroke not in the layer returns null without causing a rebuild.
    if (!HasStroke(stroke))
        return nullptr;
    // A stroke lies in exactly one component: the one that traced it.
    RebuildDerivedData();
    const auto it = m_componentOf.find(stroke);
    return it == m_componentOf.end() ? nullptr : it->second;
}

GR_Contour* GR_Layer::FindContourOfStroke(const GR_StrokeAccess& directed)
{
    if (!HasStroke(directed.stroke))
        return nullptr;
    // Contours are scanned in flat-list order, and the first that holds this directed stroke wins;
    // ForEach cannot stop early, so the flag accumulates.
    for (GR_Contour* c : Contours()) {
        bool holds = false;
        c->ForEach([&](const GR_StrokeAccess& d) { holds = holds || d == directed; });
        if (holds)
            return c;
    }
    return nullptr;
}

GR_Box2d GR_Layer::GetFilledBounds()
{
    GR_Box2d result;
    for (GR_Contour* c : Contours())
        if (!c->IsOuter() && c->GetFillColor())
            result.AddBox(c->bounds);
    return result;
}

uint64_t GR_Layer::GetSinglePenColor() const
{
    constexpr uint64_t kNone = ~uint64_t(0);
    // A flag rather than the all-ones answer marks "no line yet": a line may
    // carry that id itself and must still disagree with a later one.
    bool seen = false;
    uint64_t common = kNone;
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->data.lineStyle;
        if (!GR_DrawsLine(style))
            continue;
        // Colour ids 5, 5, 7 return all ones at the 7; 5, 5 return 5; no drawn line returns all
        // ones.
        if (!seen) {
            common = style.GetColorId();
            seen = true;
        } else if (style.GetColorId() != common) {
            return kNone;
        }
    }
    return common;
}
