// Settling the regions of a layer after a merge. Regions are never stored:
// a region's fill lives on the strokes around it, as the colour on their
// inner side. After strokes were cut, joined or moved between layers those
// colours disagree; this walks the regions once, deciding every fill from the
// fills that the old strokes carried, drops strokes that no longer separate
// anything, and makes every region's boundary share one colour object.
#include "Access/DT_CurrentDrawingAccess.h"

#include "Color/CM_Color.h"
#include "Color/GR_Color.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Joint.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// The colour id painting with which removes a fill.
constexpr uint64_t kDT_ContourEraserColorId = 1;

std::vector<GR_StrokeAccess> DT_ContourCycle(const GR_Contour& contour)
{
    std::vector<GR_StrokeAccess> cycle;
    contour.ForEach([&cycle](const GR_StrokeAccess& directed) { cycle.push_back(directed); });
    return cycle;
}

// The region walk keeps one frame per region on the way down, so that deep
// chains of regions cost heap, not stack.
struct DT_ContourWalkFrame {
    GR_Contour* contour = nullptr;
    std::vector<GR_StrokeAccess> cycle;
    size_t nextStroke = 0;
    size_t nextNested = 0;
    // The crossing to undo when the region entered through it is finished.
    bool crossed = false;
    GR_Layer* crossLayer = nullptr;
    GR_ColorRef crossLeft;
    GR_ColorRef crossRight;
};

// The outer and inner contours of a component.
std::vector<GR_Contour*> DT_ContourComponentContours(const GR_Component& component)
{
    std::vector<GR_Contour*> contours;
    if (component.outer)
        contours.push_back(component.outer);
    contours.insert(contours.end(), component.inner.begin(), component.inner.end());
    return contours;
}

// Every stroke of a top-level component and of the components nested in it,
// each once, by creation serial.
void DT_ContourTreeStrokes(const std::vector<GR_Component*>& roots, std::vector<GR_VectorStroke*>& out)
{
    std::vector<GR_Component*> work(roots.begin(), roots.end());
    while (!work.empty()) {
        GR_Component* component = work.back();
        work.pop_back();
        if (!component)
            continue;
        for (GR_Contour* contour : DT_ContourComponentContours(*component)) {
            contour->ForEach([&out](const GR_StrokeAccess& d) { out.push_back(d.stroke); });
            work.insert(work.end(), contour->nested.begin(), contour->nested.end());
        }
    }
    // A stroke lies on a contour once per side it bounds: sorted once and
    // thinned, not looked up in a tree for each.
    std::sort(out.begin(), out.end(), GR_StrokeSerialLess());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool DT_ContourAllLeftColorsAre(const GR_Contour& contour, const GR_Color* color)
{
    bool same = true;
    contour.ForEach([&](const GR_StrokeAccess& d) { same = same && d.GetLeftColor().Get() == color; });
    return same;
}

} // namespace

bool DT_CurrentDrawingAccess::FillKeyLess::operator()(const FillKey& a, const FillKey& b) const
{
    if (a.layer->index != b.layer->index)
        return a.layer->index < b.layer->index;
    if (a.layer != b.layer)
        return a.layer < b.layer;
    // Never by address: the same drawing must settle the same way in every
    // run.
    if (a.color->GetCreationSerial() != b.color->GetCreationSerial())
        return a.color->GetCreationSerial() < b.color->GetCreationSerial();
    return a.color < b.color;
}

GR_Layer* DT_CurrentDrawingAccess::CurrentLayerOf(const GR_VectorStroke* stroke) const
{
    const auto it = m_fillOrigins.find(stroke);
    return it != m_fillOrigins.end() ? it->second : stroke->layer;
}

void DT_CurrentDrawingAccess::ForgetStroke(GR_VectorStroke* stroke)
{
    m_fillOrigins.erase(stroke);
    m_dirtyStrokes.erase(stroke);
}

