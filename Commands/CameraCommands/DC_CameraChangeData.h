#pragma once

#include <cstdint>

class CFunctionBase;
class UT_String;

// The new values of a camera change; which fields count depends on the
// change kind of DC_UpdateCameraCommand.
struct DC_CameraChangeData {
    double x = 0.0; // east-west
    double y = 0.0; // north-south
    double z = 0.0; // front-back
    double value = 0.0;
    int32_t first = 0;
    int32_t second = 0;
    int32_t staticFieldOfView = 0;
    const UT_String* name = nullptr;
    // Kinds 7, 9 and 10: handed to the command, which owns it from then on.
    CFunctionBase* zoomCurve = nullptr;
};
