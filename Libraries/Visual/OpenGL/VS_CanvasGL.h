#pragma once

#include "Canvas/GR_PixelBuffer.h"
#include "Canvas/VS_Canvas.h"
#include "GraphicsContexts/GLContext.h"
#include "OpenGL/VS_LayerPictureCacheGL.h"
#include "Types/WinRect.h"

#include <cstdint>

class BM_Bitmap;

// The OpenGL canvas: draws into the context of an OpenGL view, or, after
// AttachToBitmap, into an off-screen context whose pixels land in the
// canvas's pixel buffer. Fixed-function pipeline with vertex arrays. Most
// state changes only touch OpenGL inside a frame (BeginDrawing to
// EndDrawing); outside one they are stored for the next BeginDrawing.
class VS_CanvasGL : public virtual VS_Canvas
{
public:
    VS_CanvasGL();
    ~VS_CanvasGL() override;

    // Own operations, immediate whatever the drawing flag. They hide the
    // builder's operations of the same names: drawing code reaches those
    // through a VS_Canvas pointer.
    virtual void Color(const uint8_t* rgba);
    virtual void Vertex(const UT_Vector3& p);
    virtual void BeginTriangleFan();
    virtual void BeginTriangleStrip();
    virtual void BeginTriangles();
    virtual void BeginLineStrip();
    virtual void BeginPoints();
    virtual void BeginLines();
    virtual void End();
    virtual bool CreateOffScreenContext();
    virtual bool InitGLState();

