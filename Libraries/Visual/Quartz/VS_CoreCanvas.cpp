/*
 * Implements the Cairo canvas. Builder calls arrive as vertex arrays, paths, bitmaps and state;
 * they are brought into device pixels here and handed to VS_CoreCanvasDrawer, which makes the
 * Cairo path calls. A view frame runs BeginDrawing, which locks the view's focus through the
 * installed hooks, flips y and binds the context, viewport, matrices and flags to the drawer.
 * Drawing follows, and EndDrawing then restores the context, unlocks the view and clears the
 * builder arrays. Each method that hands drawing to the drawer first paints waiting layer
 * pictures. The matrix, antialiasing and blending setters store their value and forward it only
 * inside a frame; BindDrawer replays the stored values at the next frame.
 */
#include "Quartz/VS_CoreCanvas.h"

#include "Quartz/GR_LayerRendererCG.h"
#include "Quartz/VS_CoreCanvasDrawer.h"
#include "Quartz/VS_CoreCanvasObj.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/WinTypes.h"

#include <cairo.h>

#include <cstring>

VS_CoreCanvasViewPort& VS_CoreCanvas_ViewPort()
{
    // One hook table shared by all canvases, made on first use. Every hook is null until the
    // program installs it.
    static VS_CoreCanvasViewPort port;
    return port;
}

VS_CoreCanvas::VS_CoreCanvas()
{
    SetLayerRenderer(new GR_LayerRendererCG);
}

VS_CoreCanvas::~VS_CoreCanvas()
{
    VS_CanvasObjManager::Instance().RemoveCanvas(this);
    ClearArrays();
    // The canvas owns the drawer that CreateDrawer made.
    delete m_drawer;
}

bool VS_CoreCanvas::CreateDrawer()
{
    // One drawer per canvas: later calls keep the existing one.
    if (!m_drawer)
        m_drawer = new VS_CoreCanvasDrawer;
    return m_drawer != nullptr;
}

void VS_CoreCanvas::DrawBitmapInFrame(const BM_Bitmap& bitmap, const UT_Vector3& p0, const UT_Vector3& p1,
                                      const UT_Vector3& p2)
{
    // Outside a frame, or with no drawer, the call does nothing.
    if (!m_drawer || !m_drawing)
        return;
    PaintWaitingPictures();
    m_drawer->DrawBitmapInFrame(bitmap, p0, p1, p2);
}

void VS_CoreCanvas::SetDepthTest(int32_t enable, int32_t compare)
{
    // Only stored and reported back through IsDepthTestEnabled and IsDepthCompareEnabled; nothing
    // here tests depth.
    m_depthTest = enable;
    m_depthCompare = compare;
}

void VS_CoreCanvas::FillVertexColors()
{
    VS_ColorArray* colors = CurrentColors();
    if (!colors)
        return;
    // The colour array becomes a single word of the current paint, which matches the drawer's use
    // of only the first colour.
    colors->clear();
    colors->push_back(VS_ColorWord(GetPaint()));
}

VS_CanvasObj* VS_CoreCanvas::CreateCanvasObj()
{
    return new VS_CoreCanvasObj(this);
}

namespace {

// The box covers every point of every path, control points included. With no points it returns a
// default UT_Rect.
UT_Rect VS_CoreCanvasPathBox(const VS_PathList& paths)
{
    GR_Box2d box;
    for (const GR_BezierPath2d& path : paths) {
        for (const UT_Point2f& p : path.points)
            box.AddPoint(GR_Point2d(p.x, p.y), 1);
    }
    if (box.empty)
        return UT_Rect();
    return UT_Rect(box.minX, box.minY, box.maxX, box.maxY);
}

} // namespace

void VS_CoreCanvas_SetGradientRect(VS_CoreCanvasDrawer& drawer, const VS_PathList* paths)
{
    // A null path list gives a default rectangle.
    drawer.SetGradientRect(paths ? VS_CoreCanvasPathBox(*paths) : UT_Rect());
}

