/*
 * Saves a canvas's two matrices and, unless told to save only those, its depth, blending,
 * depth-function and antialiasing settings, then writes them back through the builder with the
 * same split.
 */
#include "Canvas/VS_CanvasState.h"

#include "Canvas/VS_CanvasObjBuilder.h"

void VS_CanvasState::Capture(VS_CanvasObjBuilder& canvas, int32_t matricesOnlyFlag)
{
    // Both matrices are reset before the getters fill them, so no value from an earlier capture
    // can remain in them.
    modelView = UT_Matrix4();
    projection = UT_Matrix4();
    canvas.GetModelViewMatrix(modelView);
    canvas.GetProjectionMatrix(projection);
    matricesOnly = matricesOnlyFlag;
    if (matricesOnly)
        return;
    depthTest = canvas.IsDepthTestEnabled();
    depthCompare = canvas.IsDepthCompareEnabled();
    blending = canvas.GetBlending();
    depthFunc = canvas.GetDepthFunc();
    antialiasing = canvas.GetAntialiasing();
}

void VS_CanvasState::Apply(VS_CanvasObjBuilder& canvas) const
{
    canvas.SetModelViewMatrix(modelView);
    canvas.SetProjectionMatrix(projection);
    if (matricesOnly)
        return;
    canvas.SetDepthTest(depthTest, depthCompare);
    canvas.SetBlending(blending);
    canvas.SetDepthFunc(depthFunc);
    canvas.SetAntialiasing(antialiasing);
}
