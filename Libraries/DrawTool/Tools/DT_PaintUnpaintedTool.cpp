/*
 * Paints the unpainted regions that a rectangle or lasso gesture reaches, as one undoable command.
 * Button down picks the recorder from the Option key and opens a canvas overlay, drags feed points
 * to the recorder and show it, and button up converts the gesture to a world outline, closes the
 * overlay and calls PaintUnpaintedRegions. That method finds regions on a flattened scratch copy,
 * keeps those IsReached accepts, and fills each at the point FindContourInteriorPoint gives.
 */
#include "Tools/DT_PaintUnpaintedTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Recorders/DT_LassoRecorder.h"
#include "Recorders/DT_RectRecorder.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_BasePaintTool.h"

#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_CurvePoint2d.h"
#include "Geometry/GR_Segment2d.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kDT_PaintUnpaintedOptionKey = 18;

// GetKeyState's result is negative while the key is held.
bool DT_PaintUnpaintedOptionDown() { return GetKeyState(VK_MENU) < 0; }

} // namespace

DT_PaintUnpaintedTool::~DT_PaintUnpaintedTool() { DT_PaintUnpaintedTool::Reset(); }

void DT_PaintUnpaintedTool::Reset() { m_recorder.reset(); }

void DT_PaintUnpaintedTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    if (!point)
        return;
    // Option is read once, at the press; the whole gesture keeps the recorder chosen here.
    if (DT_PaintUnpaintedOptionDown())
        m_recorder = std::make_unique<DT_LassoRecorder>();
    else
        m_recorder = std::make_unique<DT_RectRecorder>();
    // The overlay opened here is closed in OnButtonUp whether or not anything is painted.
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->BeginOverlay();
    m_recorder->Begin(*point);
}

void DT_PaintUnpaintedTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*,
                                   int32_t count)
{
    if (!m_recorder || !points || count <= 0)
        return;
    m_recorder->AddPoints(points, count);
    m_recorder->Show(context, DT_RecorderPassNumber(context));
}

void DT_PaintUnpaintedTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    if (m_recorder && point && context.GetOwner()) {
        m_recorder->End(*point);
        CGraphicOps ops = *context.GetOwner();
        // Refreshing the copy's matrices makes the outline's device-to-world conversion use the
        // current view.
        if (!ops.AreMatricesValid())
            ops.UpdateViewMatrices();
        GR_BezierPath2d outline;
        m_recorder->ToWorldPolyline(ops, outline);
        // The recorder is dropped before painting; an outline with no points paints nothing.
        m_recorder.reset();
        if (!outline.points.empty())
            PaintUnpaintedRegions(context, outline);
    }
    m_recorder.reset();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
}

bool DT_PaintUnpaintedTool::IsReached(const GR_Contour& contour, const GR_BezierPath2d& outline)
{
    if (!contour.IsOutsidePath(outline, 1))
        return true;
    // The outline may lie wholly within the region: then it reaches it unless
    // it lies wholly within one of the region's holes.
    if (outline.anchors.empty() || !contour.Contains(outline.GetAnchorPoint(0), 1, nullptr))
        return false;
    for (const GR_Component* hole : contour.nested)
        if (hole && hole->outer && hole->outer->ContainsPath(outline, 1))
            return false;
    return true;
}

GR_Point2d DT_PaintUnpaintedTool::FindContourInteriorPoint(const GR_Contour& contour)
{
    GR_Segment2d line;
    int vertical = 0;
    // The cut line's orientation, reported in vertical, decides the sort axis below.
    if (!contour.GetCutLine(line, vertical))
        return GR_Point2d(0, 0);
    GR_CurveIntersectionList crossings;
    contour.IntersectSegment(line, crossings);
    for (const GR_Component* hole : contour.nested)
        if (hole && hole->outer)
            hole->outer->IntersectSegment(line, crossings);
    // With fewer than two crossings there is no span inside the region; the caller's Contains test
    // then rejects the (0, 0) result.
    if (crossings.size() < 2)
        return GR_Point2d(0, 0);
    std::vector<GR_Point2d> points;
    points.reserve(crossings.size());
    for (const GR_CurveIntersection& c : crossings)
        points.push_back(c.first.point);
    // Crossings are ordered along the cut line, by y if it is vertical: crossings at x = 10, 2, 8,
    // 4 sort to 2, 4, 8, 10, giving x = 3, between the boundary and the next crossing.
    std::sort(points.begin(), points.end(), [vertical](const GR_Point2d& a, const GR_Point2d& b) {
        return vertical ? a.y < b.y : a.x < b.x;
    });
    return 0.5 * (points[0] + points[1]);
}

void DT_PaintUnpaintedTool::PaintUnpaintedRegions(DT_ToolContext& context, const GR_BezierPath2d& outline)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj());
    if (!vector || !drawing)
        return;
    // One layer made of every stroke of the drawing: its merge cuts strokes
    // of different layers where they cross, so the regions they bound
    // together appear. Nothing listens to this access: it records nothing.
    std::vector<GR_StrokeData*> strokes;
    // The stroke data gathered here are deleted once the flat copy is built.
    drawing->GetStrokeDataList(strokes);
    GR_VectorDrawingObj flat;
    {
        DT_CurrentDrawingAccess scratch(context.GetOwner());
        scratch.SetDrawing(&flat);
        if (!strokes.empty())
            scratch.AddStrokesAsNewLayer(strokes, nullptr);
        for (GR_StrokeData* data : strokes)
            delete data;
        strokes.clear();
    }
    if (flat.GetLayerCount() == 0)
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    access.SetDrawing(drawing);
    // All fills below share this one named command.
    access.BeginCommand("Paint Unpainted Tool", context.GetManager(), context.GetUndoManager());
    DT_PaintTool painter;
    GR_Layer* layer = flat.GetLayer(0);
    for (auto it = layer->ContoursBegin(); it != layer->ContoursEnd(); ++it) {
        const GR_Contour* region = *it;
        // Skips outer contours, regions that already have a fill and regions the outline misses.
        if (!region || region->IsOuter() || region->GetFillColor() || !IsReached(*region, outline))
            continue;
        const GR_Point2d p = FindContourInteriorPoint(*region);
        // The point comes from the flat copy but FillAtPoint acts on the current drawing, so the
        // point is first checked to lie inside the region.
        if (region->Contains(p, 1, nullptr))
            painter.FillAtPoint(context, p);
    }
    access.EndCommand();
}

bool DT_PaintUnpaintedTool::OnKeyUp(DT_ToolContext&, uint16_t keyCode, int32_t, uint32_t)
{
    // Only this key code is reported handled; the lasso choice reads the live key state instead.
    return keyCode == kDT_PaintUnpaintedOptionKey;
}

bool DT_PaintUnpaintedTool::OnKeyDown(DT_ToolContext&, uint16_t keyCode, int32_t, uint32_t)
{
    return keyCode == kDT_PaintUnpaintedOptionKey;
}

void DT_PaintUnpaintedTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef DT_PaintUnpaintedTool::GetCursor(DT_ToolContext&, const POINT*)
{
    // During a gesture the cursor shows the recorder chosen at button down, otherwise the live
    // Option state.
    if (m_recorder)
        return CursorRegistry_Find(dynamic_cast<DT_LassoRecorder*>(m_recorder.get()) ? kCursorLasso : kCursorRect);
    return CursorRegistry_Find(DT_PaintUnpaintedOptionDown() ? kCursorLasso : kCursorRect);
}
