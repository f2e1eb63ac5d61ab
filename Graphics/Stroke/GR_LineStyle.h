#pragma once

#include <cstdint>

// The pen of a stroke: its kind, width and colour. Type 3 is a line in a
// colour without a width of its own; type 4 a line in a colour with the
// width; the renderers tell the other types apart.
class GR_LineStyle {
public:
    enum Type : uint8_t { kNoLine = 0, kCutter = 1, kBoundary = 2, kColorOnly = 3, kColorAndWidth = 4 };

    GR_LineStyle() = default;
    GR_LineStyle(uint8_t type, uint64_t colorId, double width)
        : m_type(type), m_width(static_cast<float>(width)), m_colorId(colorId)
    {
    }
    GR_LineStyle(const GR_LineStyle&) = default;
    GR_LineStyle& operator=(const GR_LineStyle&) = default;
    virtual ~GR_LineStyle() = default;

    uint8_t GetType() const { return m_type; }
    void SetType(uint8_t type) { m_type = type; }
    uint64_t GetColorId() const { return m_colorId; }
    void SetColorId(uint64_t id) { m_colorId = id; }
    void SetWidth(double width) { m_width = static_cast<float>(width); }
    // The width of a type-4 line; 0 for every other type.
    float GetWidth() const { return m_type == kColorAndWidth ? m_width : 0.0f; }

    friend bool operator==(const GR_LineStyle& a, const GR_LineStyle& b)
    {
        if (a.m_type != b.m_type)
            return false;
        if (a.m_type == kColorOnly)
            return a.m_colorId == b.m_colorId;
        if (a.m_type == kColorAndWidth)
            return a.m_colorId == b.m_colorId && a.m_width == b.m_width;
        return true;
    }

private:
    uint8_t m_type = 0;
    float m_width = 1.0f;
    uint64_t m_colorId = 0;
};
