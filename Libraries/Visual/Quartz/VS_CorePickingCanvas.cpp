#include "Quartz/VS_CorePickingCanvas.h"

#include "Canvas/GR_PixelBuffer.h"

#include "Bitmap/BM_PixelMap.h"

VS_CorePickingCanvas::~VS_CorePickingCanvas()
{
    // The bitmap views the pool's memory: it goes before the buffer does.
    ReleaseBitmapContext();
    VS_BitmapCanvas::SetBitmap(nullptr, false);
}

void VS_CorePickingCanvas::ReleaseBuffer()
{
    ReleaseBitmapContext();
    VS_BitmapCanvas::SetBitmap(nullptr, false);
    VS_SharedBitmapCanvas::ReleaseBuffer();
}

bool VS_CorePickingCanvas::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    if (!CreateDrawer())
        return false;
    // The pixel map needs four bytes a pixel.
    if (depth != 32)
        return false;
    ReleaseBitmapContext();
    VS_BitmapCanvas::SetBitmap(nullptr, false);
    if (!VS_SharedBitmapCanvas::AttachToBitmap(width, height, depth))
        return false;
    GR_PixelBuffer* buffer = m_pixelBuffer;
    // The map takes the buffer's own row bytes, so it never reaches past it.
    auto* map = new BM_PixelMap<BM_PixelRgba32>;
    if (!map->Attach(buffer->Pixels(), buffer->Width(), buffer->Height(), buffer->BytesPerRow(), false)) {
        delete map;
        return false;
    }
    VS_BitmapCanvas::SetBitmap(map, true);
    map->SetOpaque(true);
    return CreateBitmapContext();
}
