/*
 * Before a path record is drawn, plainly or through a colour transform, a gradient fill on a Cairo
 * canvas that has a drawer sets the drawer's gradient rectangle from the record's paths; the base
 * class then draws the record unchanged.
 */
#include "Quartz/VS_CoreCanvasObj.h"

#include "Quartz/VS_CoreCanvas.h"
#include "Quartz/VS_CoreCanvasDrawer.h"

namespace {

void VS_CoreCanvasObjPrepareGradient(VS_Canvas* canvas, VS_CanvasObj::BaseBezierPathPrimitive& record)
{
    if (record.Opcode() != VS_OpPathFill || !record.GetPaint().HasGradient())
        return;
    auto* core = dynamic_cast<VS_CoreCanvas*>(canvas);
    // Other canvas types, or a Cairo canvas without a drawer, skip this step.
    if (!core || !core->GetDrawer())
        return;
    VS_CoreCanvas_SetGradientRect(*core->GetDrawer(), record.GetPathList());
}

} // namespace

void VS_CoreCanvasObj::DrawPathRecord(VS_Canvas* canvas, BaseBezierPathPrimitive& record)
{
    VS_CoreCanvasObjPrepareGradient(canvas, record);
    VS_CanvasObj::DrawPathRecord(canvas, record);
}

void VS_CoreCanvasObj::DrawPathRecordTransformed(VS_Canvas* canvas, ColorTransformBase& transform,
                                                 BaseBezierPathPrimitive& record)
{
    VS_CoreCanvasObjPrepareGradient(canvas, record);
    VS_CanvasObj::DrawPathRecordTransformed(canvas, transform, record);
}