    bool MakeCurrent();
    // Makes the canvas's context current unless it is already; false without
    // one, so that nothing is read from or drawn into a foreign context.
    bool HoldsCurrentContext();
    bool CreateOnScreenContext(void* view);
    void SetCapability(uint32_t capability, int32_t value);
    void ApplyLineSmoothing(int32_t flag);
    // False on renderers whose name contains "GeForce" and on Mesa's
    // software rasterizers (llvmpipe, softpipe, swrast): their line
    // smoothing is never switched on.
    static bool AllowsLineSmoothing(const char* rendererName);
    static void LoadMatrix(const UT_Matrix4& m);
    void ReadPixelsInto(int32_t x, int32_t y, int32_t width, int32_t height, int32_t withAlpha, void* buffer);
    void DrawPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t withAlpha, const void* buffer);
    // Records the bitmap as textured quads into the open display list; false
    // without a list, without a context, or for a pixel format that has no
    // texture form (nothing recorded then).
    bool DrawBitmapTexture(const BM_Bitmap& bitmap);

    // Builder operations.
    void SetDepthTest(int32_t enable, int32_t compare) override;
    bool BeginTexture() override;
    VS_CanvasTextureObj* EndTexture() override;
    void DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                              VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                  VS_CanvasTextureObj* tex) override;
    void DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i) override;
    void DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t, VS_CanvasTextureObj* tex) override;
    void DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t, VS_CanvasTextureObj* tex) override;
    void DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                           VS_CanvasTextureObj* tex) override;
    void DrawLines(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPoints(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPath(VS_PathList*, const VS_GradientData&, int32_t) override {}
    void DrawBitmap(BM_Bitmap& bitmap) override { DrawBitmapTexture(bitmap); }
    void ExecuteCanvasObj(VS_CanvasObj* list) override;
    void SetProjectionMatrixNow(const UT_Matrix4& m) override;
    void SetModelViewMatrixNow(const UT_Matrix4& m) override;
    void SetDepthFuncNow(int32_t code) override;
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
    int32_t GetDepthFunc() override;

    // Canvas operations.
    void AttachToView(void* view) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;
    bool BeginDrawing(const RECT* rect, int32_t clear) override;
    void EndDrawing(int32_t swap) override;
    void SetBackgroundColor(const uint8_t* rgba) override;
    uint32_t GetBackgroundColor() override;
    int32_t SetXorMode(int32_t flag) override;
    void* GetNativeContext() override;
    void Reserved() override {}
    void ReadPixels(VS_PixelRecord& out) override;
    void FreePixels(VS_PixelRecord& pixels) override;
    void SetPixelSpace(int32_t flag) override;
    uint32_t ReadPixel(int32_t x, int32_t y) override;
    void EnableStencil(int32_t flag) override;
    void SaveBackground() override;
    void SaveBackgroundRect(const RECT& rect) override;
    void RestoreBackground() override;
    void DiscardBackground() override;
    void CopyToView() override;
    int32_t GetCanvasKind() override { return kOpenGL; }

    // Hands what the frame has drawn so far to the renderer without waiting
    // for it (a flush); only inside a frame.
    void SubmitDrawing();
    // Whether the last RestoreBackground drew anything.
    bool LastRestoreDrew() const { return m_lastRestoreDrew; }
    int32_t IsOffScreen() const { return m_offScreen; }
    int32_t IsDrawing() const { return m_drawing; }
    int32_t GetXorModeFlag() const { return m_xorMode; }
    // Pictures of unchanged layers, composited instead of drawn again.
    VS_LayerPictureCacheGL& LayerPictures() { return m_layerPictures; }
    bool UsesLayerPictures() const { return m_usesLayerPictures; }
    void SetUsesLayerPictures(bool flag) { m_usesLayerPictures = flag; }
    GR_PixelBuffer& PixelBuffer() { return m_pixelBuffer; }
    // Whether the frame holds nothing but its opaque clear to the background
    // colour: true from the clear until anything is drawn (or read).
    bool IsFrameFresh() const { return m_frameFresh; }
    void SetFrameFresh(bool fresh) { m_frameFresh = fresh; }
    const uint8_t* BackgroundRgba() const { return m_backgroundColor; }
    // The canvas whose context was made current last.
    static VS_CanvasGL* CurrentCanvas();

protected:
    // The colour buffer drawn to and read from: the back buffer of a view,
    // the framebuffer object's colour attachment off screen.
    virtual uint32_t ColorBuffer() const;
    // Ends the canvas's context, if any; it stops being the current canvas.
    void ReleaseContext();
    void ApplyDepthFunc(int32_t code);
    // A frame's opening steps: the opaque clear to the background colour (the
    // depth buffer too), and the canvas's matrices loaded.
    void ClearToBackground();
    void LoadFrameMatrices();
    void DrawArrays(uint32_t mode, VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i);
    void UseFlatShading(bool flat);
    // Whether every primitive of the draw has one colour on all its
    // vertices (i null: the vertices in order); false, with inRange false,
    // when an index lies past the vertices.
    static bool PrimitivesOfOneColor(uint32_t mode, const VS_ColorArray& c, const VS_IndexArray* i, size_t vertices,
                                     bool& inRange);
    // While only masks have written depth since the frame's clear, each
    // mask gets a level nearer than the one before: where an earlier mask
    // left its level, a later one still passes, so no mask needs its depth
    // reset (on Mesa's software rasteriser the reset box costs about a
    // full-frame quad for every mask).
    bool TakeMaskDepth(float& depth) override;
    // Lays the layer pictures that wait for the next drawing: called before
    // anything else is drawn, read or the frame ends.
    void LayWaitingPictures()
    {
        if (m_drawing)
            m_layerPictures.Flush();
        m_frameFresh = false;
    }

    int32_t m_offScreen = 0;
    GLContextRef m_context = nullptr;
    GR_PixelBuffer m_pixelBuffer;
    uint8_t* m_backgroundPixels = nullptr;
    size_t m_backgroundBytes = 0;
    UT_Matrix4 m_projection;
    UT_Matrix4 m_modelView;
    uint8_t m_backgroundColor[4] = {0, 0, 0, 0};
    int32_t m_depthTest = 0;
    int32_t m_depthCompare = 1;
    int32_t m_drawing = 0;
    int32_t m_viewport[4] = {0, 0, 0, 0};
    int32_t m_depth = 32;
    int32_t m_xorMode = 0;
    // Whether the context shades flat (see DrawArrays).
    bool m_flatShading = false;
    uint32_t m_textureName = 0;
    RECT m_backgroundRect{0, 0, 0, 0};
    bool m_lastRestoreDrew = false;
    VS_LayerPictureCacheGL m_layerPictures;
    bool m_usesLayerPictures = true;
    bool m_frameFresh = false;
    // Masks that took a depth level since the depth buffer was cleared, and
    // whether anything else has written depth since (then masks reset).
    int32_t m_maskLevels = 0;
    bool m_depthWritten = false;
    // Levels 2^-12 apart stay distinct in a depth buffer of 16 bits or
    // more; beyond the last level of a frame masks reset again.
    static constexpr int32_t kMaskLevelCount = 4096;
};
