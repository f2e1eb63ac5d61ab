// The edits of the contour editing tool and their one commit.

#include "Tools/DT_ContourEditingTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_ContourWalk.h"

#include "Archive/DB_Archive.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/UT_Matrix4.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CCanvasObjList.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// Remembered and stored anchor positions are snapped to this grid (1/1024 of a unit);
// RestoreSelection then finds them again by exact equality with anchor start points in the
// drawing.
constexpr double kDT_ContourEditingToolEditsGrid = 1.0 / 1024.0;

double DT_ContourEditingToolEditsRound(double v)
{
    return std::floor(v / kDT_ContourEditingToolEditsGrid + 0.5) * kDT_ContourEditingToolEditsGrid;
}

// The 2D point goes through the 4x4 matrix as (x, y, 0) and the resulting z is dropped, so only
// the matrix's planar part matters.
GR_Point2d DT_ContourEditingToolEditsApply(const UT_Matrix4& m, const GR_Point2d& p)
{
    const UT_Vector3 q = m.TransformPoint(UT_Vector3(p.x, p.y, 0.0));
    return GR_Point2d(q.x, q.y);
}

// Paths are equal only when their anchor data matches and every control point matches exactly;
// there is no tolerance. CommitStrokes uses this to spot replacements that are duplicates.
bool DT_ContourEditingToolEditsSamePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b)
{
    if (a.anchors != b.anchors || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    return true;
}

// The caller owns the returned data. Start and end breaks are copied from the model after
// construction, so the new stroke keeps the model's breaks.
GR_StrokeData* DT_ContourEditingToolEditsNewData(const GR_BezierPath2d& path, const GR_StrokeData& model)
{
    auto* data = new GR_StrokeData(path, model);
    data->startBreak = model.startBreak;
    data->endBreak = model.endBreak;
    return data;
}

// The control point next to the segment's start, or its far end when it is
// straight.
GR_Point2d DT_ContourEditingToolEditsOuterHandle(const GR_BezierAccess& s)
{
    // For a cubic this is the control point next to the start. A line has no handle, so its far
    // end stands in as the direction BridgeSegment should leave in.
    return s.GetDegree() <= 1 ? s.Reversed().GetStartPoint() : s.GetHandlePoint();
}

// Used when nothing will be committed: the new data is owned here until the commit, so it is freed
// and the set is emptied.
void DT_ContourEditingToolEditsDeleteAdded(DT_ContourEditingTool::AddedStrokes& added)
{
    for (const auto& entry : added)
        delete entry.second;
    added.clear();
}

using DT_ContourEditingToolEditsPoint = std::pair<double, double>;

} // namespace

// ---- segment rebuilding ----

std::vector<DT_ContourEditingTool::SegmentRebuild>
DT_ContourEditingTool::RebuildAnchorSegments(const GR_BezierAccess& anchor, const UT_Matrix4& m,
                                             const std::vector<GR_Point2d>& handles)
{
    // Produces one rebuilt cubic for each segment at the anchor whose handle changed, or for every
    // segment when the anchor itself moves. handles[k] belongs to Segments()[k], and both anchor
    // and handles go through m.
    std::vector<SegmentRebuild> result;
    const AnchorPointsCanvasObj entry(anchor);
    const std::vector<GR_BezierAccess> segments = entry.Segments();
    const GR_Point2d a = entry.Position();
    const GR_Point2d moved = DT_ContourEditingToolEditsApply(m, a);
    const bool anchorMoved = !(moved == a);
    const size_t n = segments.size();
    std::set<uint32_t> consumed;
    // Indices already taken by a loop segment's other end are skipped, so a segment that returns
    // to the anchor is rebuilt only once.
    for (uint32_t k = 0; k < n && k < handles.size(); ++k) {
        const GR_BezierAccess& s = segments[k];
        const GR_Point2d h = DT_ContourEditingToolEditsApply(m, handles[k]);
        // If the anchor stays put and this handle is unchanged, the segment is left alone and no
        // stroke is replaced for it.
        if (consumed.count(k) || (!anchorMoved && h == s.GetHandlePoint()))
            continue;
        SegmentRebuild rebuild;
        rebuild.access = s;
        rebuild.consumed.insert(k);
        consumed.insert(k);
        GR_Bezier2d& bez = rebuild.segment;
        s.FillBezier(bez);
        // Straight or quadratic segments are raised to cubic first, so there are always two inner
        // points to receive the handle.
        if (bez.degree < 3)
            bez.ElevateDegree(3 - bez.degree);
        const bool reversed = s.IsReversed();
        // A reversed access runs toward the anchor in the stored path, so the anchor sits at point
        // 3 with its handle at 2; otherwise the anchor is at 0 and its handle at 1.
        bez.points[reversed ? 2 : 1] = h;
        bez.points[reversed ? 3 : 0] = moved;
        // A segment that leaves the anchor and comes back to it: its far end
        // moves too, with the handle of the walk's neighbour entry for it.
        if (s.Reversed().GetStartPoint() == a) {
            bez.points[reversed ? 0 : 3] = moved;
            // The loop's other end is one of the walk's neighbours of k. With n = 4 and k = 0,
            // these are j = 3 and j = 1. That entry's handle sets the far inner point and is
            // marked consumed.
            for (const uint32_t j : {uint32_t((k + n - 1) % n), uint32_t((k + 1) % n)}) {
                if (j == k || !segments[j].IsSameSegment(s) || j >= handles.size())
                    continue;
                bez.points[reversed ? 1 : 2] = DT_ContourEditingToolEditsApply(m, handles[j]);
                rebuild.consumed.insert(j);
                consumed.insert(j);
                break;
            }
        }
        bez.Invalidate();
        result.push_back(rebuild);
    }
    return result;
}

