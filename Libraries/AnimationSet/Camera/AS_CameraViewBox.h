#pragma once

#include <cstdint>

class SP_CameraDrawingObj;
class UT_Matrix4;
struct UT_Box3;

// How a camera's scene-planning drawing measures the box it covers in a view
// of a given kind, placed by the camera's world matrix at a frame. The
// drawing lives above the document model, which embeds it by value; it
// installs its measure here at start-up. Without one a camera covers
// nothing.
using AS_CameraViewBoxMeasure = void (*)(const SP_CameraDrawingObj& drawing, UT_Box3& box, int32_t viewKind,
                                         const UT_Matrix4& placement, double frame);

// Returns the previous measure.
AS_CameraViewBoxMeasure AS_InstallCameraViewBox(AS_CameraViewBoxMeasure measure);
AS_CameraViewBoxMeasure AS_GetCameraViewBox();
