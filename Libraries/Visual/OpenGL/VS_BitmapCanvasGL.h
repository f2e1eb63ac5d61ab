#pragma once

#include "Canvas/VS_BitmapCanvas.h"
#include "OpenGL/VS_CanvasGL.h"

class CM_Color;
class GR_GraphicOpsColorTransform;
struct GR_GradientGeometry;

// An off-screen OpenGL canvas whose frames land in its bitmap: 32-bit ARGB
// when it makes the bitmap itself (RGBA and BGRA bitmaps handed to it work
// too), first row at the top of the picture. OpenGL draws into a framebuffer
// of the bitmap's size, rows bottom first in RGBA order; every frame is
// copied into the bitmap in the bitmap's own order at EndDrawing, and a frame
// begun without clearing starts from the bitmap's current picture.
class VS_BitmapCanvasGL : public VS_CanvasGL, public virtual VS_BitmapCanvas
{
public:
    // No bitmap yet: the first SetViewport makes one of its size.
    VS_BitmapCanvasGL();
    // A bitmap of that size at once (only depth 32 makes one). Later
    // viewports of another size keep it.
    VS_BitmapCanvasGL(int32_t width, int32_t height, int32_t depth);
    // Takes over the other canvas's viewport (making a bitmap of its size),
    // background, matrices and drawing flags.
    explicit VS_BitmapCanvasGL(VS_Canvas& other);
    ~VS_BitmapCanvasGL() override;

    // Renders the colour's gradient along the axis into the canvas over its
    // current picture, with the canvas's matrices; `area` holds the filled
    // area's x, y, width and height. False, with nothing drawn anywhere,
    // when the canvas cannot begin a frame (no context of its own), its
    // viewport is a pixel or less, or the colour has no gradient to draw.
    static bool DrawGradient(VS_BitmapCanvasGL& canvas, const CM_Color* color, GR_GraphicOpsColorTransform* transform,
                             const GR_GradientGeometry& axis, const float area[4]);

    bool CreateOffScreenContext() override;
    virtual void ApplyProjection(const UT_Matrix4& m);

    // A new bitmap gets a new context over it; a detached one takes the
    // context with it, since nothing may be drawn for a bitmap that is gone.
    void SetBitmap(BM_Bitmap* bitmap, bool owns) override;
    void DetachBitmap(BM_Bitmap** out) override;

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;
    bool BeginDrawing(const RECT* rect, int32_t clear) override;
    void EndDrawing(int32_t swap) override;

    int32_t GetDepth() const { return m_depth; }

protected:
    uint32_t ColorBuffer() const override;

private:
    // The bitmap's picture into the framebuffer, and back.
    void LoadBitmap();
    void StoreBitmap();
};
