/*
 * Implements the gap-closing gesture. A lasso recorder gathers the dragged line; on release the
 * line is turned into world coordinates and flattened, and each flattened point picks a stroke
 * within reach. DT_PlanGapBridges turns those hits into cut positions per stroke and links between
 * ends. The strokes are cut at those positions in one edit. Each link whose ends differ becomes a
 * two-point boundary stroke, and all of these are added together as one new layer. The edit is
 * wrapped in a command only when the drawing already existed.
 */
#include "Tools/DT_CloseGapTool.h"

#include "Query/DT_StrokePick.h"
#include "Recorders/DT_LassoRecorder.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_PathFlattener.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <map>

namespace {

// Bridge ends lie on the strokes' 1/1024 grid.
double DT_CloseGapToolOnGrid(double v) { return std::floor(v / 0.0009765625 + 0.5) * 0.0009765625; }

// The joined strokes cut at their listed positions; each list entry becomes
// the position of its anchor in the new path.
std::map<GR_VectorStroke*, GR_BezierPath2d, GR_StrokeSerialLess>
DT_CloseGapToolCutStrokes(DT_CurrentDrawingAccess& access, DT_GapBridgePlan& plan)
{
    // Keyed with GR_StrokeSerialLess. It holds every stroke that has a non-empty list, whether or
    // not it was cut, because the link ends look up their stroke's path here.
    std::map<GR_VectorStroke*, GR_BezierPath2d, GR_StrokeSerialLess> cutPaths;
    for (auto& [stroke, list] : plan.cuts) {
        if (list.empty())
            continue;
        const GR_BezierPath2d oldPath = stroke->GetPath();
        GR_BezierPath2d newPath = oldPath;
        // Positions already at anchors leave the geometry as it was.
        if (newPath.InsertAnchorsAt(list))
            access.ReplaceStrokePath(oldPath, newPath);
        // The path is stored even when no anchor was added, so the later lookups find every
        // planned stroke.
        cutPaths.emplace(stroke, std::move(newPath));
    }
    return cutPaths;
}

GR_Point2d DT_CloseGapToolEndPoint(const std::map<GR_VectorStroke*, GR_BezierPath2d, GR_StrokeSerialLess>& cutPaths,
                                   const DT_GapBridgePlan& plan, const DT_GapBridgePlan::End& end)
{
    // Both maps must hold the end's stroke and the list must hold its entry, or at() throws
    // std::out_of_range. After cutting, the entry holds the position in the new path.
    const double position = plan.cuts.at(end.stroke).at(end.entry);
    const GR_Point2d p = cutPaths.at(end.stroke).PointAt(position);
    // Rounding to the 1/1024 grid lets two ends at one place compare exactly equal: 0.0004 rounds
    // to 0 and 0.0006 to 0.0009765625.
    return GR_Point2d(DT_CloseGapToolOnGrid(p.x), DT_CloseGapToolOnGrid(p.y));
}

GR_StrokeData* DT_CloseGapToolBridge(const GR_Point2d& pa, const GR_Point2d& pb)
{
    // Allocated with new and returned raw; CloseGaps collects these and passes them to
    // AddStrokesAsNewLayer. The bridge is a straight segment of two points, both anchors, in the
    // boundary line style.
    auto* bridge = new GR_StrokeData();
    bridge->path.points.push_back(UT_Point2f{float(pa.x), float(pa.y)});
    bridge->path.points.push_back(UT_Point2f{float(pb.x), float(pb.y)});
    bridge->path.anchors = {0, 1};
    bridge->lineStyle = GR_LineStyle(GR_LineStyle::kBoundary, 0, 1.0);
    return bridge;
}

} // namespace

// The cursor is looked up once and reused by GetCursor.
DT_CloseGapTool::DT_CloseGapTool() { m_cursorHandle = CursorRegistry_Find(kCursorId); }

DT_CloseGapTool::~DT_CloseGapTool() { DT_CloseGapTool::Reset(); }

void DT_CloseGapTool::Reset() { m_recorder.reset(); }

