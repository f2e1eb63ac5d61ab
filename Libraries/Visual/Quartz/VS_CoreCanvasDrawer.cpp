/*
 * Turns device-space vertex arrays, Bezier path lists, bitmaps and text into Cairo calls on the
 * context bound by the canvas. The device matrix combines modelview, projection and a viewport
 * mapping; it is cached and rebuilt after any of the three changes. Each primitive builds one
 * path, colours it with the first entry of its colour array and ends in DrawPath: mode 0 fills, 1
 * strokes, and 2 fills then strokes, with gradient fills sent to GradientFill. Triangles are
 * filled as outlines with the nonzero winding rule rather than as separate triangles. Fill and
 * stroke colours are forced opaque while blending is off.
 */
#include "Quartz/VS_CoreCanvasDrawer.h"

#include "Quartz/VS_CoreGradient.h"

#include "Bitmap/BM_Bitmap.h"
#include "Bitmap/BM_CGImage.h"
#include "Fonts/NSFontRef.h"
#include "Geometry/GR_Affine2d.h"
#include "View/CGraphicOps.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

bool VS_CoreCanvasDrawerEmpty(const VS_VertexArray* v)
{
    return !v || v->empty();
}

cairo_matrix_t VS_CoreCanvasDrawerAffine(const UT_Matrix4& m)
{
    GR_Affine2d a;
    // Only the 2D part of the matrix reaches Cairo; z is dropped.
    a.FromMatrix4(m);
    cairo_matrix_t out;
    cairo_matrix_init(&out, a.a, a.c, a.b, a.d, a.tx, a.ty);
    return out;
}

} // namespace

UT_Rect CGRectToUTRect(double x, double y, double width, double height)
{
    // A negative width or height is turned around: (10, 10, -4, 5) becomes x 6..10, y 10..15.
    return UT_Rect(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                   std::max(y, y + height));
}

void VS_CoreCanvasDrawer::SetProjectionMatrix(const UT_Matrix4& m)
{
    m_projection = m;
    // Marks the cached device matrix stale; GetDeviceMatrix rebuilds it on next use.
    m_deviceValid = 0;
}

void VS_CoreCanvasDrawer::SetModelViewMatrix(const UT_Matrix4& m)
{
    m_modelView = m;
    m_deviceValid = 0;
}

void VS_CoreCanvasDrawer::SetViewportRect(const UT_Rect& r)
{
    VS_CanvasDrawer::SetViewportRect(r);
    m_deviceValid = 0;
}

