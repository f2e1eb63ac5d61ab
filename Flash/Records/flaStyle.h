#pragma once

#include "Records/flaPlacement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class flaDump;
class flaReader;

// One fill style, line style, gradient colour or background colour.
class flaStyle {
public:
    enum Kind { kSolid = 0, kLine = 1, kGradient = 2, kBitmap = 3, kBackground = 4 };
    static constexpr int kMaxGradientEntries = 8;

    flaStyle() = default;
    ~flaStyle();
    flaStyle(const flaStyle& other);
    flaStyle& operator=(const flaStyle& other);

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    uint8_t GetR() const { return m_r; }
    uint8_t GetG() const { return m_g; }
    uint8_t GetB() const { return m_b; }
    uint8_t GetA() const { return m_a; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // In frame widths, like a placement's position.
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    bool IsZeroWidth() const { return m_width == 0.0f; }
    int GetLinear() const { return m_linear; }
    void SetLinear(int linear) { m_linear = linear; }
    int GetRepeat() const { return m_repeat; }
    void SetRepeat(int repeat) { m_repeat = repeat; }
    int GetBitmapId() const { return m_bitmapId; }
    void AssignBitmapId(int id) { m_bitmapId = id; }
    void SetPlacement(const flaPlacement& placement) { m_placement = placement; }
    void GetPlacement(flaPlacement& placement) const { placement = m_placement; }
    const flaPlacement& Placement() const { return m_placement; }

    // Takes the colour style (made solid); false, and the style stays the
    // caller's, when eight entries are there already.
    bool AddGradientEntry(flaStyle* color, int ratio);
    int GetGradientCount() const { return int(m_gradientColors.size()); }
    const flaStyle* GetGradientColor(int i) const { return m_gradientColors[size_t(i)]; }
    int GetGradientRatio(int i) const { return m_gradientRatios[size_t(i)]; }

    bool Equals(const flaStyle* other, bool compareMatrix) const;

    // FILLSTYLE or LINESTYLE of DefineShape3, or a SetBackgroundColor tag.
    void Write(flaDump& dump) const;
    // A FILLSTYLE or LINESTYLE numbered index; null when the record ran
    // past its tag. A line width of 0 or 1 twip reads as a hairline; other
    // widths are divided by the reader's width x 20.
    static flaStyle* ReadFill(flaReader& reader, bool withAlpha, int index);
    static flaStyle* ReadLine(flaReader& reader, bool withAlpha, int index);

private:
    void ClearGradient();
    void CopyFrom(const flaStyle& other);

    int m_index = -1;
    uint8_t m_r = 0;
    uint8_t m_g = 0;
    uint8_t m_b = 0;
    uint8_t m_a = 0;
    int m_kind = kSolid;
    float m_width = 0;
    std::vector<flaStyle*> m_gradientColors;
    std::vector<int> m_gradientRatios;
    flaPlacement m_placement;
    int m_bitmapId = -1;
    int m_linear = 1;
    int m_repeat = 1;
};

// The first style of the list whose index is the given one, or null.
flaStyle* flaFindStyleByIndex(const std::vector<flaStyle*>& list, int index);
