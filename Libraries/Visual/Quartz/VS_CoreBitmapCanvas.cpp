/*
 * Draws into a bitmap through Cairo. Attaching a bitmap creates the drawer, marks the bitmap
 * premultiplied and wraps it in a bitmap context; between BeginDrawing and EndDrawing the drawer
 * is bound to that context's Cairo context. Every change of bitmap first goes through
 * ReleaseBitmapContext, which paints waiting layer pictures and unhooks the drawer before the
 * context is released. BeginDrawing clears an opaque bitmap at once with the background colour.
 * For a bitmap with transparency, the clear waits until the first drawing or read.
 */
#include "Quartz/VS_CoreBitmapCanvas.h"

#include "Quartz/VS_CGBitmapContext.h"
#include "Quartz/VS_CoreCanvasDrawer.h"

#include "Bitmap/BM_PixelMap.h"

#include <cairo.h>

VS_CoreBitmapCanvas::~VS_CoreBitmapCanvas()
{
    ReleaseBitmapContext();
}

void VS_CoreBitmapCanvas::ReleaseBitmapContext()
{
    PaintWaitingPictures();
    // The drawer is unhooked only while it still points at this bitmap's context; a drawer bound
    // to another context keeps it.
    if (m_drawer && m_bitmapContext && m_drawer->GetContext() == m_bitmapContext->Context())
        m_drawer->SetContext(nullptr);
    VS_CGContextRelease(m_bitmapContext);
    m_bitmapContext = nullptr;
    // BindDrawer set m_context to this same Cairo context, so it goes with the bitmap context.
    m_context = nullptr;
}

bool VS_CoreBitmapCanvas::CreateBitmapContext()
{
    // Releasing first means a repeated call never leaves an old context alive. Without a bitmap
    // the canvas ends with no context and returns false.
    ReleaseBitmapContext();
    if (!m_bitmap)
        return false;
    m_bitmapContext = VS_CGBitmapContext::Create(*m_bitmap);
    return m_bitmapContext != nullptr;
}

void VS_CoreBitmapCanvas::SetBitmap(BM_Bitmap* bitmap, bool owns)
{
    // The old context was made over the old bitmap, so it goes before the base class swaps
    // bitmaps.
    ReleaseBitmapContext();
    VS_BitmapCanvas::SetBitmap(bitmap, owns);
    if (!bitmap)
        return;
    // The bitmap's bits per pixel become the canvas depth and are passed on as the attach depth.
    m_depth = static_cast<int32_t>(bitmap->BitsPerPixel());
    AttachToBitmap(static_cast<int32_t>(bitmap->GetWidth()), static_cast<int32_t>(bitmap->GetHeight()), m_depth);
}

void VS_CoreBitmapCanvas::DetachBitmap(BM_Bitmap** out)
{
    ReleaseBitmapContext();
    VS_BitmapCanvas::DetachBitmap(out);
}

void VS_CoreBitmapCanvas::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // An unchanged viewport returns early, skipping the base's painting of waiting pictures and
    // its reset of the drawer's viewport.
    if (x == m_viewport[0] && y == m_viewport[1] && width == m_viewport[2] && height == m_viewport[3])
        return;
    VS_CoreCanvas::SetViewport(x, y, width, height);
}

bool VS_CoreBitmapCanvas::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    if (!CreateDrawer())
        return false;
    if (!VS_BitmapCanvas::AttachToBitmap(width, height, depth))
        return false;
    // The bitmap is marked premultiplied before the context is made over it.
    m_bitmap->SetPremultiplied(true);
    return CreateBitmapContext();
}

bool VS_CoreBitmapCanvas::BeginDrawing(const RECT*, int32_t clear)
{
    // Without a context, drawer or bitmap, no frame starts and m_drawing stays 0.
    if (!m_bitmapContext || !m_drawer || !m_bitmap)
        return false;
    // Pictures left waiting by a frame that never ended.
    PaintWaitingPictures();
    m_drawing = 1;
    ++m_frameCount;
    cairo_t* context = m_bitmapContext->Context();
    // Balanced by the cairo_restore in EndDrawing, so state set during the frame does not reach
    // the next frame.
    cairo_save(context);
    m_drawer->SetContext(context);
    if (clear && m_bitmap->IsOpaque()) {
        const double w = m_bitmap->GetWidth(), h = m_bitmap->GetHeight();
        cairo_save(context);
        // SOURCE replaces every pixel, alpha included, with the background instead of blending
        // over what was there.
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(context, m_background[0] / 255.0, m_background[1] / 255.0, m_background[2] / 255.0,
                              m_background[3] / 255.0);
        m_drawer->SetFillColor(GetBackgroundColor());
        cairo_rectangle(context, 0.0, 0.0, w, h);
        cairo_fill(context);
        cairo_restore(context);
    }
    BindDrawer(context);
    // The clear to transparency waits: pictures copied in first write every
    // pixel of the frame, and then it is a full-frame write for nothing.
    m_frameClear = clear && !m_bitmap->IsOpaque();
    // m_frameClear is set again after BindDrawer, because PaintWaitingPictures reset it above.
    m_clearPending = m_frameClear;
    return true;
}

void VS_CoreBitmapCanvas::EndDrawing(int32_t)
{
    // Runs while m_drawing is still 1; once it is 0, PaintWaitingPictures paints nothing.
    PaintWaitingPictures();
    if (m_drawing && m_bitmapContext) {
        cairo_restore(m_bitmapContext->Context());
        m_bitmapContext->Flush();
    }
    m_drawing = 0;
    ClearArrays();
}

uint32_t VS_CoreBitmapCanvas::ReadPixel(int32_t x, int32_t y)
{
    PaintWaitingPictures();
    const uint32_t black = VS_MakeColorWord(0, 0, 0, 255);
    // Negative coordinates cast to uint32_t become huge, so one compare rejects both ends: x = -1
    // gives 4294967295, which is at least any width.
    if (!m_bitmap || m_bitmap->IsEmpty() || static_cast<uint32_t>(x) >= m_bitmap->GetWidth() ||
        static_cast<uint32_t>(y) >= m_bitmap->GetHeight() || m_bitmap->BitsPerPixel() != 32)
        return black;
    const uint8_t* p = m_bitmap->GetPixelAddress(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    switch (m_bitmap->GetPixelFormat()) {
    // Bytes are reordered to the colour word's order, alpha last, and returned as stored, with
    // premultiplication not undone.
    case kBM_FormatArgb32: return VS_MakeColorWord(p[1], p[2], p[3], p[0]);
    case kBM_FormatRgba32: return VS_MakeColorWord(p[0], p[1], p[2], p[3]);
    // Other 32-bit formats also read as opaque black.
    default: return black;
    }
}