void VS_CoreCanvas::DrawBezierPaths()
{
    UT_Matrix4 d;
    // Identity when there is no drawer.
    GetDeviceMatrix(d);
    if (VS_VertexArray* vertices = CurrentVertices()) {
        d.TransformPoints(*vertices);
        // Builder vertices are transformed in place; later draw calls pass this same array through
        // Prepared untouched.
        ClipVerticesToDepth(*vertices, GetPrimitiveKind());
    }
    if (VS_PathList* paths = CurrentPaths()) {
        // The gradient rectangle is taken before the paths are transformed, so it is in the paths'
        // incoming coordinates. Only filled paths with a gradient set it.
        if (GetPaint().HasGradient() && GetPrimitiveKind() == VS_OpPathFill && m_drawer)
            VS_CoreCanvas_SetGradientRect(*m_drawer, paths);
        for (GR_BezierPath2d& path : *paths)
            VS_TransformPath(d, path);
    }
}

void VS_CoreCanvas::ClipVerticesToDepth(VS_VertexArray& v, int32_t kind)
{
    // Lines and points are not clipped here; the drawer drops any of them whose z lies outside
    // (-1, 1).
    if (kind == VS_OpLines || kind == VS_OpPoints || v.empty())
        return;
    // Indexed primitives are not clipped: dropping or inserting vertices
    // would leave their indices pointing at the wrong ones.
    if (VS_RecordLayout::IsIndexed(static_cast<uint32_t>(kind)))
        return;
    // A vertex beyond the far plane (z > 1) is dropped; a copy with z = -2 marks where the line
    // strip restarts. For z = [0.5, 2, 2, 0.3, 0.4] the output is [mark(v0), v0, mark(v3), v3,
    // v4], so DrawLineStrip moves to v3 instead of joining v0 to it.
    auto clipped = [](const UT_Vector3& p) { return p.z > 1.0f; };
    auto mark = [](UT_Vector3 p) {
        p.z = -2.0f;
        return p;
    };
    VS_VertexArray out;
    out.reserve(v.size() + 4);
    size_t k = 0;
    while (k < v.size() && clipped(v[k]))
        ++k;
    // When every vertex is clipped, the list is emptied.
    if (k == v.size()) {
        v.clear();
        return;
    }
    if (k > 0)
        out.push_back(mark(v[k]));
    out.push_back(k > 0 ? v[k] : mark(v[k]));
    ++k;
    while (k < v.size()) {
        if (!clipped(v[k])) {
            out.push_back(v[k++]);
            continue;
        }
        const UT_Vector3 before = v[k - 1];
        while (k < v.size() && clipped(v[k]))
            ++k;
        out.push_back(before);
        if (k == v.size())
            break;
        out.push_back(mark(v[k]));
        out.push_back(v[k++]);
    }
    v.swap(out);
}

const VS_VertexArray* VS_CoreCanvas::Prepared(VS_VertexArray* v, VS_VertexArray& scratch, int32_t kind)
{
    // Null and the builder's own array pass through; DrawBezierPaths has already transformed and
    // clipped the builder's array.
    if (!v || v == CurrentVertices())
        return v;
    // The scratch copy lives in the caller, so the returned pointer stays valid until the drawer
    // call returns.
    scratch = *v;
    UT_Matrix4 d;
    GetDeviceMatrix(d);
    d.TransformPoints(scratch);
    ClipVerticesToDepth(scratch, kind);
    return &scratch;
}

void VS_CoreCanvas::DrawBitmap(BM_Bitmap& bitmap)
{
    if (!m_drawer || !m_drawing)
        return;
    PaintWaitingPictures();
    m_drawer->DrawBitmap(bitmap);
}

void VS_CoreCanvas::SetColor(const VS_Color& c)
{
    VS_CanvasObjBuilder::SetColor(c);
    // The drawer also takes the colour outside a frame, so the next frame's fill and stroke use
    // it.
    Paint() = c;
    if (m_drawer)
        m_drawer->SetColor(GetPaint());
}

