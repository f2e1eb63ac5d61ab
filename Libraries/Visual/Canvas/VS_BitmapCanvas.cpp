/*
 * Holds the pixel storage behind an off-screen canvas and tracks whether the canvas owns it.
 * m_ownsBitmap decides whether the destructor and SetBitmap delete the bitmap, and DetachBitmap
 * clears both the pointer and the flag so nothing is deleted later. AttachToBitmap allocates a
 * pixel map only when none is held, and CopyStateFrom copies drawing settings through the shared
 * canvas interface.
 */
#include "Canvas/VS_BitmapCanvas.h"

#include "Bitmap/BM_PixelMap.h"

#include <limits>
#include <new>

VS_BitmapCanvas::~VS_BitmapCanvas()
{
    if (m_ownsBitmap)
        delete m_bitmap;
}

void VS_BitmapCanvas::DetachBitmap(BM_Bitmap** out)
{
    if (out)
        *out = m_bitmap;
    m_bitmap = nullptr;
    m_ownsBitmap = 0;
}

void VS_BitmapCanvas::SetBitmap(BM_Bitmap* bitmap, bool owns)
{
    // Passing the bitmap already held keeps it alive, because deleting it would leave m_bitmap
    // pointing at freed memory.
    if (m_ownsBitmap && m_bitmap && m_bitmap != bitmap)
        delete m_bitmap;
    m_bitmap = bitmap;
    m_ownsBitmap = owns ? 1 : 0;
}

bool VS_BitmapCanvas::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    // A held bitmap is kept even if its size or depth differs, and the call still succeeds.
    if (m_bitmap)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    BM_Bitmap* map = nullptr;
    switch (depth) {
    case 8: map = new BM_PixelMap<BM_PixelGray8>; break;
    case 16: map = new BM_PixelMap<BM_PixelRgba16>; break;
    case 32: map = new BM_PixelMap<BM_PixelRgba32>; break;
    default: return false;
    }
    // Rows are padded to four bytes: the memory is sized from that stride,
    // not from the bare row bytes, or the last rows of an 8- or 16-bit
    // canvas of odd width would lie past the block.
    const uint64_t stride = BM_RowBytes(static_cast<uint32_t>(width), static_cast<unsigned>(depth));
    const uint64_t size = stride * static_cast<uint64_t>(height);
    // The 64-bit product is checked against the 32-bit range before it is narrowed into
    // m_bufferSize; on any failure the new map is deleted and the canvas holds no bitmap.
    if (!BM_IsSizeAllowed(stride, static_cast<uint32_t>(height)) || size > std::numeric_limits<uint32_t>::max() ||
        !map->Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        delete map;
        return false;
    }
    m_bitmap = map;
    m_ownsBitmap = 1;
    m_bufferSize = static_cast<uint32_t>(size);
    return true;
}

void VS_BitmapCanvas::CopyStateFrom(VS_Canvas& other)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    other.GetViewport(&x, &y, &width, &height);
    SetViewport(x, y, width, height);
    const uint32_t background = other.GetBackgroundColor();
    SetBackgroundColor(reinterpret_cast<const uint8_t*>(&background));
    UT_Matrix4 m;
    other.GetModelViewMatrix(m);
    SetModelViewMatrix(m);
    other.GetProjectionMatrix(m);
    SetProjectionMatrix(m);
    SetDepthTest(other.IsDepthTestEnabled(), other.IsDepthCompareEnabled());
    // SetXorMode reports the previous mode only when setting one, so the mode is read by setting 0
    // and then put back.
    const int32_t xorMode = other.SetXorMode(0);
    other.SetXorMode(xorMode);
    SetXorMode(xorMode);
    SetAntialiasing(other.GetAntialiasing());
    SetBlending(other.GetBlending());
    m_canSaveBackground = other.CanSaveBackground();
}
