#pragma once

#include "Points/C3DPoint.h"

#include <cstdint>

// The new values of a DC_UpdateSplineCommand: a key of the rotation or scale
// curves, or a point of the pivot path.
struct DC_SplineChangeData {
    int16_t index = 0;
    double value = 0.0;
    C3DPoint point;
    int16_t verticalIndex = 0;
    int16_t horizontalIndex = 0;
    double verticalValue = 0.0;
    double horizontalValue = 0.0;
};
