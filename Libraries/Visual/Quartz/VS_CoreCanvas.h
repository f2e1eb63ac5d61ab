#pragma once

#include "Canvas/VS_Canvas.h"
#include "Quartz/VS_LayerPictureCacheCG.h"

class VS_CoreCanvasDrawer;
typedef struct _cairo cairo_t;

// How a Cairo canvas reaches the window system's views. The engine links no
// window system: the program installs these (VS_CoreCanvas_UseWindowSystemViews)
// and until then a view canvas cannot begin a frame.
struct VS_CoreCanvasViewPort
{
    // The view's focused Cairo context, y down from its top left; null when
    // the view cannot draw.
    cairo_t* (*lockFocus)(void* view) = nullptr;
    void (*unlockFocus)(void* view, int flush) = nullptr;
    // Height of the view in pixels (the y flip of its device space).
    double (*height)(void* view) = nullptr;
    void (*fillWithColor)(void* view, float r, float g, float b, float a) = nullptr;
    void (*cacheImage)(void* view) = nullptr;
    void (*cacheImageInRect)(void* view, const RECT& rect) = nullptr;
    void (*restoreCachedImage)(void* view) = nullptr;
    void (*setNeedsDisplay)(void* view) = nullptr;
    void (*setSurfaceBehindWindow)(void* view) = nullptr;
};
VS_CoreCanvasViewPort& VS_CoreCanvas_ViewPort();
// Installs the window system's views (the program calls it once at launch).
void VS_CoreCanvas_UseWindowSystemViews();

// The Cairo implementation of the canvas interface (canvas kind 2). It
// keeps the interface's state, binds the context and matrices to its drawer
// at the start of a frame and brings the builder's vertices and paths into
// device pixels (y up) itself: Cairo has neither a depth buffer nor a vertex
// transformation, so vertices behind the far plane are dropped here and
// every primitive is drawn in one colour.
class VS_CoreCanvas : public virtual VS_Canvas
{
public:
    VS_CoreCanvas();
    ~VS_CoreCanvas() override;

    virtual void DrawBitmapInFrame(const BM_Bitmap& bitmap, const UT_Vector3& p0, const UT_Vector3& p1,
                                   const UT_Vector3& p2);
    virtual bool CreateDrawer();
    VS_CoreCanvasDrawer* GetDrawer() const { return m_drawer; }

