/*
 * Collects a brush stroke from device pointer positions as drawing-unit points of a Bezier path,
 * keeping a running arc length and adding one pressure sample per call to the inherited profile at
 * that length. The radius anywhere along the stroke is interpolated between minRadius and
 * maxRadius from the profile. While dragging, RenderLastSegment draws only the newest step; Render
 * redraws the whole stroke, flattening it first once Fit has turned it into curves.
 */
#include "Brush/GR_BrushPath.h"

#include "Brush/GR_BrushSegment.h"
#include "Canvas/VS_Canvas.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Geometry/GR_PathFlattener.h"
#include "Geometry/UT_Rect.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Types/WinRect.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>

namespace {

// Euclidean distance, used for every arc-length step so that the lengths stored with the pressure
// and the lengths looked up when drawing agree.
double BrushDistance(const GR_Point2d& a, const GR_Point2d& b)
{
    const GR_Point2d d = b - a;
    return std::sqrt(d.Dot(d));
}

// The drawer of a Cairo canvas in a frame, which paints the live segment
// itself; null on every other canvas, and while the canvas records a display
// list, which only the builder's primitives reach. Between frames the drawer
// may still hold the context of the last one, which its view has let go of.
VS_CoreCanvasDrawer* BrushCairoDrawer(VS_Canvas& canvas)
{
    if (canvas.GetCanvasKind() != VS_Canvas::kQuartz || canvas.IsRecording())
        return nullptr;
    auto* core = dynamic_cast<VS_CoreCanvas*>(&canvas);
    return core && core->IsDrawing() ? core->GetDrawer() : nullptr;
}

} // namespace

GR_BrushPath::GR_BrushPath()
{
    path.points.reserve(128);
    path.anchors.reserve(32);
}

void GR_BrushPath::SetWidthRange(int32_t minimum, int32_t maximum)
{
    minRadius = minimum;
    maxRadius = maximum;
}

double GR_BrushPath::RadiusAt(double s) const
{
    // Linear map of the profile value: with minRadius 2, maxRadius 10 and a value of 0.5 at s, the
    // radius is 2 + 0.5 * 8 = 6.
    return minRadius + double(Evaluate(s)) * (maxRadius - minRadius);
}

double GR_BrushPath::RadiusAt(int32_t& cache, double s) const
{
    return minRadius + double(EvaluateCached(cache, s)) * (maxRadius - minRadius);
}

void GR_BrushPath::AddDevicePoint(const CGraphicOps& ops, const POINT& device)
{
    const GR_Point2d p = ops.DeviceToWorld(GR_Point2d(device.x, device.y));
    const int n = path.PointCount();
    // A position that maps to the same drawing point as the last one is not stored, so no
    // zero-length step or duplicate anchor appears.
    if (n > 0 && path.GetPoint(n - 1) == p)
        return;
    path.points.push_back(UT_Point2f{float(p.x), float(p.y)});
    path.anchors.push_back(uint16_t(path.points.size() - 1));
    if (path.PointCount() >= 2)
        length += BrushDistance(path.GetPoint(path.PointCount() - 2), path.GetPoint(path.PointCount() - 1));
    else
        length = 0.0;
}

void GR_BrushPath::AddPoint(const CGraphicOps& ops, const POINT& device, double pressure)
{
    AddDevicePoint(ops, device);
    // The pressure is recorded at the arc length after the point is added; a skipped duplicate
    // still adds a sample at the unchanged length.
    GR_PressureProfile::AddPoint(pressure, float(length));
}

void GR_BrushPath::RenderLastSegment(CGraphicOps& ops) const
{
    const int n = path.PointCount();
    VS_Canvas* canvas = ops.GetCanvas();
    if (n == 0 || canvas == nullptr || Points().empty())
        return;
    const GR_Point2d q = path.GetPoint(n - 1);
    const GR_Point2d p = n == 1 ? q : path.GetPoint(n - 2);
    const double rq = RadiusAt(length);
    // The previous point's radius is taken at the arc length before the last step, matching the
    // lengths Render accumulates.
    const double rp = RadiusAt(length - BrushDistance(q, p));
    if (VS_CoreCanvasDrawer* drawer = BrushCairoDrawer(*canvas))
        GR_DrawBrushSegmentCG(*drawer, *canvas, p, q, rp, rq);
    else
        GR_DrawBrushSegment(*canvas, p, q, rp, rq);
}

void GR_BrushPath::Render(CGraphicOps& ops) const
{
    VS_Canvas* canvas = ops.GetCanvas();
    const int n = path.PointCount();
    if (canvas == nullptr || n == 0 || Points().empty())
        return;
    int32_t cache = -1;
    // More points than anchors means Fit has added control points; the curves are then flattened
    // at the size of one device pixel and drawn as short segments, with arc length measured along
    // the flattened points.
    if (n > path.AnchorCount() && n >= 2) {
        GR_PathFlattener flattener(ops.GetPixelSize(1.0));
        std::vector<GR_Point2d> flat;
        flattener.Flatten(path, flat);
        if (flat.empty())
            return;
        GR_Point2d p = flat[0];
        double s = 0.0;
        double rp = RadiusAt(cache, 0.0);
        for (size_t i = 1; i < flat.size(); ++i) {
            const GR_Point2d& q = flat[i];
            s += BrushDistance(p, q);
            const double rq = RadiusAt(cache, s);
            GR_DrawBrushSegment(*canvas, p, q, rp, rq);
            p = q;
            rp = rq;
        }
        return;
    }
    double s = 0.0;
    double rp = RadiusAt(cache, 0.0);
    if (n == 1) {
        GR_DrawBrushSegment(*canvas, path.GetPoint(0), path.GetPoint(0), rp, rp);
        return;
    }
    for (int i = 1; i < n; ++i) {
        s += BrushDistance(path.GetPoint(i - 1), path.GetPoint(i));
        const double rq = RadiusAt(cache, s);
        GR_DrawBrushSegment(*canvas, path.GetPoint(i - 1), path.GetPoint(i), rp, rq);
        rp = rq;
    }
}

void GR_BrushPath::Fit(CGraphicOps& ops, double tolerance)
{
    if (path.AnchorCount() < 2)
        return;
    GR_BezierPath2dFitter fitter(tolerance / ops.GetPixelSizeLimited(), 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.Fit(path, path, 0);
}

UT_Rect GR_BrushPath::GetDeviceBounds(CGraphicOps& ops) const
{
    const int n = path.PointCount();
    if (n == 0)
        return UT_Rect();
    GR_Point2d lo = ops.WorldToDevice(path.GetPoint(0));
    GR_Point2d hi = lo;
    for (int i = 1; i < n; ++i) {
        const GR_Point2d d = ops.WorldToDevice(path.GetPoint(i));
        lo = GR_Point2d(std::min(lo.x, d.x), std::min(lo.y, d.y));
        hi = GR_Point2d(std::max(hi.x, d.x), std::max(hi.y, d.y));
    }
    // Margin of the widest radius in pixels plus 2, so the round ends and the one-unit line stay
    // inside; a radius of 5.3 pixels gives 7.3.
    const double m = double(float(ops.GetPixelSize(maxRadius))) + 2.0;
    return UT_Rect(lo.x - m, lo.y - m, hi.x + m, hi.y + m);
}
