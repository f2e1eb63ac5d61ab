#pragma once

#include <cstdint>

class C3DFunction;
class CFunctionBase;
class UT_String;

// The new values of a peg change; which fields count depends on the change
// kind of DC_UpdatePegCommand. Curves and paths that the kind uses are handed
// to the command, which owns them from then on.
struct DC_PegChangeData {
    const UT_String* name = nullptr;
    double value = 0.0;
    int32_t loopType = 0;
    int32_t frames = 0;
    int32_t startFrame = 0;
    CFunctionBase* curve = nullptr;
    C3DFunction* path = nullptr;
    int32_t flag = 0;
    double scaleEW = 0.0;
    double scaleNS = 0.0;
    double x = 0.0; // east-west
    double y = 0.0; // north-south
    double z = 0.0; // front-back
    // Whole curves to put back (kinds 26 and 28; kind 24 uses the vertical
    // scale curve alone).
    C3DFunction* savedMotionPath = nullptr;
    C3DFunction* savedPivotPath = nullptr;
    CFunctionBase* savedRotation = nullptr;
    CFunctionBase* savedScaleEW = nullptr;
    CFunctionBase* savedScaleNS = nullptr;
    CFunctionBase* savedVelocity = nullptr;
};
