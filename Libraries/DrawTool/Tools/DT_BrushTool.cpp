/*
 * Records a pressure brush stroke and converts it into filled outlines. A press starts a
 * GR_BrushPath with a width range and feeds the press point through OnDrag. Each drag point is
 * added, and its last segment is painted straight onto the view's canvas in the feedback colour.
 * BuildStrokes later paints the whole stroke into the context's 8-bit offscreen raster, scaled by
 * ComputeRasterMatrices. It traces the painted region with the member work map, gives the traced
 * sides the pen colour and maps the curves back into drawing coordinates through ConvertOutlines.
 * While the button is down, the cursor shows a circle sized from the last pressure.
 */
#include "Tools/DT_BrushTool.h"

#include "Cursor/DT_BrushCursor.h"
#include "Tool/DT_ToolContext.h"

#include "Brush/GR_BrushPath.h"
#include "Canvas/VS_Canvas.h"
#include "Color/CColorList.h"
#include "Color/GR_Color.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Rect.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"
#include "Vectorizing/VS_VectorizingCanvasQD.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The scale of one axis of the stroke's box into the raster.
double DT_BrushToolRasterScale(int32_t extent)
{
    // An empty or inverted axis keeps scale 1, so 1/scale in fromRaster stays finite.
    if (extent <= 0)
        return 1.0;
    if (extent > DT_BrushTool::kRasterSize) {
        // Reduced by the smallest whole divisor that fits the box: a box of
        // 5000 pixels needs three, as two would leave its last part outside.
        const int32_t divisor = (extent + DT_BrushTool::kRasterSize - 1) / DT_BrushTool::kRasterSize;
        return 1.0 / double(divisor);
    }
    // Otherwise the box is magnified by the whole number of times it fits, capped at
    // kMaxMagnification. An 800-pixel box gives floor(2.56) = 2; a 100-pixel box gives 20, capped
    // to 3.
    return std::min(std::floor(double(DT_BrushTool::kRasterSize) / double(extent)), DT_BrushTool::kMaxMagnification);
}

// The traced region takes the colour the stroke was painted in.
void DT_BrushToolRecolour(std::vector<GR_StrokeData*>& strokes, uint64_t colorId)
{
    // One colour object is shared by all outlines. Only a side that already has a colour gets it,
    // so a side the tracer left empty stays empty.
    const GR_ColorRef fill(new GR_Color(colorId));
    for (GR_StrokeData* s : strokes) {
        if (s->leftColor)
            s->leftColor = fill;
        if (s->rightColor)
            s->rightColor = fill;
    }
}

} // namespace

// The work map is sized once to the raster and reused by every trace.
DT_BrushTool::DT_BrushTool() : m_workMap(uint32_t(kRasterSize), uint32_t(kRasterSize)) {}

// The qualified call runs this class's Reset, not an override in a subclass.
DT_BrushTool::~DT_BrushTool() { DT_BrushTool::Reset(); }

void DT_BrushTool::Reset()
{
    m_stroke.reset();
    m_buttonDown = 0;
}

void DT_BrushTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure)
{
    // Resetting first drops any stroke left from an earlier press, so every press starts a fresh
    // path.
    Reset();
    m_buttonDown = 1;
    m_pressure = pressure;
    m_stroke = std::make_unique<GR_BrushPath>();
    CGraphicOps* view = context.GetOwner();
    if (view) {
        // Never thinner than one device pixel, whatever the zoom.
        const double pixel = 1.0 / view->GetPixelSize(1.0);
        // Truncated after the max: a minSize of 2.7 with a one-pixel size of 0.5 gives 2.
        const int32_t minimum = int32_t(std::max(double(m_penStyle.minSize), pixel));
        const int32_t maximum = int32_t(std::max(double(m_penStyle.maxSize), pixel));
        m_stroke->SetWidthRange(minimum, maximum);
    }
    // The press point goes through OnDrag, so it becomes the first path point and is drawn at
    // once, with the press pressure as a one-element array.
    if (point)
        OnDrag(context, flags, point, &pressure, 1);
}

