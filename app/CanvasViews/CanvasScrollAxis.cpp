/*
 * Mirrors one engine scroll axis. SetRange and SetPosition store the values and raise a changed
 * flag that the caller clears. Settings turns the stored values into scroller values, and
 * NewPosition turns a scroller value plus a click or wheel steps back into a world position.
 */
#include "CanvasViews/CanvasScrollAxis.h"

#include <cmath>

namespace {

constexpr float kCanvasScrollAxisThreshold = 0.1f;

bool CanvasScrollAxisMoved(float stored, float value)
{
    // Strictly greater: a move of exactly 0.1 is ignored.
    return std::fabs(value - stored) > kCanvasScrollAxisThreshold;
}

} // namespace

void CanvasScrollAxis::SetRange(float min, float max)
{
    m_min = min;
    // Marks the axis changed even when the range is unchanged.
    m_size = max - min;
    m_changed = true;
}

void CanvasScrollAxis::SetPosition(float position, float page)
{
    if (CanvasScrollAxisMoved(m_position, position)) {
        m_position = position;
        m_changed = true;
    }
    if (CanvasScrollAxisMoved(m_page, page)) {
        m_page = page;
        m_changed = true;
    }
}

CanvasScrollAxis::ScrollerSettings CanvasScrollAxis::SettingsFor(float page, float min, float size, float position)
{
    ScrollerSettings settings;
    // Page 200 over size 800 gives a knob of 0.25.
    settings.knobProportion = size > 0.0f ? page / size : 1.0f;
    settings.enabled = page < size;
    // Only a range wider than the page has anywhere to scroll to.
    if (settings.enabled) {
        // With min 0, size 800, page 200 and position 300, the value is 300 / 600 = 0.5.
        const float value = (position - min) / (size - page);
        settings.value = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
    }
    return settings;
}

float CanvasScrollAxis::NewPosition(float value, Part part, int steps, float lineAmount, float pageAmount) const
{
    float v = value;
    if (m_size > 0.0f) {
        if (steps != 0) {
            // Line amount 40, size 800 and 3 steps add 0.15 to the value.
            v += lineAmount / m_size * static_cast<float>(steps);
        } else {
            switch (part) {
            case kDecrementPage: v -= pageAmount / m_size; break;
            case kIncrementPage: v += pageAmount / m_size; break;
            case kDecrementLine: v -= lineAmount / m_size; break;
            case kIncrementLine: v += lineAmount / m_size; break;
            default: break;
            }
        }
    }
    v = v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
    const float room = m_size - m_page;
    // Continuing the example: 0.65 maps to 0 + 0.65 * 600 = 390. When the page covers the range,
    // room is 0 and the result is always m_min.
    return m_min + v * (room > 0.0f ? room : 0.0f);
}
