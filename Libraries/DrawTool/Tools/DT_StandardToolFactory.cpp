#include "Tools/DT_StandardToolFactory.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_PenTool.h"

CDrawTool* DT_StandardToolFactory::CreateTool(int32_t contextKind, int32_t toolId, DT_Selection*)
{
    // The pencil reaches only the vector context's drawing access.
    if (contextKind == DT_ToolContext::kVector && toolId == kDT_ToolPencil)
        return new DT_PenTool();
    return nullptr;
}

CDrawTool* DT_StandardToolFactory::CreateTemporaryTool(DT_TemporaryTool) { return nullptr; }
