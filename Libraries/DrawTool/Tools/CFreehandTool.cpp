/*
 * Wraps the brush tool. A press takes the feedback colour from the view, and a release builds the
 * painted strokes and adds them as a new top layer before the tool resets.
 */
#include "Tools/CFreehandTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Cursors/CursorRegistry.h"
#include "Vector/GR_StrokeData.h"
#include "View/CGraphicOps.h"

#include <vector>

CFreehandTool::CFreehandTool() { m_cursorHandle = CursorRegistry_Find(kCursorId); }

void CFreehandTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure)
{
    // The live stroke shows in the colour the view gives the pen.
    if (CGraphicOps* view = context.GetOwner())
        SetFeedbackColor(view->GetColorRGBA(m_penStyle.colorId));
    DT_BrushTool::OnButtonDown(context, flags, point, pressure);
}

void CFreehandTool::OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    DT_BrushTool::OnButtonUp(context, flags, point);
    std::vector<GR_StrokeData*> strokes;
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    // Strokes are built only in a vector context, smoothed by the pen's smooth setting.
    if (vector && BuildStrokes(context, strokes, double(m_penStyle.smooth), true) && !strokes.empty())
        AddStrokesAsNewTopLayer(context, "Brush Tool", strokes);
    // Every pointer still in the vector after the add is deleted here.
    for (GR_StrokeData* unused : strokes)
        delete unused;
    Reset();
}

NSCursorRef CFreehandTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
