/*
 * Runs the contour editing tool. A press picks, in this order, an anchor, a shown handle, or the
 * region (component) that a stroke belongs to; on nothing it starts a rectangle or, with option, a
 * lasso selection. Selected components are kept in m_selectedComponents and their anchors in
 * m_anchors, a set keyed by layer and position whose flags change in place. During a drag the move
 * is held in the tool and redrawn as an overlay; it reaches the drawing only on release, through
 * MoveAnchor, MoveComponents or InsertAnchor. m_context is set only while an event handler runs.
 */
#include "Tools/DT_ContourEditingTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Query/DT_StrokePick.h"
#include "Recorders/DT_LassoRecorder.h"
#include "Recorders/DT_RectRecorder.h"
#include "Tools/DT_ContourWalk.h"
#include "Tool/DT_ToolContext.h"

#include "Archive/DB_Archive.h"
#include "Cursors/CursorRegistry.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/UT_Matrix4.h"
#include "Handles/SP_Handles.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Color/GR_PickingColorTransform.h"
#include "Vector/GR_ManipulableObj.h"
#include "View/CCanvasObj.h"
#include "Renderers/GR_LayerRenderer.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// The key counts as held when the high bit of GetKeyState's result is set.
bool DT_ContourEditingToolKeyDown(int key) { return GetKeyState(key) < 0; }

DT_VectorToolContext* DT_ContourEditingToolVector(DT_ToolContext* context)
{
    // Null for a null context or for one that is not a vector tool context.
    return context ? dynamic_cast<DT_VectorToolContext*>(context) : nullptr;
}

CGraphicOps DT_ContourEditingToolOps(const DT_ToolContext& context)
{
    // Works on a copy of the owner's graphic ops, or on a default one when there is no owner, with
    // its matrices brought up to date. Callers can therefore convert points without touching the
    // owner.
    CGraphicOps ops = context.GetOwner() ? *context.GetOwner() : CGraphicOps();
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    return ops;
}

double DT_ContourEditingToolSquared(const GR_Point2d& a, const GR_Point2d& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    // Squared distance; callers compare it with squared limits, so no square root is taken.
    return dx * dx + dy * dy;
}

// Into (-pi, pi].
double DT_ContourEditingToolWrap(double a)
{
    // Callers pass atan2(...)+pi, which lies in [0, 2pi], so one subtraction is enough: a
    // direction of pi/2 gives 3pi/2, which wraps to -pi/2, its opposite.
    return a > M_PI ? a - 2.0 * M_PI : a;
}

// The contours of a component in editing order: holes first, then the outline.
std::vector<GR_Contour*> DT_ContourEditingToolContours(const GR_Component* component)
{
    // The outline is appended last, and only when the component has one.
    std::vector<GR_Contour*> contours(component->inner.begin(), component->inner.end());
    if (component->outer)
        contours.push_back(component->outer);
    return contours;
}


} // namespace

// ---- entries ----

bool DT_ContourEditingTool::SelectedComponentCanvasObj::operator<(const SelectedComponentCanvasObj& o) const
{
    // Orders by layer, then by component pointer; std::less gives the total order on pointers that
    // the set needs.
    if (layer != o.layer)
        return std::less<GR_Layer*>()(layer, o.layer);
    return std::less<GR_Component*>()(component, o.component);
}

std::vector<GR_BezierAccess> DT_ContourEditingTool::AnchorPointsCanvasObj::Segments() const
{
    std::vector<GR_BezierAccess> segments;
    GR_BezierAccess s = access;
    // Walks Next from `access` until it comes back, capped at kDT_ContourWalkMaxSteps so that a
    // walk that never returns still ends. Handle k belongs to the k-th segment found.
    do {
        segments.push_back(s);
        s = s.Next();
    } while (s != access && segments.size() < size_t(kDT_ContourWalkMaxSteps));
    return segments;
}

std::vector<GR_Point2d> DT_ContourEditingTool::AnchorPointsCanvasObj::Handles() const
{
    std::vector<GR_Point2d> handles;
    for (const GR_BezierAccess& s : Segments())
        handles.push_back(s.GetHandlePoint());
    return handles;
}

bool DT_ContourEditingTool::AnchorLess::operator()(const AnchorPointsCanvasObj& a, const AnchorPointsCanvasObj& b) const
{
    // Orders by layer, then x, then y. Two anchors of one layer at one position are therefore one
    // entry, and inside a layer the entries run by x, which Pick relies on.
    if (a.Layer() != b.Layer())
        return std::less<GR_Layer*>()(a.Layer(), b.Layer());
    if (a.Position().x != b.Position().x)
        return a.Position().x < b.Position().x;
    return a.Position().y < b.Position().y;
}

// ---- life ----

DT_ContourEditingTool::DT_ContourEditingTool() = default;

DT_ContourEditingTool::~DT_ContourEditingTool()
{
    // With m_context null, Reset skips EndOverlay.
    m_context = nullptr;
    Reset();
}

