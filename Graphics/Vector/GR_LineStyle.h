#pragma once

#include <cstdint>

class DB_Archive;

// The pen of a stroke. Type 3 draws a line in the colour without a width of
// its own, type 4 a line of the given width; the layer renderers tell the
// other types apart.
class GR_LineStyle {
public:
    static constexpr uint8_t kColorLine = 3;
    static constexpr uint8_t kWideLine = 4;

    uint8_t type = 0;
    float width = 1.0f;
    uint64_t colorId = 0;

    GR_LineStyle() = default;
    GR_LineStyle(uint8_t aType, uint64_t aColorId, double aWidth)
        : type(aType), width(float(aWidth)), colorId(aColorId)
    {
    }
    GR_LineStyle(const GR_LineStyle&) = default;
    GR_LineStyle& operator=(const GR_LineStyle&) = default;
    virtual ~GR_LineStyle() = default;

    uint8_t GetType() const { return type; }
    void SetType(uint8_t t) { type = t; }
    uint64_t GetColorId() const { return colorId; }
    void SetColorId(uint64_t id) { colorId = id; }
    void SetWidth(double w) { width = float(w); }
    // Only a wide line has a width; every other type draws hairlines or nothing.
    double GetWidth() const { return type == kWideLine ? double(width) : 0.0; }
    bool DrawsLine() const { return type == kColorLine || type == kWideLine; }

    // Styles compare only by what they draw.
    bool operator==(const GR_LineStyle& other) const;

    void Write(DB_Archive& archive) const;
    void Read(DB_Archive& archive);
};
