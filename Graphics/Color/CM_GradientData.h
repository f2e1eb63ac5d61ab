#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>

// One stop of a gradient: a place along it and the colour there. The id is
// unique within its colour and 0 until the colour hands one out.
struct CM_GradientData {
    double position = 0.0;
    CM_RGBA color;
    int32_t id = 0;

    CM_GradientData() = default;
    CM_GradientData(double pos, CM_RGBA c) : position(pos), color(c) {}
};

struct CM_GradientDataPositionLess {
    bool operator()(const CM_GradientData& a, const CM_GradientData& b) const { return a.position < b.position; }
};
