/*
 * Paint and unpaint tool for vector drawings. A click on a line recolours it and its connected
 * strokes, or removes the line in unpaint mode; a click elsewhere fills or clears the enclosing
 * region. With a gradient pen in paint mode the press starts an overlay showing a radius line, and
 * the release applies the paint with the drag as gradient geometry. Holding shift applies it to
 * every unlocked drawing of the current cell's frames; each application is one named undo command.
 */
#include "Tools/DT_BasePaintTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_PaintPick.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Canvas/VS_Canvas.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Color/CM_Color.h"
#include "Cursors/CursorRegistry.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Vector3.h"
#include "Handles/SP_Handles.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>
#include <cstdlib>

namespace {

// RGBA of the end handles; the outline matches the colour of the radius line.
const uint8_t kDT_BasePaintHandleOutline[4] = {64, 128, 255, 255};
const uint8_t kDT_BasePaintHandleFill[4] = {255, 255, 255, 255};

GR_Point2d DT_BasePaintToWorld(CGraphicOps& ops, const POINT& p)
{
    const UT_Point w = ops.DeviceToWorld(p);
    return GR_Point2d(w.x, w.y);
}

// The high bit of GetKeyState marks the key as down.
bool DT_BasePaintShiftHeld() { return (uint16_t(GetKeyState(VK_SHIFT)) & 0x8000u) != 0; }

// The loaded drawing of a cell, or null (also when its file cannot be read).
GR_DrawingObj* DT_BasePaintContent(AS_DopeSheetDrawingObj* cell)
{
    // A DB_Exception from loading yields null, so the frame is skipped instead of ending the
    // paint.
    try {
        return cell ? cell->GetDrawing() : nullptr;
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

} // namespace

DT_BasePaintTool::DT_BasePaintTool(int32_t mode) : m_mode(mode)
{
    // The cursor is picked once, from the mode given at construction.
    m_cursorHandle = CursorRegistry_Find(mode == kUnpaint ? kUnpaintCursorId : kPaintCursorId);
}

// Qualified call, so this class's Reset runs.
DT_BasePaintTool::~DT_BasePaintTool() { DT_BasePaintTool::Reset(); }

void DT_BasePaintTool::Reset() { m_gradientDrag = 0; }

bool DT_BasePaintTool::OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }

void DT_BasePaintTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef DT_BasePaintTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }

int32_t DT_BasePaintTool::PenGradientType(DT_ToolContext& context, uint64_t colorId) const
{
    CGraphicOps* ops = context.GetOwner();
    const CM_Color* color = ops ? ops->FindColorObject(colorId) : nullptr;
    // No owner or unknown colour counts as 0, a flat colour.
    return color ? color->GetGradientType() : 0;
}

void DT_BasePaintTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float)
{
    m_gradientDrag = 0;
    CGraphicOps* ops = context.GetOwner();
    if (!point || !ops)
        return;
    m_pressPoint = *point;
    // A gradient pen waits for the release; only the zero-length radius is drawn now.
    if (m_mode == kPaint && PenGradientType(context, context.GetPenStyle().colorId) != 0) {
        m_gradientDrag = 1;
        if (CCanvasObjList* list = context.GetCanvasObjects())
            list->BeginOverlay();
        const GR_Point2d w = DT_BasePaintToWorld(*ops, *point);
        DrawRadius(context, w, w);
        return;
    }
    // Any other press paints at once, with press and release at the same point.
    Apply(context, flags, *point);
}

void DT_BasePaintTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*, int32_t count)
{
    CGraphicOps* ops = context.GetOwner();
    if (m_mode != kPaint || !m_gradientDrag || !ops || !points || count < 1)
        return;
    DrawRadius(context, DT_BasePaintToWorld(*ops, m_pressPoint), DT_BasePaintToWorld(*ops, points[count - 1]));
}

void DT_BasePaintTool::OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    // Only gradient drags apply at release; plain clicks were applied on press.
    if (!m_gradientDrag || !point)
        return;
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
    Apply(context, flags, *point);
}