GR_StrokeData* DT_ContourEditingTool::BridgeSegment(const GR_BezierAccess& from, const GR_BezierAccess& to)
{
    // The bridge is built in a fixed direction: from the stroke with the lower pointer, or, on one
    // stroke, so that a reversed access does not lead. The new data copies from's line style and
    // breaks, and the caller owns it.
    bool swap = std::less<GR_VectorStroke*>()(to.GetStroke(), from.GetStroke());
    if (from.GetStroke() == to.GetStroke())
        swap = from.IsReversed() && !to.IsReversed();
    const GR_BezierAccess& first = swap ? to : from;
    const GR_BezierAccess& second = swap ? from : to;
    const GR_StrokeData& model = from.GetStroke()->data;
    auto* data = new GR_StrokeData();
    data->lineStyle = model.lineStyle;
    data->startBreak = model.startBreak;
    data->endBreak = model.endBreak;
    GR_Bezier2d bez;
    bez.points[0] = first.GetStartPoint();
    // The bridge is straight only when both outer segments are straight; otherwise it is a cubic
    // whose handles point the way the removed segments left each kept anchor.
    if (first.GetDegree() <= 1 && second.GetDegree() <= 1) {
        bez.degree = 1;
        bez.points[1] = second.GetStartPoint();
    } else {
        bez.degree = 3;
        bez.points[1] = DT_ContourEditingToolEditsOuterHandle(first);
        bez.points[2] = DT_ContourEditingToolEditsOuterHandle(second);
        bez.points[3] = second.GetStartPoint();
    }
    bez.Invalidate();
    data->path.AddSegment(bez);
    // The edited contour lies right of `from`; its fill stays on that side.
    const GR_ColorRef& color = from.IsReversed() ? model.leftColor : model.rightColor;
    // When the bridge was swapped it runs the other way, so the side that was right of `from` is
    // its left.
    if (swap)
        data->leftColor = color;
    else
        data->rightColor = color;
    return data;
}

// ---- the edits ----

