/*
 * Records a freehand pointer gesture as a world-space polyline and, on release, fits it to curves
 * and adds it as one stroke in a new top layer. Button down clears the path and captures the pen's
 * line style. Each drag records the new world points and draws that piece straight onto the
 * canvas. Button up commits when at least two points were recorded, then resets.
 */
#include "Tools/DT_PenTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Canvas/VS_Canvas.h"
#include "Cursors/CursorRegistry.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Geometry/UT_Point.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <vector>

namespace {

constexpr size_t kDT_PenReservedPoints = 128;
constexpr size_t kDT_PenReservedAnchors = 32;

void DT_PenReserve(GR_BezierPath2d& path)
{
    path.points.reserve(kDT_PenReservedPoints);
    path.anchors.reserve(kDT_PenReservedAnchors);
}

void DT_PenAppend(GR_BezierPath2d& path, const UT_Point2f& point)
{
    // Each point becomes its own anchor; the 16-bit index is why the path is capped at
    // kMaxRecordedPoints.
    path.anchors.push_back(uint16_t(path.points.size()));
    path.points.push_back(point);
}

// The canvas's stroke drawer, or null when the canvas has none.
GR_LayerRenderer* DT_PenStrokeDrawer(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    return canvas ? canvas->GetLayerRenderer(ops) : nullptr;
}

} // namespace

DT_PenTool::DT_PenTool()
{
    DT_PenReserve(m_path);
    m_cursorHandle = CursorRegistry_Find(kCursorId);
}

DT_PenTool::~DT_PenTool() { DT_PenTool::Reset(); }

double DT_PenTool::FittingTolerance(double smoothing, double pixelSize)
{
    // Smoothing below 1 counts as 1: with smoothing 4 and pixel size 0.5 the tolerance is 8, and
    // with smoothing 0.3 it is 2.
    return smoothing >= 1.0 ? smoothing / pixelSize : 1.0 / pixelSize;
}

void DT_PenTool::Reset()
{
    m_path.points.clear();
    m_path.anchors.clear();
    m_lineStyle = GR_LineStyle();
}

void DT_PenTool::Record(const UT_Point& world)
{
    // Thinning happens before the append, so the path never passes the cap.
    if (m_path.points.size() >= kMaxRecordedPoints)
        ThinRecordedPath();
    DT_PenAppend(m_path, UT_Point2f{float(world.x), float(world.y)});
}

void DT_PenTool::ThinRecordedPath()
{
    // The fitter resamples its input at three tolerances anyway; dropping
    // every other sample of so dense a gesture keeps its shape while the
    // anchor indices stay within 16 bits.
    std::vector<UT_Point2f> kept;
    kept.reserve(m_path.points.size() / 2 + 2);
    for (size_t i = 0; i < m_path.points.size(); i += 2)
        kept.push_back(m_path.points[i]);
    // An even count leaves the last point out of the stride, so it is appended; with an odd count,
    // such as the 65535 at the cap, index 65534 is already kept, giving 32768 points.
    if (m_path.points.size() % 2 == 0)
        kept.push_back(m_path.points.back());
    m_path.points.clear();
    m_path.anchors.clear();
    for (const UT_Point2f& p : kept)
        DT_PenAppend(m_path, p);
}

void DT_PenTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    // The path is cleared before the checks, so a press without an owner or point leaves it empty
    // and later drags do nothing.
    m_path.points.clear();
    m_path.anchors.clear();
    CGraphicOps* ops = context.GetOwner();
    if (!ops || !point)
        return;
    Record(ops->DeviceToWorld(*point));
    m_lineStyle = context.GetPenStyle().MakeLineStyle();
}

void DT_PenTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*, int32_t count)
{
    CGraphicOps* ops = context.GetOwner();
    if (m_path.points.empty() || !ops || !points)
        return;
    GR_BezierPath2d piece;
    DT_PenReserve(piece);
    // The piece starts at the last recorded point so it joins the part already drawn.
    DT_PenAppend(piece, m_path.points[m_path.anchors.back()]);
    for (int32_t i = 0; i < count; ++i) {
        const UT_Point world = ops->DeviceToWorld(points[i]);
        const UT_Point2f& last = m_path.points[m_path.anchors.back()];
        // Repeats of the last recorded position are dropped.
        if (world.x == double(last.x) && world.y == double(last.y))
            continue;
        Record(world);
        if (piece.points.size() >= kMaxRecordedPoints) {
            DrawLive(*ops, piece);
            // A full piece is drawn and restarted from its last point, so consecutive pieces stay
            // connected.
            piece.points.erase(piece.points.begin(), piece.points.end() - 1);
            piece.anchors.assign(1, 0);
        }
        DT_PenAppend(piece, UT_Point2f{float(world.x), float(world.y)});
    }
    // A piece needs a second anchor to form a segment.
    if (piece.anchors.size() >= 2)
        DrawLive(*ops, piece);
}

void DT_PenTool::DrawLive(CGraphicOps& ops, const GR_BezierPath2d& piece)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const int32_t blending = canvas->GetBlending();
    // Blending is turned off only for this draw and restored afterwards.
    canvas->SetBlending(0);
    if (canvas->BeginDrawing(nullptr, 0)) {
        if (GR_LayerRenderer* drawer = DT_PenStrokeDrawer(ops))
            drawer->DrawStroke(piece, m_lineStyle, 1.0);
        canvas->EndDrawing(1);
    }
    canvas->SetBlending(blending);
}

void DT_PenTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT*)
{
    // A single-point click adds no stroke.
    if (m_path.points.size() >= 2)
        Commit(context);
    Reset();
    // Invalidating redraws the view now that the feedback path is gone.
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

void DT_PenTool::Commit(DT_ToolContext& context)
{
    CGraphicOps* ops = context.GetOwner();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!ops || !vector)
        return;
    auto* data = new GR_StrokeData();
    data->lineStyle = m_lineStyle;
    const double tolerance = FittingTolerance(double(m_penStyle.smooth), ops->GetPixelSizeLimited());
    GR_BezierPath2dFitter fitter(tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.Fit(m_path, data->path, 0);
    std::vector<GR_StrokeData*> strokes{data};
    AddStrokesAsNewTopLayer(context, "Pencil Tool", strokes);
}

void DT_PenTool::DrawFeedback(CGraphicOps& ops)
{
    if (m_path.points.empty())
        return;
    if (GR_LayerRenderer* drawer = DT_PenStrokeDrawer(ops))
        drawer->DrawStroke(m_path, m_lineStyle, 1.0);
}

NSCursorRef DT_PenTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
