#include "Tools/DT_StandardToolFactory.h"

#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"
#include "EditCommands/DT_EditingSelectTool.h"
#include "Tools/DT_CanvasMoveTool.h"
#include "Tools/DT_CanvasRotateTool.h"
#include "Tools/DT_CanvasZoomTool.h"
#include "Tools/DT_PenTool.h"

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
        return new DT_EditingSelectTool(&selection->GetDrawingSelection());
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
