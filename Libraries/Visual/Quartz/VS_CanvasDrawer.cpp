/*
 * Implements the drawer's colour setters and rectangle projection. A colour word is split into
 * four floats for the subclass's SetFillRGBA or SetStrokeRGBA, while m_color keeps the same colour
 * as solid paint.
 */
#include "Quartz/VS_CanvasDrawer.h"

namespace {

// A byte of 255 scales to about 1.0, and 0 stays 0.
constexpr float kVS_CanvasDrawerByteScale = 0.003921568859368563f;

void VS_CanvasDrawerComponents(uint32_t rgba, float out[4])
{
    // Bytes are read in memory order, so the channel order is the word's byte layout on this
    // machine.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&rgba);
    for (int i = 0; i < 4; ++i)
        out[i] = bytes[i] * kVS_CanvasDrawerByteScale;
}

} // namespace

void VS_CanvasDrawer::SetColor(const VS_Color& color)
{
    // A tagged colour only becomes the current paint; fill and stroke colours are left unchanged.
    if (color.GetTag() != 0) {
        m_color = VS_GradientData(color);
        return;
    }
    const uint32_t word = VS_ColorWord(color);
    SetFillColor(word);
    SetStrokeColor(word);
}

void VS_CanvasDrawer::SetFillColor(uint32_t rgba)
{
    m_color.SetSolidColor(rgba);
    float c[4];
    VS_CanvasDrawerComponents(rgba, c);
    SetFillRGBA(c[0], c[1], c[2], c[3]);
}

void VS_CanvasDrawer::SetStrokeColor(uint32_t rgba)
{
    m_color.SetSolidColor(rgba);
    float c[4];
    VS_CanvasDrawerComponents(rgba, c);
    SetStrokeRGBA(c[0], c[1], c[2], c[3]);
}

void VS_CanvasDrawer::ProjectRect(const UT_Rect& r, UT_Rect* out)
{
    UT_Point a, b;
    // Only two opposite corners are projected, and Normalize follows because a projection may
    // reverse an axis.
    ProjectPoint(UT_Point(r.x0, r.y0), &a);
    ProjectPoint(UT_Point(r.x1, r.y1), &b);
    *out = UT_Rect(a, b);
    out->Normalize();
}
