/*
 * Maps a font index to its glyph table and to the factor from table units to font units. It then
 * scans that table to index the glyphs by code and to measure the advances and the vertical
 * extent.
 */
#include "Fonts/BM_FontTables.h"

#include <algorithm>

const BM_StrokeGlyph* BM_FontTable(int32_t fontIndex)
{
    switch (fontIndex) {
    case kBM_FilledFont: return kBM_FilledFontTable;
    case kBM_OutlineFont: return kBM_OutlineFontTable;
    default: return kBM_StrokeFontTable;
    }
}

float BM_FontScale(int32_t fontIndex)
{
    return fontIndex == kBM_OutlineFont || fontIndex == kBM_FilledFont ? 0.19166666f : 14.25f;
}

void VS_LoadFontMetrics(int32_t fontIndex, const BM_StrokeGlyph* glyphs[256], float advances[256], float* widest,
                        float* descent, float* ascent)
{
    const float scale = BM_FontScale(fontIndex);
    *widest = 0.0f;
    *descent = 0.0f;
    *ascent = 0.0f;
    // Stops at the code-256 sentinel. Codes outside 0..255 are skipped, a repeated code keeps its
    // last record, and codes without a record are left as the caller passed them.
    for (const BM_StrokeGlyph* g = BM_FontTable(fontIndex); g->code != 256; ++g) {
        if (g->code < 0 || g->code > 255)
            continue;
        glyphs[g->code] = g;
        advances[g->code] = 0.0f;
        for (const auto& c : g->commands) {
            if (c[0] == 0)
                break;
            // Op 4 ends the glyph, so its origin move never counts toward ascent or descent. A
            // stroke-font advance of 6 gives 6 * 14.25 = 85.5.
            if (c[0] == 4) {
                advances[g->code] = static_cast<float>(c[1]) * scale;
                *widest = std::max(*widest, advances[g->code]);
                break;
            }
            const float y = static_cast<float>(c[2]) * scale;
            *ascent = std::max(*ascent, y);
            *descent = std::min(*descent, y);
        }
    }
}
