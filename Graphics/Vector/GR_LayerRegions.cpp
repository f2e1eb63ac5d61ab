// Keeping a layer's regions up to date after a stroke edit. A full rebuild
// traces every component of the layer and nests them all; an edit that adds
// or removes a few strokes reaches only the components those strokes touch.
// Those are traced again, and nested together with the components they now
// enclose or no longer enclose; every other component, with its contours,
// stays as it was. The result is what a full rebuild gives: the same
// contours traced from the same strokes, the same parents, the same order.
#include "Vector/GR_Layer.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <functional>

void GR_Layer::TraceComponents(std::set<GR_VectorStroke*>& remaining, std::vector<GR_Component*>& out)
{
    while (!remaining.empty()) {
        GR_Component* component = new GR_Component;
        out.push_back(component);
        ComponentRecord& record = m_componentRecords[component];
        record.seed = *remaining.begin();
        std::set<GR_StrokeAccess, GR_StrokeAccessLess> queue;
        queue.insert(GR_StrokeAccess(record.seed, 0));
        while (!queue.empty()) {
            const GR_StrokeAccess start = *queue.begin();
            GR_StrokeAccess d = start;
            do {
                if (remaining.erase(d.stroke)) {
                    queue.insert(d.Reversed());
                    record.strokes.push_back(d.stroke);
                    m_componentOf[d.stroke] = component;
                }
                queue.erase(d);
                d = d.ContourNext();
            } while (d != start && !d.IsNull());
            GR_Contour* contour = new GR_Contour(start);
            m_contours.push_back(contour);
            component->AddContour(contour);
            contour->component = component;
        }
        component->ChooseOuterContour();
    }
}

bool GR_Layer::NestsBefore(const GR_Component* a, const GR_Component* b) const
{
    if (a->anchorBounds.maxX != b->anchorBounds.maxX)
        return a->anchorBounds.maxX < b->anchorBounds.maxX;
    if (a->anchorBounds.maxY != b->anchorBounds.maxY)
        return a->anchorBounds.maxY < b->anchorBounds.maxY;
    const std::less<const void*> less;
    return less(m_componentRecords.at(a).seed, m_componentRecords.at(b).seed);
}

bool GR_Layer::FaceRanksBefore(const GR_Contour* a, const GR_Contour* b) const
{
    if (a->component != b->component) {
        const std::less<const void*> less;
        return less(m_componentRecords.at(a->component).seed, m_componentRecords.at(b->component).seed);
    }
    const std::vector<GR_Contour*>& inner = a->component->inner;
    return std::find(inner.begin(), inner.end(), a) < std::find(inner.begin(), inner.end(), b);
}

bool GR_Layer::FaceOpenAt(const GR_Contour* x, const GR_Component* k) const
{
    // The sweep takes corners in (x, y) order; corners that lie level are
    // taken component by component in seed order.
    const double kx = k->anchorBounds.maxX, ky = k->anchorBounds.maxY;
    const std::less<const void*> less;
    const bool ownerFirst = less(m_componentRecords.at(x->component).seed, m_componentRecords.at(k).seed);
    const double lowX = x->bounds.minX, lowY = x->bounds.minY;
    const bool opened = lowX < kx || (lowX == kx && (lowY < ky || (lowY == ky && ownerFirst)));
    const double highX = x->bounds.maxX, highY = x->bounds.maxY;
    const bool closed = highX < kx || (highX == kx && (highY < ky || (highY == ky && ownerFirst)));
    return opened && !closed;
}

void GR_Layer::InsertNested(std::vector<GR_Component*>& list, GR_Component* k) const
{
    const auto at = std::upper_bound(list.begin(), list.end(), k, [this](const GR_Component* a, const GR_Component* b) {
        return NestsBefore(a, b);
    });
    list.insert(at, k);
}

void GR_Layer::Unnest(GR_Component* k)
{
    std::vector<GR_Component*>& list = k->parent ? k->parent->nested : m_rootComponents;
    const auto it = std::find(list.begin(), list.end(), k);
    if (it != list.end())
        list.erase(it);
    k->SetParentContour(nullptr);
}

void GR_Layer::DeleteComponent(GR_Component* k)
{
    const auto record = m_componentRecords.find(k);
    if (record != m_componentRecords.end()) {
        for (GR_VectorStroke* s : record->second.strokes) {
            const auto owner = m_componentOf.find(s);
            if (owner != m_componentOf.end() && owner->second == k)
                m_componentOf.erase(owner);
        }
        m_componentRecords.erase(record);
    }
    if (k->outer)
        delete k->outer;
    for (GR_Contour* c : k->inner)
        delete c;
    delete k;
}