void VS_CoreCanvasDrawer::SetAntialiasing(bool flag)
{
    if (m_context)
        cairo_set_antialias(m_context, flag ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // The base also records the flag, which ProjectVector reads to decide on pixel snapping.
    VS_CanvasDrawer::SetAntialiasing(flag);
}

void VS_CoreCanvasDrawer::SetLineWidth(int32_t width)
{
    // Applied only to the context already held; the width is not stored for a later context.
    if (m_context)
        cairo_set_line_width(m_context, static_cast<float>(width));
}

void VS_CoreCanvasDrawer::ComputeDeviceMatrix()
{
    const double w = m_viewport.Width();
    const double h = m_viewport.Height();
    UT_Matrix4 viewport = UT_Matrix4::Identity();
    // Maps -1..1 onto the viewport: for (0, 0, 800, 600), x -1 goes to -400 + 400 = 0 and x 1 goes
    // to 800, and y likewise to 0..600.
    viewport.Scale(w * 0.5, h * 0.5, 1.0);
    viewport.Translate(UT_Vector3(m_viewport.x0 + w * 0.5, m_viewport.y0 + h * 0.5, 0.0));
    // The model-view is applied first, then the projection, then the viewport mapping.
    m_device = (m_modelView * m_projection) * viewport;
    m_deviceValid = 1;
}

const UT_Matrix4& VS_CoreCanvasDrawer::GetDeviceMatrix()
{
    if (!m_deviceValid)
        ComputeDeviceMatrix();
    return m_device;
}

void VS_CoreCanvasDrawer::ProjectVector(const UT_Vector3& v, UT_Point* out)
{
    const UT_Vector3 p = GetDeviceMatrix().TransformPoint(v);
    out->x = p.x;
    out->y = p.y;
    if (!GetAntialiasing()) {
        // Without antialiasing, points snap to pixel centres: 3.7 becomes 3.5.
        out->x = std::floor(out->x) + 0.5f;
        out->y = std::floor(out->y) + 0.5f;
    }
}

void VS_CoreCanvasDrawer::SetFillRGBA(float r, float g, float b, float a)
{
    // With blending off, alpha is forced to 1.
    if (!GetBlending())
        a = 1.0f;
    if (m_colorMode == 0) {
        m_fill[0] = r, m_fill[1] = g, m_fill[2] = b, m_fill[3] = a;
    } else if (m_colorMode == 1) {
        // Mode 1 has two levels: black stays black, any other colour becomes white, both opaque.
        // Other modes leave the fill as it was.
        const float grey = (r == 0.0f && g == 0.0f && b == 0.0f) ? 0.0f : 1.0f;
        m_fill[0] = m_fill[1] = m_fill[2] = grey;
        m_fill[3] = 1.0f;
    }
}

void VS_CoreCanvasDrawer::SetStrokeRGBA(float r, float g, float b, float a)
{
    if (!GetBlending())
        a = 1.0f;
    if (m_colorMode == 0) {
        m_stroke[0] = r, m_stroke[1] = g, m_stroke[2] = b, m_stroke[3] = a;
    } else if (m_colorMode == 1) {
        // The stroke follows the same two-level rule as the fill.
        const float grey = (r == 0.0f && g == 0.0f && b == 0.0f) ? 0.0f : 1.0f;
        m_stroke[0] = m_stroke[1] = m_stroke[2] = grey;
        m_stroke[3] = 1.0f;
    }
}

void VS_CoreCanvasDrawer::SaveState()
{
    if (m_context)
        cairo_save(m_context);
}

void VS_CoreCanvasDrawer::RestoreState()
{
    if (m_context)
        cairo_restore(m_context);
}

void VS_CoreCanvasDrawer::BeginPath()
{
    cairo_new_path(m_context);
}

void VS_CoreCanvasDrawer::ClosePath()
{
    cairo_close_path(m_context);
}

void VS_CoreCanvasDrawer::MoveTo(float x, float y)
{
    cairo_move_to(m_context, x, y);
}

void VS_CoreCanvasDrawer::LineTo(float x, float y)
{
    // A line without a current point starts there, as in a bitmap context.
    if (!cairo_has_current_point(m_context))
        cairo_move_to(m_context, x, y);
    else
        cairo_line_to(m_context, x, y);
}

void VS_CoreCanvasDrawer::CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    cairo_curve_to(m_context, c1x, c1y, c2x, c2y, x, y);
}

void VS_CoreCanvasDrawer::QuadCurveTo(float cx, float cy, float x, float y)
{
    // Without a current point the curve starts at the origin.
    double x0 = 0.0, y0 = 0.0;
    if (cairo_has_current_point(m_context))
        cairo_get_current_point(m_context, &x0, &y0);
    // The quadratic as the cubic with the same curve.
    cairo_curve_to(m_context, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
                   y + 2.0 / 3.0 * (cy - y), x, y);
}

void VS_CoreCanvasDrawer::AddRect(float x, float y, float width, float height)
{
    cairo_rectangle(m_context, x, y, width, height);
}

void VS_CoreCanvasDrawer::AddArc(float x, float y, float radius, float start, float end, int32_t clockwise)
{
    // Cairo's angles run the other way round in a y-up space: a clockwise
    // arc of the bitmap context is Cairo's negative arc.
    if (clockwise)
        cairo_arc_negative(m_context, x, y, radius, start, end);
    else
        cairo_arc(m_context, x, y, radius, start, end);
    // Closing joins the arc's two ends with a straight line, so a partial arc is filled as a
    // segment.
    cairo_close_path(m_context);
}

void VS_CoreCanvasDrawer::GetPathBounds(UT_Rect* out)
{
    double x0, y0, x1, y1;
    cairo_path_extents(m_context, &x0, &y0, &x1, &y1);
    *out = CGRectToUTRect(x0, y0, x1 - x0, y1 - y0);
}

