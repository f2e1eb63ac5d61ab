/*
 * Builds tracer test rasters from rows of text and runs the bitmap tracer on them. GreyRaster and
 * BitRaster size the map from the row count and the first row's length. TraceWhole and TraceGrey
 * each make a colour list, run Vectorize into raw stroke pointers, and pass those to Owned so that
 * the test receives unique_ptr ownership.
 */
#pragma once

// Rasters for the tracer tests, drawn as rows of text ('#' set, anything
// else empty), in the grey and the one-bit form.

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "Color/CM_Color.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"

#include <memory>
#include <string>
#include <vector>

inline BM_PixelMap<BM_PixelGray8> GreyRaster(const std::vector<std::string>& rows)
{
    // The width comes from the first row only, so every row should be that long; an empty row list
    // gives a 0 by 0 map.
    BM_PixelMap<BM_PixelGray8> map(uint32_t(rows.empty() ? 0 : rows[0].size()), uint32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            *map.GetPixelAddress(uint32_t(x), uint32_t(y)) = rows[y][x] == '#' ? 255 : 0;
    return map;
}

inline BM_PixelMap<BM_Pixel1> BitRaster(const std::vector<std::string>& rows)
{
    BM_PixelMap<BM_Pixel1> map(uint32_t(rows.empty() ? 0 : rows[0].size()), uint32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                *map.GetPixelAddress(uint32_t(x), uint32_t(y)) |= uint8_t(0x80u >> (x & 7));
    return map;
}

// A colour list whose first entry is colour 77.
struct TracingColours {
    TracingColours() : colour("c", CM_Color::kSolid, 77, 1) { list.TransformSolid(&colour); }
    CM_Color colour;
    CColorList list;
};

using TracedStrokes = std::vector<std::unique_ptr<GR_StrokeData>>;

// Wraps every raw stroke in a unique_ptr and then empties the caller's vector, so those pointers
// are no longer reachable through it.
inline TracedStrokes Owned(std::vector<GR_StrokeData*>& raw)
{
    TracedStrokes owned;
    for (GR_StrokeData* s : raw)
        owned.emplace_back(s);
    raw.clear();
    return owned;
}

inline TracedStrokes TraceWhole(BM_PixelMap<BM_Pixel1>& map)
{
    TracingColours colours;
    std::vector<GR_StrokeData*> out;
    // The whole map is traced, with no mark map and no region.
    GR_Bitmap2Vector<BM_Pixel1> tracer(&map);
    tracer.Vectorize(out, colours.list);
    return Owned(out);
}

inline TracedStrokes TraceGrey(BM_PixelMap<BM_PixelGray8>& map, BM_PixelMap<BM_Pixel2>& marks, int32_t x0, int32_t y0,
                               int32_t x1, int32_t y1)
{
    TracingColours colours;
    std::vector<GR_StrokeData*> out;
    // The region is passed as x0, y0, x1, y1 in that order, together with the two-bit mark map.
    const int32_t region[4] = {x0, y0, x1, y1};
    GR_Bitmap2Vector<BM_PixelGray8> tracer(&map, &marks, region);
    tracer.Vectorize(out, colours.list);
    return Owned(out);
}