void GR_Layer::UpdateDerivedData()
{
    // The components the edit reached: those that lost a stroke, and those
    // with a stroke at an end of an added one.
    std::set<GR_Component*> reached = m_staleComponents;
    std::set<GR_VectorStroke*> remaining;
    for (GR_VectorStroke* stroke : m_addedStrokes) {
        remaining.insert(stroke);
        for (uint32_t end = 0; end < 2; ++end) {
            const GR_Joint* joint = FindJoint(GR_StrokeAccess(stroke, end).GetStartPoint());
            if (!joint || joint->GetHead().IsNull())
                continue;
            const GR_StrokeAccess head = joint->GetHead();
            GR_StrokeAccess a = head;
            do {
                const auto owner = m_componentOf.find(a.stroke);
                if (owner != m_componentOf.end())
                    reached.insert(owner->second);
                a = a.Next();
            } while (a != head && !a.IsNull());
        }
    }
    // A removed stroke may be gone: it is known by its address only. An
    // address taken again by an added stroke is among the added ones.
    for (GR_Component* k : reached)
        for (GR_VectorStroke* s : m_componentRecords.at(k).strokes)
            if (!m_removedStrokes.count(s))
                remaining.insert(s);
    // An edit that reaches most of the layer costs as much either way.
    if (remaining.size() * 2 > m_strokes.size() + 64) {
        FullRebuild();
        return;
    }

    // Out with the reached components; what was nested in them is nested
    // again below.
    std::vector<GR_Component*> renest;
    for (GR_Component* k : reached) {
        if (!k->parent || !reached.count(k->parent->component))
            Unnest(k);
        for (GR_Contour* c : k->inner)
            for (GR_Component* n : c->nested)
                if (!reached.count(n))
                    renest.push_back(n);
    }
    for (GR_Component* n : renest)
        n->SetParentContour(nullptr);
    std::vector<GR_Component*> kept;
    kept.reserve(m_components.size());
    for (GR_Component* k : m_components)
        if (!reached.count(k))
            kept.push_back(k);
    for (GR_Component* k : reached)
        DeleteComponent(k);
    m_contours.clear();

    std::vector<GR_Component*> traced;
    TraceComponents(remaining, traced);
    // Kept components inside a new face move into it.
    std::vector<const GR_Contour*> faces;
    for (GR_Component* k : traced)
        faces.insert(faces.end(), k->inner.begin(), k->inner.end());
    const std::set<GR_Component*> orphans(renest.begin(), renest.end());
    for (GR_Component* k : kept) {
        if (orphans.count(k) || k->anchorBounds.empty)
            continue;
        const bool enclosed = std::any_of(faces.begin(), faces.end(), [&](const GR_Contour* x) {
            return !x->bounds.empty && BoxWithin(k->anchorBounds, x->bounds);
        });
        if (enclosed) {
            Unnest(k);
            renest.push_back(k);
        }
    }
    renest.insert(renest.end(), traced.begin(), traced.end());

    // Each is nested where a rebuild would put it: in the innermost face of
    // another component that holds its probe point.
    std::vector<GR_Component*> all = kept;
    all.insert(all.end(), traced.begin(), traced.end());
    std::vector<GR_Contour*> candidates;
    for (GR_Component* k : all)
        candidates.insert(candidates.end(), k->inner.begin(), k->inner.end());
    for (GR_Component* k : renest) {
        GR_Point2d probe;
        GR_Contour* parent = nullptr;
        double bestX = 0.0;
        if (k->GetProbePoint(probe)) {
            for (GR_Contour* x : candidates) {
                double crossing = 0.0;
                if (!FaceOpenAt(x, k) || !ContourHolds(x, k, probe, crossing))
                    continue;
                if (!parent || crossing < bestX || (crossing == bestX && FaceRanksBefore(x, parent))) {
                    parent = x;
                    bestX = crossing;
                }
            }
        }
        k->SetParentContour(parent);
        InsertNested(parent ? parent->nested : m_rootComponents, k);
    }

    m_components = std::move(all);
    FlattenComponentLists();
    if (m_boundsStale) {
        m_bounds = GR_Box2d();
        for (GR_VectorStroke* stroke : m_strokes)
            m_bounds.AddBox(stroke->GetPointBounds());
    } else {
        for (GR_VectorStroke* stroke : m_addedStrokes)
            m_bounds.AddBox(stroke->GetPointBounds());
    }
    m_addedStrokes.clear();
    m_removedStrokes.clear();
    m_staleComponents.clear();
    m_boundsStale = 0;
    m_fullBounds.empty = 1;
    m_derivedValid = 1;
}