    // Builder operations.
    void ExecuteCanvasObj(VS_CanvasObj*) override {}
    void SetDepthTest(int32_t enable, int32_t compare) override;
    bool BeginTexture() override { return false; }
    VS_CanvasTextureObj* EndTexture() override { return nullptr; }
    void FillVertexColors() override;
    VS_CanvasObj* CreateCanvasObj() override;
    void DrawBezierPaths() override;
    void DrawBitmap(BM_Bitmap& bitmap) override;
    void SetColor(const VS_Color& c) override;
    void DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                              VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                  VS_CanvasTextureObj* tex) override;
    void DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i) override;
    void DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t, VS_CanvasTextureObj* tex) override;
    void DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                         VS_CanvasTextureObj* tex) override;
    void DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                           VS_CanvasTextureObj* tex) override;
    void DrawLines(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPoints(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPath(VS_PathList* paths, const VS_GradientData& paint, int32_t stroke) override;
    void SetProjectionMatrixNow(const UT_Matrix4& m) override;
    void SetModelViewMatrixNow(const UT_Matrix4& m) override;
    void SetDepthFuncNow(int32_t code) override { m_depthFunc = code; }
    void SetAntialiasingNow(int32_t flag) override;
    void SetBlendingNow(int32_t flag) override;
    void SetExtraFlagNow(int32_t) override {}
    void SetLineWidthNow(int32_t width) override;
    void SetPointSizeNow(int32_t size) override;
    void GetProjectionMatrix(UT_Matrix4& out) override { out = m_projection; }
    void GetModelViewMatrix(UT_Matrix4& out) override { out = m_modelView; }
    void GetDeviceMatrix(UT_Matrix4& out) override;
    int32_t IsDepthTestEnabled() override { return m_depthTest; }
    int32_t IsDepthCompareEnabled() override { return m_depthCompare; }
    int32_t GetDepthFunc() override { return m_depthFunc; }

    // Canvas operations.
    void AttachToView(void* view) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    bool AttachToBitmap(int32_t, int32_t, int32_t) override { return false; }
    bool BeginDrawing(const RECT* rect, int32_t clear) override;
    void EndDrawing(int32_t swap) override;
    void SetBackgroundColor(const uint8_t* rgba) override;
    uint32_t GetBackgroundColor() override;
    int32_t SetXorMode(int32_t flag) override;
    void* GetNativeContext() override { return m_drawing ? m_context : nullptr; }
    void Reserved() override {}
    void ReadPixels(VS_PixelRecord&) override {}
    void FreePixels(VS_PixelRecord&) override {}
    void SetPixelSpace(int32_t flag) override;
    uint32_t ReadPixel(int32_t x, int32_t y) override;
    void ClearDepth() override {}
    int32_t SupportsBackgroundRestore() override { return 1; }
    void EnableStencil(int32_t flag) override { m_stencil = flag; }
    void SaveBackground() override;
    void SaveBackgroundRect(const RECT& rect) override;
    void RestoreBackground() override;
    void DiscardBackground() override;
    void CopyToView() override {}
    int32_t GetCanvasKind() override { return kQuartz; }

    int32_t IsDrawing() const { return m_drawing; }
    // Pictures of unchanged layers, painted instead of drawn again.
    VS_LayerPictureCacheCG& LayerPictures() { return m_layerPictures; }
    bool UsesLayerPictures() const { return m_usesLayerPictures; }
    void SetUsesLayerPictures(bool flag) { m_usesLayerPictures = flag; }
    bool IsFrameClear() const { return m_frameClear; }
    void SetFrameClear(bool clear) { m_frameClear = clear; }
    // Far-plane clipping of a device-space vertex list of the given kind.
    static void ClipVerticesToDepth(VS_VertexArray& vertices, int32_t kind);

protected:
    // Binds the context, matrices and flags to the drawer for a new frame.
    void BindDrawer(cairo_t* context);
    // Paints the layer pictures that wait for the next drawing: called
    // before anything else is drawn, read or the frame ends.
    void PaintWaitingPictures()
    {
        if (m_drawing) {
            // A picture drawn into its own surface must not take the
            // frame's clear with it.
            if (m_clearPending && !m_layerPictures.IsRasterising()) {
                if (!m_layerPictures.CopiesOverFrame())
                    ClearFrameNow();
                m_clearPending = false;
            }
            m_layerPictures.Flush();
        }
        m_frameClear = false;
    }
    // Clears the frame to transparency; a frame's clear may wait for the
    // first drawing, which copied pictures make needless.
    void ClearFrameNow();

    UT_Matrix4 m_projection = UT_Matrix4::Identity();
    UT_Matrix4 m_modelView = UT_Matrix4::Identity();
    uint8_t m_background[4] = {0, 0, 0, 255};
    VS_CoreCanvasDrawer* m_drawer = nullptr;
    int32_t m_drawing = 0;
    cairo_t* m_context = nullptr;
    int32_t m_depthTest = 0;
    int32_t m_depthCompare = 0;
    int32_t m_viewport[4] = {0, 0, 0, 0};
    int32_t m_xorMode = 0;
    VS_LayerPictureCacheCG m_layerPictures;
    bool m_usesLayerPictures = true;
    // The frame holds nothing but its clear to transparency: true from the
    // clear until anything is drawn (or read).
    bool m_frameClear = false;
    // The clear to transparency has not been done yet: done before the
    // first drawing or read, unless pictures are copied over the frame.
    bool m_clearPending = false;

private:
    // A replayed primitive arrives in model coordinates: a transformed copy
    // goes to the drawer. The builder's own arrays are prepared in place.
    const VS_VertexArray* Prepared(VS_VertexArray* v, VS_VertexArray& scratch, int32_t kind);
};