// Only the first colour is used; a null or empty array keeps the current fill.
void VS_CoreCanvasDrawer::FillFromFirstColor(const VS_ColorArray* c)
{
    if (c && !c->empty())
        SetFillColor(c->front());
}

void VS_CoreCanvasDrawer::StrokeFromFirstColor(const VS_ColorArray* c)
{
    if (c && !c->empty())
        SetStrokeColor(c->front());
}

void VS_CoreCanvasDrawer::DrawIndexedTriangles(const VS_VertexArray* v, const VS_ColorArray* c,
                                               const VS_IndexArray* i)
{
    if (VS_CoreCanvasDrawerEmpty(v) || !i)
        return;
    const VS_VertexArray& p = *v;
    // Each index triple is one subpath, closed before the next begins. A short final group uses
    // the 1 or 2 indices left, so 7 indices give two triangles and a lone point.
    for (size_t k = 0; k < i->size(); k += 3) {
        if (k > 0)
            ClosePath();
        const size_t n = std::min<size_t>(3, i->size() - k);
        for (size_t j = 0; j < n; ++j) {
            const uint16_t index = (*i)[k + j];
            // An out-of-range index is skipped, not clamped.
            if (index >= p.size())
                continue;
            if (j == 0)
                MoveTo(p[index].x, p[index].y);
            else
                LineTo(p[index].x, p[index].y);
        }
    }
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawIndexedTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c,
                                                 const VS_IndexArray* i)
{
    if (VS_CoreCanvasDrawerEmpty(v) || !i)
        return;
    bool first = true;
    // Position 0, the fan's centre, is not used: the polygon through the rim vertices is filled.
    for (size_t k = 1; k < i->size(); ++k) {
        const uint16_t index = (*i)[k];
        if (index >= v->size())
            continue;
        if (first)
            MoveTo((*v)[index].x, (*v)[index].y);
        else
            LineTo((*v)[index].x, (*v)[index].y);
        first = false;
    }
    if (!first)
        ClosePath();
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::StripOutline(const VS_VertexArray& v, const uint16_t* indices, size_t count)
{
    // A null index list walks the vertices in order.
    auto at = [&](size_t position) -> const UT_Vector3* {
        const size_t index = indices ? indices[position] : position;
        return index < v.size() ? &v[index] : nullptr;
    };
    bool started = false;
    auto visit = [&](size_t position) {
        const UT_Vector3* p = at(position);
        if (!p)
            return;
        if (!started)
            MoveTo(p->x, p->y);
        else
            LineTo(p->x, p->y);
        started = true;
    };
    if (count == 0)
        return;
    // Traces the strip's boundary: position 0, the odd positions forward, then the even ones back
    // down to 2. Six vertices give the outline 0, 1, 3, 5, 4, 2.
    visit(0);
    for (size_t k = 1; k < count; k += 2)
        visit(k);
    // The last position rounded down to even: a count of 5 gives 4 and a count of 6 also gives 4.
    size_t lastEven = (count - 1) & ~size_t(1);
    for (size_t k = lastEven; k >= 2; k -= 2)
        visit(k);
    if (started)
        ClosePath();
}

void VS_CoreCanvasDrawer::DrawIndexedTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c,
                                                   const VS_IndexArray* i)
{
    if (VS_CoreCanvasDrawerEmpty(v) || !i)
        return;
    StripOutline(*v, i->data(), i->size());
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawIndexedLines(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i)
{
    if (VS_CoreCanvasDrawerEmpty(v) || !i)
        return;
    // Indices are taken in pairs; a trailing odd index is ignored, and a pair with an out-of-range
    // index is skipped.
    for (size_t k = 0; k + 1 < i->size(); k += 2) {
        const uint16_t a = (*i)[k], b = (*i)[k + 1];
        if (a >= v->size() || b >= v->size())
            continue;
        MoveTo((*v)[a].x, (*v)[a].y);
        LineTo((*v)[b].x, (*v)[b].y);
    }
    StrokeFromFirstColor(c);
    DrawPath(1);
}

void VS_CoreCanvasDrawer::DrawTriangles(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    for (size_t k = 0; k < v->size(); ++k) {
        // Every three vertices start a new subpath; a short final group is still drawn.
        if (k % 3 == 0) {
            if (k > 0)
                ClosePath();
            MoveTo((*v)[k].x, (*v)[k].y);
        } else {
            LineTo((*v)[k].x, (*v)[k].y);
        }
    }
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    // As with the indexed fan, vertex 0 is left out of the outline.
    for (size_t k = 1; k < v->size(); ++k) {
        if (k == 1)
            MoveTo((*v)[k].x, (*v)[k].y);
        else
            LineTo((*v)[k].x, (*v)[k].y);
    }
    if (v->size() > 1)
        ClosePath();
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    StripOutline(*v, nullptr, v->size());
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawLines(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    // Both ends must lie strictly inside -1 < z < 1, or the whole segment is dropped rather than
    // cut.
    auto inside = [](float z) { return z > -1.0f && z < 1.0f; };
    for (size_t k = 0; k + 1 < v->size(); k += 2) {
        const UT_Vector3& a = (*v)[k];
        const UT_Vector3& b = (*v)[k + 1];
        if (!inside(a.z) || !inside(b.z))
            continue;
        MoveTo(a.x, a.y);
        LineTo(b.x, b.y);
    }
    StrokeFromFirstColor(c);
    DrawPath(1);
}

void VS_CoreCanvasDrawer::DrawLineStrip(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    MoveTo(v->front().x, v->front().y);
    for (size_t k = 1; k < v->size(); ++k) {
        const UT_Vector3& p = (*v)[k];
        // A z below -1 is the restart mark that ClipVerticesToDepth writes, so the pen jumps
        // instead of drawing.
        if (p.z < -1.0f)
            MoveTo(p.x, p.y);
        else
            LineTo(p.x, p.y);
    }
    StrokeFromFirstColor(c);
    DrawPath(1);
}

void VS_CoreCanvasDrawer::DrawPoints(const VS_VertexArray* v, const VS_ColorArray* c)
{
    if (VS_CoreCanvasDrawerEmpty(v))
        return;
    // Each point is a filled square of the point size centred on it: size 4 at (10, 10) covers
    // 8..12 on both axes.
    const float s = static_cast<float>(m_pointSize);
    for (const UT_Vector3& p : *v) {
        if (p.z > -1.0f && p.z < 1.0f)
            AddRect(p.x - s / 2, p.y - s / 2, s, s);
    }
    FillFromFirstColor(c);
    DrawPath(0);
}

void VS_CoreCanvasDrawer::DrawPath(int32_t mode)
{
    // A mode outside 0..2, or no context, draws nothing.
    if (!m_context || mode < 0 || mode > 2)
        return;
    // Gradients apply to fills only; a plain stroke ignores them.
    if (mode != 1 && m_color.HasGradient()) {
        GradientFill(mode);
        return;
    }
    // Nonzero winding keeps overlapping subpaths of the same outline from cancelling each other
    // out.
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
    if (mode == 1) {
        cairo_set_source_rgba(m_context, m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]);
        cairo_stroke(m_context);
        return;
    }
    cairo_set_source_rgba(m_context, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
    if (mode == 0) {
        cairo_fill(m_context);
        return;
    }
    // The fill keeps the path, so the stroke follows the same outline.
    cairo_fill_preserve(m_context);
    cairo_set_source_rgba(m_context, m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]);
    cairo_stroke(m_context);
}

void VS_CoreCanvasDrawer::GradientFill(int32_t mode)
{
    UT_Rect b;
    GetPathBounds(&b);
    // A path no more than 1 pixel wide or high, or one whose overlap with the viewport is that
    // small, paints no gradient.
    if (!(b.Width() > 1.0) || !(b.Height() > 1.0))
        return;
    UT_Rect visible;
    visible.IntersectRect(b, m_viewport);
    if (!(visible.Width() > 1.0) || !(visible.Height() > 1.0))
        return;
    VS_CoreGradient gradient(*this, m_gradientRect);
    // cairo_clip consumes the path, so a copy is kept for the stroke in mode 2.
    cairo_path_t* saved = cairo_copy_path(m_context);
    cairo_save(m_context);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_context);
    if (cairo_surface_t* image = gradient.GetImage()) {
        UT_Rect d;
        gradient.GetDrawRect(&d);
        // The image is drawn from the draw rectangle's top edge with y negated, so its first row
        // sits at the top in this y-up space.
        cairo_translate(m_context, d.x0, d.y1);
        cairo_scale(m_context, 1.0, -1.0);
        cairo_set_source_surface(m_context, image, 0.0, 0.0);
        cairo_paint(m_context);
    }
    cairo_restore(m_context);
    // The path is left empty; only mode 2 puts the copy back, for the stroke.
    cairo_new_path(m_context);
    if (mode == 2) {
        cairo_append_path(m_context, saved);
        cairo_set_source_rgba(m_context, m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]);
        cairo_stroke(m_context);
    }
    cairo_path_destroy(saved);
}