// Returns outside a frame, paints waiting pictures, then declares the local that Prepared may copy
// into; it must outlive the drawer call.
#define VS_CORECANVAS_GUARD()                                                                                         \
    if (!m_drawer || !m_drawing)                                                                                     \
        return;                                                                                                      \
    PaintWaitingPictures();                                                                                          \
    VS_VertexArray scratch

// Texture coordinates and texture objects are ignored: this drawer draws no textures.
void VS_CoreCanvas::DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray*,
                                         VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawIndexedTriangles(Prepared(v, scratch, VS_OpIndexedTriangles), c, i);
}

void VS_CoreCanvas::DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                           VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawIndexedTriangleFan(Prepared(v, scratch, VS_OpIndexedTriangleFan), c, i);
}

void VS_CoreCanvas::DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                             VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawIndexedTriangleStrip(Prepared(v, scratch, VS_OpIndexedTriangleStrip), c, i);
}

void VS_CoreCanvas::DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawIndexedLines(Prepared(v, scratch, VS_OpIndexedLines), c, i);
}

void VS_CoreCanvas::DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawTriangles(Prepared(v, scratch, VS_OpTriangles), c);
}

void VS_CoreCanvas::DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawTriangleFan(Prepared(v, scratch, VS_OpTriangleFan), c);
}

void VS_CoreCanvas::DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*,
                                      VS_CanvasTextureObj*)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawTriangleStrip(Prepared(v, scratch, VS_OpTriangleStrip), c);
}

void VS_CoreCanvas::DrawLines(VS_VertexArray* v, VS_ColorArray* c)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawLines(Prepared(v, scratch, VS_OpLines), c);
}

void VS_CoreCanvas::DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawLineStrip(Prepared(v, scratch, VS_OpLineStrip), c);
}

void VS_CoreCanvas::DrawPoints(VS_VertexArray* v, VS_ColorArray* c)
{
    VS_CORECANVAS_GUARD();
    m_drawer->DrawPoints(Prepared(v, scratch, VS_OpPoints), c);
}

#undef VS_CORECANVAS_GUARD

void VS_CoreCanvas::DrawPath(VS_PathList* paths, const VS_GradientData& paint, int32_t stroke)
{
    if (!m_drawer || !m_drawing)
        return;
    PaintWaitingPictures();
    // Any non-zero stroke becomes mode 1 (stroke) and zero becomes mode 0 (fill); the drawer's
    // mode 2 is not asked for here.
    m_drawer->DrawPaths(paths, paint, stroke ? 1 : 0);
}

void VS_CoreCanvas::SetProjectionMatrixNow(const UT_Matrix4& m)
{
    // Always stored; forwarded only in a frame, otherwise BindDrawer sends it at the next frame.
    m_projection = m;
    if (m_drawing && m_drawer)
        m_drawer->SetProjectionMatrix(m);
}

void VS_CoreCanvas::SetModelViewMatrixNow(const UT_Matrix4& m)
{
    m_modelView = m;
    if (m_drawing && m_drawer)
        m_drawer->SetModelViewMatrix(m);
}

void VS_CoreCanvas::SetAntialiasingNow(int32_t flag)
{
    m_antialiasing = flag;
    if (m_drawing && m_drawer)
        m_drawer->SetAntialiasing(flag != 0);
}

void VS_CoreCanvas::SetBlendingNow(int32_t flag)
{
    m_blending = flag;
    if (m_drawing && m_drawer)
        m_drawer->SetBlending(flag != 0);
}

void VS_CoreCanvas::SetLineWidthNow(int32_t width)
{
    // Not stored on the canvas. The drawer applies the width only to a context it already holds,
    // and BindDrawer resets the width to 1 at each frame.
    if (m_drawer)
        m_drawer->SetLineWidth(width);
}

void VS_CoreCanvas::SetPointSizeNow(int32_t size)
{
    if (m_drawer)
        m_drawer->SetPointSize(size);
}

void VS_CoreCanvas::GetDeviceMatrix(UT_Matrix4& out)
{
    if (!m_drawer) {
        out = UT_Matrix4::Identity();
        return;
    }
    // The drawer's own matrices are those of the frame; outside one, and
    // in pixel space, the canvas's stored ones are what callers mean.
    out = m_drawer->GetDeviceMatrix();
}