void DT_CurrentDrawingAccess::MarkDirty(GR_VectorStroke* stroke)
{
    if (stroke)
        m_dirtyStrokes.insert(stroke);
}

void DT_CurrentDrawingAccess::MarkVacated(GR_Layer* layer, const GR_VectorStroke* stroke)
{
    if (layer && stroke && !stroke->GetPath().points.empty())
        m_vacatedBoxes[layer].push_back(stroke->GetPointBounds());
}

std::vector<GR_Component*> DT_CurrentDrawingAccess::RootsToSettle(GR_Layer* layer)
{
    if (m_settleRoots)
        return *m_settleRoots;
    return std::vector<GR_Component*>(layer->RootComponentsBegin(), layer->RootComponentsEnd());
}

void DT_CurrentDrawingAccess::FindDirtyRoots(GR_Layer* layer)
{
    // Seeds: strokes of this layer placed or repainted in the edit, and the
    // strokes where others left it (an island inside a removed outline lies
    // in the outline's box). Each seed only names its top-level component:
    // the layer knows each stroke's component, so this costs the seeds, not
    // the layer, and the order the seeds come in decides nothing (the roots
    // are put in the layer's order below).
    std::unordered_set<GR_Component*> roots;
    // Once every top-level component is named (a giant one often is all
    // there is), the remaining seeds can add nothing.
    bool allRoots = false;
    const auto addRoot = [layer, &roots, &allRoots](GR_VectorStroke* stroke) {
        if (allRoots)
            return;
        GR_Component* component = layer->FindComponentOfStroke(stroke);
        while (component && component->parent && component->parent->component)
            component = component->parent->component;
        if (component && roots.insert(component).second)
            allRoots = roots.size() == layer->GetRootComponentCount();
    };
    // From the smaller side: an edit of many layers pays for each layer's
    // own strokes, not for every stroke of the edit once per layer.
    if (layer->GetStrokeCount() < m_dirtyStrokes.size()) {
        for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd() && !allRoots; ++it) {
            if (m_dirtyStrokes.count(*it))
                addRoot(*it);
        }
    } else {
        for (auto it = m_dirtyStrokes.begin(); it != m_dirtyStrokes.end() && !allRoots; ++it) {
            if (layer->HasStroke(*it))
                addRoot(*it);
        }
    }
    const auto vacated = m_vacatedBoxes.find(layer);
    if (vacated != m_vacatedBoxes.end() && m_spatialIndex && !allRoots) {
        // Each grid cell is read once however many strokes left it.
        std::vector<GR_VectorStroke*> near;
        m_spatialIndex->CollectInBoxes(vacated->second, near);
        for (auto it = near.begin(); it != near.end() && !allRoots; ++it) {
            if (layer->HasStroke(*it))
                addRoot(*it);
        }
    }
    m_rebuildRoots.assign(roots.begin(), roots.end());
    layer->SortInRootOrder(m_rebuildRoots);
}

void DT_CurrentDrawingAccess::RebuildContours(GR_Layer* layer)
{
    // Colours decide no region's shape, and the layer itself traces again
    // only the components its strokes were placed in or taken from: the
    // regions are kept here, and only what is drawn from them is dropped.
    layer->InvalidateAppearance();
    if (layer->GetStrokeCount() == 0)
        return;
    // Only the regions the edit reached are settled again; the layer's
    // other regions were settled by the edits that made them.
    FindDirtyRoots(layer);
    m_settleRoots = &m_rebuildRoots;
    if (!m_rebuildRoots.empty()) {
        ResolveFills(layer);
        SimplifyLayer(layer);
        if (!layer->IsDerivedDataValid())
            FindDirtyRoots(layer);
        RefreshGradients(layer);
    }
    m_settleRoots = nullptr;
}