void DT_BasePaintTool::DrawRadius(DT_ToolContext& context, const GR_Point2d& a, const GR_Point2d& b)
{
    CCanvasObjList* list = context.GetCanvasObjects();
    CGraphicOps* ops = context.GetOwner();
    if (!list || !ops)
        return;
    RadiusCanvasObj overlay(a, b);
    // A stack object, drawn over the view while the previous overlay image is restored.
    list->DrawOverlayRestoring(*ops, *ops, &overlay, 0);
}

void DT_BasePaintTool::RadiusCanvasObj::Draw(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    canvas->BeginLineStrip();
    canvas->Color(VS_Color(64, 128, 255, 255));
    canvas->Vertex(UT_Vector3{float(first.x), float(first.y), 0.0f});
    canvas->Vertex(UT_Vector3{float(second.x), float(second.y), 0.0f});
    canvas->End();
    // A 6-unit square handle at each end of the radius.
    for (const GR_Point2d& p : {first, second})
        SP_DrawRotatedSquareHandle(ops, UT_Vector3{float(p.x), float(p.y), 0.0f}, 0.0f, 6.0f,
                                   kDT_BasePaintHandleOutline, kDT_BasePaintHandleFill);
}

bool DT_BasePaintTool::HasMovedBeyondClick(const POINT& point) const
{
    return std::abs(point.x - m_pressPoint.x) > 2 || std::abs(point.y - m_pressPoint.y) > 2;
}

void DT_BasePaintTool::Apply(DT_ToolContext& context, uint32_t, const POINT& point)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return;
    // Snaps the press onto the release when within 2 pixels, e.g. press (10,10), release (11,12),
    // so the gradient sees no drag.
    if (!HasMovedBeyondClick(point))
        m_pressPoint = point;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    access.BeginCommand(m_mode == kPaint ? "Paint Tool" : "Unpaint Tool", context.GetManager(),
                        context.GetUndoManager());
    if (DT_BasePaintShiftHeld()) {
        // The tool manager checks only the current cell's lock; every other
        // frame's drawing is checked here, so a locked drawing stays as it is.
        AS_DopeSheetCellIterator cell(AS_GetCurrentCell());
        // Starts at the cell's first frame and visits each frame through NextFrame.
        cell.GoToFirstFrame();
        do {
            AS_DopeSheetDrawingObj* drawing = cell.GetDrawing();
            if (drawing && !drawing->IsLocked()) {
                if (GR_DrawingObj* content = DT_BasePaintContent(drawing))
                    PaintAt(context, content, m_pressPoint, point, m_mode);
            }
        } while (cell.NextFrame());
    } else if (GR_DrawingObj* drawing = DT_GetCurrentDrawingObj()) {
        PaintAt(context, drawing, m_pressPoint, point, m_mode);
    }
    vector->GetDrawingAccess().EndCommand();
    // Redraws the canvas list once after the command.
    if (CCanvasObjList* list = context.GetCanvasObjects()) {
        if (CGraphicOps* ops = context.GetOwner())
            list->Draw(*ops);
    }
}

void DT_BasePaintTool::PaintAt(DT_ToolContext& context, GR_DrawingObj* drawing, const POINT& press,
                               const POINT& release, int32_t mode)
{
    CGraphicOps* ops = context.GetOwner();
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    if (!ops || !vector)
        return;
    const GR_Point2d wp = DT_BasePaintToWorld(*ops, press);
    const GR_Point2d wr = DT_BasePaintToWorld(*ops, release);
    // The hit test uses the device press point; a line hit wins over a region.
    const DT_PaintPick pick = DT_PickPaintedAt(*vector, *ops, press);
    if (pick.stroke) {
        // The layer's cached pictures show the old line colour.
        if (pick.stroke->layer) {
            if (const uint32_t id = pick.stroke->layer->GetId())
                VS_CanvasObjManager::Instance().RemoveOwner(int32_t(id));
        }
        PaintLine(context, drawing, pick.stroke, mode);
        return;
    }
    PaintRegion(context, drawing, pick.region, wp, wr, mode);
}

