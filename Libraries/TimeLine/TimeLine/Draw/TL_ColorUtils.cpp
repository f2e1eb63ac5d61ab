/*
 * Answers each system grey from the installed source function when one is set, else from a fixed
 * grey. The installed set lives in one function-local static, so it exists on first use whatever
 * the order of static initialisation. Install replaces the set whole and returns the previous one.
 */
#include "Draw/TL_ColorUtils.h"

namespace {

// The usual greys of a light window theme, for programs without a window.
void TL_FixedLightGray(float* r, float* g, float* b) { *r = *g = *b = 2.0f / 3.0f; }
void TL_FixedControlShadow(float* r, float* g, float* b) { *r = *g = *b = 0.5f; }
void TL_FixedControlHighlight(float* r, float* g, float* b) { *r = *g = *b = 1.0f; }
void TL_FixedControlDarkShadow(float* r, float* g, float* b) { *r = *g = *b = 0.0f; }

TL_SystemColors& TL_InstalledColors()
{
    // Every entry starts null, so the fixed greys answer until something is installed.
    static TL_SystemColors colors;
    return colors;
}

void TL_AskSource(TL_SystemColorSource installed, TL_SystemColorSource fixed, float* r, float* g, float* b)
{
    (installed ? installed : fixed)(r, g, b);
}

} // namespace

void TL_ColorUtils_lightGray(float* red, float* green, float* blue)
{
    TL_AskSource(TL_InstalledColors().lightGray, TL_FixedLightGray, red, green, blue);
}

void TL_ColorUtils_controlShadow(float* red, float* green, float* blue)
{
    TL_AskSource(TL_InstalledColors().controlShadow, TL_FixedControlShadow, red, green, blue);
}

void TL_ColorUtils_controlHighlight(float* red, float* green, float* blue)
{
    TL_AskSource(TL_InstalledColors().controlHighlight, TL_FixedControlHighlight, red, green, blue);
}

void TL_ColorUtils_controlDarkShadow(float* red, float* green, float* blue)
{
    TL_AskSource(TL_InstalledColors().controlDarkShadow, TL_FixedControlDarkShadow, red, green, blue);
}

TL_SystemColors TL_ColorUtils_install(const TL_SystemColors& sources)
{
    // The copy is taken before overwriting, so a caller such as a test can install its own sources
    // and later reinstall the returned set.
    const TL_SystemColors before = TL_InstalledColors();
    TL_InstalledColors() = sources;
    return before;
}