void DT_ContourEditingTool::Reset()
{
    // Drops the recorder, closes the overlay when a context is at hand, and clears the gesture
    // state and the whole selection.
    m_recorder.reset();
    if (m_overlayOpen && m_context && m_context->GetCanvasObjects())
        m_context->GetCanvasObjects()->EndOverlay();
    m_overlayOpen = false;
    m_pressed = 0;
    m_mode = kIdle;
    ResetSelection();
}

bool DT_ContourEditingTool::OnKeyUp(DT_ToolContext&, uint16_t keyCode, int32_t, uint32_t)
{
    // Releasing either of these key codes ends fan-out; the key event is never consumed.
    if (keyCode == 58 || keyCode == 124)
        m_fanOut = 0;
    return false;
}

bool DT_ContourEditingTool::OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }

// ---- coordinates and picking ----

GR_Point2d DT_ContourEditingTool::DeviceToWorld(const POINT& p) const
{
    // Without a context (outside a handler) device coordinates pass through unchanged.
    if (!m_context)
        return GR_Point2d(p.x, p.y);
    const UT_Point q = DT_ContourEditingToolOps(*m_context).DeviceToWorld(p);
    return GR_Point2d(q.x, q.y);
}

GR_Point2d DT_ContourEditingTool::DeviceToWorldSnapped(DT_ToolContext& context, const POINT& p) const
{
    const GR_Point2d q = DeviceToWorld(p);
    DT_VectorToolContext* vector = DT_ContourEditingToolVector(&context);
    const DT_ToolOptions* options = context.GetOptions();
    // Snapping needs a vector context, options with snapContour set, and a non-zero kSnapPixels.
    // The point then moves onto the nearest stroke within that many pixels.
    if (!vector || !options || !options->snapContour || kSnapPixels == 0)
        return q;
    CGraphicOps ops = DT_ContourEditingToolOps(context);
    const double d = SP_PixelLengthToWorld(ops, kSnapPixels);
    DT_StrokePick pick;
    if (!vector->GetDrawingAccess().PickStroke(q, d * d, pick) || !pick.stroke)
        return q;
    return pick.stroke->GetPath().PointAt(pick.position);
}

bool DT_ContourEditingTool::HasMoved() const
{
    // True for a move of more than 2 pixels on either axis. OnButtonUp's `moved` counts any change
    // instead.
    return std::abs(m_lastPoint.x - m_pressPoint.x) > 2 || std::abs(m_lastPoint.y - m_pressPoint.y) > 2;
}

UT_Matrix4 DT_ContourEditingTool::DragTranslation() const
{
    // The press point is unsnapped while the last point is snapped, so with snapping on the
    // translation carries the press point onto the stroke. No movement gives the identity.
    const GR_Point2d d = m_lastWorldPoint - m_pressWorldPoint;
    if (d.x == 0.0 && d.y == 0.0)
        return UT_Matrix4::Identity();
    return UT_Matrix4::Translation(UT_Vector3(d.x, d.y, 0.0));
}

DT_ContourEditingTool::PickResult DT_ContourEditingTool::Pick(DT_ToolContext& context, const POINT& point)
{
    // Priority order: an anchor within kPickPixels wins over any handle, and a handle over a
    // region. Comparisons are strict, so on a tie the first candidate found is kept, and one
    // exactly at the limit is not taken.
    PickResult result;
    CGraphicOps ops = DT_ContourEditingToolOps(context);
    const UT_Point w = ops.DeviceToWorld(point);
    const GR_Point2d p(w.x, w.y);
    const double t = SP_PixelLengthToWorld(ops, kPickPixels);
    const double limit = t * t;

    // Only anchors within t of p in x can win: each layer's candidates are
    // one slice of the set, which is ordered by x inside a layer.
    double best = limit;
    const double inf = std::numeric_limits<double>::infinity();
    // Per layer, the scan runs from (layer, p.x - t) while x <= p.x + t: with t = 4 and p.x = 100,
    // only entries with x in [96, 104] are measured.
    for (auto it = m_anchors.begin(); it != m_anchors.end();) {
        GR_Layer* layer = it->Layer();
        auto from = m_anchors.lower_bound(AnchorPointsCanvasObj(layer, GR_Point2d(p.x - t, -inf)));
        for (; from != m_anchors.end() && from->Layer() == layer && from->Position().x <= p.x + t; ++from) {
            const double d = DT_ContourEditingToolSquared(from->Position(), p);
            if (d < best) {
                best = d;
                result.kind = PickResult::kAnchor;
                result.anchor = &*from;
            }
        }
        // A key with infinite x sorts after every entry of the layer, so this lands on the first
        // entry of the next layer.
        it = m_anchors.lower_bound(AnchorPointsCanvasObj(layer, GR_Point2d(inf, inf)));
    }
    if (result.kind == PickResult::kAnchor)
        return result;

    best = limit;
    // Only anchors that are selected or show some handle have visible handles to hit; ShowsHandle
    // filters out the rest.
    for (const AnchorPointsCanvasObj& entry : m_anchors) {
        if (!entry.selected && entry.shownHandles.empty())
            continue;
        const std::vector<GR_Point2d> handles = entry.Handles();
        for (uint32_t k = 0; k < handles.size(); ++k) {
            if (!entry.ShowsHandle(k))
                continue;
            const double d = DT_ContourEditingToolSquared(handles[k], p);
            if (d < best) {
                best = d;
                result.kind = PickResult::kHandle;
                result.anchor = &entry;
                result.handle = k;
            }
        }
    }
    if (result.kind == PickResult::kHandle)
        return result;

    // Last, a stroke within the limit is picked and mapped to its component in its home layer.
    DT_VectorToolContext* vector = DT_ContourEditingToolVector(&context);
    DT_StrokePick pick;
    if (!vector || !vector->GetDrawingAccess().PickStroke(p, limit, pick) || !pick.stroke)
        return result;
    GR_Layer* home = pick.stroke->homeLayer;
    GR_Component* component = home ? home->FindComponentOfStroke(pick.stroke) : nullptr;
    // A stroke of no region has no contours to edit: no pick.
    if (!component)
        return result;
    result.kind = PickResult::kComponent;
    result.layer = home;
    result.component = component;
    return result;
}

