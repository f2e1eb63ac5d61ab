#pragma once

#include "DisplayList/VS_CanvasObj.h"

class VS_CoreCanvasDrawer;

// The display list of the Cairo canvases: a gradient-filled path record
// tells the drawer the model box of its paths before it is drawn, so that
// the gradient image is laid out from model coordinates at every zoom.
class VS_CoreCanvasObj : public VS_CanvasObj
{
public:
    explicit VS_CoreCanvasObj(VS_Canvas* owner) : VS_CanvasObj(owner) {}

    void DrawPathRecord(VS_Canvas* canvas, BaseBezierPathPrimitive& record) override;
    void DrawPathRecordTransformed(VS_Canvas* canvas, ColorTransformBase& transform,
                                   BaseBezierPathPrimitive& record) override;
};

// The drawer's gradient rectangle becomes the model box of the paths (the
// zero rectangle without paths).
void VS_CoreCanvas_SetGradientRect(VS_CoreCanvasDrawer& drawer, const VS_PathList* paths);
