/*
 * Draws and measures text in one of the built-in vector fonts. Each glyph's command list becomes
 * line or triangle strips on a canvas builder. A glyph's last command moves the model-view origin
 * by its advance, so DrawText wraps the whole string in one push and pop of the matrices. Sizes
 * come from SetHeightInPixels, which turns a pixel height into world units through the view's
 * device mapping.
 */
#include "Fonts/VS_Font.h"

#include "Canvas/VS_Canvas.h"
#include "Geometry/UT_Matrix4.h"
#include "View/CGraphicOps.h"

#include <cmath>

namespace {

constexpr double kVS_FontPi = 3.141592653589793;

int32_t VS_FontTableIndex(int32_t kind)
{
    // Any kind other than outline or filled picks the stroke tables, both for loading metrics and
    // for choosing the strip type when drawing.
    return kind == kBM_OutlineFont || kind == kBM_FilledFont ? kind : kBM_StrokeFont;
}

// The world vector that moves a point by whole device pixels.
UT_Vector3 VS_FontOffsetPointByPixels(const CGraphicOps& ops, const UT_Vector3& p, int dx, int dy)
{
    // Round-trips through device space, so the answer holds whatever zoom or rotation the view
    // has.
    const UT_Point device = ops.WorldToDevice(UT_Point(p.x, p.y));
    const UT_Point moved = ops.DeviceToWorld(UT_Point(device.x + dx, device.y + dy));
    return UT_Vector3(moved.x - p.x, moved.y - p.y, 0.0);
}

} // namespace

VS_Font::VS_Font(int32_t kind)
{
    // Metrics load from the remapped table, but the raw kind is kept and GetKind answers it.
    VS_LoadFontMetrics(VS_FontTableIndex(kind), m_glyphs, m_advances, &m_widest, &m_descent, &m_ascent);
    m_kind = kind;
}

VS_Font& VS_Font::GetStockFont(int32_t which)
{
    // Built in the order outline, stroke, filled; destroyed in reverse.
    static VS_Font outline(kBM_OutlineFont);
    static VS_Font stroke(kBM_StrokeFont);
    static VS_Font filled(kBM_FilledFont);
    if (which == 2)
        return filled;
    return which != 0 ? outline : stroke;
}

void VS_Font::DrawText(VS_Canvas& canvas, const UT_Vector3& position, const char* text, double angle)
{
    UT_Matrix4 m = UT_Matrix4::Identity();
    // fmod keeps the angle within ±360 degrees. It is negated so that positive angles turn
    // clockwise.
    m.RotateZ(static_cast<float>(-(std::fmod(angle, 360.0) * kVS_FontPi / 180.0)));
    m.Scale(m_size, m_size, 1.0);
    m.Translate(position);
    // Each glyph's advance translation piles onto the model-view. The pop drops all of it, so the
    // caller's matrices come back unchanged, even for null text.
    canvas.PushMatrices();
    canvas.MultModelViewMatrix(m);
    if (text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            VS_DrawFontGlyph(*this, canvas, m_glyphs[*p]);
    }
    canvas.PopMatrices();
}

void VS_Font::SetHeightInPixels(const CGraphicOps& ops, const UT_Vector3& position, double pixels, double angle)
{
    const double a = -(std::fmod(angle, 360.0) * kVS_FontPi / 180.0);
    // The offset is perpendicular to the text direction. At angle 0, a is 0, so dx = 0 and dy =
    // pixels. Both parts are truncated to whole pixels, so 12.7 becomes 12.
    const int dx = static_cast<int>(-pixels * std::sin(a));
    const int dy = static_cast<int>(pixels * std::cos(a));
    const UT_Vector3 v = VS_FontOffsetPointByPixels(ops, position, dx, dy);
    const double height = m_ascent - m_descent;
    // With a zero-height font the size is left as it was.
    if (height == 0.0)
        return;
    // The world length of that pixel offset divided by the font's height in font units gives the
    // scale. For example, an offset of 6 world units over a height of 30 gives a size of 0.2.
    m_size = static_cast<float>(std::fabs(std::hypot(double(v.x), double(v.y)) / height));
}

void VS_Font::MeasureText(const char* text, UT_Vector3* out) const
{
    if (!text || !*text) {
        *out = UT_Vector3(0.0, 0.0, 0.0);
        return;
    }
    float width = 0.0f;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        width += m_advances[*p] * m_size;
    *out = UT_Vector3(width, m_size * m_ascent, 0.0);
}

void VS_DrawFontGlyph(const VS_Font& font, VS_CanvasObjBuilder& builder, const BM_StrokeGlyph* glyph)
{
    if (!glyph)
        return;
    const int32_t kind = VS_FontTableIndex(font.GetKind());
    const float scale = BM_FontScale(kind);
    UT_Vector3 first;
    bool open = false;
    for (const auto& c : glyph->commands) {
        // Each command is an op followed by x and y in font units, scaled by the table's own
        // factor.
        const UT_Vector3 p(static_cast<float>(c[1]) * scale, static_cast<float>(c[2]) * scale, 0.0);
        switch (c[0]) {
        // Op 1 starts a new strip and ends any strip still open.
        case 1:
            if (open)
                builder.End();
            if (kind == kBM_FilledFont)
                builder.BeginTriangleStrip();
            else
                builder.BeginLineStrip();
            first = p;
            open = true;
            builder.Vertex(p);
            break;
        case 2:
            if (open)
                builder.Vertex(p);
            break;
        case 3:
            if (!open)
                break;
            builder.Vertex(p);
            // Only the outline font repeats the first point, which closes its contour.
            if (kind == kBM_OutlineFont)
                builder.Vertex(first);
            builder.End();
            open = false;
            break;
        // Op 4 ends the glyph and moves the origin by its point, the advance. Any later commands
        // are ignored.
        case 4: {
            if (open)
                builder.End();
            builder.MultModelViewMatrix(UT_Matrix4::Translation(p));
            return;
        }
        default:
            if (open)
                builder.End();
            return;
        }
    }
    if (open)
        builder.End();
}