// ---- the selection model ----

void DT_ContourEditingTool::CollectAnchors(AnchorSet& set, GR_Component* component)
{
    // Each walked segment access is inserted. Entries that share layer and position collapse into
    // one, so the first access seen for a point stays in its entry.
    if (!component)
        return;
    for (GR_Contour* contour : DT_ContourEditingToolContours(component))
        DT_ContourWalk(contour, [&](const GR_BezierAccess& s) { set.insert(AnchorPointsCanvasObj(s)); });
}

bool DT_ContourEditingTool::IsComponentSelected(GR_Layer* layer, GR_Component* component) const
{
    return m_selectedComponents.count(SelectedComponentCanvasObj{layer, component}) != 0;
}

void DT_ContourEditingTool::SelectComponent(GR_Layer* layer, GR_Component* component, bool exclusive)
{
    if (!layer || !component)
        return;
    // An exclusive select first drops every other component and anchor. A non-exclusive one
    // collects anchors only when the component was not yet selected, so selecting it twice keeps
    // the existing flags.
    if (exclusive) {
        DeselectAllAnchors();
        m_anchors.clear();
        m_selectedComponents.clear();
        m_selectedComponents.insert(SelectedComponentCanvasObj{layer, component});
        CollectAnchors(m_anchors, component);
        return;
    }
    if (m_selectedComponents.insert(SelectedComponentCanvasObj{layer, component}).second)
        CollectAnchors(m_anchors, component);
}

void DT_ContourEditingTool::DeselectComponent(GR_Layer* layer, GR_Component* component)
{
    m_selectedComponents.erase(SelectedComponentCanvasObj{layer, component});
    // The component's anchors are found again by walking it and erased by key, so they are matched
    // by layer and position alone.
    AnchorSet own;
    CollectAnchors(own, component);
    for (const AnchorPointsCanvasObj& entry : own)
        m_anchors.erase(entry);
}

const DT_ContourEditingTool::AnchorPointsCanvasObj* DT_ContourEditingTool::FindAnchor(GR_Layer* layer,
                                                                                      const GR_Point2d& p) const
{
    const auto it = m_anchors.find(AnchorPointsCanvasObj(layer, p));
    return it == m_anchors.end() ? nullptr : &*it;
}

void DT_ContourEditingTool::SetAnchorSelected(const AnchorPointsCanvasObj& entry, bool flag)
{
    // No change returns at once. Selecting an anchor also shows, on each neighbour across one of
    // its segments, the handle of that same segment seen from the other end. The reversed access
    // finds the neighbour's entry, and the index of the matching segment there is the handle that
    // is added or removed.
    if ((entry.selected != 0) == flag)
        return;
    // These flags are changed through a const reference into the set. They take no part in the
    // ordering, so the set stays ordered.
    entry.selected = flag ? 1 : 0;
    for (const GR_BezierAccess& s : entry.Segments()) {
        const GR_BezierAccess back = s.Reversed();
        auto it = m_anchors.find(AnchorPointsCanvasObj(back));
        if (it == m_anchors.end())
            continue;
        const std::vector<GR_BezierAccess> around = it->Segments();
        for (uint32_t j = 0; j < around.size(); ++j) {
            if (!around[j].IsSameSegment(s))
                continue;
            if (flag)
                it->shownHandles.insert(j);
            else
                it->shownHandles.erase(j);
            break;
        }
    }
}

void DT_ContourEditingTool::DeselectAllAnchors()
{
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        SetAnchorSelected(entry, false);
}

