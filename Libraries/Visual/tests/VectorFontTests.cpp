// The built-in vector fonts: metrics the labels are laid out by, what the
// glyphs record through the builder, and the filled font checked against its
// own outlines rasterised by Cairo.

#include "support/RecordingCanvas.h"

#include "Fonts/VS_Font.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

// Elements 12 and 13 of the array hold the x and y translation.
float VectorFontTests_Translation(const UT_Matrix4& m, int axis)
{
    return m.m[12 + axis];
}

TEST(VectorFont, MetricsKeepTheFontsScales)
{
    const VS_Font stroke(0), outline(1), filled(2);
    EXPECT_FLOAT_EQ(stroke.GetAscent(), 128.25f);
    EXPECT_FLOAT_EQ(stroke.GetDescent(), 0.0f);
    EXPECT_NEAR(outline.GetAdvance(' '), 47.9, 0.02);
    // Outline advances are table widths times one scale: the space's 250 gives about 47.9.
    EXPECT_FLOAT_EQ(outline.GetAdvance(' '), 250 * 0.19166666f);
    EXPECT_NEAR(outline.GetWidestAdvance(), 944 * 0.19166666f, 1.0);
    EXPECT_LT(outline.GetDescent(), 0.0f);
    for (int code = 0; code < 256; ++code) {
        // The filled font must lay text out exactly like the outline font, for all 256 codes.
        EXPECT_FLOAT_EQ(filled.GetAdvance(uint8_t(code)), outline.GetAdvance(uint8_t(code))) << code;
        // The stroke font lacks glyphs only for 0, tab (9), carriage return (13) and codes above
        // 126; the outline font has just 32 to 126.
        const bool strokeHas = code >= 1 && code <= 126 && code != 9 && code != 13;
        EXPECT_EQ(stroke.GetGlyph(uint8_t(code)) != nullptr, strokeHas) << code;
        EXPECT_EQ(outline.GetGlyph(uint8_t(code)) != nullptr, code >= 32 && code <= 126) << code;
    }
    // Codes without glyphs still answer an advance, here zero.
    EXPECT_FLOAT_EQ(stroke.GetAdvance(9), 0.0f);
    EXPECT_FLOAT_EQ(outline.GetAdvance(10), 0.0f);
    // The stroke font's grid: x 0-5, y 0-9, advances up to 8.
    for (const BM_StrokeGlyph* g = BM_FontTable(0); g->code != 256; ++g)
        for (const auto& c : g->commands) {
            // Opcode 0 ends the commands and opcode 4 holds the advance in c[1]; the scan stops at
            // either, and every other command is a point.
            if (c[0] == 0)
                break;
            if (c[0] == 4) {
                EXPECT_LE(c[1], 8) << g->code;
                break;
            }
            EXPECT_TRUE(c[1] >= 0 && c[1] <= 5 && c[2] >= 0 && c[2] <= 9) << g->code;
        }
}

TEST(VectorFont, GlyphsMoveTheOriginByTheirAdvances)
{
    const VS_Font& stroke = VS_Font::GetStockFont(0);
    RecordingCanvas canvas;
    // Each glyph draw leaves the model-view translated by its advance, so two draws sum on x and
    // leave y alone.
    VS_DrawFontGlyph(stroke, canvas, stroke.GetGlyph('A'));
    VS_DrawFontGlyph(stroke, canvas, stroke.GetGlyph('b'));
    UT_Matrix4 m;
    canvas.GetModelViewMatrix(m);
    EXPECT_FLOAT_EQ(VectorFontTests_Translation(m, 0), stroke.GetAdvance('A') + stroke.GetAdvance('b'));
    EXPECT_FLOAT_EQ(VectorFontTests_Translation(m, 1), 0.0f);

    RecordingCanvas lineFeed;
    // A line feed moves the origin down by the ascent, 128.25, with x at zero, and records no
    // drawing.
    VS_DrawFontGlyph(stroke, lineFeed, stroke.GetGlyph('\n'));
    lineFeed.GetModelViewMatrix(m);
    EXPECT_FLOAT_EQ(VectorFontTests_Translation(m, 0), 0.0f);
    EXPECT_FLOAT_EQ(VectorFontTests_Translation(m, 1), -128.25f);
    EXPECT_TRUE(lineFeed.draws.empty());
}

TEST(VectorFont, OutlineFiguresOfNPointsRecordNPlusOneVertices)
{
    const VS_Font& outline = VS_Font::GetStockFont(1);
    for (int code = 33; code <= 126; ++code) {
        const BM_StrokeGlyph* g = outline.GetGlyph(uint8_t(code));
        std::vector<size_t> figures;
        for (const auto& c : g->commands) {
            if (c[0] == 0 || c[0] == 4)
                break;
            // Opcode 1 opens a figure; it and each later point command add one point to it.
            if (c[0] == 1)
                figures.push_back(0);
            ++figures.back();
        }
        RecordingCanvas canvas;
        VS_DrawFontGlyph(outline, canvas, g);
        ASSERT_EQ(canvas.draws.size(), figures.size()) << code;
        ASSERT_FALSE(figures.empty()) << code;
        for (size_t k = 0; k < figures.size(); ++k) {
            EXPECT_EQ(canvas.draws[k].op, "DrawLineStrip") << code;
            // Each figure is a line strip closed by repeating its first vertex: 4 points record 5
            // vertices.
            ASSERT_EQ(canvas.draws[k].vertices.size(), figures[k] + 1) << code;
            EXPECT_TRUE(canvas.draws[k].vertices.front() == canvas.draws[k].vertices.back()) << code;
        }
    }
}

