#pragma once

#include <cstdint>

class UT_String;

// The new values of an element change; which fields count depends on the
// change kind of DC_UpdateElementCommand.
struct DC_ElementChangeData {
    double x = 0.0; // east-west
    double y = 0.0; // north-south
    double z = 0.0; // front-back
    double value = 0.0;
    int32_t startFrame = 0;
    int32_t keepProportions = 0;
    int32_t drawingType = 0;
    const UT_String* name = nullptr;
};