void DT_ContourEditingTool::ClearState(bool components, bool anchors, bool handleDrag, bool anchorDrag)
{
    // Each flag clears one part of the state; the component drag is cleared in every case.
    if (anchors) {
        DeselectAllAnchors();
        m_anchors.clear();
    }
    if (components)
        m_selectedComponents.clear();
    if (handleDrag) {
        m_handleDrag.reset();
        m_newHandles.clear();
        m_fanOut = 0;
    }
    if (anchorDrag)
        m_anchorDrag.reset();
    m_componentDrag = 0;
}

void DT_ContourEditingTool::ResetSelection()
{
    // The flags are cleared directly first, so the DeselectAllAnchors inside ClearState finds
    // nothing left to change.
    for (const AnchorPointsCanvasObj& entry : m_anchors) {
        entry.selected = 0;
        entry.shownHandles.clear();
    }
    ClearState(true, true, true, true);
}

void DT_ContourEditingTool::ClearSelection(DT_ToolContext&) { ResetSelection(); }

void DT_ContourEditingTool::SelectAll(DT_ToolContext& context)
{
    DT_VectorToolContext* vector = DT_ContourEditingToolVector(&context);
    GR_VectorDrawingObj* drawing = vector ? vector->GetDrawingAccess().GetDrawing() : nullptr;
    if (!drawing)
        return;
    // Every component of every layer is added non-exclusively. Then every collected anchor is
    // selected, which also shows the neighbouring handles.
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        GR_Layer* layer = drawing->GetLayer(uint32_t(i));
        for (GR_Component* component : layer->Components())
            SelectComponent(layer, component, false);
    }
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        SetAnchorSelected(entry, true);
}

void DT_ContourEditingTool::SelectInPath(DT_ToolContext&, const std::set<GR_VectorStroke*>& strokes,
                                         const GR_BezierPath2d& path)
{
    // Strokes without a home layer or outside any component are skipped.
    for (GR_VectorStroke* stroke : strokes) {
        GR_Layer* layer = stroke->homeLayer;
        if (!layer)
            continue;
        if (GR_Component* component = layer->FindComponentOfStroke(stroke))
            SelectComponent(layer, component, false);
    }
    // Every collected anchor inside the path is selected, including anchors of components selected
    // before this gesture.
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        if (path.ContainsPoint(entry.Position(), true))
            SetAnchorSelected(entry, true);
}

void DT_ContourEditingTool::DragHandle(const GR_Point2d& p, bool option)
{
    // Needs a handle drag and new handles; an index k out of range leaves everything as it was.
    if (!m_handleDrag || m_newHandles.empty())
        return;
    const GR_Point2d a = m_handleDrag->first.Position();
    const uint32_t k = m_handleDrag->second;
    const size_t n = m_newHandles.size();
    if (k >= n)
        return;
    // h is handle k before this move.
    const GR_Point2d h = m_newHandles[k];
    // Fan-out spreads all n handles evenly around the anchor, at h's radius and starting at h's
    // angle. On the first drag every handle sits on the anchor, so r is 0. On later drags with n =
    // 4, the handles end up 90 degrees apart.
    if (m_fanOut && option) {
        const GR_Point2d d = h - a;
        const double r = std::hypot(d.x, d.y);
        const double theta0 = (d.x == 0.0 && d.y == 0.0) ? 0.0 : std::atan2(d.y, d.x);
        for (size_t i = 0; i < n; ++i) {
            const double theta = theta0 + double(i) * 2.0 * M_PI / double(n);
            m_newHandles[i] = GR_Point2d(a.x + r * std::cos(theta), a.y + r * std::sin(theta));
        }
    } else if (!option) {
        const double theta = DT_ContourEditingToolWrap(std::atan2(h.y - a.y, h.x - a.x) + M_PI);
        // Starting at pi, nearest stays n when no other handle is closer, which skips the turn.
        double best = M_PI;
        size_t nearest = n;
        for (size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const double phi = std::atan2(m_newHandles[i].y - a.y, m_newHandles[i].x - a.x);
            double diff = std::abs(theta - phi);
            if (diff > M_PI)
                diff = std::abs(diff - 2.0 * M_PI);
            if (diff < best) {
                best = diff;
                nearest = i;
            }
        }
        if (nearest < n && best < kOppositeAngle) {
            const double dir = DT_ContourEditingToolWrap(std::atan2(p.y - a.y, p.x - a.x) + M_PI);
            const GR_Point2d o = m_newHandles[nearest] - a;
            const double length = std::hypot(o.x, o.y);
            m_newHandles[nearest] = GR_Point2d(a.x + length * std::cos(dir), a.y + length * std::sin(dir));
        }
        m_fanOut = 0;
    }
    // In every branch handle k takes the pointer's position; with option held after fan-out has
    // ended, it is the only one that moves.
    m_newHandles[k] = p;
}

// ---- the gesture ----

