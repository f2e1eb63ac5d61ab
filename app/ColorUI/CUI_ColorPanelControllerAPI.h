#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>

// What the gradient editor reports to the colour panel's controller.
class CUI_ColorPanelControllerAPI {
public:
    // The gradient changed (markers moved, added or removed, or the
    // direction).
    virtual void onGradientChange() = 0;
    // A marker became selected: its colour, and the same packed.
    virtual void onGradientMarkerChange(CM_RGBA color, uint32_t packedColor) = 0;

protected:
    ~CUI_ColorPanelControllerAPI() = default;
};
