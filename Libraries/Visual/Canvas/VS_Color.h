#pragma once

#include "Color/GR_Color.h"

#include <cstdint>
#include <cstring>

class CGraphicOps;
class CM_Color;
class GR_GraphicOpsColorTransform;

// A colour value: a tag (0 for a plain colour) and four bytes red, green,
// blue, alpha in that order in memory. Colour words in the canvas arrays
// hold the same four bytes.
class VS_Color
{
public:
    VS_Color() = default;
    VS_Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_rgba{r, g, b, a} {}
    explicit VS_Color(uint32_t word) { std::memcpy(m_rgba, &word, 4); }
    virtual ~VS_Color() = default;

    virtual const uint8_t* GetColorData() const { return m_rgba; }
    virtual uint32_t GetTag() const { return m_tag; }

protected:
    uint32_t m_tag = 0;
    uint8_t m_rgba[4] = {0, 0, 0, 255};
};

// The colour word (four bytes, red first) of any colour.
inline uint32_t VS_ColorWord(const VS_Color& c)
{
    uint32_t word;
    std::memcpy(&word, c.GetColorData(), 4);
    return word;
}

inline uint32_t VS_MakeColorWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// The paint of the drawing interface: a plain colour or a gradient, with the
// stroke colour it came from and the view state that resolves that colour.
// A value: copies share the colour reference.
class VS_GradientData : public VS_Color
{
public:
    VS_GradientData() = default;
    VS_GradientData(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : VS_Color(r, g, b, a) {}
    explicit VS_GradientData(uint32_t word) : VS_Color(word) {}
    // A paint from a stroke colour, resolved through the source.
    VS_GradientData(const GR_ColorRef& ref, CGraphicOps* source);
    // A plain paint from a stored colour id, resolved through the source.
    VS_GradientData(const uint64_t& colorId, CGraphicOps* source);
    VS_GradientData(const VS_GradientData&) = default;
    VS_GradientData(const VS_Color& other) { *this = other; }

    VS_GradientData& operator=(const VS_GradientData&) = default;
    VS_GradientData& operator=(const VS_Color& other);

    void SetSolidColor(uint32_t word);
    void SetColorWord(uint32_t word);
    // Marks the paint a gradient (non-zero) or plain (0).
    void SetGradientFlag(uint32_t flag) { m_tag = flag; }
    bool HasGradient() const { return m_tag != 0; }

    const GR_ColorRef& GetColorRef() const { return m_ref; }
    void SetColorRef(const GR_ColorRef& ref) { m_ref = ref; }
    CGraphicOps* GetSource() const { return m_source; }
    void SetSource(CGraphicOps* source) { m_source = source; }

    // Needs a paint whose reference is not empty.
    void GetGradientGeometry(GR_GradientGeometry* out) const { *out = m_ref->GetGradientGeometry(); }
    // The palette colour of the reference, looked up by the source.
    CM_Color* GetGradientColor() const;
    GR_GraphicOpsColorTransform* GetColorTransform() const;

private:
    GR_ColorRef m_ref;
    CGraphicOps* m_source = nullptr;
};
