#pragma once

// The window system's greys, channels from 0 to 1 in calibrated RGB. The
// window layer installs its palette's answers; until then (and in tests)
// fixed greys answer.
void TL_ColorUtils_lightGray(float* red, float* green, float* blue);
void TL_ColorUtils_controlShadow(float* red, float* green, float* blue);
void TL_ColorUtils_controlHighlight(float* red, float* green, float* blue);
void TL_ColorUtils_controlDarkShadow(float* red, float* green, float* blue);

// One answer of the window system.
using TL_SystemColorSource = void (*)(float* red, float* green, float* blue);

struct TL_SystemColors {
    TL_SystemColorSource lightGray = nullptr;
    TL_SystemColorSource controlShadow = nullptr;
    TL_SystemColorSource controlHighlight = nullptr;
    TL_SystemColorSource controlDarkShadow = nullptr;
};

// A null entry keeps the fixed grey for that colour. Returns the sources
// installed before.
TL_SystemColors TL_ColorUtils_install(const TL_SystemColors& sources);
