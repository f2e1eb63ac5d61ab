// Gradient fills of the OpenGL layer renderer. OpenGL has no gradient
// paint: the region's triangles write a depth mask, then bands (linear) or
// rings (radial) over the region's box are drawn through it. Colours are
// evaluated only at the stops; the canvas interpolates between them.
#include "Renderers/GR_LayerRendererGL.h"

#include "Canvas/VS_Canvas.h"
#include "Color/CM_Color.h"
#include "Vector/GR_Contour.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A point on the gradient axis, with t = 0 at its start and 1 at its end, and the colour there.
// Consecutive stops bound one band or ring.
struct GR_LayerRendererGLStop
{
    double t = 0.0;
    CM_RGBA color;
};

// Ring resolution: each radial ring is drawn as a polygon with this many sides.
constexpr int kGR_LayerRendererGLDirections = 64;

// Unit vectors at 64 equal angle steps, starting from (1, 0). The static table is built once, on
// the first call, and every radial gradient shares it.
const std::array<GR_Point2d, kGR_LayerRendererGLDirections>& GR_LayerRendererGLDirectionTable()
{
    static const std::array<GR_Point2d, kGR_LayerRendererGLDirections> table = [] {
        std::array<GR_Point2d, kGR_LayerRendererGLDirections> t;
        for (int k = 0; k < kGR_LayerRendererGLDirections; ++k) {
            const double a = 2.0 * 3.14159265358979323846 * k / kGR_LayerRendererGLDirections;
            t[size_t(k)] = GR_Point2d(std::cos(a), std::sin(a));
        }
        return t;
    }();
    return table;
}

} // namespace

// The blending mode is read before PushState and passed down, where it sets the stops' alpha. The
// triangles drawn into the mask are whatever the tessellator last produced, indexing its vertex
// array. The gradient then covers the contour's whole bounding box.
void GR_LayerRendererGL::DrawGradientFill(CGraphicOps& ops, const GR_Contour& contour)
{
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t blending = canvas->GetBlending();
    canvas->PushState();
    canvas->BeginDepthMask();
    // Invisible triangles: they only write the mask.
    const std::vector<GR_FillVertex>& v = m_tessellator.Vertices();
    canvas->BeginTriangles();
    canvas->Color(VS_Color(0, 0, 0, 0));
    for (const GR_FillTriangle& t : m_tessellator.Triangles()) {
        canvas->Vertex(UT_Vector3(v[size_t(t.a)].x, v[size_t(t.a)].y, 0.0));
        canvas->Vertex(UT_Vector3(v[size_t(t.b)].x, v[size_t(t.b)].y, 0.0));
        canvas->Vertex(UT_Vector3(v[size_t(t.c)].x, v[size_t(t.c)].y, 0.0));
    }
    canvas->End();
    canvas->UseDepthMask();
    const GR_Box2d& b = contour.bounds;
    DrawGradient(ops, contour.GetFillColor(), b, blending);
    canvas->EndDepthMask(UT_Vector3(b.minX, b.minY, 0.0), UT_Vector3(b.maxX, b.maxY, 0.0));
    canvas->PopState();
}

// Nothing is drawn for a null fill, for a colour id the view does not resolve, or for a gradient
// type other than linear or radial.
void GR_LayerRendererGL::DrawGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds,
                                      int32_t blending)
{
    const CM_Color* palette = fill ? ops.FindColorObject(fill->GetColorId()) : nullptr;
    if (!palette)
        return;
    if (palette->GetGradientType() == CM_Color::kLinear)
        DrawLinearGradient(ops, fill, bounds, blending);
    else if (palette->GetGradientType() == CM_Color::kRadial)
        DrawRadialGradient(ops, fill, bounds, blending);
}

