/*
 * Keeps the device points of a gesture and turns them into a world path. A rectangle is stored as
 * five points that close on the first, and a point equal to the one before it is dropped. The
 * points are mapped to the world as a polyline, which can also be fitted with curves. The base
 * Begin, AddPoints and End do nothing, so each subclass decides how a gesture fills the points.
 */
#include "Recorders/DT_BezierPathRecorder.h"

#include "Tool/DT_ToolContext.h"

#include "Canvas/VS_Canvas.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Geometry/GR_BezierPath2d.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

DT_BezierPathRecorder::~DT_BezierPathRecorder() = default;

void DT_BezierPathRecorder::SetRectangle(const POINT& p1, const POINT& p2)
{
    // Example: p1 = (2,3) and p2 = (10,7) give (2,3), (2,7), (10,7), (10,3), (2,3), and this
    // replaces any points held before.
    m_points.assign({p1, POINT{p1.x, p2.y}, p2, POINT{p2.x, p1.y}, p1});
}

void DT_BezierPathRecorder::Begin(const POINT&) {}

void DT_BezierPathRecorder::AddPoints(const POINT*, int32_t) {}

void DT_BezierPathRecorder::End(const POINT&) {}

void DT_BezierPathRecorder::AddPoint(const POINT& point)
{
    // Only a repeat of the last point is skipped, so a point can still return later in the
    // gesture.
    if (!m_points.empty() && m_points.back().x == point.x && m_points.back().y == point.y)
        return;
    m_points.push_back(point);
}

void DT_BezierPathRecorder::AddPointsDistinct(const POINT* points, int32_t count)
{
    // A null array adds nothing; a count of zero or less adds nothing either.
    if (!points)
        return;
    for (int32_t i = 0; i < count; ++i)
        AddPoint(points[i]);
}

void DT_BezierPathRecorder::ToWorldPolyline(const CGraphicOps& ops, GR_BezierPath2d& out) const
{
    // Both arrays are emptied first, so the result never keeps the old contents of `out`.
    out.points.clear();
    out.anchors.clear();
    out.points.reserve(m_points.size());
    out.anchors.reserve(m_points.size());
    for (const POINT& p : m_points) {
        const UT_Point w = ops.DeviceToWorld(p);
        // The anchor index is the point's own position, so every recorded point becomes an anchor.
        out.anchors.push_back(uint16_t(out.points.size()));
        out.points.push_back(UT_Point2f{float(w.x), float(w.y)});
    }
}

void DT_BezierPathRecorder::FitPath(CGraphicOps& ops, double tolerance, GR_BezierPath2d& out) const
{
    GR_BezierPath2d samples;
    ToWorldPolyline(ops, samples);
    // The tolerance is given in device pixels and is divided by the view's limited pixel size
    // before it goes to the fitter.
    GR_BezierPath2dFitter fitter(tolerance / ops.GetPixelSizeLimited(), 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.Fit(samples, out, 0);
}

uint32_t DT_RecorderPassNumber(DT_ToolContext& context)
{
    CCanvasObjList* list = context.GetCanvasObjects();
    VS_Canvas* canvas = list ? list->GetCanvas() : nullptr;
    // Gives 0 when the context has no object list or the list has no canvas.
    return canvas ? canvas->GetFrameCount() : 0;
}
