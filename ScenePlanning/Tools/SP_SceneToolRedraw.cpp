/*
 * Two helpers for scene tools: an immediate redraw of the current view through its layer list, and
 * a keying step that edits or adds one curve point.
 */
#include "Tools/SP_SceneToolRedraw.h"

#include "Curves/CFunctionBase.h"
#include "Tools/SP_ToolContext.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

void SP_RedrawSceneNow(SP_ToolContext& context)
{
    CGraphicOps* ops = context.GetGraphicOps();
    CCanvasObjList* layers = context.GetCanvasObjList();
    // A missing graphic ops, layer list or canvas turns the redraw into a silent no-op.
    if (!ops || !layers || !layers->GetCanvas())
        return;
    ops->SetCanvas(layers->GetCanvas());
    layers->Draw(*ops);
}

void SP_KeyCurveAt(CFunctionBase& curve, double frame, double value)
{
    const int16_t index = curve.FindPointIndexAtFrame(frame);
    // A negative index means no key sits at that frame.
    if (index >= 0) {
        double at = frame;
        curve.SetPointValue(index, value, at);
    } else {
        curve.AddPoint(frame, value);
    }
}
