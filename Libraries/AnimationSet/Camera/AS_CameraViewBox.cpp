#include "Camera/AS_CameraViewBox.h"

#include <utility>

namespace {

// Constant-initialised, so that an installation made while other start-up
// code runs is never overwritten.
AS_CameraViewBoxMeasure g_asCameraViewBox = nullptr;

} // namespace

AS_CameraViewBoxMeasure AS_InstallCameraViewBox(AS_CameraViewBoxMeasure measure)
{
    return std::exchange(g_asCameraViewBox, measure);
}

AS_CameraViewBoxMeasure AS_GetCameraViewBox() { return g_asCameraViewBox; }
