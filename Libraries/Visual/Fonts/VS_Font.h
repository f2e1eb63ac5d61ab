#pragma once

#include "Fonts/BM_FontTables.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>

class CGraphicOps;
class VS_Canvas;
class VS_CanvasObjBuilder;

// Text as geometry: the glyphs of one of the built-in vector fonts go
// through a canvas's builder, so labels scale and turn with the view like the
// drawing. Three stock fonts are shared by every caller, who sets the height
// before each use.
class VS_Font
{
public:
    // Kind 0 stroke, 1 outline, 2 filled; any other kind is the stroke font.
    explicit VS_Font(int32_t kind);
    VS_Font(const VS_Font&) = delete;
    VS_Font& operator=(const VS_Font&) = delete;
    virtual ~VS_Font() = default;

    // Draws the text's bytes from the position, turned clockwise by the angle
    // (degrees) and scaled by the size.
    virtual void DrawText(VS_Canvas& canvas, const UT_Vector3& position, const char* text, double angle);
    // Makes ascent to descent span that many device pixels across the text
    // direction at the position.
    virtual void SetHeightInPixels(const CGraphicOps& ops, const UT_Vector3& position, double pixels, double angle);
    // Width (the scaled advances) and height (the scaled ascent); zero for no
    // text.
    void MeasureText(const char* text, UT_Vector3* out) const;

    // 2 the filled font, any other non-zero value the outline font, 0 the
    // stroke font.
    static VS_Font& GetStockFont(int32_t which);

    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    float GetAscent() const { return m_ascent; }
    float GetDescent() const { return m_descent; }
    float GetWidestAdvance() const { return m_widest; }
    float GetAdvance(uint8_t code) const { return m_advances[code]; }
    const BM_StrokeGlyph* GetGlyph(uint8_t code) const { return m_glyphs[code]; }
    int32_t GetKind() const { return m_kind; }

private:
    float m_size = 0.0f;
    const BM_StrokeGlyph* m_glyphs[256] = {};
    float m_advances[256] = {};
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_widest = 0.0f;
    int32_t m_kind = 0;
};

// Records one glyph at the builder's origin (line strips for the stroke and
// outline fonts, the outline closed back to its first point; triangle strips
// for the filled font) and moves the origin by its advance. No glyph: nothing.
void VS_DrawFontGlyph(const VS_Font& font, VS_CanvasObjBuilder& builder, const BM_StrokeGlyph* glyph);
