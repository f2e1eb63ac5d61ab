/*
 * Builds colour values, derives bevel shades by shifting each channel by a fixed amount, and
 * converts the window system's float greys to bytes.
 */
#include "Model/TL_Color.h"

#include "Draw/TL_ColorUtils.h"

#include <algorithm>

namespace {

// The sum is computed in int after promotion, so clamping happens before narrowing: 30 - 64 gives
// 0, and 220 + 64 gives 255.
uint8_t TL_ColorShift(uint8_t channel, int delta) { return static_cast<uint8_t>(std::clamp(channel + delta, 0, 255)); }

// The source writes three floats, which are scaled by 255 and truncated, so 0.5 becomes 127; alpha
// is always 255.
TL_Color TL_ColorFromSource(void (*source)(float*, float*, float*))
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    source(&red, &green, &blue);
    return {static_cast<uint8_t>(red * 255.0f), static_cast<uint8_t>(green * 255.0f),
            static_cast<uint8_t>(blue * 255.0f), 255};
}

} // namespace

TL_Color::TL_Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
{
}

// Alpha takes part, so two colours with equal RGB but different alpha are unequal.
bool TL_Color::operator==(const TL_Color& other) const
{
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue && m_alpha == other.m_alpha;
}

TL_Color TL_Color::Darker() const
{
    return {TL_ColorShift(m_red, -64), TL_ColorShift(m_green, -64), TL_ColorShift(m_blue, -64), 255};
}

TL_Color TL_Color::Lighter() const
{
    return {TL_ColorShift(m_red, 64), TL_ColorShift(m_green, 64), TL_ColorShift(m_blue, 64), 255};
}

// Each call asks the source afresh; nothing is cached.
TL_Color TL_Color::LightGray() { return TL_ColorFromSource(TL_ColorUtils_lightGray); }
TL_Color TL_Color::ControlShadow() { return TL_ColorFromSource(TL_ColorUtils_controlShadow); }
TL_Color TL_Color::ControlHighlight() { return TL_ColorFromSource(TL_ColorUtils_controlHighlight); }
TL_Color TL_Color::ControlDarkShadow() { return TL_ColorFromSource(TL_ColorUtils_controlDarkShadow); }
