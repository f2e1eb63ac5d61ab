#pragma once

#include "Tool/CDrawTool.h"

class CGraphicOps;
class DT_ToolContext;

// A tool that changes how the view looks at the drawing (zoom, pan, turn).
// While it drags it may draw whole preview frames of the view with a
// temporary view transformation, its own overlay on top.
class DT_CanvasTool : public CDrawTool {
public:
    // The tool's overlay over a frame of the view.
    virtual void DrawCanvasFeedback(CGraphicOps& ops) = 0;

    // One frame of the view at once: the context's layers drawn with `ops`,
    // then this tool's overlay.
    void DrawThroughClosure(DT_ToolContext& context, CGraphicOps& ops);

protected:
    // Tells the drawing view's listeners that the view transformation
    // changed.
    static void NotifyViewChanged(DT_ToolContext& context);
    // Drops the shared cache's entries of the view's canvas that were
    // recorded at a scale the view no longer has.
    static void DropScaledCache(DT_ToolContext& context);
    static void InvalidateLayers(DT_ToolContext& context);
};