void DT_BrushTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float* pressures,
                          int32_t count)
{
    CGraphicOps* view = context.GetOwner();
    VS_Canvas* canvas = view ? view->GetCanvas() : nullptr;
    if (!m_stroke || !canvas || !points || count <= 0)
        return;
    // Blending is turned off for the live segments and restored afterwards, even when BeginDrawing
    // fails.
    const int32_t blending = canvas->GetBlending();
    canvas->SetBlending(0);
    if (canvas->BeginDrawing(nullptr, 0)) {
        for (int32_t i = 0; i < count; ++i) {
            m_stroke->AddPoint(*view, points[i], pressures ? double(pressures[i]) : 1.0);
            DrawLastSegment(*view);
        }
        // The last event's pressure is kept for the cursor radius in UpdateCursorObject.
        m_pressure = pressures ? double(pressures[count - 1]) : 1.0;
        canvas->EndDrawing(1);
    }
    canvas->SetBlending(blending);
}

void DT_BrushTool::DrawLastSegment(CGraphicOps& view)
{
    VS_Canvas* canvas = view.GetCanvas();
    if (!m_stroke || !canvas)
        return;
    // The live stroke uses m_feedbackColor, not the pen colour; the eraser sets that colour to the
    // view background.
    canvas->Color(VS_Color(m_feedbackColor.r, m_feedbackColor.g, m_feedbackColor.b, m_feedbackColor.a));
    m_stroke->RenderLastSegment(view);
}

