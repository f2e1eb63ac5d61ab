#include "Canvas/VS_SharedBitmapCanvas.h"

#include "Canvas/GR_PixelBuffer.h"

VS_SharedBitmapCanvas::~VS_SharedBitmapCanvas()
{
    ReleaseBuffer();
}

void VS_SharedBitmapCanvas::ReleaseBuffer()
{
    if (m_pixelBuffer)
        VS_Canvas::ReleaseScratchPixelBuffer(m_pixelBuffer);
    m_pixelBuffer = nullptr;
}

bool VS_SharedBitmapCanvas::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return false;
    // A second attachment reuses the borrowed buffer instead of borrowing
    // another and leaving the first marked in use for good.
    if (!m_pixelBuffer)
        m_pixelBuffer = VS_Canvas::AcquireScratchPixelBuffer();
    if (!m_pixelBuffer)
        return false;
    return m_pixelBuffer->Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   static_cast<uint32_t>(depth), 0);
}