void VS_CoreCanvasDrawer::AddBezierPath(const std::vector<UT_Point2f>& points, const std::vector<uint16_t>& indices,
                                        bool closed)
{
    // The anchors index into points, and the step between two anchors picks the segment: 1 is a
    // line, 2 a quadratic, 3 a cubic. For anchors {0, 1, 4}, 0 to 1 is a line and 1 to 4 is a
    // cubic with controls 2 and 3. Fewer than two anchors add nothing.
    const int n = static_cast<int>(indices.size()) - 1;
    if (n <= 0)
        return;
    auto valid = [&](size_t k) { return k < points.size(); };
    if (closed && valid(indices[0]))
        MoveTo(points[indices[0]].x, points[indices[0]].y);
    // An open path is one stroke: its segments join (round) instead of
    // each carrying two caps of its own.
    bool joined = false;
    for (int i = 0; i < n; ++i) {
        const size_t a = indices[i];
        const int d = int(indices[i + 1]) - int(a);
        // An invalid step is skipped and breaks the join, so the next valid segment of an open
        // path starts a new subpath.
        if (!valid(a) || d < 1 || d > 3 || !valid(a + d)) {
            joined = false;
            continue;
        }
        if (!closed && !joined)
            MoveTo(points[a].x, points[a].y);
        joined = true;
        const UT_Point2f* p = &points[a];
        if (d == 1)
            LineTo(p[1].x, p[1].y);
        else if (d == 2)
            QuadCurveTo(p[1].x, p[1].y, p[2].x, p[2].y);
        else
            CurveTo(p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    }
    if (closed)
        ClosePath();
}

void VS_CoreCanvasDrawer::DrawPaths(const VS_PathList* paths, const VS_Color& color, int32_t mode)
{
    if (paths) {
        for (const GR_BezierPath2d& path : *paths)
            AddBezierPath(path.points, path.anchors, mode != 1);
    }
    SetColor(color);
    DrawPath(mode);
}

UT_Vector3 VS_CoreCanvasDrawer::ToDevice(const UT_Point& p)
{
    // Model points lie on z = 0.
    return GetDeviceMatrix().TransformPoint(UT_Vector3(p.x, p.y, 0.0));
}

void VS_CoreCanvasDrawer::MoveToModel(const UT_Point& p)
{
    const UT_Vector3 d = ToDevice(p);
    MoveTo(d.x, d.y);
}

void VS_CoreCanvasDrawer::LineToModel(const UT_Point& p)
{
    const UT_Vector3 d = ToDevice(p);
    LineTo(d.x, d.y);
}

void VS_CoreCanvasDrawer::CurveToModel(const UT_Point& c1, const UT_Point& c2, const UT_Point& p)
{
    const UT_Vector3 a = ToDevice(c1), b = ToDevice(c2), d = ToDevice(p);
    CurveTo(a.x, a.y, b.x, b.y, d.x, d.y);
}

void VS_CoreCanvasDrawer::QuadCurveToModel(const UT_Point& c, const UT_Point& p)
{
    const UT_Vector3 a = ToDevice(c), d = ToDevice(p);
    QuadCurveTo(a.x, a.y, d.x, d.y);
}

void VS_CoreCanvasDrawer::AddRectModel(const UT_Rect& r)
{
    const UT_Vector3 a = ToDevice(UT_Point(r.x0, r.y0)), b = ToDevice(UT_Point(r.x1, r.y1));
    AddRect(a.x, a.y, b.x - a.x, b.y - a.y);
}

double VS_CoreCanvasDrawer::DeviceRadius(double r)
{
    // The point (0.707r, 0.707r) lies about r from the origin. Subtracting the image of the origin
    // cancels translation, so a uniform scale of 2 turns r = 10 into about 20.
    const double d = r * 0.707f;
    const UT_Vector3 a = GetDeviceMatrix().TransformPoint(UT_Vector3(0.0, 0.0, 0.0));
    const UT_Vector3 b = GetDeviceMatrix().TransformPoint(UT_Vector3(d, d, 0.0));
    return (b - a).Length();
}

void VS_CoreCanvasDrawer::AddCircleModel(const UT_Point& centre, double radius)
{
    const UT_Vector3 c = ToDevice(centre);
    // The end angle 6.29 is a little more than a full turn (2π ≈ 6.283).
    AddArc(c.x, c.y, static_cast<float>(DeviceRadius(radius)), 0.0f, 6.29f, 0);
}

void VS_CoreCanvasDrawer::DrawBitmap(const BM_Bitmap& bitmap)
{
    UT_Matrix4 m = UT_Matrix4::Scaling(UT_Vector3(1.0, -1.0, 1.0));
    // With y negated and shifted by the bitmap's height, the image covers (0, 0)..(w, h) before
    // the device matrix; the result is snapped to whole pixels.
    m.Translate(UT_Vector3(0.0, bitmap.GetHeight(), 0.0));
    DrawImageWithMatrix(bitmap, m * GetDeviceMatrix(), true);
}

void VS_CoreCanvasDrawer::DrawBitmapInFrame(const BM_Bitmap& bitmap, const UT_Vector3& p0, const UT_Vector3& p1,
                                            const UT_Vector3& p2)
{
    if (bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0)
        return;
    // Only the lengths of the frame's edges scale the bitmap, and p0 places it; the edges'
    // direction is not used. A 200-wide bitmap with |p1 - p0| = 100 gets sx = 0.5.
    const double sx = (p1 - p0).Length() / bitmap.GetWidth();
    const double sy = (p2 - p0).Length() / bitmap.GetHeight();
    UT_Matrix4 m = UT_Matrix4::Identity();
    m.Scale(sx, sy, 1.0);
    m.Translate(p0);
    // A picture placed in a frame is a bitmap drawing: its alpha blends it
    // over the levels beneath.
    DrawImageWithMatrix(bitmap, m * GetDeviceMatrix(), false, true);
}

void VS_CoreCanvasDrawer::DrawImageWithMatrix(const BM_Bitmap& bitmap, const UT_Matrix4& m, bool snap,
                                              bool pictureAlpha)
{
    if (!m_context || bitmap.IsEmpty())
        return;
    const double w = bitmap.GetWidth(), h = bitmap.GetHeight();
    // The bounding box of the four transformed corners is tested against the normalized viewport,
    // and nothing is drawn when they do not overlap.
    const UT_Vector3 corners[4] = {m.TransformPoint(UT_Vector3(0.0, 0.0, 0.0)), m.TransformPoint(UT_Vector3(w, 0.0, 0.0)),
                                   m.TransformPoint(UT_Vector3(0.0, h, 0.0)), m.TransformPoint(UT_Vector3(w, h, 0.0))};
    double fx0 = corners[0].x, fy0 = corners[0].y, fx1 = fx0, fy1 = fy0;
    for (const UT_Vector3& c : corners) {
        fx0 = std::min<double>(fx0, c.x), fy0 = std::min<double>(fy0, c.y);
        fx1 = std::max<double>(fx1, c.x), fy1 = std::max<double>(fy1, c.y);
    }
    UT_Rect viewport = m_viewport;
    viewport.Normalize();
    const double cx0 = std::max(fx0, viewport.x0), cy0 = std::max(fy0, viewport.y0);
    const double cx1 = std::min(fx1, viewport.x1), cy1 = std::min(fy1, viewport.y1);
    if (!(cx0 <= cx1) || !(cy0 <= cy1))
        return;
    // A surface is made on each call and destroyed after painting.
    cairo_surface_t* image = BM_CreateCGImage(bitmap, pictureAlpha);
    if (!image)
        return;
    SaveState();
    cairo_rectangle(m_context, viewport.x0, viewport.y0, viewport.Width(), viewport.Height());
    cairo_clip(m_context);
    // When snapping, the clip also shrinks to the visible box, its size rounded to whole pixels.
    if (snap) {
        cairo_rectangle(m_context, cx0, cy0, std::floor(cx1 - cx0 + 0.5), std::floor(cy1 - cy0 + 0.5));
        cairo_clip(m_context);
    }
    const cairo_matrix_t affine = VS_CoreCanvasDrawerAffine(m);
    cairo_matrix_t check = affine;
    // A singular matrix, such as a zero scale, would put the Cairo context in an error state; it
    // is tested on a copy and the painting is skipped.
    if (cairo_matrix_invert(&check) == CAIRO_STATUS_SUCCESS) {
        cairo_transform(m_context, &affine);
        // The image rectangle (0, 0, w, h) of a y-up context shows the first
        // row at the top, at y = h.
        cairo_translate(m_context, 0.0, h);
        cairo_scale(m_context, 1.0, -1.0);
        cairo_set_source_surface(m_context, image, 0.0, 0.0);
        // Nearest filtering keeps pixels hard-edged when scaled.
        cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_NEAREST);
        cairo_paint(m_context);
    }
    RestoreState();
    cairo_surface_destroy(image);
}

