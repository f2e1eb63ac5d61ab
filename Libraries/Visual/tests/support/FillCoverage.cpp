/*
 * Checks a fill tessellation without relying on the tessellator's own logic. Feed runs the
 * tessellator over the contours. Check then samples random points in the padded bounding box and
 * compares how many output triangles strictly contain each point with whether the non-zero winding
 * of the snapped input contours is set there. Samples near an input edge or on a triangle edge are
 * skipped. RandomContours makes inputs on a 1/8 grid, and CountCrossings counts their proper edge
 * crossings.
 */
#include "support/FillCoverage.h"

#include "Tessellation/GR_FillTessellator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace FillCoverage {

namespace {

double Orient(const Point& a, const Point& b, const Point& c)
{
    // Twice the signed area of triangle a, b, c: positive when c lies left of a to b, zero when
    // collinear.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    // u is where p projects onto the segment, clamped to its ends; a zero-length segment measures
    // to a.
    double u = len == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

bool NearAnEdge(const Contours& contours, const Point& p, double margin)
{
    for (const Contour& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
            if (DistanceToSegment(p, c[i], c[(i + 1) % c.size()]) < margin)
                return true;
    return false;
}

} // namespace

void Feed(GR_FillTessellator& t, const Contours& contours)
{
    // Reset first so vertices from an earlier run do not mix in.
    t.Reset();
    for (const Contour& c : contours) {
        t.BeginContour();
        for (const Point& p : c)
            t.AddVertex(p.x, p.y);
        t.EndContour();
    }
    t.Tessellate();
}

int32_t Winding(const Contours& contours, double x, double y)
{
    int32_t w = 0;
    for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point& a = c[i];
            const Point& b = c[(i + 1) % c.size()];
            // The half-open test a.y <= y < b.y counts a vertex exactly at height y once. For a
            // counter-clockwise unit square and point (0.5, 0.5), the upward right edge has the
            // point on its left and adds 1, and the downward left edge subtracts nothing, giving
            // 1.
            if (a.y <= y) {
                if (b.y > y && Orient(a, b, Point{x, y}) > 0)
                    ++w;
            } else if (b.y <= y && Orient(a, b, Point{x, y}) < 0) {
                --w;
            }
        }
    }
    return w;
}

std::string Check(const GR_FillTessellator& t, const Contours& given, int samples, uint32_t seed, double margin)
{
    // The tessellator works on points snapped to its grid.
    Contours contours = given;
    for (Contour& c : contours)
        for (Point& p : c)
            p = Point{GR_FillTessellator::Snap(p.x), GR_FillTessellator::Snap(p.y)};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Contour& c : contours)
        for (const Point& p : c) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // No points at all: nothing to check, so the empty string reports success.
    if (x0 > x1)
        return {};
    // Pad by 5% plus one unit so some samples fall outside the shape, where no triangle may cover
    // them.
    const double padX = (x1 - x0) * 0.05 + 1, padY = (y1 - y0) * 0.05 + 1;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(x0 - padX, x1 + padX), uy(y0 - padY, y1 + padY);
    const auto& v = t.Vertices();
    std::ostringstream out;
    int failures = 0;
    for (int s = 0; s < samples; ++s) {
        const Point p{ux(rng), uy(rng)};
        if (NearAnEdge(contours, p, margin))
            continue;
        int covered = 0;
        bool onEdge = false;
        for (const GR_FillTriangle& tri : t.Triangles()) {
            const Point a{v[size_t(tri.a)].x, v[size_t(tri.a)].y};
            const Point b{v[size_t(tri.b)].x, v[size_t(tri.b)].y};
            const Point c{v[size_t(tri.c)].x, v[size_t(tri.c)].y};
            const double o1 = Orient(a, b, p), o2 = Orient(b, c, p), o3 = Orient(c, a, p);
            // Degenerate triangles cover nothing.
            if (Orient(a, b, c) == 0)
                continue;
            // A point on a triangle's edge or corner is neither in nor out, so the whole sample is
            // skipped.
            if (o1 == 0 || o2 == 0 || o3 == 0) {
                if ((o1 >= 0 && o2 >= 0 && o3 >= 0) || (o1 <= 0 && o2 <= 0 && o3 <= 0))
                    onEdge = true;
                continue;
            }
            if ((o1 > 0 && o2 > 0 && o3 > 0) || (o1 < 0 && o2 < 0 && o3 < 0))
                ++covered;
        }
        if (onEdge)
            continue;
        const int expected = Winding(contours, p.x, p.y) != 0 ? 1 : 0;
        // Only the first five failures are described; every failure is still counted.
        if (covered != expected && failures++ < 5)
            out << "(" << p.x << ", " << p.y << ") covered " << covered << " times, expected " << expected << "\n";
    }
    if (failures)
        out << failures << " failing samples of " << samples << "\n";
    return out.str();
}

Contours RandomContours(std::mt19937& rng, int contours, int points, double size)
{
    // Integers 0 to size * 8 divided by 8 give the 1/8 grid: size 10 yields 0, 0.125, ..., 10.
    std::uniform_int_distribution<int> coord(0, int(size * 8));
    Contours out(static_cast<size_t>(contours));
    for (Contour& c : out)
        for (int i = 0; i < points; ++i)
            c.push_back(Point{coord(rng) / 8.0, coord(rng) / 8.0});
    return out;
}

int64_t CountCrossings(const Contours& contours)
{
    struct Edge {
        Point a, b;
    };
    std::vector<Edge> edges;
    for (const Contour& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
            edges.push_back(Edge{c[i], c[(i + 1) % c.size()]});
    int64_t n = 0;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            const double o1 = Orient(e.a, e.b, f.a), o2 = Orient(e.a, e.b, f.b);
            const double o3 = Orient(f.a, f.b, e.a), o4 = Orient(f.a, f.b, e.b);
            // Only strict sign changes on both edges count, so edges that share an endpoint, touch
            // or overlap add nothing; each pair is tested once.
            if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
                ++n;
        }
    return n;
}

} // namespace FillCoverage
