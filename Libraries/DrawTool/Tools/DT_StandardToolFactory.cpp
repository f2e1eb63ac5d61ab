/*
 * Maps tool ids to newly allocated tools, or to null for ids it does not make. CreateTool handles
 * zoom and grabber first, so every context kind gets them. Only a vector context falls through to
 * the switch of editing tools; every other context kind gets null for those ids.
 * CreateTemporaryTool separately maps the three short-lived view tools (rotate, zoom, hand).
 */
#include "Tools/DT_StandardToolFactory.h"

#include "EditCommands/DT_EditingSelectTool.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/CEllipseTool.h"
#include "Tools/CFreehandTool.h"
#include "Tools/CLineTool.h"
#include "Tools/CRectTool.h"
#include "Tools/DT_BasePaintTool.h"
#include "Tools/DT_BrushSelectionTool.h"
#include "Tools/DT_CanvasMoveTool.h"
#include "Tools/DT_CanvasRotateTool.h"
#include "Tools/DT_CanvasZoomTool.h"
#include "Tools/DT_CloseGapTool.h"
#include "Tools/DT_ContourEditingTool.h"
#include "Tools/DT_LatticeTool.h"
#include "Tools/DT_PaintUnpaintedTool.h"
#include "Tools/DT_PenTool.h"
#include "Tools/DT_PickTool.h"
#include "Tools/DT_StrokeTool.h"

namespace {

// The tools that edit a vector drawing through its access.
CDrawTool* DT_StandardToolFactory_CreateVectorTool(int32_t toolId, DT_Selection* selection)
{
    switch (toolId) {
    case kDT_ToolSelect:
        // The select tool edits the selection's drawing selection, so a null selection yields no
        // tool instead of a tool with a dangling target.
        return selection ? new DT_EditingSelectTool(&selection->GetDrawingSelection()) : nullptr;
    case kDT_ToolPencil:
        return new DT_PenTool();
    case kDT_ToolPaint:
        return new DT_PaintTool();
    case kDT_ToolUnpaint:
        return new DT_UnpaintTool();
    case kDT_ToolPickColor:
        return new DT_PickTool();
    case kDT_ToolLine:
        return new CLineTool();
    case kDT_ToolRectangle:
        return new CRectTool();
    case kDT_ToolEllipse:
        return new CEllipseTool();
    case kDT_ToolStroke:
        // Stroke and cutter are one class, and only the mode given here tells them apart; the same
        // holds for eraser and repaint below.
        return new DT_StrokeTool(DT_StrokeTool::kStroke);
    case kDT_ToolCutter:
        return new DT_StrokeTool(DT_StrokeTool::kCutter);
    case kDT_ToolCloseGap:
        return new DT_CloseGapTool();
    case kDT_ToolPerspective:
        return new DT_LatticeTool();
    case kDT_ToolPaintUnpainted:
        return new DT_PaintUnpaintedTool();
    case kDT_ToolBrush:
        return new CFreehandTool();
    case kDT_ToolEraser:
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::kEraser);
    case kDT_ToolRepaint:
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::kRepaint);
    case kDT_ToolContourEditing:
        return new DT_ContourEditingTool();
    default:
        // Unknown ids, and ids meant for other contexts, give null.
        return nullptr;
    }
}

} // namespace

CDrawTool* DT_StandardToolFactory::CreateTool(int32_t contextKind, int32_t toolId, DT_Selection* selection)
{
    // Every context pans and zooms; the view is the same whatever the level.
    if (toolId == kDT_ToolZoom)
        return new DT_CanvasZoomTool();
    if (toolId == kDT_ToolGrabber)
        return new DT_CanvasMoveTool();
    // The selection is only passed on for vector tools; zoom and grabber above never use it.
    if (contextKind == DT_ToolContext::kVector)
        return DT_StandardToolFactory_CreateVectorTool(toolId, selection);
    return nullptr;
}

CDrawTool* DT_StandardToolFactory::CreateTemporaryTool(DT_TemporaryTool which)
{
    switch (which) {
    case DT_TemporaryTool::kRotate:
        return new DT_CanvasRotateTool();
    case DT_TemporaryTool::kZoom:
        return new DT_CanvasZoomTool();
    case DT_TemporaryTool::kHand:
        return new DT_CanvasMoveTool();
    }
    // Reached only for a value outside the three enumerators, for example one produced by a cast.
    return nullptr;
}
