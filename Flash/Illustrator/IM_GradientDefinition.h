#pragma once

#include "Color/CM_GradientData.h"

#include <cstdint>
#include <vector>

// A named gradient of an Illustrator file's setup: its kind and stops.
struct IM_GradientDefinition
{
    enum Type : int32_t { kLinear = 1, kRadial = 2 };
    int32_t type = kLinear;
    std::vector<CM_GradientData> stops;
};
