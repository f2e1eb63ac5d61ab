#pragma once

#include <cstdint>

// The program's three built-in vector fonts as tables of fixed-size glyph
// records. A record holds the character code (256 ends a table) and up to
// 256 commands of three integers: operation, x, y. Operations: 1 begins a
// figure at (x, y), 2 continues it, 3 continues and ends it, 4 ends the
// glyph with the advance x and a vertical move y of the origin; the list ends
// at the first operation 0. Coordinates are font units, y up.
struct BM_StrokeGlyph
{
    int32_t code;
    int32_t commands[256][3];
};

// Font indices: 0 the stroke font (open polylines on a 6 x 10 grid), 1 the
// outline font (closed outlines, thousandths of an em), 2 the filled font
// (triangle strips, the metrics of 1).
enum : int32_t { kBM_StrokeFont = 0, kBM_OutlineFont = 1, kBM_FilledFont = 2 };

// The table of a font index (any index but 1 and 2 is the stroke font).
const BM_StrokeGlyph* BM_FontTable(int32_t fontIndex);
// The factor from table coordinates to font units.
float BM_FontScale(int32_t fontIndex);

// Fills the glyph pointers and advances by character code (none and 0
// without a glyph), the widest advance, the descent (smallest y, at most 0)
// and the ascent (largest y, at least 0), all in font units.
void VS_LoadFontMetrics(int32_t fontIndex, const BM_StrokeGlyph* glyphs[256], float advances[256], float* widest,
                        float* descent, float* ascent);

extern const BM_StrokeGlyph kBM_StrokeFontTable[];
extern const BM_StrokeGlyph kBM_OutlineFontTable[];
extern const BM_StrokeGlyph kBM_FilledFontTable[];