void DT_ContourEditingTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    if (!point)
        return;
    // m_context is valid only during this call; DeviceToWorld reads it.
    m_context = &context;
    m_pressPoint = m_lastPoint = *point;
    // The press point is stored unsnapped and the last point snapped; DragTranslation uses their
    // difference.
    m_pressWorldPoint = DeviceToWorld(*point);
    m_lastWorldPoint = DeviceToWorldSnapped(context, *point);
    const bool shift = DT_ContourEditingToolKeyDown(VK_SHIFT);
    const bool option = DT_ContourEditingToolKeyDown(VK_MENU);
    // The overlay is begun once per gesture and ended on release.
    if (CCanvasObjList* list = context.GetCanvasObjects()) {
        if (!m_overlayOpen)
            list->BeginOverlay();
        m_overlayOpen = true;
    }
    m_mode = kIdle;

    const PickResult hit = Pick(context, *point);
    // A press on nothing without shift drops the selected components and anchors. Every press ends
    // any earlier handle or anchor drag.
    const bool drop = hit.kind == PickResult::kNothing && !shift;
    // Copies before the set may change.
    std::unique_ptr<AnchorPointsCanvasObj> picked;
    if (hit.anchor)
        picked = std::make_unique<AnchorPointsCanvasObj>(*hit.anchor);
    ClearState(drop, drop, true, true);

    switch (hit.kind) {
    case PickResult::kNothing:
        // Empty space starts a lasso with option held, otherwise a rectangle.
        if (option)
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        m_mode = option ? kLasso : kRectangle;
        m_recorder->Begin(*point);
        break;
    case PickResult::kComponent:
        // With command held, an anchor is inserted only on a component that is already selected,
        // at a stroke within kInsertPixels of the press that belongs to that same component.
        if (DT_ContourEditingToolKeyDown(VK_COMMAND)) {
            DT_VectorToolContext* vector = DT_ContourEditingToolVector(&context);
            CGraphicOps ops = DT_ContourEditingToolOps(context);
            const double d = SP_PixelLengthToWorld(ops, kInsertPixels);
            DT_StrokePick pick;
            if (vector && IsComponentSelected(hit.layer, hit.component) &&
                vector->GetDrawingAccess().PickStroke(m_pressWorldPoint, d * d, pick) && pick.stroke &&
                pick.stroke->homeLayer && pick.stroke->homeLayer->FindComponentOfStroke(pick.stroke) == hit.component)
                InsertAnchor(context, pick.stroke, pick.position);
        } else {
            // A click on an unselected component selects it, alone unless shift is held; shift on
            // a selected one deselects it. In both cases a component drag starts.
            if (!IsComponentSelected(hit.layer, hit.component))
                SelectComponent(hit.layer, hit.component, !shift);
            else if (shift)
                DeselectComponent(hit.layer, hit.component);
            m_componentDrag = 1;
        }
        break;
    case PickResult::kAnchor: {
        // The set's entry and the copy are both marked selected; the drags that follow use the
        // copy.
        auto it = m_anchors.find(*picked);
        if (it != m_anchors.end())
            SetAnchorSelected(*it, true);
        picked->selected = 1;
        // Option on an anchor starts fan-out: n new handles, one per segment, all start on the
        // anchor, and handle 0 follows the pointer.
        if (option) {
            const size_t n = picked->Segments().size();
            m_newHandles.assign(n, picked->Position());
            m_handleDrag = std::make_unique<std::pair<AnchorPointsCanvasObj, uint32_t>>(*picked, 0u);
            m_fanOut = 1;
            m_mode = kFanOut;
        } else {
            m_anchorDrag = std::move(picked);
        }
        break;
    }
    case PickResult::kHandle:
        // A handle drag starts from the anchor's current handles, with the hit handle following
        // the pointer.
        m_newHandles = picked->Handles();
        m_handleDrag = std::make_unique<std::pair<AnchorPointsCanvasObj, uint32_t>>(*picked, hit.handle);
        break;
    default:
        break;
    }
    m_pressed = 1;
    m_context = nullptr;
}

void DT_ContourEditingTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*,
                                   int32_t count)
{
    if (!m_pressed || !points || count <= 0)
        return;
    m_context = &context;
    // Only the batch's last point updates the stored pointer position.
    m_lastPoint = points[count - 1];
    m_lastWorldPoint = DeviceToWorldSnapped(context, m_lastPoint);
    // A selection recorder takes the whole batch. Other drags wait until HasMoved, so a small
    // jitter stays a click.
    if (m_recorder) {
        m_recorder->AddPoints(points, count);
        m_recorder->Show(context, DT_RecorderPassNumber(context));
    } else if (HasMoved()) {
        if (m_handleDrag) {
            DragHandle(DeviceToWorld(points[0]), DT_ContourEditingToolKeyDown(VK_MENU));
            m_mode = kDragging;
        } else if (m_anchorDrag || m_componentDrag) {
            m_mode = kDragging;
        }
        // The overlay is redrawn only once a drag is under way.
        if (m_mode == kDragging)
            RedrawOverlay(context);
    }
    m_context = nullptr;
}