void DT_ContourEditingTool::MoveAnchor(DT_ToolContext& context, const GR_BezierAccess& anchor,
                                       const std::vector<GR_Point2d>& handles, const UT_Matrix4& m)
{
    // An access with no stroke has no segments to rebuild.
    if (anchor.GetStroke() == nullptr)
        return;
    const std::vector<SegmentRebuild> rebuilds = RebuildAnchorSegments(anchor, m, handles);
    // Several rebuilt segments can lie on one stroke. Each stroke's path is copied once and
    // receives all its replacements, so one new stroke replaces each touched stroke.
    std::map<GR_VectorStroke*, GR_BezierPath2d> paths;
    for (const SegmentRebuild& r : rebuilds) {
        GR_VectorStroke* stroke = r.access.GetStroke();
        auto it = paths.find(stroke);
        if (it == paths.end())
            it = paths.emplace(stroke, stroke->GetPath()).first;
        it->second.ReplaceSegment(int(r.access.GetIndex()), r.segment);
    }
    RemovedStrokes removed;
    AddedStrokes added;
    for (const auto& entry : paths) {
        GR_Layer* layer = entry.first->homeLayer;
        removed.emplace(layer, entry.first);
        added.emplace(layer, DT_ContourEditingToolEditsNewData(entry.second, entry.first->data));
    }
    // The dragged anchor is remembered at its new, rounded position and marked selected. The other
    // anchors are remembered through the identity, at their old positions. No extra record is
    // added when the anchor did not move.
    const GR_Point2d a = anchor.GetStartPoint();
    const GR_Point2d moved = DT_ContourEditingToolEditsApply(m, a);
    AnchorRecord extra;
    extra.layer = anchor.GetHomeLayer();
    extra.x = DT_ContourEditingToolEditsRound(moved.x);
    extra.y = DT_ContourEditingToolEditsRound(moved.y);
    extra.selected = 1;
    FinishEdit(context, removed, added, UT_Matrix4::Identity(), moved == a ? nullptr : &extra);
}

void DT_ContourEditingTool::MoveComponents(DT_ToolContext& context, const UT_Matrix4& m)
{
    // Collects every stroke reached by any listed anchor's segments. Each stroke is moved once,
    // even when several anchors share it.
    std::set<GR_VectorStroke*> strokes;
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        for (const GR_BezierAccess& s : entry.Segments())
            strokes.insert(s.GetStroke());
    RemovedStrokes removed;
    AddedStrokes added;
    for (GR_VectorStroke* stroke : strokes) {
        GR_BezierPath2d path = stroke->GetPath();
        m.TransformPoints2D(path.points);
        removed.emplace(stroke->homeLayer, stroke);
        added.emplace(stroke->homeLayer, DT_ContourEditingToolEditsNewData(path, stroke->data));
    }
    // m is also handed to FinishEdit, so the remembered selection moves with the strokes and is
    // found at the new places.
    FinishEdit(context, removed, added, m, nullptr);
}

void DT_ContourEditingTool::InsertAnchor(DT_ToolContext& context, GR_VectorStroke* stroke, double position)
{
    if (!stroke)
        return;
    // The anchor is added to a copy of the path. The new stroke replaces the old one, and the
    // remembered selection is restored around it; the inserted point itself is not selected.
    GR_BezierPath2d path = stroke->GetPath();
    path.InsertAnchorAt(position);
    RemovedStrokes removed{{stroke->homeLayer, stroke}};
    AddedStrokes added{{stroke->homeLayer, DT_ContourEditingToolEditsNewData(path, stroke->data)}};
    FinishEdit(context, removed, added, UT_Matrix4::Identity(), nullptr);
}

