#include "OpenGL/VS_BitmapCanvasGL.h"

#include "OpenGL/VS_GradientGL.h"

#include "Bitmap/BM_PixelMap.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

namespace {

// Where red, green, blue and alpha sit in a pixel of a bitmap the canvas can
// draw into.
struct VS_BitmapCanvasGLOrder
{
    int r, g, b, a;
};

bool VS_BitmapCanvasGLOrderOf(const BM_Bitmap& map, VS_BitmapCanvasGLOrder* out)
{
    switch (map.GetPixelFormat()) {
    case kBM_FormatArgb32: *out = {1, 2, 3, 0}; return true;
    case kBM_FormatRgba32: *out = {0, 1, 2, 3}; return true;
    case kBM_FormatBgra32: *out = {2, 1, 0, 3}; return true;
    default: return false;
    }
}

bool VS_BitmapCanvasGLDrawable(const BM_Bitmap* map)
{
    VS_BitmapCanvasGLOrder order{0, 1, 2, 3};
    return map && !map->IsEmpty() && map->GetWidth() > 0 && map->GetHeight() > 0 &&
           map->GetRowBytes() >= std::size_t(map->GetWidth()) * 4 && VS_BitmapCanvasGLOrderOf(*map, &order);
}

// OpenGL's rows run bottom first and its pixels are RGBA bytes; the bitmap's
// rows run top first in the bitmap's own byte order.
void VS_BitmapCanvasGLToBitmap(const std::vector<uint8_t>& rgba, BM_Bitmap& map)
{
    VS_BitmapCanvasGLOrder o{0, 1, 2, 3};
    VS_BitmapCanvasGLOrderOf(map, &o);
    const std::size_t w = map.GetWidth(), h = map.GetHeight();
    for (std::size_t y = 0; y < h; ++y) {
        const uint8_t* src = rgba.data() + (h - 1 - y) * w * 4;
        uint8_t* dst = map.GetPixels() + y * map.GetRowBytes();
        for (std::size_t x = 0; x < w; ++x, src += 4, dst += 4) {
            dst[o.r] = src[0];
            dst[o.g] = src[1];
            dst[o.b] = src[2];
            dst[o.a] = src[3];
        }
    }
}

std::vector<uint8_t> VS_BitmapCanvasGLFromBitmap(const BM_Bitmap& map)
{
    VS_BitmapCanvasGLOrder o{0, 1, 2, 3};
    VS_BitmapCanvasGLOrderOf(map, &o);
    const std::size_t w = map.GetWidth(), h = map.GetHeight();
    std::vector<uint8_t> rgba(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        const uint8_t* src = map.GetPixels() + y * map.GetRowBytes();
        uint8_t* dst = rgba.data() + (h - 1 - y) * w * 4;
        for (std::size_t x = 0; x < w; ++x, src += 4, dst += 4) {
            dst[0] = src[o.r];
            dst[1] = src[o.g];
            dst[2] = src[o.b];
            dst[3] = src[o.a];
        }
    }
    return rgba;
}

} // namespace

VS_BitmapCanvasGL::VS_BitmapCanvasGL() { m_depth = 32; }

VS_BitmapCanvasGL::VS_BitmapCanvasGL(int32_t width, int32_t height, int32_t depth)
{
    // The depth is only that of the first bitmap: a canvas whose bitmap is
    // taken away makes no other.
    m_depth = 0;
    AttachToBitmap(width, height, depth);
}

VS_BitmapCanvasGL::VS_BitmapCanvasGL(VS_Canvas& other)
{
    m_depth = 32;
    CopyStateFrom(other);
}

VS_BitmapCanvasGL::~VS_BitmapCanvasGL() = default;

uint32_t VS_BitmapCanvasGL::ColorBuffer() const
{
    // The framebuffer object's one colour buffer is what a window's front
    // buffer would be.
    return GL_COLOR_ATTACHMENT0;
}

bool VS_BitmapCanvasGL::CreateOffScreenContext()
{
    ReleaseContext();
    if (!VS_BitmapCanvasGLDrawable(m_bitmap))
        return false;
    // The context gets no memory of its own to flush into: the frame is
    // copied into the bitmap by EndDrawing, in the bitmap's order.
    m_context = GLContext_CreateOffScreenContext(nullptr, int(m_bitmap->GetWidth()), int(m_bitmap->GetHeight()), 0);
    if (!m_context)
        return false;
    return MakeCurrent();
}

void VS_BitmapCanvasGL::ApplyProjection(const UT_Matrix4& m) { SetProjectionMatrix(m); }

