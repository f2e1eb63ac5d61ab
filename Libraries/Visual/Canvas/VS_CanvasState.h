#pragma once

#include "Geometry/UT_Matrix4.h"

#include <cstdint>

class VS_CanvasObjBuilder;

// One saved canvas state: the two matrices and, unless only the matrices
// were saved, the depth, blending and antialiasing settings.
struct VS_CanvasState
{
    int32_t depthFunc = 1;
    int32_t matricesOnly = 0;
    int32_t depthTest = 0;
    int32_t depthCompare = 0;
    int32_t blending = 0;
    int32_t antialiasing = 0;
    UT_Matrix4 modelView;
    UT_Matrix4 projection;

    void Capture(VS_CanvasObjBuilder& canvas, int32_t matricesOnlyFlag);
    // Goes through the builder, so an open display list records it.
    void Apply(VS_CanvasObjBuilder& canvas) const;
};