void VS_CoreCanvas::AttachToView(void* view)
{
    // The view is kept even when no drawer can be made; the surface hook is optional.
    m_view = view;
    if (!CreateDrawer())
        return;
    if (VS_CoreCanvas_ViewPort().setSurfaceBehindWindow)
        VS_CoreCanvas_ViewPort().setSurfaceBehindWindow(view);
}

void VS_CoreCanvas::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Waiting pictures are painted under the old viewport before it changes.
    PaintWaitingPictures();
    // The drawer takes corners, not a size; x + width is summed in double. The viewport (10, 20,
    // 300, 200) becomes the rectangle (10, 20, 310, 220).
    m_viewport[0] = x, m_viewport[1] = y, m_viewport[2] = width, m_viewport[3] = height;
    if (m_drawer)
        m_drawer->SetViewportRect(UT_Rect(x, y, double(x) + width, double(y) + height));
}

void VS_CoreCanvas::GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    if (x)
        *x = m_viewport[0];
    if (y)
        *y = m_viewport[1];
    if (width)
        *width = m_viewport[2];
    if (height)
        *height = m_viewport[3];
}

// BeginDrawing sets m_drawing to 1 before calling this, which is why the two Now setters at the
// end reach the drawer.
void VS_CoreCanvas::BindDrawer(cairo_t* context)
{
    m_context = context;
    cairo_set_line_width(context, 1.0);
    // Each frame starts with a pen of width 1 and round caps.
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    // Strokes turn round, as the OpenGL back end draws them: a mitred
    // corner would stick out far past the pen at every sharp turn.
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    m_drawer->SetContext(context);
    m_drawer->SetViewportRect(UT_Rect(m_viewport[0], m_viewport[1], double(m_viewport[0]) + m_viewport[2],
                                      double(m_viewport[1]) + m_viewport[3]));
    m_drawer->SetProjectionMatrix(m_projection);
    m_drawer->SetModelViewMatrix(m_modelView);
    SetAntialiasingNow(m_antialiasing);
    SetBlendingNow(m_blending);
}

void VS_CoreCanvas::ClearFrameNow()
{
    cairo_t* context = m_drawer ? m_drawer->GetContext() : nullptr;
    if (!context)
        return;
    cairo_save(context);
    // CLEAR erases everything inside the clip to transparency whatever the source; save and
    // restore return the operator.
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_restore(context);
}

bool VS_CoreCanvas::BeginDrawing(const RECT*, int32_t clear)
{
    const VS_CoreCanvasViewPort& port = VS_CoreCanvas_ViewPort();
    // A view canvas needs a drawer, a view and the installed lockFocus hook.
    if (!m_drawer || !m_view || !port.lockFocus)
        return false;
    cairo_t* context = port.lockFocus(m_view);
    // A view that cannot draw leaves the canvas outside a frame.
    if (!context)
        return false;
    // Pictures left waiting by a frame that never ended.
    PaintWaitingPictures();
    m_drawing = 1;
    ++m_frameCount;
    // A view clear is always opaque: the background's alpha byte is not used.
    if (clear && port.fillWithColor)
        port.fillWithColor(m_view, m_background[0] / 255.0f, m_background[1] / 255.0f, m_background[2] / 255.0f,
                           1.0f);
    cairo_save(context);
    // Translating by the height and negating y makes device y run up from the bottom. With a
    // height of 600, device y 0 lands at view y 600. With no height hook, y is only negated.
    const double height = port.height ? port.height(m_view) : 0.0;
    cairo_translate(context, 0.0, height);
    cairo_scale(context, 1.0, -1.0);
    BindDrawer(context);
    return true;
}

