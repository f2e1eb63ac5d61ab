#include "Brush/GR_BrushSegment.h"

#include "Canvas/VS_Canvas.h"
#include "Geometry/GR_PlaneGeometry.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Vector3.h"
#include "Quartz/VS_CoreCanvasDrawer.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kBrushDirections = 28;

const std::array<GR_Point2d, kBrushDirections>& BrushDirections()
{
    static const std::array<GR_Point2d, kBrushDirections> table = [] {
        std::array<GR_Point2d, kBrushDirections> t;
        for (int k = 0; k < kBrushDirections; ++k) {
            const double a = 2.0 * M_PI * k / kBrushDirections;
            t[k] = GR_Point2d(std::cos(a), std::sin(a));
        }
        return t;
    }();
    return table;
}

// Strictly inside the counter-clockwise arc from `from` to `to`.
bool BrushInArc(const GR_Point2d& from, const GR_Point2d& dir, const GR_Point2d& to)
{
    return GR_IsAfterInSweep()(from, dir, to);
}

struct BrushCap {
    GR_Point2d centre;
    double r;

    GR_Point2d At(const GR_Point2d& dir) const { return GR_Point2d(centre.x + r * dir.x, centre.y + r * dir.y); }
};

// One circle holds the other (or the two centres meet): the segment is the
// larger circle.
bool BrushNested(const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1, BrushCap& larger)
{
    const GR_Point2d d = p1 - p0;
    const double len = std::sqrt(d.Dot(d));
    if (len != 0.0 && std::fabs(r0 - r1) < len)
        return false;
    larger = r0 > r1 ? BrushCap{p0, r0} : BrushCap{p1, r1};
    return true;
}

// Directions from U[k] on while they stay in the arc from `from` to `to`.
void BrushAddCapArc(std::vector<GR_Point2d>& out, const BrushCap& cap, const GR_Point2d& from, const GR_Point2d& to,
                    int& k)
{
    const auto& u = BrushDirections();
    while (k < kBrushDirections && BrushInArc(from, u[k], to)) {
        out.push_back(cap.At(u[k]));
        ++k;
    }
}

// The hull of two circles neither of which holds the other, counter-clockwise
// from table direction U[0], as the fan's vertices.
std::vector<GR_Point2d> BrushHull(const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1)
{
    const GR_Point2d d = p1 - p0;
    const double len = std::sqrt(d.Dot(d));
    const double s = (r1 - r0) / len;
    const double c = std::sqrt(1.0 - s * s);
    const GR_Point2d n(-d.y / len, d.x / len);
    // The outer common tangents touch both circles in directions a and b.
    const GR_Point2d a(n.x * c - n.y * s, n.x * s + n.y * c);
    const GR_Point2d b(-n.x * c - n.y * s, n.x * s - n.y * c);
    const BrushCap c0{p0, r0}, c1{p1, r1};

    const auto& u = BrushDirections();
    std::vector<GR_Point2d> out;
    out.reserve(kBrushDirections + 4);
    int k = 0;
    // Walk the table once, switching caps at the tangent directions: the
    // arc from b to a faces p1, the rest faces p0.
    const bool startsOnP1 = BrushInArc(b, u[0], a);
    const BrushCap& first = startsOnP1 ? c1 : c0;
    const BrushCap& second = startsOnP1 ? c0 : c1;
    const GR_Point2d& firstEnd = startsOnP1 ? a : b;
    const GR_Point2d& secondEnd = startsOnP1 ? b : a;
    BrushAddCapArc(out, first, startsOnP1 ? b : a, firstEnd, k);
    out.push_back(first.At(firstEnd));
    out.push_back(second.At(firstEnd));
    BrushAddCapArc(out, second, firstEnd, secondEnd, k);
    out.push_back(second.At(secondEnd));
    out.push_back(first.At(secondEnd));
    for (; k < kBrushDirections; ++k)
        out.push_back(first.At(u[k]));
    return out;
}

void BrushEmitVertex(VS_Canvas& canvas, const GR_Point2d& p)
{
    canvas.Vertex(UT_Vector3(float(p.x), float(p.y), 0.0f));
}

} // namespace

void GR_DrawBrushSegment(VS_Canvas& canvas, const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1)
{
    BrushCap disc;
    canvas.BeginTriangleFan();
    if (BrushNested(p0, p1, r0, r1, disc)) {
        for (const GR_Point2d& u : BrushDirections())
            BrushEmitVertex(canvas, disc.At(u));
    } else {
        for (const GR_Point2d& p : BrushHull(p0, p1, r0, r1))
            BrushEmitVertex(canvas, p);
    }
    canvas.End();
    canvas.SetLineWidth(1);
    canvas.BeginLines();
    BrushEmitVertex(canvas, p0);
    BrushEmitVertex(canvas, p1);
    canvas.End();
}

void GR_DrawBrushSegmentCG(VS_CoreCanvasDrawer& drawer, VS_Canvas& canvas, const GR_Point2d& p0,
                           const GR_Point2d& p1, double r0, double r1)
{
    if (!drawer.GetContext())
        return;
    drawer.BeginPath();
    BrushCap disc;
    if (BrushNested(p0, p1, r0, r1, disc)) {
        drawer.AddCircleModel(UT_Point(disc.centre.x, disc.centre.y), float(disc.r));
    } else {
        const std::vector<GR_Point2d> hull = BrushHull(p0, p1, r0, r1);
        drawer.MoveToModel(UT_Point(hull[0].x, hull[0].y));
        for (size_t i = 1; i < hull.size(); ++i)
            drawer.LineToModel(UT_Point(hull[i].x, hull[i].y));
        drawer.ClosePath();
    }
    drawer.FillPath();
    canvas.SetLineWidth(1);
    drawer.MoveToModel(UT_Point(p0.x, p0.y));
    drawer.LineToModel(UT_Point(p1.x, p1.y));
    drawer.StrokePath();
}