void DT_BrushTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT*)
{
    // Only the flag is cleared. The stroke stays for BuildStrokes, which a subclass calls after
    // this, as the eraser does.
    m_buttonDown = 0;
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

void DT_BrushTool::DrawFeedback(CGraphicOps&) {}

void DT_BrushTool::ComputeRasterMatrices(RECT& rect, UT_Matrix4& toRaster, UT_Matrix4& fromRaster)
{
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    // Each axis is scaled on its own: a 5000 by 100 box gets sx = 1/3 and sy = 3.
    const double sx = DT_BrushToolRasterScale(w);
    const double sy = DT_BrushToolRasterScale(h);
    toRaster = UT_Matrix4::Translation(UT_Vector3(-double(rect.left), -double(rect.top), 0.0)) *
               UT_Matrix4::Scaling(UT_Vector3(sx, sy, 1.0));
    // fromRaster is the exact inverse of toRaster, because (T·S)⁻¹ = S⁻¹·T⁻¹.
    fromRaster = UT_Matrix4::Scaling(UT_Vector3(1.0 / sx, 1.0 / sy, 1.0)) *
                 UT_Matrix4::Translation(UT_Vector3(double(rect.left), double(rect.top), 0.0));
    // For the 5000 by 100 box this becomes {0, 0, 1666, 300}, which lies inside the 2048 raster.
    rect = RECT{0, 0, int32_t(w * sx), int32_t(h * sy)};
}

void DT_BrushTool::ConvertOutlines(std::vector<GR_StrokeData*>& out, std::vector<GR_StrokeData*>& traced,
                                   const UT_Matrix4& fromRaster, const CGraphicOps& ops)
{
    GR_BezierPath2dFitter fitter(4.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    // Raster rows grow downward; when the drawing's y grows upward the map
    // mirrors the outlines, and the painted side changes from left to right.
    auto toWorld = [&](double x, double y) {
        const UT_Vector3 device = fromRaster.TransformPoint(UT_Vector3(x, y, 0.0));
        return ops.DeviceToWorld(GR_Point2d(device.x, device.y));
    };
    const GR_Point2d o = toWorld(0.0, 0.0);
    const GR_Point2d ex = toWorld(1.0, 0.0) - o;
    const GR_Point2d ey = toWorld(0.0, 1.0) - o;
    // A negative cross product of the mapped raster unit axes means the map reverses orientation.
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0.0;
    for (GR_StrokeData* outline : traced) {
        if (mirrored)
            std::swap(outline->leftColor, outline->rightColor);
        // Smoothing and fitting work on raster-pixel coordinates, before the points are mapped
        // into the drawing.
        GR_SmoothPath(outline->path, 1);
        fitter.Fit(outline->path, outline->path, 0);
        for (UT_Point2f& p : outline->path.points) {
            const GR_Point2d world = toWorld(p.x, p.y);
            p = UT_Point2f{float(world.x), float(world.y)};
        }
        out.push_back(outline);
    }
    // Ownership has moved to `out`, so `traced` no longer holds the pointers.
    traced.clear();
}

bool DT_BrushTool::BuildStrokes(DT_ToolContext& context, std::vector<GR_StrokeData*>& out, double smoothness,
                                bool smoothPressure)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    CGraphicOps* view = context.GetOwner();
    // False when the stroke, the vector context or the view is missing, or when the path has no
    // points.
    if (!m_stroke || !vector || !view || m_stroke->path.PointCount() == 0)
        return false;
    VS_VectorizingCanvasQD& raster = vector->GetVectorizingCanvas();
    if (!raster.AttachToBitmap(kRasterSize, kRasterSize, 8)) {
        raster.ReleaseBuffer();
        return true;
    }
    // A smoothness of 0 skips refitting; the eraser passes 0 and asks only for pressure smoothing.
    if (smoothness > 0.0)
        m_stroke->Fit(*view, smoothness);
    if (smoothPressure)
        m_stroke->Smooth(2, 2);

    // The bounds are taken after fitting and smoothing, so they enclose the changed path.
    RECT rect = m_stroke->GetDeviceBounds(*view).GetEnclosingIntRect();
    UT_Matrix4 toRaster;
    UT_Matrix4 fromRaster;
    ComputeRasterMatrices(rect, toRaster, fromRaster);
    raster.SetBrushMatrix(toRaster);

    CGraphicOps ops = raster.PrepareGraphicOps(*view);
    // Colours used while rendering and tracing resolve through this local list.
    CColorList colors;
    ops.SetColorTransform(&colors);
    const uint8_t black[4] = {0, 0, 0, 255};
    raster.SetBackgroundColor(black);
    const CM_RGBA colour = ops.GetColorRGBA(m_penStyle.colorId);
    if (raster.BeginDrawing(nullptr, 1)) {
        raster.Color(VS_Color(colour.r, colour.g, colour.b, colour.a));
        m_stroke->Render(ops);
        raster.EndDrawing(0);
    }

    std::vector<GR_StrokeData*> traced;
    // If the raster is not an 8-bit gray map, nothing is traced, and the call still returns true
    // with `out` unchanged.
    if (auto* map = dynamic_cast<BM_PixelMap<BM_PixelGray8>*>(raster.GetBitmap())) {
        // The tracer reads only the part of the raster that the scaled stroke box covers.
        const int32_t region[4] = {0, 0, rect.right, rect.bottom};
        GR_Bitmap2Vector<BM_PixelGray8> tracer(map, &m_workMap, region);
        tracer.Vectorize(traced, colors);
    }
    // The colour is applied before conversion, so a mirrored map's side swap carries the pen
    // colour with it.
    DT_BrushToolRecolour(traced, m_penStyle.colorId);
    ConvertOutlines(out, traced, fromRaster, ops);
    raster.ReleaseBuffer();
    return true;
}

DT_CursorPtr DT_BrushTool::UpdateCursorObject(DT_ToolContext& context, const POINT* point)
{
    // The cursor object is created on first use and reused while it is a DT_BrushCursor.
    auto* cursor = dynamic_cast<DT_BrushCursor*>(m_cursor.Get());
    if (!cursor) {
        cursor = new DT_BrushCursor(GetCursor(context, point));
        m_cursor = DT_CursorPtr(cursor);
    }
    CGraphicOps* view = context.GetOwner();
    if (m_buttonDown) {
        cursor->visible = 1;
        cursor->color = m_feedbackColor;
        const double minimum = m_penStyle.minSize;
        const double maximum = m_penStyle.maxSize;
        // The size is interpolated by pressure: minSize 2, maxSize 10 and pressure 0.5 give 6,
        // then converted by GetPixelSize.
        const double size = minimum + m_pressure * (maximum - minimum);
        cursor->radius = view ? float(view->GetPixelSize(size)) : 0.0f;
    } else {
        cursor->visible = 0;
        // With the button up, the circle is hidden and the plain tool cursor is shown.
        cursor->Set(GetCursor(context, point), 0);
    }
    return m_cursor;
}