void VS_CoreCanvas::EndDrawing(int32_t swap)
{
    PaintWaitingPictures();
    // Balances the save in BeginDrawing; m_context was set by BindDrawer.
    if (m_drawing && m_context)
        cairo_restore(m_context);
    m_drawing = 0;
    // The view is unlocked whenever the hook exists, even when no frame was open; a non-zero swap
    // asks it to flush.
    if (m_view && VS_CoreCanvas_ViewPort().unlockFocus)
        VS_CoreCanvas_ViewPort().unlockFocus(m_view, swap ? 1 : 0);
    ClearArrays();
}

void VS_CoreCanvas::SetBackgroundColor(const uint8_t* rgba)
{
    // The four bytes are r, g, b, a, as BeginDrawing reads them.
    std::memcpy(m_background, rgba, 4);
}

uint32_t VS_CoreCanvas::GetBackgroundColor()
{
    uint32_t word;
    // The bytes are read in memory order, so the word's numeric value follows the machine's byte
    // order.
    std::memcpy(&word, m_background, 4);
    return word;
}

int32_t VS_CoreCanvas::SetXorMode(int32_t flag)
{
    const int32_t previous = m_xorMode;
    m_xorMode = flag;
    return previous;
}

void VS_CoreCanvas::SetPixelSpace(int32_t flag)
{
    // Does nothing outside a frame. Only the drawer's matrices change; the canvas's stored ones
    // remain for flag 0.
    if (!m_drawing || !m_drawer)
        return;
    if (flag) {
        const float x = static_cast<float>(m_viewport[0]), y = static_cast<float>(m_viewport[1]);
        const float width = static_cast<float>(static_cast<uint32_t>(m_viewport[2]));
        const float height = static_cast<float>(static_cast<uint32_t>(m_viewport[3]));
        UT_Matrix4 p = UT_Matrix4::Identity();
        // Maps viewport pixels to -1..1 with y negated. For the viewport (0, 0, 800, 600), x 0
        // gives (0 - 400) * 2/800 = -1 and y 0 gives (0 - 300) * -2/600 = 1.
        p.Translate(UT_Vector3(-(x + width * 0.5f), -(y + height * 0.5f), 0.0));
        p.Scale(2.0f / width, -2.0f / height, 1.0f);
        m_drawer->SetProjectionMatrix(p);
        m_drawer->SetModelViewMatrix(UT_Matrix4::Identity());
    } else {
        m_drawer->SetProjectionMatrix(m_projection);
        m_drawer->SetModelViewMatrix(m_modelView);
    }
}

uint32_t VS_CoreCanvas::ReadPixel(int32_t, int32_t)
{
    // A view canvas cannot read back; every pixel reads as opaque black.
    return VS_MakeColorWord(0, 0, 0, 255);
}

void VS_CoreCanvas::SaveBackground()
{
    PaintWaitingPictures();
    // Marked as saved even when the cacheImage hook is missing.
    m_backgroundSaved = 1;
    if (VS_CoreCanvas_ViewPort().cacheImage)
        VS_CoreCanvas_ViewPort().cacheImage(m_view);
}

void VS_CoreCanvas::SaveBackgroundRect(const RECT& rect)
{
    PaintWaitingPictures();
    m_backgroundSaved = 1;
    if (VS_CoreCanvas_ViewPort().cacheImageInRect)
        VS_CoreCanvas_ViewPort().cacheImageInRect(m_view, rect);
}

void VS_CoreCanvas::RestoreBackground()
{
    const VS_CoreCanvasViewPort& port = VS_CoreCanvas_ViewPort();
    if (!m_view || !port.restoreCachedImage)
        return;
    PaintWaitingPictures();
    // Outside a frame the view is locked only for the restore and then unlocked with a flush;
    // inside a frame the restore draws into the open frame.
    if (!m_drawing) {
        if (!port.lockFocus || !port.lockFocus(m_view))
            return;
        port.restoreCachedImage(m_view);
        port.unlockFocus(m_view, 1);
        return;
    }
    port.restoreCachedImage(m_view);
}

void VS_CoreCanvas::DiscardBackground()
{
    m_backgroundSaved = 0;
    if (m_view && VS_CoreCanvas_ViewPort().setNeedsDisplay)
        VS_CoreCanvas_ViewPort().setNeedsDisplay(m_view);
}
