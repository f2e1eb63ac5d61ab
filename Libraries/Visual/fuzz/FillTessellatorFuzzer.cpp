// Feeds arbitrary contours to the fill tessellator and checks what comes out
// against the winding numbers of the contours at a few points. Bytes: a
// header byte (scale: low two bits), then per point two little-endian 16-bit
// coordinates; the coordinate 0x8000 in x ends the current contour.
// Anything but a clean return with a correct cover is a finding.

#include "Tessellation/GR_FillTessellator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct FuzzPoint {
    double x;
    double y;
};

constexpr size_t kMaxPoints = 400;

double FuzzOrient(const FuzzPoint& a, const FuzzPoint& b, const FuzzPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int FuzzWinding(const std::vector<std::vector<FuzzPoint>>& contours, const FuzzPoint& p)
{
    int w = 0;
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const FuzzPoint& a = c[i];
            const FuzzPoint& b = c[(i + 1) % c.size()];
            if (a.y <= p.y) {
                if (b.y > p.y && FuzzOrient(a, b, p) > 0)
                    ++w;
            } else if (b.y <= p.y && FuzzOrient(a, b, p) < 0) {
                --w;
            }
        }
    return w;
}

bool FuzzNearEdge(const std::vector<std::vector<FuzzPoint>>& contours, const FuzzPoint& p, double margin)
{
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const FuzzPoint& a = c[i];
            const FuzzPoint& b = c[(i + 1) % c.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
            double u = len == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
            u = u < 0 ? 0 : (u > 1 ? 1 : u);
            if (std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy) < margin)
                return true;
        }
    return false;
}

int FuzzCover(const GR_FillTessellator& t, const FuzzPoint& p, bool& onEdge)
{
    const auto& v = t.Vertices();
    int covered = 0;
    for (const GR_FillTriangle& tri : t.Triangles()) {
        const FuzzPoint a{v[size_t(tri.a)].x, v[size_t(tri.a)].y};
        const FuzzPoint b{v[size_t(tri.b)].x, v[size_t(tri.b)].y};
        const FuzzPoint c{v[size_t(tri.c)].x, v[size_t(tri.c)].y};
        if (FuzzOrient(a, b, c) == 0)
            continue;
        const double o1 = FuzzOrient(a, b, p), o2 = FuzzOrient(b, c, p), o3 = FuzzOrient(c, a, p);
        if (o1 == 0 || o2 == 0 || o3 == 0)
            onEdge = true;
        else if ((o1 > 0 && o2 > 0 && o3 > 0) || (o1 < 0 && o2 < 0 && o3 < 0))
            ++covered;
    }
    return covered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Coarse scales give many coincident points and overlapping edges, fine
    // ones points off the tessellator's grid.
    static const double kScales[] = {1.0, 1.0 / 16, 1.0 / 1024, 1.0 / 3000};
    const double scale = kScales[data[0] & 3];
    std::vector<std::vector<FuzzPoint>> contours(1);
    size_t points = 0;
    for (size_t i = 1; i + 4 <= size && points < kMaxPoints; i += 4) {
        const int16_t x = int16_t(uint16_t(data[i] | (data[i + 1] << 8)));
        const int16_t y = int16_t(uint16_t(data[i + 2] | (data[i + 3] << 8)));
        if (uint16_t(x) == 0x8000) {
            contours.emplace_back();
            continue;
        }
        contours.back().push_back(FuzzPoint{x * scale, y * scale});
        ++points;
    }

    static GR_FillTessellator t; // reused, as a renderer does
    t.Reset();
    for (auto& c : contours) {
        t.BeginContour();
        for (FuzzPoint& p : c) {
            t.AddVertex(p.x, p.y);
            p = FuzzPoint{GR_FillTessellator::Snap(p.x), GR_FillTessellator::Snap(p.y)};
        }
        t.EndContour();
    }
    t.Tessellate();
    const auto& v = t.Vertices();
    for (const GR_FillTriangle& tri : t.Triangles())
        if (tri.a < 0 || tri.b < 0 || tri.c < 0 || size_t(tri.a) >= v.size() || size_t(tri.b) >= v.size() ||
            size_t(tri.c) >= v.size())
            std::abort();
    if (v.size() <= 3)
        return 0; // three points give their triangle whatever they are

    // Sample points from the data itself, away from the edges.
    for (size_t i = 1; i + 4 <= size && i < 64; i += 4) {
        const FuzzPoint p{(int16_t(uint16_t(data[i] | (data[i + 1] << 8))) + 0.3183) * scale,
                          (int16_t(uint16_t(data[i + 2] | (data[i + 3] << 8))) + 0.2718) * scale};
        if (FuzzNearEdge(contours, p, 0.002))
            continue;
        bool onEdge = false;
        const int covered = FuzzCover(t, p, onEdge);
        if (onEdge)
            continue;
        if (covered != (FuzzWinding(contours, p) != 0 ? 1 : 0))
            std::abort();
    }
    return 0;
}
