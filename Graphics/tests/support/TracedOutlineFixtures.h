#pragma once

// Bitmaps traced, smoothed and fitted as the bitmap import and the brush do,
// and the outlines they give written as text: the outline pin test keeps
// such a text as its reference. The pixels come from a generator of our
// own, so that every standard library draws the same bitmaps.

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace traced_outline {

// A 64-bit linear congruential generator (Knuth's MMIX constants).
class Draw {
public:
    explicit Draw(uint64_t seed) : m_state(seed * 2862933555777941757ull + 3037000493ull) {}
    // 0 .. n - 1.
    int Below(int n)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return int((m_state >> 33) % uint64_t(n));
    }

private:
    uint64_t m_state;
};

struct Fixture {
    std::string name;
    bool grey = false;
    double tolerance = 1.0;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> bits;
    std::unique_ptr<BM_PixelMap<BM_PixelGray8>> greyMap;
};

inline void SetBit(BM_PixelMap<BM_Pixel1>& map, int x, int y)
{
    *map.GetPixelAddress(uint32_t(x), uint32_t(y)) |= uint8_t(0x80u >> (x & 7));
}

// Discs and rings that overlap, as scanned drawings give.
inline std::unique_ptr<BM_PixelMap<BM_Pixel1>> Discs(int w, int h, int count, uint64_t seed)
{
    auto map = std::make_unique<BM_PixelMap<BM_Pixel1>>(uint32_t(w), uint32_t(h));
    Draw draw(seed);
    for (int k = 0; k < count; ++k) {
        const int cx = 6 + draw.Below(w - 12), cy = 6 + draw.Below(h - 12), r = 2 + draw.Below(std::max(1, w / 10));
        const int hole = k % 3 == 0 ? r / 2 : -1;
        for (int y = std::max(3, cy - r); y <= std::min(h - 4, cy + r); ++y)
            for (int x = std::max(3, cx - r); x <= std::min(w - 4, cx + r); ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= r * r && d > hole * hole)
                    SetBit(*map, x, y);
            }
    }
    return map;
}

// Noise: many small outlines and pixels meeting at corners.
inline std::unique_ptr<BM_PixelMap<BM_Pixel1>> Speckle(int w, int h, int percent, uint64_t seed)
{
    auto map = std::make_unique<BM_PixelMap<BM_Pixel1>>(uint32_t(w), uint32_t(h));
    Draw draw(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (draw.Below(100) < percent)
                SetBit(*map, x, y);
    return map;
}

// The same pixels as bytes (255 set, 0 empty), as the brush's raster holds
// them.
inline std::unique_ptr<BM_PixelMap<BM_PixelGray8>> AsGrey(const BM_PixelMap<BM_Pixel1>& bits)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelGray8>>(bits.GetWidth(), bits.GetHeight());
    for (uint32_t y = 0; y < bits.GetHeight(); ++y)
        for (uint32_t x = 0; x < bits.GetWidth(); ++x)
            if (*bits.GetPixelAddress(x, y) & (0x80u >> (x & 7)))
                *map->GetPixelAddress(x, y) = uint8_t(255);
    return map;
}

inline std::vector<Fixture> Fixtures()
{
    std::vector<Fixture> all;
    auto add = [&](std::string name, std::unique_ptr<BM_PixelMap<BM_Pixel1>> bits, double tolerance, bool grey) {
        Fixture f;
        f.name = std::move(name);
        f.tolerance = tolerance;
        f.grey = grey;
        if (grey)
            f.greyMap = AsGrey(*bits);
        f.bits = std::move(bits);
        all.push_back(std::move(f));
    };
    add("discs", Discs(320, 256, 40, 1), 1.0, false);
    add("discs-import", Discs(256, 192, 25, 2), 2.5, false);
    add("speckle", Speckle(96, 72, 35, 3), 1.0, false);
    add("rings-grey", Discs(200, 160, 20, 4), 1.0, true);
    return all;
}

struct Traced {
    // Each outline's traced polygon and its fitted curves.
    std::vector<std::unique_ptr<GR_StrokeData>> polygons;
    std::vector<std::unique_ptr<GR_StrokeData>> fitted;
};

// Traces a copy of the fixture (the grey one over its whole area, with a
// mark map, as the brush does), then smooths and fits every outline with
// one fitter, as the import does.
inline Traced TraceAndFit(const Fixture& f)
{
    CColorList colours;
    std::vector<GR_StrokeData*> raw;
    if (f.grey) {
        BM_PixelMap<BM_PixelGray8> copy(*f.greyMap);
        BM_PixelMap<BM_Pixel2> marks;
        const int32_t region[4] = {0, 0, int32_t(copy.GetWidth()) - 1, int32_t(copy.GetHeight()) - 1};
        GR_Bitmap2Vector<BM_PixelGray8> tracer(&copy, &marks, region);
        tracer.Vectorize(raw, colours);
    } else {
        BM_PixelMap<BM_Pixel1> copy(*f.bits);
        GR_Bitmap2Vector<BM_Pixel1> tracer(&copy);
        tracer.Vectorize(raw, colours);
    }
    Traced out;
    GR_BezierPath2dFitter fitter(f.tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
    for (GR_StrokeData* s : raw) {
        out.polygons.emplace_back(s);
        auto fitted = std::make_unique<GR_StrokeData>(*s);
        GR_SmoothPath(fitted->path, 1);
        fitter.Fit(fitted->path, fitted->path, 0);
        out.fitted.push_back(std::move(fitted));
    }
    return out;
}

// The 64-bit FNV-1a hash of a polygon's point coordinates (their bits).
inline uint64_t PolygonHash(const GR_BezierPath2d& path)
{
    uint64_t h = 14695981039346656037ull;
    for (const UT_Point2f& p : path.points) {
        uint32_t bits[2];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        for (uint32_t b : bits)
            for (int k = 0; k < 4; ++k) {
                h ^= (b >> (8 * k)) & 0xffu;
                h *= 1099511628211ull;
            }
    }
    return h;
}

// One line per outline: "outline <polygon points> <polygon hash> <anchors>
// <points>", then the fitted path's anchors and its points (x y, nine
// significant digits, which give a float back exactly).
inline std::string Describe(const Fixture& f, const Traced& t)
{
    std::ostringstream text;
    text << "fixture " << f.name << " " << t.fitted.size() << "\n";
    char number[64];
    for (size_t i = 0; i < t.fitted.size(); ++i) {
        const GR_BezierPath2d& polygon = t.polygons[i]->path;
        const GR_BezierPath2d& path = t.fitted[i]->path;
        text << "outline " << polygon.points.size() << " " << PolygonHash(polygon) << " " << path.anchors.size()
             << " " << path.points.size() << "\n";
        for (uint16_t a : path.anchors)
            text << a << " ";
        text << "\n";
        for (const UT_Point2f& p : path.points) {
            std::snprintf(number, sizeof number, "%.9g %.9g ", double(p.x), double(p.y));
            text << number;
        }
        text << "\n";
    }
    return text.str();
}

} // namespace traced_outline