// Covers the box with straight bands across the axis from g0 to g1. Each corner is written as g0 +
// t A + s u, where t is the axis parameter and s the distance across the axis. The band rectangle
// spans the smallest and largest t and s found, always including 0. Example: g0 = (0, 0), g1 =
// (10, 0) and a box of 0..20 by 0..5 give A = (10, 0), u = (0, 1), t in [0, 2] and s in [0, 5].
void GR_LayerRendererGL::DrawLinearGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds,
                                            int32_t blending)
{
    const CM_Color* palette = ops.FindColorObject(fill->GetColorId());
    const GR_GradientGeometry& g = fill->GetGradientGeometry();
    const GR_Point2d g0(g.x0, g.y0);
    const GR_Point2d A(g.x1 - g.x0, g.y1 - g.y0);
    const double a2 = A.x * A.x + A.y * A.y;
    GR_Point2d d(1.0, 0.0);
    // When the two points coincide, d stays (1, 0) and every corner gets t = 0.
    if (a2 != 0.0)
        d = GR_Point2d(A.x / std::sqrt(a2), A.y / std::sqrt(a2));
    const GR_Point2d u(-d.y, d.x);
    const GR_Point2d corners[4] = {GR_Point2d(bounds.maxX, bounds.maxY), GR_Point2d(bounds.minX, bounds.minY),
                                   GR_Point2d(bounds.maxX, bounds.minY), GR_Point2d(bounds.minX, bounds.maxY)};
    double tmin = 0.0, tmax = 0.0, smin = 0.0, smax = 0.0;
    for (const GR_Point2d& c : corners) {
        const GR_Point2d r(c.x - g0.x, c.y - g0.y);
        const double t = a2 == 0.0 ? 0.0 : double(float((r.x * A.x + r.y * A.y) / a2));
        const double s = double(float(r.x * u.x + r.y * u.y));
        tmin = std::min(tmin, t), tmax = std::max(tmax, t);
        smin = std::min(smin, s), smax = std::max(smax, s);
    }
    // The colour is sampled at the axis point for t. With blending off, alpha is forced to 255.
    auto colorAt = [&](double t) {
        CM_RGBA c = ops.GetColorAt(fill, UT_Point(g0.x + t * A.x, g0.y + t * A.y));
        if (!blending)
            c.a = 255;
        return c;
    };
    std::vector<GR_LayerRendererGLStop> stops;
    for (const CM_GradientData& m : palette->GetMarkers())
        stops.push_back({m.position, colorAt(m.position)});
    // Stops are added at tmin and tmax where the markers stop short, so the outer bands reach the
    // box. With no markers, the list is just these ends.
    if (stops.empty() || tmin < stops.front().t)
        stops.insert(stops.begin(), {tmin, colorAt(tmin)});
    if (tmax > stops.back().t)
        stops.push_back({tmax, colorAt(tmax)});

    VS_Canvas* canvas = ops.GetCanvas();
    auto point = [&](double t, double s) {
        return UT_Vector3(g0.x + t * A.x + s * u.x, g0.y + t * A.y + s * u.y, 0.0);
    };
    canvas->BeginTriangles();
    // Each pair of consecutive stops gives one rectangle over the full s range. It is drawn as two
    // triangles, with the earlier stop's colour on its s0.t edge and the later stop's colour on
    // its s1.t edge.
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const GR_LayerRendererGLStop& s0 = stops[k];
        const GR_LayerRendererGLStop& s1 = stops[k + 1];
        const VS_Color c0(s0.color.r, s0.color.g, s0.color.b, s0.color.a);
        const VS_Color c1(s1.color.r, s1.color.g, s1.color.b, s1.color.a);
        canvas->Color(c0), canvas->Vertex(point(s0.t, smin));
        canvas->Color(c0), canvas->Vertex(point(s0.t, smax));
        canvas->Color(c1), canvas->Vertex(point(s1.t, smax));
        canvas->Color(c1), canvas->Vertex(point(s1.t, smax));
        canvas->Color(c1), canvas->Vertex(point(s1.t, smin));
        canvas->Color(c0), canvas->Vertex(point(s0.t, smin));
    }
    canvas->End();
}

