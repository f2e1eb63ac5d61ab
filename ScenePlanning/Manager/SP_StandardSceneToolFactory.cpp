/*
 * Maps each of the six scene tool ids to a new tool of the matching class. Any other id gets null,
 * which SP_CreateSceneTool replaces with its inert tool.
 */
#include "Manager/SP_StandardSceneToolFactory.h"

#include "Tools/SP_CanvasControlPointTool.h"
#include "Tools/SP_CanvasGrabberTool.h"
#include "Tools/SP_CanvasRotateTool.h"
#include "Tools/SP_CanvasScaleTool.h"
#include "Tools/SP_CanvasSelectTool.h"
#include "Tools/SP_CanvasZoomTool.h"

std::unique_ptr<SP_CanvasTool> SP_StandardSceneToolFactory::CreateTool(int32_t id)
{
    switch (id) {
    case kSP_ToolSelect: return std::make_unique<SP_CanvasSelectTool>();
    case kSP_ToolRotate: return std::make_unique<SP_CanvasRotateTool>();
    case kSP_ToolScale: return std::make_unique<SP_CanvasScaleTool>();
    case kSP_ToolControlPoint: return std::make_unique<SP_CanvasControlPointTool>();
    case kSP_ToolGrabber: return std::make_unique<SP_CanvasGrabberTool>();
    case kSP_ToolZoom: return std::make_unique<SP_CanvasZoomTool>();
    // The fallback is the caller's job, so this returns null rather than a substitute tool.
    default: return nullptr;
    }
}