void DT_ContourEditingTool::SmoothSelection(DT_ToolContext& context)
{
    // Only the stroke of each entry's own access is refitted, for every listed anchor whether
    // selected or not. The set makes each stroke refit once.
    std::set<std::pair<GR_Layer*, GR_VectorStroke*>> strokes;
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        strokes.emplace(entry.Layer(), entry.access.GetStroke());
    RemovedStrokes removed;
    AddedStrokes added;
    GR_BezierPath2dFitter fitter(100.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    for (const auto& entry : strokes) {
        GR_BezierPath2d fitted;
        fitter.Fit(entry.second->GetPath(), fitted, 0);
        // A fit that yields no segments leaves that stroke untouched instead of removing it.
        if (fitted.SegmentCount() == 0)
            continue;
        removed.insert(entry);
        added.emplace(entry.first, DT_ContourEditingToolEditsNewData(fitted, entry.second->data));
    }
    FinishEdit(context, removed, added, UT_Matrix4::Identity(), nullptr);
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

// The undo name passed in is not used; the commit always records kUndoName.
void DT_ContourEditingTool::DeleteSelection(DT_ToolContext& context, const char*)
{
    // Selected anchors are matched by layer and exact position, so every contour point at such a
    // position is cut, in any selected component.
    std::set<std::pair<GR_Layer*, DT_ContourEditingToolEditsPoint>> selected;
    for (const AnchorPointsCanvasObj& entry : m_anchors)
        if (entry.selected)
            selected.emplace(entry.Layer(), DT_ContourEditingToolEditsPoint(entry.Position().x, entry.Position().y));
    // With no anchor selected, nothing is cut and no undo step is made.
    if (selected.empty())
        return;
    AddedStrokes added;
    RemovedSegments removedSegments;
    for (const SelectedComponentCanvasObj& c : m_selectedComponents) {
        std::vector<GR_Contour*> contours(c.component->inner.begin(), c.component->inner.end());
        if (c.component->outer)
            contours.push_back(c.component->outer);
        for (GR_Contour* contour : contours)
            CutContour(contour, selected, added, removedSegments);
    }
    RemovedStrokes removed;
    CollectStrokePieces(removedSegments, removed, added);
    FinishEdit(context, removed, added, UT_Matrix4::Identity(), nullptr);
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

// Walks the contour anchor by anchor. At each selected anchor, every segment around it is marked
// for removal. Each run of selected anchors is replaced by one bridge from the last kept anchor
// before the run to the first kept anchor after it.
void DT_ContourEditingTool::CutContour(GR_Contour* contour, const SelectedPoints& selected, AddedStrokes& added,
                                       RemovedSegments& removedSegments) const
{
    if (!contour || contour->first.IsNull())
        return;
    const GR_BezierAccess first(contour->first);
    GR_BezierAccess cur = first;
    GR_BezierAccess lastKept = first;
    GR_BezierAccess firstKept = first;
    bool firstKeptSet = false;
    bool seenKept = false;
    bool previousSelected = false;
    int steps = 0;
    do {
        const GR_Point2d p = cur.GetStartPoint();
        const bool isSelected =
            selected.count({cur.GetHomeLayer(), DT_ContourEditingToolEditsPoint(p.x, p.y)}) != 0;
        // The walk began inside a selected run, so this first kept anchor after it is where the
        // closing bridge must end.
        if (!seenKept && !isSelected && !firstKeptSet && previousSelected) {
            firstKept = cur;
            firstKeptSet = true;
        }
        // A run of selected anchors just ended at this kept anchor, so it is joined to the kept
        // anchor before the run.
        if (!isSelected && seenKept && previousSelected)
            added.emplace(cur.GetHomeLayer(), BridgeSegment(lastKept, cur));
        const GR_BezierAccess next = cur.Next();
        if (!isSelected) {
            // lastKept is the segment leaving this kept anchor in walk direction; a later bridge
            // starts from it.
            lastKept = next;
            seenKept = true;
        } else {
            GR_BezierAccess s = cur;
            // Goes round all segments meeting this anchor, capped like the outer walk, so a
            // malformed cycle cannot loop forever.
            int around = 0;
            do {
                removedSegments[{s.GetHomeLayer(), s.GetStroke()}].insert(s.GetIndex());
                s = s.Next();
            } while (s != cur && ++around < kDT_ContourWalkMaxSteps);
        }
        previousSelected = isSelected;
        cur = next.Reversed();
    } while (cur != first && ++steps < kDT_ContourWalkMaxSteps);
    // The walk ended inside a selected run that wraps round to the start, and the start anchor was
    // kept, so the closing bridge ends there.
    if (!firstKeptSet && previousSelected) {
        firstKept = first;
        firstKeptSet = true;
    }
    // No bridge is made when every anchor was selected (nothing kept) or none was (no run to
    // close).
    if (firstKeptSet && seenKept)
        added.emplace(lastKept.GetHomeLayer(), BridgeSegment(lastKept, firstKept));
}

// Each stroke with removed segments is taken out whole, and every maximal run of its remaining
// segments becomes a new stroke. For example, with 5 segments and {1, 3} removed, the pieces are
// [0,1), [2,3) and [4,5). A stroke with all its segments removed leaves nothing.
void DT_ContourEditingTool::CollectStrokePieces(const RemovedSegments& removedSegments, RemovedStrokes& removed,
                                                AddedStrokes& added)
{
    for (const auto& entry : removedSegments) {
        GR_VectorStroke* stroke = entry.first.second;
        removed.insert(entry.first);
        const uint32_t count = uint32_t(stroke->GetPath().SegmentCount());
        uint32_t i = 0;
        while (i < count) {
            if (entry.second.count(i)) {
                ++i;
                continue;
            }
            uint32_t end = i;
            while (end + 1 < count && !entry.second.count(end + 1))
                ++end;
            GR_BezierPath2d piece = stroke->GetPath();
            piece.GetSubPath(double(i), double(end + 1));
            added.emplace(entry.first.first, DT_ContourEditingToolEditsNewData(piece, stroke->data));
            i = end + 1;
        }
    }
}

// ---- remembering the selection ----

void DT_ContourEditingTool::RememberAnchors(Remembered& remembered, const UT_Matrix4& m) const
{
    // Records every listed anchor, selected or not, so the same components are selected again
    // after the commit.
    remembered.clear();
    for (const AnchorPointsCanvasObj& entry : m_anchors) {
        const GR_Point2d p = DT_ContourEditingToolEditsApply(m, entry.Position());
        remembered.push_back(AnchorRecord{entry.Layer(), DT_ContourEditingToolEditsRound(p.x),
                                          DT_ContourEditingToolEditsRound(p.y), entry.selected});
    }
}

void DT_ContourEditingTool::RestoreSelection(DT_ToolContext& context, const Remembered& remembered)
{
    // Everything is cleared first: after a commit the old entries may refer to strokes that are
    // gone.
    ClearState(true, true, true, true);
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    GR_VectorDrawingObj* drawing = vector ? vector->GetDrawingAccess().GetDrawing() : nullptr;
    if (!drawing)
        return;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        GR_Layer* layer = drawing->GetLayer(uint32_t(i));
        bool any = false;
        for (const AnchorRecord& r : remembered)
            any = any || r.layer == layer;
        if (!any)
            continue;
        // Maps each anchor position in the layer to its contour's component. When a position
        // occurs more than once, emplace keeps the first component found.
        std::map<DT_ContourEditingToolEditsPoint, GR_Component*> listed;
        for (GR_Contour* contour : layer->Contours())
            DT_ContourWalk(contour, [&](const GR_BezierAccess& s) {
                const GR_Point2d p = s.GetStartPoint();
                listed.emplace(DT_ContourEditingToolEditsPoint(p.x, p.y), contour->component);
            });
        for (const AnchorRecord& r : remembered) {
            if (r.layer != layer)
                continue;
            // Records whose position no longer exists exactly in the layer, or whose contour has
            // no component, are dropped silently.
            const auto it = listed.find(DT_ContourEditingToolEditsPoint(r.x, r.y));
            if (it == listed.end() || !it->second)
                continue;
            // The component is added without dropping earlier ones. Its anchor entry at the
            // remembered position, if found, gets the stored selected flag.
            SelectComponent(layer, it->second, false);
            if (const AnchorPointsCanvasObj* entry = FindAnchor(layer, GR_Point2d(r.x, r.y)))
                SetAnchorSelected(*entry, r.selected != 0);
        }
    }
}

void DT_ContourEditingTool::FinishEdit(DT_ToolContext& context, RemovedStrokes& removed, AddedStrokes& added,
                                       const UT_Matrix4& m, const AnchorRecord* extra)
{
    // The selection must be captured before the commit, because CommitStrokes clears all tool
    // state before it edits.
    Remembered remembered;
    RememberAnchors(remembered, m);
    if (extra)
        remembered.push_back(*extra);
    // Refused, the selected points stay where they were.
    if (CommitStrokes(context, removed, added))
        RestoreSelection(context, remembered);
}

bool DT_ContourEditingTool::CommitStrokes(DT_ToolContext& context, RemovedStrokes& removed, AddedStrokes& added)
{
    // Without a vector context there is no drawing to change; the new data is still owned here, so
    // it is freed.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector) {
        DT_ContourEditingToolEditsDeleteAdded(added);
        return false;
    }
    // The replacements are checked together before any stroke is taken
    // out: one beyond the drawing range would be saved, then left out when
    // the drawing is read back, and a joint would come apart.
    std::vector<GR_StrokeData*> checked;
    // All replacements of the edit are checked together, before anything is grouped or removed.
    for (const auto& entry : added)
        checked.push_back(entry.second);
    // Refused: both sets are emptied and the drawing is not touched.
    if (DT_CurrentDrawingAccess::RefuseStrokesBeyondRange(checked)) {
        added.clear();
        removed.clear();
        return false;
    }
    struct Work {
        std::set<GR_VectorStroke*> remove;
        std::vector<GR_StrokeData*> queued;
    };
    // Removals and additions are grouped by layer, so each layer is changed inside one
    // BeginEdit/EndEdit.
    std::map<GR_Layer*, Work> work;
    for (const auto& entry : removed)
        work[entry.first].remove.insert(entry.second);
    for (const auto& entry : added) {
        Work& w = work[entry.first];
        GR_StrokeData* data = entry.second;
        // A new stroke identical to one already queued for the same layer is dropped, so pieces
        // produced twice, for example by two contours sharing a stroke, are added once.
        bool duplicate = false;
        for (GR_StrokeData* q : w.queued)
            duplicate = duplicate || DT_ContourEditingToolEditsSamePath(q->path, data->path);
        GR_VectorStroke* original = nullptr;
        // An identical stroke that stays in the layer makes the new data a duplicate. One that is
        // being removed is noted as the original instead.
        if (!duplicate && entry.first) {
            for (GR_VectorStroke* s : entry.first->Strokes()) {
                if (!DT_ContourEditingToolEditsSamePath(s->GetPath(), data->path))
                    continue;
                if (w.remove.count(s)) {
                    original = original ? original : s;
                    continue;
                }
                duplicate = true;
                break;
            }
        }
        if (!duplicate && original) {
            // The replacement would be dropped as a copy of a stroke that
            // leaves in this same commit: the stroke would vanish. The
            // original stays instead.
            w.remove.erase(original);
            duplicate = true;
        }
        if (duplicate)
            delete data;
        else
            w.queued.push_back(data);
    }
    // From here on, every queued data is owned by the work map. The caller's sets must not be used
    // again.
    added.clear();
    removed.clear();

    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    access.BeginCommand(kUndoName, context.GetManager(), context.GetUndoManager());
    // State is cleared before any stroke is removed, so no entry is left referring to a removed
    // stroke.
    ClearState(true, true, true, true);
    for (auto& entry : work) {
        access.BeginEdit(3);
        // In each layer, removals come before additions.
        for (GR_VectorStroke* stroke : entry.second.remove)
            access.RemoveStroke(stroke);
        for (GR_StrokeData* data : entry.second.queued) {
            access.AddStroke(*data, entry.first);
            delete data;
        }
        access.EndEdit();
    }
    access.EndCommand();
    return true;
}

// ---- the stored selection ----

void DT_ContourEditingTool::SaveState(DB_Archive& archive)
{
    // The format is a count, then per entry the layer index (0 when there is no layer), the
    // rounded x and y, and the selected flag, in the order LoadState reads them.
    archive << uint32_t(m_anchors.size());
    for (const AnchorPointsCanvasObj& entry : m_anchors) {
        archive << uint32_t(entry.Layer() ? entry.Layer()->index : 0u);
        archive << DT_ContourEditingToolEditsRound(entry.Position().x);
        archive << DT_ContourEditingToolEditsRound(entry.Position().y);
        archive << bool(entry.selected != 0);
    }
}

bool DT_ContourEditingTool::LoadState(DB_Archive& archive, DT_ToolContext& context)
{
    // Read whole before anything changes: a form cut short throws the
    // archive's error and leaves the selection as it was. The count is not
    // trusted for any allocation.
    struct Stored {
        uint32_t layer;
        double x;
        double y;
        bool selected;
    };
    uint32_t count = 0;
    archive >> count;
    std::vector<Stored> stored;
    for (uint32_t i = 0; i < count; ++i) {
        Stored s{};
        archive >> s.layer >> s.x >> s.y >> s.selected;
        stored.push_back(s);
    }
    // An undo has just replaced the layers: the entries may name strokes
    // that are gone, so they are dropped without walking them.
    ResetSelection();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    GR_VectorDrawingObj* drawing = vector ? vector->GetDrawingAccess().GetDrawing() : nullptr;
    // The selection was reset above even when false is returned here, because there is no vector
    // drawing or nothing was stored.
    if (!drawing || stored.empty())
        return false;
    Remembered remembered;
    for (const Stored& s : stored) {
        // The stored index may name a layer the drawing no longer has.
        if (s.layer >= drawing->GetLayerCount())
            continue;
        // Stored coordinates are used as read; they were already rounded to the grid when saved,
        // so the exact lookup in RestoreSelection can match them.
        remembered.push_back(AnchorRecord{drawing->GetLayer(s.layer), s.x, s.y, s.selected ? 1 : 0});
    }
    RestoreSelection(context, remembered);
    return true;
}