// Draws concentric polygonal rings around g0, where t = 1 lies at distance rho = |g1 - g0|. R is
// the farthest corner's distance in those units and is at least 1. Example: rho = 10 with the
// farthest corner 25 away gives R = 2.5, so the last ring's vertices reach that corner's distance.
void GR_LayerRendererGL::DrawRadialGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds,
                                            int32_t blending)
{
    const CM_Color* palette = ops.FindColorObject(fill->GetColorId());
    const GR_GradientGeometry& g = fill->GetGradientGeometry();
    const GR_Point2d g0(g.x0, g.y0);
    const GR_Point2d A(g.x1 - g.x0, g.y1 - g.y0);
    const double rho = std::hypot(A.x, A.y);
    // A gradient of no extent has no rings to draw.
    if (rho == 0.0)
        return;
    const GR_Point2d corners[4] = {GR_Point2d(bounds.maxX, bounds.maxY), GR_Point2d(bounds.minX, bounds.minY),
                                   GR_Point2d(bounds.maxX, bounds.minY), GR_Point2d(bounds.minX, bounds.maxY)};
    double D = rho;
    for (const GR_Point2d& c : corners)
        D = std::max(D, std::hypot(c.x - g0.x, c.y - g0.y));
    const double R = D / rho;
    auto colorAt = [&](double t) {
        CM_RGBA c = ops.GetColorAt(fill, UT_Point(g0.x + t * A.x, g0.y + t * A.y));
        if (!blending)
            c.a = 255;
        return c;
    };
    std::vector<GR_LayerRendererGLStop> stops;
    for (const CM_GradientData& m : palette->GetMarkers())
        stops.push_back({m.position, colorAt(m.position)});
    if (stops.empty() || stops.front().t != 0.0)
        stops.insert(stops.begin(), {0.0, colorAt(0.0)});
    // A final stop at R is added when the markers end short of it.
    if (R > stops.back().t)
        stops.push_back({R, colorAt(R)});
    if (stops.size() < 2)
        return;

    VS_Canvas* canvas = ops.GetCanvas();
    const auto& dirs = GR_LayerRendererGLDirectionTable();
    // Returns vertex j of the ring at parameter t. j is taken modulo 64, so j = 64 repeats
    // direction 0 and closes the ring.
    auto ring = [&](double t, size_t j) {
        const GR_Point2d& e = dirs[j % dirs.size()];
        return UT_Vector3(g0.x + t * rho * e.x, g0.y + t * rho * e.y, 0.0);
    };
    auto color = [](const CM_RGBA& c) { return VS_Color(c.r, c.g, c.b, c.a); };

    // The disc out to the second stop is one fan: the centre in the first stop's colour and 65 rim
    // vertices, with the last equal to the first.
    canvas->BeginTriangleFan();
    canvas->Color(color(stops[0].color));
    canvas->Vertex(UT_Vector3(g0.x, g0.y, 0.0));
    for (size_t j = 0; j <= dirs.size(); ++j) {
        canvas->Color(color(stops[1].color));
        canvas->Vertex(ring(stops[1].t, j));
    }
    canvas->End();
    // Each further pair of stops fills the annulus between their rings with 64 quads, two
    // triangles each. The inner edge takes the earlier stop's colour and the outer edge the later
    // one's.
    for (size_t k = 2; k < stops.size(); ++k) {
        const VS_Color inner = color(stops[k - 1].color);
        const VS_Color outer = color(stops[k].color);
        const double ti = stops[k - 1].t, to = stops[k].t;
        canvas->BeginTriangles();
        for (size_t j = 0; j < dirs.size(); ++j) {
            canvas->Color(inner), canvas->Vertex(ring(ti, j));
            canvas->Color(outer), canvas->Vertex(ring(to, j));
            canvas->Color(outer), canvas->Vertex(ring(to, j + 1));
            canvas->Color(outer), canvas->Vertex(ring(to, j + 1));
            canvas->Color(inner), canvas->Vertex(ring(ti, j + 1));
            canvas->Color(inner), canvas->Vertex(ring(ti, j));
        }
        canvas->End();
    }
}
