#include "Brush/GR_BrushSegment.h"

#include "Canvas/VS_Canvas.h"
#include "Geometry/GR_PlaneGeometry.h"
#include "Geometry/UT_Vector3.h"

#include <array>
#include <cmath>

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

void BrushEmitVertex(VS_Canvas& canvas, const GR_Point2d& centre, double r, const GR_Point2d& dir)
{
    canvas.Vertex(UT_Vector3(float(centre.x + r * dir.x), float(centre.y + r * dir.y), 0.0f));
}

// Strictly inside the counter-clockwise arc from `from` to `to`.
bool BrushInArc(const GR_Point2d& from, const GR_Point2d& dir, const GR_Point2d& to)
{
    return GR_IsAfterInSweep()(from, dir, to);
}

struct BrushCap {
    GR_Point2d centre;
    double r;
};

// Directions from U[k] on while they stay in the arc from `from` to `to`.
void BrushEmitCapArc(VS_Canvas& canvas, const BrushCap& cap, const GR_Point2d& from, const GR_Point2d& to, int& k)
{
    const auto& u = BrushDirections();
    while (k < kBrushDirections && BrushInArc(from, u[k], to)) {
        BrushEmitVertex(canvas, cap.centre, cap.r, u[k]);
        ++k;
    }
}

void BrushEmitHull(VS_Canvas& canvas, const BrushCap& c0, const BrushCap& c1, const GR_Point2d& a, const GR_Point2d& b)
{
    const auto& u = BrushDirections();
    int k = 0;
    canvas.BeginTriangleFan();
    // Walk the table once, switching caps at the tangent directions: the
    // arc from b to a faces p1, the rest faces p0.
    const bool startsOnP1 = BrushInArc(b, u[0], a);
    const BrushCap& first = startsOnP1 ? c1 : c0;
    const BrushCap& second = startsOnP1 ? c0 : c1;
    const GR_Point2d& firstEnd = startsOnP1 ? a : b;
    const GR_Point2d& secondEnd = startsOnP1 ? b : a;
    BrushEmitCapArc(canvas, first, startsOnP1 ? b : a, firstEnd, k);
    BrushEmitVertex(canvas, first.centre, first.r, firstEnd);
    BrushEmitVertex(canvas, second.centre, second.r, firstEnd);
    BrushEmitCapArc(canvas, second, firstEnd, secondEnd, k);
    BrushEmitVertex(canvas, second.centre, second.r, secondEnd);
    BrushEmitVertex(canvas, first.centre, first.r, secondEnd);
    for (; k < kBrushDirections; ++k)
        BrushEmitVertex(canvas, first.centre, first.r, u[k]);
    canvas.End();
}

} // namespace

void GR_DrawBrushSegment(VS_Canvas& canvas, const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1)
{
    const GR_Point2d d = p1 - p0;
    const double len = std::sqrt(d.Dot(d));
    if (len == 0.0 || std::fabs(r0 - r1) >= len) {
        const BrushCap cap = r0 > r1 ? BrushCap{p0, r0} : BrushCap{p1, r1};
        canvas.BeginTriangleFan();
        for (const GR_Point2d& u : BrushDirections())
            BrushEmitVertex(canvas, cap.centre, cap.r, u);
        canvas.End();
    } else {
        const double s = (r1 - r0) / len;
        const double c = std::sqrt(1.0 - s * s);
        const GR_Point2d n(-d.y / len, d.x / len);
        const GR_Point2d a(n.x * c - n.y * s, n.x * s + n.y * c);
        const GR_Point2d b(-n.x * c - n.y * s, n.x * s - n.y * c);
        BrushEmitHull(canvas, BrushCap{p0, r0}, BrushCap{p1, r1}, a, b);
    }
    canvas.SetLineWidth(1);
    canvas.BeginLines();
    canvas.Vertex(UT_Vector3(float(p0.x), float(p0.y), 0.0f));
    canvas.Vertex(UT_Vector3(float(p1.x), float(p1.y), 0.0f));
    canvas.End();
}