void DT_ContourEditingTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    if (!m_pressed || !point)
        return;
    m_context = &context;
    m_lastPoint = *point;
    m_lastWorldPoint = DeviceToWorldSnapped(context, *point);
    const bool shift = DT_ContourEditingToolKeyDown(VK_SHIFT);
    // Counts any change of position, unlike HasMoved's 2-pixel threshold.
    const bool moved = m_lastPoint.x != m_pressPoint.x || m_lastPoint.y != m_pressPoint.y;
    if (m_recorder) {
        // A selection drag that moved selects the components of the strokes found inside the
        // outline, and the anchors inside it; if it finds nothing, everything is cleared. A click
        // without movement clears everything unless shift is held.
        if (HasMoved()) {
            m_recorder->End(*point);
            GR_BezierPath2d outline;
            m_recorder->ToWorldPolyline(DT_ContourEditingToolOps(context), outline);
            DT_CurrentDrawingAccess::QueryStrokeSet found;
            if (DT_VectorToolContext* vector = DT_ContourEditingToolVector(&context))
                vector->GetDrawingAccess().FindStrokesInPath(outline, found);
            if (!found.empty())
                SelectInPath(context, std::set<GR_VectorStroke*>(found.begin(), found.end()), outline);
            else
                ClearState(true, true, true, true);
        } else if (!shift) {
            ClearState(true, true, true, true);
        }
        m_recorder.reset();
    } else if (m_componentDrag) {
        // Components move only when the pointer ended somewhere else.
        if (moved)
            MoveComponents(context, DragTranslation());
    } else if (m_handleDrag) {
        const AnchorPointsCanvasObj anchor = m_handleDrag->first;
        const std::vector<GR_Point2d> handles = m_newHandles;
        // The new handles are committed even when the pointer did not move, with no translation.
        MoveAnchor(context, anchor.access, handles, UT_Matrix4::Identity());
    } else if (m_anchorDrag) {
        const AnchorPointsCanvasObj anchor = *m_anchorDrag;
        // A moved anchor carries its current handles along by the drag translation. An unmoved one
        // counts as a click that selects it, alone unless shift is held.
        if (moved) {
            MoveAnchor(context, anchor.access, anchor.Handles(), DragTranslation());
        } else {
            if (!shift)
                for (const AnchorPointsCanvasObj& entry : m_anchors)
                    SetAnchorSelected(entry, false);
            auto it = m_anchors.find(anchor);
            if (it != m_anchors.end())
                SetAnchorSelected(*it, true);
        }
    }
    // Every gesture ends here: the overlay is closed, the drags are cleared, and the press point
    // becomes the release point.
    if (m_overlayOpen && context.GetCanvasObjects())
        context.GetCanvasObjects()->EndOverlay();
    m_overlayOpen = false;
    m_handleDrag.reset();
    m_anchorDrag.reset();
    m_mode = kIdle;
    m_componentDrag = 0;
    m_pressPoint = m_lastPoint;
    m_pressed = 0;
    m_context = nullptr;
}

NSCursorRef DT_ContourEditingTool::GetCursor(DT_ToolContext& context, const POINT* point)
{
    // During a gesture the mode decides the cursor. When idle, a full Pick under the pointer
    // chooses it, and option or command vary the choice.
    switch (m_mode) {
    case kLasso:
        return CursorRegistry_Find(kCursorLasso);
    case kRectangle:
        return CursorRegistry_Find(kCursorRectangle);
    case kDragging:
    case kFanOut:
        return CursorRegistry_Find(kCursorDrag);
    default:
        break;
    }
    if (!point)
        return CursorRegistry_Find(kCursorRectangle);
    const bool option = DT_ContourEditingToolKeyDown(VK_MENU);
    const PickResult hit = Pick(context, *point);
    switch (hit.kind) {
    case PickResult::kAnchor:
        return CursorRegistry_Find(option ? kCursorAnchorOption : kCursorAnchor);
    case PickResult::kHandle:
        return CursorRegistry_Find(option ? kCursorHandleOption : kCursorHandle);
    case PickResult::kComponent:
        return CursorRegistry_Find(DT_ContourEditingToolKeyDown(VK_COMMAND) ? kCursorInsert : kCursorComponent);
    default:
        return CursorRegistry_Find(option ? kCursorLasso : kCursorRectangle);
    }
}

// ---- feedback ----