NSFontObject* VS_CoreCanvasDrawer::CreateFont(const char* name, float size)
{
    return NSFontRef_fontWithName(name, size);
}

void VS_CoreCanvasDrawer::SetTextMode(int32_t mode)
{
    // Only 0 (fill) and 1 (stroke) are taken; other values leave the mode unchanged.
    if (mode == 0 || mode == 1)
        m_textStroke = mode;
}

void VS_CoreCanvasDrawer::DrawText(const UT_Point& position, const char* text, const CGraphicOps& ops,
                                   int32_t alignment, float margin)
{
    if (!m_font || !m_context || !text)
        return;
    NSSize size{0.0, 0.0};
    NSFontRef_measureString(text, m_font, &size);
    const double w = size.width, h = size.height;
    const double p = NSFontRef_pointSize(m_font);
    double dx = 0.0, dy = 0.0;
    // Alignment bits set offsets in a fixed order, so later tests win: bit 1 overrides bits 2 and
    // 4, and 0x10 overrides 8 and 0x20. Margins are in units of the point size: a 12-point font
    // with margin 0.5 under bit 1 gives dx = 6.
    if (alignment & 2)
        dx = -w - p * margin;
    if (alignment & 4)
        dx = -w * 0.5;
    if (alignment & 8)
        dy = -h - p * margin;
    if (alignment & 0x20)
        dy = -h * 0.5;
    if (alignment & 1)
        dx = p * margin;
    if (alignment & 0x10)
        dy = p * margin;
    // Offsets are in pixels and are divided by the pixel factor to become model units; a zero
    // factor counts as 1.
    const double factor = ops.GetCachedPixelFactor() != 0.0 ? ops.GetCachedPixelFactor() : 1.0;
    UT_Point device;
    ProjectPoint(UT_Point(position.x + dx / factor, position.y + dy / factor), &device);
    GR_Affine2d a;
    a.FromMatrix4(GetDeviceMatrix());
    float angle = 0.0f, sx = 1.0f, sy = 1.0f;
    // The device matrix's rotation turns the text; its scales are not used, so glyphs keep their
    // point size.
    GR_Affine2d::Decompose(a.a, a.b, a.c, a.d, angle, sx, sy);
    cairo_save(m_context);
    cairo_select_font_face(m_context, NSFontRef_fontName(m_font), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t fm;
    // The user space is y up; glyphs are drawn y down.
    cairo_matrix_init_scale(&fm, p, -p);
    cairo_matrix_rotate(&fm, -angle);
    cairo_set_font_matrix(m_context, &fm);
    cairo_move_to(m_context, device.x, device.y);
    cairo_set_source_rgba(m_context, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
    // Stroke mode outlines the glyphs in the stroke colour, replacing the fill source set above.
    if (m_textStroke) {
        cairo_text_path(m_context, text);
        cairo_set_source_rgba(m_context, m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]);
        cairo_stroke(m_context);
    } else {
        cairo_show_text(m_context, text);
    }
    cairo_restore(m_context);
}