bool VS_BitmapCanvasGL::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    if (!m_bitmap) {
        if (depth != 32 || width <= 0 || height <= 0)
            return false;
        auto* map = new BM_PixelMap<BM_PixelArgb32>(uint32_t(width), uint32_t(height));
        if (map->IsEmpty()) {
            delete map;
            return false;
        }
        m_bitmap = map;
        m_ownsBitmap = 1;
        m_bufferSize = uint32_t(map->GetBufferSize());
    }
    if (!CreateOffScreenContext())
        return false;
    return InitGLState();
}

void VS_BitmapCanvasGL::SetBitmap(BM_Bitmap* bitmap, bool owns)
{
    // The old context's framebuffer had the old bitmap's size.
    ReleaseContext();
    VS_BitmapCanvas::SetBitmap(bitmap, owns);
    if (bitmap && CreateOffScreenContext())
        InitGLState();
}

void VS_BitmapCanvasGL::DetachBitmap(BM_Bitmap** out)
{
    ReleaseContext();
    VS_BitmapCanvas::DetachBitmap(out);
}

void VS_BitmapCanvasGL::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (x == m_viewport[0] && y == m_viewport[1] && width == m_viewport[2] && height == m_viewport[3])
        return;
    LayWaitingPictures();
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    static_cast<VS_Canvas*>(this)->AttachToBitmap(width, height, m_depth);
    VS_CanvasGL::SetViewport(x, y, width, height);
}

bool VS_BitmapCanvasGL::BeginDrawing(const RECT*, int32_t clear)
{
    if (!m_bitmap || !MakeCurrent())
        return false;
    // Pictures left waiting by a frame that never ended.
    LayWaitingPictures();
    m_drawing = 1;
    ++m_frameCount;
    glDrawBuffer(ColorBuffer());
    if (!clear)
        LoadBitmap();
    SetCapability(GL_BLEND, m_blending);
    SetCapability(GL_COLOR_LOGIC_OP, m_xorMode);
    SetCapability(GL_LINE_SMOOTH, m_antialiasing);
    SetCapability(GL_POLYGON_SMOOTH, m_antialiasing);
    if (clear)
        ClearToBackground();
    // With the depth test on the frame's drawing writes depth from the start.
    m_depthWritten = m_depthWritten || m_depthTest != 0;
    SetCapability(GL_DEPTH_TEST, m_depthTest);
    glDepthMask(m_depthTest != 0 ? GL_TRUE : GL_FALSE);
    glDepthFunc(m_depthCompare ? GL_LEQUAL : GL_ALWAYS);
    LoadFrameMatrices();
    return true;
}

void VS_BitmapCanvasGL::EndDrawing(int32_t)
{
    LayWaitingPictures();
    const bool framed = m_drawing != 0;
    m_drawing = 0;
    glFlush();
    // Only a frame of this canvas's own is copied: outside one the bitmap
    // may hold pictures put there by others.
    if (framed && m_bitmap && HoldsCurrentContext())
        StoreBitmap();
}

void VS_BitmapCanvasGL::LoadBitmap()
{
    // Raw pixels, untouched by the frame's blending, logic operation, depth
    // or stencil test, and by its matrices.
    const GLboolean stencil = glIsEnabled(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2i(-1, -1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const std::vector<uint8_t> rgba = VS_BitmapCanvasGLFromBitmap(*m_bitmap);
    glDrawPixels(GLsizei(m_bitmap->GetWidth()), GLsizei(m_bitmap->GetHeight()), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    if (stencil)
        glEnable(GL_STENCIL_TEST);
}

void VS_BitmapCanvasGL::StoreBitmap()
{
    std::vector<uint8_t> rgba(std::size_t(m_bitmap->GetWidth()) * m_bitmap->GetHeight() * 4);
    glReadBuffer(ColorBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, GLsizei(m_bitmap->GetWidth()), GLsizei(m_bitmap->GetHeight()), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    VS_BitmapCanvasGLToBitmap(rgba, *m_bitmap);
}

bool VS_BitmapCanvasGL::DrawGradient(VS_BitmapCanvasGL& canvas, const CM_Color* color,
                                     GR_GraphicOpsColorTransform* transform, const GR_GradientGeometry& axis,
                                     const float area[4])
{
    int32_t width = 0, height = 0;
    canvas.GetViewport(nullptr, nullptr, &width, &height);
    if (static_cast<uint32_t>(width) <= 1 || static_cast<uint32_t>(height) <= 1)
        return false;
    // The shading goes to the current context: without a frame of the
    // canvas's own that would be whichever context happened to be current.
    if (!canvas.BeginDrawing(nullptr, 0))
        return false;
    const bool drawn = VS_DrawGradientGL(color, transform, axis, area, width, height);
    canvas.EndDrawing(1);
    return drawn;
}