namespace {

// RGBA colours of the marks.
const uint8_t kDT_ContourEditingToolBlue[4] = {64, 128, 255, 255};
const uint8_t kDT_ContourEditingToolWhite[4] = {255, 255, 255, 255};
// Square sizes in pixels; a picking pass draws each one pixel larger, so
// that the marks are a little easier to hit than they look.
constexpr float kDT_ContourEditingToolAnchorSize = 5.0f;
constexpr float kDT_ContourEditingToolHandleSize = 6.0f;
// Outline width in a picking pass; it is put back to 1 afterwards.
constexpr int32_t kDT_ContourEditingToolPickLineWidth = 5;

GR_PickingColorTransform* DT_ContourEditingToolPicking(const CGraphicOps& ops)
{
    // Only render mode 2 gets a picking transform; elsewhere it is null, and every pick scope then
    // does nothing.
    return ops.GetRenderMode() == 2 ? ops.GetPickingColorTransform() : nullptr;
}

UT_Vector3 DT_ContourEditingToolVertex(const UT_Matrix4& m, const GR_Point2d& p)
{
    // Points are placed in the z = 0 plane before m moves them.
    return m.TransformPoint(UT_Vector3(p.x, p.y, 0.0));
}

void DT_ContourEditingToolDrawPath(CGraphicOps& ops, const GR_BezierPath2d& path)
{
    VS_Canvas* canvas = ops.GetCanvas();
    GR_LayerRenderer* drawer = canvas ? canvas->GetLayerRenderer(ops) : nullptr;
    // Draws through the canvas's layer renderer; without a canvas or renderer nothing is drawn.
    if (drawer)
        drawer->DrawStroke(path, GR_LineStyle(3, ~uint64_t(0), 1.0), 1.0);
}

// Makes `object` the paint of what is drawn until the scope ends; nothing
// outside a picking pass.
class DT_ContourEditingToolPickScope {
public:
    // Takes the pickable. With picking it is pushed and the previous colour is kept; without
    // picking it is deleted, and the callers pass null in that case.
    DT_ContourEditingToolPickScope(GR_PickingColorTransform* picking, GR_PickableObj* object) : m_picking(picking)
    {
        if (m_picking)
            m_previous = m_picking->PushPickable(object);
        else
            delete object;
    }
    ~DT_ContourEditingToolPickScope()
    {
        // Restores the colour that was current before the push.
        if (m_picking)
            m_picking->SetPickColor(m_previous);
    }
    // Not copyable, so the colour is restored exactly once.
    DT_ContourEditingToolPickScope(const DT_ContourEditingToolPickScope&) = delete;
    DT_ContourEditingToolPickScope& operator=(const DT_ContourEditingToolPickScope&) = delete;

private:
    GR_PickingColorTransform* m_picking;
    CM_RGBA m_previous;
};

} // namespace

// The tool's feedback as a layer of its own, for the overlay of a drag.
class DT_ContourEditingTool::FeedbackCanvasObj : public CCanvasObj {
public:
    // Holds the tool by reference; RedrawOverlay keeps the object on its stack for one call only.
    explicit FeedbackCanvasObj(DT_ContourEditingTool& tool) : m_tool(tool) {}
    void Draw(CGraphicOps& ops) override { m_tool.DrawFeedback(ops); }

private:
    DT_ContourEditingTool& m_tool;
};