void DT_CurrentDrawingAccess::ResolveFills(GR_Layer* layer)
{
    m_fillCounts.clear();
    m_sideMap.clear();
    // The walk may not rebuild the layer under itself: the root list is
    // copied before the first fill changes.
    const std::vector<GR_Component*> roots = RootsToSettle(layer);
    // A walk from a root crosses strokes and enters islands only within that
    // root's tree of components: only those trees' sides are mapped, so that
    // an edit pays for the regions it reached, not for the whole layer.
    std::vector<GR_Component*> work(roots.begin(), roots.end());
    while (!work.empty()) {
        GR_Component* component = work.back();
        work.pop_back();
        if (!component)
            continue;
        for (GR_Contour* contour : DT_ContourComponentContours(*component)) {
            contour->ForEach([this, contour](const GR_StrokeAccess& d) { m_sideMap[d] = contour; });
            work.insert(work.end(), contour->nested.begin(), contour->nested.end());
        }
    }
    for (GR_Component* root : roots) {
        if (root && root->outer)
            PropagateFills(root->outer);
    }
    m_fillCounts.clear();
    // Let the table go: clearing costs its buckets, and the next layer (of
    // many in one edit) may be small where this one was huge.
    m_sideMap = decltype(m_sideMap)();
}

void DT_CurrentDrawingAccess::PropagateFills(GR_Contour* start)
{
    std::vector<DT_ContourWalkFrame> stack;
    auto enter = [this, &stack](GR_Contour* contour) {
        DT_ContourWalkFrame frame;
        frame.contour = contour;
        frame.cycle = DT_ContourCycle(*contour);
        for (const GR_StrokeAccess& d : frame.cycle)
            m_sideMap.erase(d);
        stack.push_back(std::move(frame));
    };
    enter(start);
    while (!stack.empty()) {
        DT_ContourWalkFrame& frame = stack.back();
        if (frame.crossed) {
            frame.crossed = false;
            CountFill(frame.crossLayer, frame.crossRight, -1);
            CountFill(frame.crossLayer, frame.crossLeft, +1);
        }
        if (frame.nextStroke < frame.cycle.size()) {
            const GR_StrokeAccess a = frame.cycle[frame.nextStroke++];
            const auto beyond = m_sideMap.find(a.Reversed());
            if (beyond == m_sideMap.end())
                continue;
            frame.crossed = true;
            frame.crossLayer = CurrentLayerOf(a.stroke);
            frame.crossLeft = a.GetLeftColor();
            frame.crossRight = a.GetRightColor();
            CountFill(frame.crossLayer, frame.crossLeft, -1);
            CountFill(frame.crossLayer, frame.crossRight, +1);
            enter(beyond->second);
            continue;
        }
        if (frame.nextNested < frame.contour->nested.size()) {
            GR_Component* island = frame.contour->nested[frame.nextNested++];
            if (island && island->outer && m_sideMap.count(island->outer->first))
                enter(island->outer);
            continue;
        }
        FillChoice choice;
        const bool chosen = ChooseFill(choice);
        GR_ColorRef fill = chosen ? choice.color : GR_ColorRef();
        if (fill && fill->GetColorId() == kDT_ContourEraserColorId)
            fill = GR_ColorRef();
        frame.contour->SetFillColor(fill);
        if (chosen) {
            // Lines of lower layers under a higher layer's fill are hidden.
            for (const GR_StrokeAccess& a : frame.cycle) {
                if (CurrentLayerOf(a.stroke)->index < choice.layer->index)
                    a.stroke->data.lineStyle = GR_LineStyle();
            }
        }
        stack.pop_back();
    }
}

void DT_CurrentDrawingAccess::CountFill(GR_Layer* layer, const GR_ColorRef& color, int delta)
{
    if (delta == 0 || !color || !layer)
        return;
    const FillKey key{layer, color.Get()};
    auto it = m_fillCounts.find(key);
    if (it == m_fillCounts.end()) {
        m_fillCounts.emplace(key, std::make_pair(int32_t(delta), color));
        return;
    }
    it->second.first += delta;
    if (it->second.first == 0)
        m_fillCounts.erase(it);
}