void DT_CloseGapTool::OnButtonDown(DT_ToolContext&, uint32_t, const POINT* point, float)
{
    // A press always drops any earlier line. A press without a point leaves no recorder, so the
    // drags and the release that follow do nothing.
    m_recorder.reset();
    if (!point)
        return;
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->Begin(*point);
}

void DT_CloseGapTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*, int32_t count)
{
    if (!m_recorder)
        return;
    m_recorder->AddPoints(points, count);
    m_recorder->Show(context, DT_RecorderPassNumber(context));
}

void DT_CloseGapTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT*)
{
    CGraphicOps* ops = context.GetOwner();
    if (m_recorder && ops) {
        GR_BezierPath2d path;
        m_recorder->ToWorldPolyline(*ops, path);
        // Device pixels per world unit. The reach is kReachPixels divided by it: 2 pixels per unit
        // gives 10 world units. A scale that is not positive skips the edit.
        const double pixelsPerUnit = ops->GetPixelSize(1.0);
        if (pixelsPerUnit > 0.0) {
            std::vector<DT_CloseGapHit> hits;
            CollectHits(context, kReachPixels / pixelsPerUnit, path, hits);
            CloseGaps(context, hits);
        }
    }
    // The recorder is dropped and the canvas objects are invalidated whether or not anything was
    // joined.
    Reset();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

void DT_CloseGapTool::CollectHits(DT_ToolContext& context, double radius, const GR_BezierPath2d& path,
                                  std::vector<DT_CloseGapHit>& hits)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    CGraphicOps* ops = context.GetOwner();
    if (!vector || !ops)
        return;
    std::vector<GR_Point2d> flat;
    // A line with segments is flattened at the view's limited pixel size. A bare click leaves one
    // point, which can still pick one stroke.
    if (path.SegmentCount() > 0) {
        GR_PathFlattener flattener(ops->GetPixelSizeLimited());
        flattener.Flatten(path, flat);
    } else if (!path.points.empty()) {
        flat.push_back(path.GetPoint(0));
    }
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    for (const GR_Point2d& p : flat) {
        DT_StrokePick pick;
        // PickStroke takes the squared radius. A point near no stroke adds no hit, and
        // neighbouring points near one stroke each add a hit for it.
        if (access.PickStroke(p, radius * radius, pick))
            hits.push_back(DT_CloseGapHit{pick.stroke, pick.position});
    }
}

void DT_CloseGapTool::CloseGaps(DT_ToolContext& context, const std::vector<DT_CloseGapHit>& hits)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    // Fewer than two hits give nothing to join.
    if (!vector || hits.size() < 2)
        return;
    DT_GapBridgePlan plan;
    DT_PlanGapBridges(hits, plan);

    bool existed = false;
    // When there was no drawing, one is made here and no command is opened around the edit; if
    // making it fails, the call ends.
    if (!DT_CreateDrawingIfNeeded(context, &existed))
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    if (existed)
        access.BeginCommand("Stroke Tool", context.GetManager(), context.GetUndoManager());
    // The cuts happen between BeginEdit and EndEdit; the bridges are added after EndEdit as one
    // new layer.
    access.BeginEdit(1);
    const auto cutPaths = DT_CloseGapToolCutStrokes(access, plan);
    std::vector<GR_StrokeData*> bridges;
    // Links are taken last to first. Both ends are read from the cut paths, so each bridge meets
    // its strokes at the new anchors.
    for (auto link = plan.links.rbegin(); link != plan.links.rend(); ++link) {
        const GR_Point2d pb = DT_CloseGapToolEndPoint(cutPaths, plan, link->b);
        const GR_Point2d pa = DT_CloseGapToolEndPoint(cutPaths, plan, link->a);
        // Places that already meet need no bridge; one of no length would
        // only be dropped again by the merge.
        if (pa.x != pb.x || pa.y != pb.y)
            bridges.push_back(DT_CloseGapToolBridge(pa, pb));
    }
    access.EndEdit();
    if (!bridges.empty())
        access.AddStrokesAsNewLayer(bridges, nullptr);
    if (existed)
        access.EndCommand();
}

void DT_CloseGapTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef DT_CloseGapTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