void DT_ContourEditingTool::SelectedComponentCanvasObj::Draw(CGraphicOps& ops) const
{
    if (!layer || !component)
        return;
    GR_PickingColorTransform* picking = DT_ContourEditingToolPicking(ops);
    VS_Canvas* canvas = ops.GetCanvas();
    // In a picking pass outlines are drawn wider, so a region is easier to hit.
    if (picking && canvas)
        canvas->SetLineWidth(kDT_ContourEditingToolPickLineWidth);
    {
        // Every stroke of the component is drawn under one pickable that names the layer and the
        // component.
        DT_ContourEditingToolPickScope scope(
            picking, picking ? new ComponentPickable(std::make_pair(layer, component)) : nullptr);
        std::set<GR_VectorStroke*> strokes;
        component->CollectStrokes(strokes);
        for (GR_VectorStroke* stroke : strokes)
            DT_ContourEditingToolDrawPath(ops, stroke->GetPath());
    }
    if (picking && canvas)
        canvas->SetLineWidth(1);
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::Draw(CGraphicOps& ops) const { Draw(ops, UT_Matrix4::Identity()); }

void DT_ContourEditingTool::AnchorPointsCanvasObj::Draw(CGraphicOps& ops, const UT_Matrix4& m) const
{
    // Handles are drawn when the anchor is selected, shows some handle, or is drawn moved; all of
    // them are drawn when it is selected or when none is listed.
    if (selected || !shownHandles.empty() || !(m == UT_Matrix4::Identity())) {
        const bool all = selected || shownHandles.empty();
        DrawHandles(ops, m, Handles(), all ? nullptr : &shownHandles);
    }
    GR_PickingColorTransform* picking = DT_ContourEditingToolPicking(ops);
    DT_ContourEditingToolPickScope scope(picking, picking ? new AnchorPickable(*this) : nullptr);
    // One pixel larger in a picking pass; filled white when selected.
    const float size = kDT_ContourEditingToolAnchorSize + (picking ? 1.0f : 0.0f);
    SP_DrawRotatedSquareHandle(ops, DT_ContourEditingToolVertex(m, Position()), 0.0f, size, kDT_ContourEditingToolBlue,
                               selected ? kDT_ContourEditingToolWhite : kDT_ContourEditingToolBlue);
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::DrawHandles(CGraphicOps& ops, const UT_Matrix4& m,
                                                               const std::vector<GR_Point2d>& handles,
                                                               const std::set<uint32_t>* shown) const
{
    const auto isShown = [&](uint32_t k) { return shown == nullptr || shown->count(k) != 0; };
    // The segments an edit with these handles would make, where they meet a
    // shown handle: what the user sees is what the commit builds.
    for (const SegmentRebuild& rebuild : RebuildAnchorSegments(access, m, handles)) {
        // A rebuilt segment is drawn when any handle it uses is shown.
        bool show = false;
        for (const uint32_t k : rebuild.consumed)
            show = show || isShown(k);
        if (!show)
            continue;
        GR_BezierPath2d path;
        path.AddSegment(rebuild.segment);
        DT_ContourEditingToolDrawPath(ops, path);
    }
    GR_PickingColorTransform* picking = DT_ContourEditingToolPicking(ops);
    VS_Canvas* canvas = ops.GetCanvas();
    // The lines from the anchor to each shown handle are drawn only outside picking, in one batch
    // and only when some handle is shown.
    if (!picking && canvas) {
        const UT_Vector3 a = DT_ContourEditingToolVertex(m, Position());
        bool any = false;
        for (uint32_t k = 0; k < handles.size(); ++k)
            any = any || isShown(k);
        if (any) {
            const uint8_t* c = kDT_ContourEditingToolBlue;
            canvas->Color(VS_Color(c[0], c[1], c[2], c[3]));
            canvas->BeginLines();
            for (uint32_t k = 0; k < handles.size(); ++k) {
                if (!isShown(k))
                    continue;
                canvas->Vertex(a);
                canvas->Vertex(DT_ContourEditingToolVertex(m, handles[k]));
            }
            canvas->End();
        }
    }
    const float size = kDT_ContourEditingToolHandleSize + (picking ? 1.0f : 0.0f);
    for (uint32_t k = 0; k < handles.size(); ++k) {
        if (!isShown(k))
            continue;
        // Each handle square gets its own pickable, carrying the anchor and the handle's index.
        DT_ContourEditingToolPickScope scope(picking, picking ? new HandlePickable(std::make_pair(*this, k)) : nullptr);
        SP_DrawSquareHandle(ops, DT_ContourEditingToolVertex(m, handles[k]), kDT_ContourEditingToolBlue,
                            kDT_ContourEditingToolBlue, size);
    }
}

void DT_ContourEditingTool::DrawFeedback(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    // Only a component drag with the pointer moved shifts the whole feedback: the drag translation
    // is put in front of the model-view matrix and removed at the end.
    const bool displaced = m_componentDrag && !(m_lastPoint.x == m_pressPoint.x && m_lastPoint.y == m_pressPoint.y);
    UT_Matrix4 previous = UT_Matrix4::Identity();
    if (displaced && canvas) {
        canvas->GetModelViewMatrix(previous);
        canvas->SetModelViewMatrix(DragTranslation() * previous);
    }
    GR_PickingColorTransform* picking = DT_ContourEditingToolPicking(ops);
    // In a picking pass every region of the current drawing is drawn pickable, before the selected
    // ones.
    if (picking) {
        // Every region can be picked, so that a click can select it.
        if (auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj()))
            for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
                GR_Layer* layer = drawing->GetLayer(uint32_t(i));
                for (GR_Component* component : layer->Components())
                    SelectedComponentCanvasObj{layer, component}.Draw(ops);
            }
    }
    for (const SelectedComponentCanvasObj& c : m_selectedComponents)
        c.Draw(ops);
    for (const AnchorPointsCanvasObj& anchor : m_anchors)
        anchor.Draw(ops);
    if (!picking) {
        // Outside picking, the handle drag's new handles are drawn only when they differ from the
        // anchor's present ones, and a moved anchor drag is drawn at its translation.
        if (m_handleDrag) {
            const std::vector<GR_Point2d> current = m_handleDrag->first.Handles();
            bool changed = false;
            for (size_t k = 0; !changed && k < m_newHandles.size(); ++k)
                changed = k >= current.size() || !(current[k] == m_newHandles[k]);
            if (changed)
                m_handleDrag->first.DrawHandles(ops, UT_Matrix4::Identity(), m_newHandles, nullptr);
        } else if (m_anchorDrag && !(m_lastPoint.x == m_pressPoint.x && m_lastPoint.y == m_pressPoint.y)) {
            m_anchorDrag->Draw(ops, DragTranslation());
        }
    }
    if (displaced && canvas)
        canvas->SetModelViewMatrix(previous);
}

void DT_ContourEditingTool::RedrawOverlay(DT_ToolContext& context)
{
    CCanvasObjList* list = context.GetCanvasObjects();
    CGraphicOps* ops = context.GetOwner();
    // Nothing is drawn without a canvas object list or an owner.
    if (!list || !ops)
        return;
    FeedbackCanvasObj overlay(*this);
    list->DrawOverlayRestoring(*ops, *ops, &overlay, 0);
}