bool DT_CurrentDrawingAccess::ChooseFill(FillChoice& choice) const
{
    // Only colours the walk is inside count: an entry at zero or below is a
    // colour it crossed out of (the stale outer side of a stroke whose
    // outline went away), and choosing it would paint an island with the
    // colour around it.
    auto last = m_fillCounts.end();
    while (last != m_fillCounts.begin()) {
        --last;
        if (last->second.first > 0)
            break;
    }
    if (last == m_fillCounts.end() || last->second.first <= 0)
        return false;
    choice = FillChoice{last->first.layer, last->second.second, last->second.first};
    if (m_editMode == 1)
        return true;
    if (m_editMode != 3)
        return false;
    // Within the topmost layer the colour met most often wins; a later
    // colour keeps its place on a tie.
    for (auto it = last; it != m_fillCounts.begin();) {
        --it;
        if (it->first.layer != choice.layer)
            return true;
        if (it->second.first > choice.count)
            choice = FillChoice{it->first.layer, it->second.second, it->second.first};
    }
    return true;
}

void DT_CurrentDrawingAccess::SimplifyLayer(GR_Layer* layer)
{
    std::set<GR_VectorStroke*, GR_StrokeSerialLess> removeSet;
    std::vector<GR_VectorStroke*> addList;

    // Strokes leaving a joint in exactly the same direction overlap there:
    // a run of them is replaced by one copy of its last stroke that
    // separates the region before the run from the region after it.
    std::vector<const GR_Joint*> joints;
    std::vector<GR_VectorStroke*> strokes;
    // Every top-level component to settle: the layer's own lists hold the
    // same strokes and joints, already in order.
    const bool whole = !m_settleRoots ||
                       (layer->IsDerivedDataValid() && m_settleRoots->size() == layer->GetRootComponentCount());
    if (!whole)
        DT_ContourTreeStrokes(*m_settleRoots, strokes);
    if (!whole && strokes.size() < layer->GetStrokeCount()) {
        for (GR_VectorStroke* s : strokes) {
            for (const GR_Point2d& end : {s->GetStartPoint(), s->GetEndPoint()}) {
                if (const GR_Joint* joint = layer->FindJoint(end))
                    joints.push_back(joint);
            }
        }
        // In the layer's joint order, as a walk of all joints meets them:
        // the copies made below are numbered in the order they are made.
        // A joint has one position, so equal joints end up side by side.
        std::sort(joints.begin(), joints.end(),
                  [](const GR_Joint* a, const GR_Joint* b) { return GR_JointLess()(*a, *b); });
        joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
    } else {
        // The trees hold every stroke, so every joint: the layer's own
        // lists are already in order.
        for (auto joint = layer->JointsBegin(); joint != layer->JointsEnd(); ++joint)
            joints.push_back(&*joint);
        strokes.assign(layer->StrokesBegin(), layer->StrokesEnd());
    }
    for (const GR_Joint* joint : joints) {
        const GR_StrokeAccess a0 = joint->GetHead();
        if (a0.IsNull())
            continue;
        GR_StrokeAccess p = a0;
        GR_StrokeAccess q = a0;
        GR_StrokeAccess c = a0.Next();
        const GR_LineStyle* donor = nullptr;
        for (;;) {
            if (c != a0 && q.stroke != c.stroke && q.GetStartTangent() == c.GetStartTangent()) {
                removeSet.insert(q.stroke);
                if (q.stroke->data.lineStyle.GetType() != GR_LineStyle::kNoLine)
                    donor = &q.stroke->data.lineStyle;
            } else {
                if (p != q && !removeSet.count(q.stroke)) {
                    removeSet.insert(q.stroke);
                    if (q.stroke->data.lineStyle.GetType() != GR_LineStyle::kNoLine)
                        donor = &q.stroke->data.lineStyle;
                    auto* copy = new GR_VectorStroke(*q.stroke);
                    copy->layer = layer;
                    copy->homeLayer = layer;
                    GR_StrokeAccess(copy, q.reversed).SetRightColor(p.GetRightColor());
                    if (donor)
                        copy->data.lineStyle = *donor;
                    addList.push_back(copy);
                }
                p = c;
                donor = nullptr;
            }
            q = c;
            c = c.Next();
            if (q == a0)
                break;
        }
    }

    std::vector<GR_VectorStroke*> placed;
    for (GR_VectorStroke* copy : addList) {
        copy->ComputeTangents();
        if (layer->AddStroke(copy)) {
            placed.push_back(copy);
            MarkDirty(copy);
            strokes.push_back(copy);
        } else {
            delete copy;
        }
    }
    AddStrokesToIndex(placed);

    const CM_PaletteList* palettes = m_owner ? m_owner->GetPaletteList() : nullptr;
    for (GR_VectorStroke* s : strokes) {
        // Settled in its layer: no longer counted for the layer it came from.
        m_fillOrigins.erase(s);
        s->layer = layer;
        s->homeLayer = layer;
        const GR_ColorRef& left = s->data.leftColor;
        const GR_ColorRef& right = s->data.rightColor;
        const bool sidesEqual = left == right || (left && right && GR_Color::IsSame(left, right, palettes));
        switch (s->data.lineStyle.GetType()) {
        case GR_LineStyle::kNoLine:
            if (sidesEqual)
                removeSet.insert(s);
            break;
        case GR_LineStyle::kCutter:
            if (!left && !right)
                removeSet.insert(s);
            else if (!sidesEqual)
                s->data.lineStyle = GR_LineStyle();
            break;
        case GR_LineStyle::kBoundary:
            if (!sidesEqual)
                s->data.lineStyle = GR_LineStyle();
            break;
        default:
            break;
        }
    }

    // The grid lets all of them go at once: a crowded cell is closed up
    // once, not shifted for every stroke taken out of it.
    std::vector<GR_VectorStroke*> removed;
    for (GR_VectorStroke* s : removeSet) {
        if (!layer->RemoveStroke(s))
            continue;
        MarkVacated(layer, s);
        ForgetStroke(s);
        removed.push_back(s);
    }
    DropStrokesFromIndex(removed);
    for (GR_VectorStroke* s : removed)
        delete s;
}