TEST(VectorFont, StockFontsAndMeasuring)
{
    // Kind 5 answers the very same shared object as kind 1.
    EXPECT_EQ(&VS_Font::GetStockFont(5), &VS_Font::GetStockFont(1));
    EXPECT_EQ(VS_Font::GetStockFont(5).GetKind(), 1);
    EXPECT_EQ(VS_Font::GetStockFont(2).GetKind(), 2);
    EXPECT_EQ(VS_Font::GetStockFont(0).GetKind(), 0);

    VS_Font font(1);
    UT_Vector3 out(1, 1, 1);
    font.SetSize(2.0f);
    // Null and empty text both overwrite the (1, 1, 1) output with zeros.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        font.MeasureText(text, &out);
        EXPECT_TRUE(out == UT_Vector3(0, 0, 0));
    }
    // At size 2 the two 'A's give 4 advances, so the byte between them adds no width.
    font.MeasureText("A\xc8" "A", &out);
    EXPECT_FLOAT_EQ(out.x, 4.0f * font.GetAdvance('A'));
    EXPECT_FLOAT_EQ(out.y, 2.0f * font.GetAscent());
    font.SetSize(0.0f);
    font.MeasureText("AAA", &out);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
}

TEST(VectorFont, HeightInPixelsAndAnglesAroundTheCircle)
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 400, 400});
    // Zoom 0.5 maps one world unit to two device pixels, as asserted next.
    ops.SetZoom(0.5);
    ops.UpdateViewMatrices();
    ASSERT_NEAR(ops.WorldToDevice(UT_Point(1, 0)).x - ops.WorldToDevice(UT_Point(0, 0)).x, 2.0, 1e-4);
    VS_Font font(0);
    font.SetHeightInPixels(ops, UT_Vector3(3, 4, 0), 20, 0);
    // 20 pixels at 2 per unit is 10 world units from descent to ascent, after scaling.
    EXPECT_NEAR(font.GetSize() * (font.GetAscent() - font.GetDescent()), 10.0, 1e-3);

    RecordingCanvas a, b;
    // 390 and 30 degrees differ by a full turn, so each recorded draw must carry the same matrix.
    font.DrawText(a, UT_Vector3(5, 6, 0), "Hi", 390.0);
    font.DrawText(b, UT_Vector3(5, 6, 0), "Hi", 30.0);
    ASSERT_EQ(a.draws.size(), b.draws.size());
    ASSERT_FALSE(a.draws.empty());
    for (size_t k = 0; k < a.draws.size(); ++k)
        EXPECT_TRUE(a.draws[k].modelView == b.draws[k].modelView) << k;
    UT_Matrix4 after;
    a.GetModelViewMatrix(after);
    // After DrawText the model-view is back to the identity.
    EXPECT_TRUE(after == UT_Matrix4::Identity());
}

// Pixels of a glyph at 1 pixel per 5 table units: the outline font's
// figures filled by the non-zero rule, or the filled font's triangle strips.
std::vector<uint8_t> VectorFontTests_Raster(const BM_StrokeGlyph* g, bool strips)
{
    const int size = 260;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 30, 200);
    // 260 pixels at 1 per 5 units span 1300 table units; the negative y scale makes table y point
    // up from row 200.
    cairo_scale(cr, 0.2, -0.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    std::vector<std::pair<int, int>> pts;
    auto flush = [&] {
        // Strip mode fills each run of three consecutive points as its own triangle, so
        // overlapping or oppositely wound ones never cancel.
        if (strips) {
            for (size_t k = 0; k + 2 < pts.size(); ++k) {
                cairo_move_to(cr, pts[k].first, pts[k].second);
                cairo_line_to(cr, pts[k + 1].first, pts[k + 1].second);
                cairo_line_to(cr, pts[k + 2].first, pts[k + 2].second);
                cairo_close_path(cr);
                // Each triangle alone: the union is what a strip covers.
                cairo_fill(cr);
            }
        } else if (!pts.empty()) {
            // Outline mode only adds a closed sub-path; one fill after all figures lets inner
            // figures combine with outer ones under the non-zero rule.
            cairo_move_to(cr, pts[0].first, pts[0].second);
            for (size_t k = 1; k < pts.size(); ++k)
                cairo_line_to(cr, pts[k].first, pts[k].second);
            cairo_close_path(cr);
        }
        pts.clear();
    };
    for (const auto& c : g->commands) {
        if (c[0] == 0 || c[0] == 4)
            break;
        // The point of the figure-ending command 3 belongs to the figure before it is flushed.
        pts.push_back({c[1], c[2]});
        if (c[0] == 3)
            flush();
    }
    if (!strips)
        cairo_fill(cr);
    cairo_surface_flush(s);
    std::vector<uint8_t> out;
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.push_back(cairo_image_surface_get_data(s)[y * stride + x] > 127 ? 1 : 0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

TEST(VectorFont, FilledGlyphsCoverWhatTheirOutlinesEnclose)
{
    for (int code = 33; code <= 126; ++code) {
        // The tables start at code 32, checked for the outline font below.
        const std::vector<uint8_t> outline = VectorFontTests_Raster(BM_FontTable(1) + (code - 32), false);
        const std::vector<uint8_t> filled = VectorFontTests_Raster(BM_FontTable(2) + (code - 32), true);
        int area = 0, differing = 0;
        for (size_t k = 0; k < outline.size(); ++k) {
            area += outline[k];
            differing += outline[k] != filled[k];
        }
        ASSERT_EQ(BM_FontTable(1)[code - 32].code, code);
        EXPECT_GT(area, 0) << code;
        // Only edge pixels may differ: strips and outlines are rounded alike,
        // but seams between strips fall on pixel boundaries differently.
        EXPECT_LE(differing, area / 10 + 8) << "'" << char(code) << "' area " << area;
    }
}

} // namespace
