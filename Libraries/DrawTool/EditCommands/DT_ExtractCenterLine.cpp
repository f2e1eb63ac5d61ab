/*
 * Replaces painted shapes with centre-line strokes in one command. It first collects the strokes
 * that have a side colour, limited to the current tool's selection if there is one. A first edit
 * copies each stroke, flattened to a polyline, into a temporary shapes layer, and again into a pen
 * layer whose painted sides take the pen colour. A second edit runs the extractor into a new
 * result layer, then removes the strokes of both temporary layers and the originals. Finally the
 * canvas is invalidated and the user is told how many shapes were skipped.
 */
#include "EditCommands/DT_ExtractCenterLine.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Selection/DT_DrawingSelection.h"
#include "Selection/DT_Selection.h"
#include "Tool/CDrawTool.h"
#include "Tool/DT_ToolContext.h"

#include "CenterLine/GR_CenterLineExtractor.h"
#include "Color/GR_Color.h"
#include "Geometry/GR_PathFlattener.h"
#include "Interface/MessagePanel.h"
#include "Pen/CPenStyle.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <vector>

namespace {

// The view's pixel size in world units, or 1.0 when the context has no owner view.
double DT_ExtractCenterLinePixel(DT_VectorToolContext& context)
{
    CGraphicOps* ops = context.GetOwner();
    return ops ? ops->GetPixelSizeLimited() : 1.0;
}

// The current tool when it holds a selection that restricts the command.
CDrawTool* DT_ExtractCenterLineSelectingTool(DT_VectorToolContext& context)
{
    DT_DrawingToolManager* manager = context.GetManager();
    CDrawTool* tool = manager ? manager->GetCurrentTool() : nullptr;
    // A current tool without a selection returns null, so the whole drawing is converted.
    return tool && tool->HasSelection() ? tool : nullptr;
}

std::vector<GR_VectorStroke*> DT_ExtractCenterLineCollect(GR_VectorDrawingObj& drawing,
                                                          const DT_DrawingSelection* within)
{
    std::vector<GR_VectorStroke*> collected;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayer(uint32_t(i));
        for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it) {
            GR_VectorStroke* stroke = *it;
            // Strokes with neither side coloured bound no painted area and are left alone.
            if (!stroke->data.leftColor && !stroke->data.rightColor)
                continue;
            // With a restriction in place, only selected strokes are taken.
            if (within && !within->IsStrokeSelected(stroke))
                continue;
            collected.push_back(stroke);
        }
    }
    return collected;
}

// The shapes that could not be converted were removed with the others: the
// user has to know, or the drawing silently loses them.
void DT_ExtractCenterLineReportSkipped(int skipped)
{
    // Nothing is shown when no shape was skipped. A single skip uses the singular message key.
    if (skipped <= 0)
        return;
    MessagePanel_runInformationalAlert("DT_CENTER_LINE_SKIPPED_TITLE",
                                       skipped == 1 ? "DT_CENTER_LINE_SKIPPED_ONE" : "DT_CENTER_LINE_SKIPPED", nullptr,
                                       nullptr, nullptr, {skipped});
}

std::vector<GR_VectorStroke*> DT_ExtractCenterLineStrokesOf(GR_Layer* layer)
{
    // The stroke pointers are copied so that the removal loops do not walk the layer they change.
    // A null layer gives an empty list.
    return layer ? std::vector<GR_VectorStroke*>(layer->StrokesBegin(), layer->StrokesEnd())
                 : std::vector<GR_VectorStroke*>();
}

} // namespace

void DT_ExtractCenterLine(DT_VectorToolContext& context)
{
    DT_CurrentDrawingAccess& access = context.GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (!drawing || drawing->GetLayerCount() == 0)
        return;
    const double pixel = DT_ExtractCenterLinePixel(context);
    // The flattening tolerance is two thirds of a pixel. For example, a pixel of 1.5 world units
    // gives a tolerance of 1.0.
    GR_PathFlattener flattener(pixel / 1.5);
    const CPenStyle& pen = context.GetPenStyle();

    // The strokes are taken before the edit opens: the first change of the
    // drawing drops the live selection that restricts them.
    CDrawTool* selecting = DT_ExtractCenterLineSelectingTool(context);
    // The restriction needs both a selecting tool and a selection object in the context.
    const DT_DrawingSelection* within =
        selecting && context.GetSelection() ? &context.GetSelection()->GetDrawingSelection() : nullptr;
    const std::vector<GR_VectorStroke*> collected = DT_ExtractCenterLineCollect(*drawing, within);

    access.BeginCommand("Extract Center Line", context.GetManager(), context.GetUndoManager());
    access.BeginEdit(1);
    // Both temporary layers are inserted even when nothing was collected, so the command still
    // holds an edit.
    GR_Layer* shapes = access.InsertLayer(nullptr);
    GR_Layer* penShapes = access.InsertLayer(nullptr);
    // A single fill reference is shared by every pen outline.
    const GR_ColorRef fill(new GR_Color(pen.colorId));
    int skipped = 0;

    if (!collected.empty()) {
        // The selection is cleared only after collection, since the strokes are already in hand.
        if (selecting)
            selecting->ClearSelection(context);
        for (GR_VectorStroke* stroke : collected) {
            std::vector<GR_Point2d> polyline;
            flattener.Flatten(stroke->data.path, polyline);
            GR_BezierPath2d path;
            for (size_t i = 0; i < polyline.size(); ++i) {
                path.points.push_back(UT_Point2f{float(polyline[i].x), float(polyline[i].y)});
                // Every point becomes its own anchor, so the path is all straight segments with an
                // anchor gap of 1.
                path.anchors.push_back(uint16_t(i));
            }
            GR_VectorStroke* outline = access.CopyStroke(stroke, shapes);
            access.SetStrokePath(outline, path);
            // The pen copy is made from the flattened outline, not the original, so both layers
            // share the same geometry.
            GR_VectorStroke* penOutline = access.CopyStroke(outline, penShapes);
            if (penOutline->data.leftColor)
                access.SetStrokeColor(penOutline, fill, 0);
            if (penOutline->data.rightColor)
                access.SetStrokeColor(penOutline, fill, 1);
        }
        // Closes the first edit, so the extractor sees the finished temporary layers.
        access.EndEdit();

        GR_CenterLineExtractor extractor;
        access.BeginEdit(1);
        GR_Layer* result = access.InsertLayer(nullptr);
        GR_LineStyle style(GR_LineStyle::kColorAndWidth, pen.colorId, double(pen.maxSize));
        // The pen's smoothing is taken as at least 1 and scaled by the inverse pixel size. For
        // example, smooth 0 with a pixel of 0.5 gives 2.0.
        const double tolerance = double(std::max(pen.smooth, 1)) / DT_ExtractCenterLinePixel(context);
        // The extractor returns the number of shapes it could not convert; they are removed below
        // regardless.
        skipped = extractor.Extract(*shapes, *penShapes, *result, style, access, tolerance);
        for (GR_VectorStroke* stroke : DT_ExtractCenterLineStrokesOf(shapes))
            access.RemoveStroke(stroke);
        for (GR_VectorStroke* stroke : DT_ExtractCenterLineStrokesOf(penShapes))
            access.RemoveStroke(stroke);
        // The originals go last, after the temporary strokes derived from them.
        for (GR_VectorStroke* stroke : collected)
            access.RemoveStroke(stroke);
    }
    // Closes the second edit. When nothing was collected, it closes the first edit instead.
    access.EndEdit();
    access.EndCommand();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
    // The alert comes only after the command is closed and the canvas invalidated.
    DT_ExtractCenterLineReportSkipped(skipped);
}
