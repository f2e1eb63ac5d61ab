/*
 * Holds a colour's gradient markers in position order and samples them. A solid colour is one
 * marker at 0, and GetColorAt blends the two markers that enclose a position.
 */
#include "Color/CM_Color.h"

#include <algorithm>

CM_Color::CM_Color(CM_RGBA solid)
{
    m_markers.emplace_back(0.0, solid);
}

void CM_Color::AddMarker(const CM_GradientData& marker)
{
    // upper_bound places a new marker after every existing marker of equal position, which keeps
    // ties in insertion order.
    auto at = std::upper_bound(m_markers.begin(), m_markers.end(), marker,
                               [](const CM_GradientData& a, const CM_GradientData& b) { return a.position < b.position; });
    m_markers.insert(at, marker);
}

CM_RGBA CM_Color::GetColor() const
{
    return m_markers.empty() ? CM_RGBA() : m_markers.front().color;
}

CM_RGBA CM_Color::GetColorAt(double t) const
{
    if (m_markers.empty())
        return CM_RGBA();
    if (t < 0.0)
        return m_markers.front().color;
    if (t > 1.0)
        return m_markers.back().color;
    if (t <= m_markers.front().position)
        return m_markers.front().color;
    // Finds the first marker at or past t, and blends from the marker before it.
    for (size_t i = 1; i < m_markers.size(); ++i) {
        const CM_GradientData& lo = m_markers[i - 1];
        const CM_GradientData& hi = m_markers[i];
        if (t > hi.position)
            continue;
        const double span = hi.position - lo.position;
        // Two markers at the same position give a zero span, and f = 1 then takes the later one.
        // For example, red (255,0,0) at 0 and blue at 1 sampled at 0.5 give 255 - 127.5 = 127 for
        // red and 127 for blue.
        const double f = span > 0.0 ? (t - lo.position) / span : 1.0;
        auto mix = [f](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * f); };
        return CM_RGBA(mix(lo.color.r, hi.color.r), mix(lo.color.g, hi.color.g), mix(lo.color.b, hi.color.b),
                       mix(lo.color.a, hi.color.a));
    }
    // Reached when t lies past the last marker's position but not past 1.
    return m_markers.back().color;
}

bool CM_Color::IsOpaque() const
{
    return std::all_of(m_markers.begin(), m_markers.end(), [](const CM_GradientData& m) { return m.color.a == 255; });
}