void DT_CurrentDrawingAccess::RefreshGradients(GR_Layer* layer)
{
    std::vector<GR_Component*> work = RootsToSettle(layer);
    while (!work.empty()) {
        GR_Component* component = work.back();
        work.pop_back();
        if (!component)
            continue;
        RefreshComponent(component);
        for (GR_Contour* c : DT_ContourComponentContours(*component)) {
            for (GR_Component* island : c->nested)
                work.push_back(island);
        }
    }
}

void DT_CurrentDrawingAccess::RefreshComponent(GR_Component* component)
{
    for (GR_Contour* c : DT_ContourComponentContours(*component)) {
        if (!c || c->first.IsNull())
            continue;
        const GR_ColorRef fill = c->GetFillColor();
        if (!fill) {
            SetContourFillWithNested(c, GR_ColorRef());
            continue;
        }
        bool settled = fill->HasGradientAxis() && DT_ContourAllLeftColorsAre(*c, fill.Get());
        for (GR_Component* island : c->nested) {
            if (settled && island && island->outer)
                settled = DT_ContourAllLeftColorsAre(*island->outer, fill.Get());
        }
        if (settled)
            continue;
        // One new object for the whole region, its axis fitted to the region.
        const uint64_t id = fill->GetColorId();
        const CM_Color* palette = m_owner ? m_owner->FindColorObject(id) : nullptr;
        const int32_t type = palette ? palette->GetGradientType() : 0;
        const double box[4] = {c->bounds.minX, c->bounds.minY, c->bounds.maxX, c->bounds.maxY};
        GR_GradientGeometry geometry;
        GR_Color::SetGradientFromRect(geometry, box, type);
        SetContourFillWithNested(c, GR_ColorRef(new GR_Color(id, geometry)));
    }
}