void DT_BasePaintTool::PaintLine(DT_ToolContext& context, GR_DrawingObj* drawing, GR_VectorStroke* stroke,
                                 int32_t mode)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector || !stroke)
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    access.SetDrawing(drawing);
    DT_CurrentDrawingAccess::QueryStrokeSet chain;
    // The whole connected chain gets the new style, all in one edit.
    access.CollectStrokeChain(stroke, chain);
    access.BeginEdit(1);
    for (GR_VectorStroke* s : chain) {
        GR_LineStyle style = s->data.lineStyle;
        if (mode == kPaint)
            style.SetColorId(context.GetPenStyle().colorId);
        else
            style.SetType(GR_LineStyle::kNoLine);
        access.SetStrokeLineStyle(s, style);
    }
    access.EndEdit();
}

void DT_BasePaintTool::PaintRegion(DT_ToolContext& context, GR_DrawingObj* drawing, GR_Contour* region,
                                   const GR_Point2d& wp, const GR_Point2d& wr, int32_t mode)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    // Unpaint needs a region; paint without one still looks for a contour at the press
    // (FillAtPoint path).
    if (!vector || (mode == kUnpaint && !region))
        return;
    const uint64_t penColor = context.GetPenStyle().colorId;
    GR_Layer* hint = nullptr;
    if (region) {
        const GR_ColorRef fill = region->GetFillColor();
        // Repainting a region already filled with the pen's flat colour is skipped; gradient pens
        // repaint, as their geometry may change.
        if (mode == kPaint && fill && fill->GetColorId() == penColor && PenGradientType(context, penColor) == 0)
            return;
        // The layer of the region's first stroke guides the contour search.
        hint = region->first.stroke ? region->first.stroke->layer : nullptr;
    }
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    access.SetDrawing(drawing);
    GR_Point2d at = wp;
    GR_Contour* target = access.GetPaintableContourAt(at, hint);
    if (!target)
        return;
    GR_ColorRef color;
    if (mode == kPaint)
        color = GR_ColorRef(new GR_Color(penColor, ComputeGradientGeometry(context, target, wp, wr)));
    vector->GetDrawingAccess().SetDrawing(drawing);
    access.BeginEdit(1);
    access.SetContourFillWithNested(target, color);
    access.EndEdit();
}

GR_GradientGeometry DT_BasePaintTool::ComputeGradientGeometry(DT_ToolContext& context, GR_Contour* region,
                                                              const GR_Point2d& wp, const GR_Point2d& wr)
{
    GR_GradientGeometry geometry;
    const int32_t kind = PenGradientType(context, context.GetPenStyle().colorId);
    const GR_Box2d& box = region->bounds;
    const bool dragged = wp.x != wr.x || wp.y != wr.y;
    // Kinds 1 and 2 take a real drag as the gradient's start and end.
    if ((kind == 1 || kind == 2) && dragged) {
        geometry.x0 = wp.x;
        geometry.y0 = wp.y;
        geometry.x1 = wr.x;
        geometry.y1 = wr.y;
        geometry.flags[0] = geometry.flags[1] = 1;
        return geometry;
    }
    if (kind == 2) {
        // Out to the farther box edge on each axis; a tie takes the far side.
        geometry.x0 = wp.x;
        geometry.y0 = wp.y;
        // Distances are truncated before comparing: box 0 to 100, press x 30 gives 30 against 70,
        // so x1 is 100; press x 80 gives 80 against 20, so x1 is 0.
        geometry.x1 = std::abs(std::trunc(wp.x - box.minX)) > std::abs(std::trunc(box.maxX - wp.x)) ? box.minX : box.maxX;
        geometry.y1 = std::abs(std::trunc(wp.y - box.minY)) > std::abs(std::trunc(box.maxY - wp.y)) ? box.minY : box.maxY;
        geometry.flags[0] = geometry.flags[1] = 1;
        return geometry;
    }
    const double bounds[4] = {box.minX, box.minY, box.maxX, box.maxY};
    // Every other case, including kind 1 without a drag, derives the geometry from the region's
    // bounds.
    GR_Color::SetGradientFromRect(geometry, bounds, kind);
    return geometry;
}

void DT_BasePaintTool::FillAtPoint(DT_ToolContext& context, const GR_Point2d& point)
{
    // Press and release are the same point, so a gradient is taken from the region's bounds.
    if (GR_DrawingObj* drawing = DT_GetCurrentDrawingObj())
        PaintRegion(context, drawing, nullptr, point, point, kPaint);
}
