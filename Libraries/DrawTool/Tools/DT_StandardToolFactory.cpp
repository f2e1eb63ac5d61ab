#include "Tools/DT_StandardToolFactory.h"

#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/CEllipseTool.h"
#include "Tools/CFreehandTool.h"
#include "Tools/CLineTool.h"
#include "Tools/CRectTool.h"
#include "Tools/CSelectTool.h"
#include "Tools/DT_BasePaintTool.h"
#include "Tools/DT_BrushSelectionTool.h"
#include "Tools/DT_CanvasMoveTool.h"
#include "Tools/DT_CanvasRotateTool.h"
#include "Tools/DT_CanvasZoomTool.h"
#include "Tools/DT_CloseGapTool.h"
#include "Tools/DT_PenTool.h"
#include "Tools/DT_PickTool.h"
#include "Tools/DT_StrokeTool.h"

CDrawTool* DT_StandardToolFactory::CreateTool(int32_t contextKind, int32_t toolId, DT_Selection* selection)
{
    // Every context pans and zooms; the view is the same whatever the level.
    if (toolId == kDT_ToolZoom)
        return new DT_CanvasZoomTool();
    if (toolId == kDT_ToolGrabber)
        return new DT_CanvasMoveTool();
    // The pencil reaches only the vector context's drawing access.
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolPencil)
        return new DT_PenTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolSelect && selection)
        return new CSelectTool(&selection->GetDrawingSelection());
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolPaint)
        return new DT_PaintTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolUnpaint)
        return new DT_UnpaintTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolPickColor)
        return new DT_PickTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolLine)
        return new CLineTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolRectangle)
        return new CRectTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolEllipse)
        return new CEllipseTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolStroke)
        return new DT_StrokeTool(DT_StrokeTool::kStroke);
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolCutter)
        return new DT_StrokeTool(DT_StrokeTool::kCutter);
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolCloseGap)
        return new DT_CloseGapTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolBrush)
        return new CFreehandTool();
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolEraser)
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::kEraser);
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolRepaint)
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::kRepaint);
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
    return nullptr;
}
