#pragma once

#include <cstdint>

// A timeline colour: four bytes, red, green, blue and alpha.
class TL_Color {
public:
    TL_Color() = default;
    TL_Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    TL_Color(const TL_Color&) = default;
    TL_Color& operator=(const TL_Color&) = default;
    virtual ~TL_Color() = default;

    uint8_t GetRed() const { return m_red; }
    uint8_t GetGreen() const { return m_green; }
    uint8_t GetBlue() const { return m_blue; }
    bool operator==(const TL_Color& other) const;

    // Each channel 64 darker or lighter, clamped; always opaque, whatever
    // the source's alpha, since bevel edges must cover what lies below.
    TL_Color Darker() const;
    TL_Color Lighter() const;

    // The window system's greys, truncated to bytes, opaque.
    static TL_Color LightGray();
    static TL_Color ControlShadow();
    static TL_Color ControlHighlight();
    static TL_Color ControlDarkShadow();

private:
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 0;
};
