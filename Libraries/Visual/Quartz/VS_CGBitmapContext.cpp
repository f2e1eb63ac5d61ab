/*
 * Wraps a BM_Bitmap in a Cairo image surface and context. A 32-bit BGRA bitmap with suitable rows
 * is drawn into directly. For the other drawable formats, Create converts the pixels into a packed
 * ARGB32 shadow buffer, Cairo draws there, and Flush converts the shadow back into the bitmap's
 * format row by row. File-scope helpers pack and unpack the 32-bit words for each format. Drawing
 * reaches the bitmap's pixels only after Flush.
 */
#include "Quartz/VS_CGBitmapContext.h"

#include "Bitmap/BM_Bitmap.h"
#include "Bitmap/BM_PixelTypes.h"

#include <cairo.h>

#include <bit>
#include <cstring>

namespace {

// Cairo's ARGB32 word: alpha in the high byte, premultiplied.
uint32_t VS_CGBitmapContextPack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // Channels must already be within 0..255; a=255, r=0x11, g=0x22, b=0x33 gives 0xFF112233.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool VS_CGBitmapContextDrawable(BM_PixelFormat f)
{
    // Create rejects every format outside this list.
    return f == kBM_FormatBgra32 || f == kBM_FormatRgba32 || f == kBM_FormatArgb32 || f == kBM_FormatGray8 ||
           f == kBM_FormatRgba16;
}

uint32_t VS_CGBitmapContextNibble(uint32_t v)
{
    // Widens 4 bits to 8: 0 gives 0, 8 gives 136, 15 gives 255.
    return v * 17;
}

// Cairo's words to R, G, B, A bytes. On a little-endian machine that is the
// word with its red and blue bytes swapped, stored whole.
void VS_CGBitmapContextWriteRgba(const uint32_t* in, uint8_t* row, uint32_t width)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = in[x];
            // 0x80112233 (alpha 0x80, red 0x11) becomes 0x80332211, stored as bytes 11 22 33 80.
            const uint32_t out = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(row + size_t(x) * 4, &out, 4);
        }
    } else {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            // Bytes are placed one by one, giving the same R, G, B, A layout as the little-endian
            // path.
            p[0] = uint8_t(in[x] >> 16), p[1] = uint8_t(in[x] >> 8), p[2] = uint8_t(in[x]), p[3] = uint8_t(in[x] >> 24);
        }
    }
}

// Cairo's words to A, R, G, B bytes: the word in big-endian order.
void VS_CGBitmapContextWriteArgb(const uint32_t* in, uint8_t* row, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x) {
        uint32_t out = in[x];
        // On little-endian 0x80112233 becomes 0x33221180, stored as bytes 80 11 22 33.
        if constexpr (std::endian::native == std::endian::little)
            out = __builtin_bswap32(out);
        std::memcpy(row + size_t(x) * 4, &out, 4);
    }
}

} // namespace

VS_CGBitmapContext* VS_CGBitmapContext::Create(BM_Bitmap& bitmap)
{
    // Empty, zero-sized or undrawable bitmaps give null before anything is allocated.
    if (bitmap.IsEmpty() || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0 ||
        !VS_CGBitmapContextDrawable(bitmap.GetPixelFormat()))
        return nullptr;
    auto* context = new VS_CGBitmapContext;
    context->m_bitmap = &bitmap;
    context->m_width = bitmap.GetWidth();
    context->m_height = bitmap.GetHeight();
    const int w = static_cast<int>(context->m_width);
    const int h = static_cast<int>(context->m_height);
    // The bitmap's own memory becomes the surface only when it already has Cairo's byte layout and
    // its row stride is a whole number of pixels covering at least one row.
    if (bitmap.GetPixelFormat() == kBM_FormatBgra32 &&
        bitmap.GetRowBytes() % 4 == 0 && bitmap.GetRowBytes() >= size_t(w) * 4) {
        context->m_surface = cairo_image_surface_create_for_data(bitmap.GetPixels(), CAIRO_FORMAT_ARGB32, w, h,
                                                                 static_cast<int>(bitmap.GetRowBytes()));
    } else {
        // Otherwise a zeroed w by h word buffer, with no row padding, is filled from the bitmap
        // and becomes the surface with stride w*4.
        context->m_shadow.assign(size_t(w) * h, 0);
        context->LoadShadow();
        context->m_surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(context->m_shadow.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    }
    // delete runs the destructor, which destroys the failed surface.
    if (cairo_surface_status(context->m_surface) != CAIRO_STATUS_SUCCESS) {
        delete context;
        return nullptr;
    }
    context->m_cr = cairo_create(context->m_surface);
    // y up: device row 0 is the bottom of the picture, the last memory row.
    cairo_translate(context->m_cr, 0.0, h);
    cairo_scale(context->m_cr, 1.0, -1.0);
    return context;
}

VS_CGBitmapContext::~VS_CGBitmapContext()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void VS_CGBitmapContext::LoadShadow()
{
    const BM_PixelFormat format = m_bitmap->GetPixelFormat();
    // Bitmap rows are addressed through their own row bytes, since they may be padded, while
    // shadow rows are exactly width words.
    for (uint32_t y = 0; y < m_height; ++y) {
        const uint8_t* row = m_bitmap->GetPixels() + size_t(y) * m_bitmap->GetRowBytes();
        uint32_t* out = m_shadow.data() + size_t(y) * m_width;
        for (uint32_t x = 0; x < m_width; ++x) {
            switch (format) {
            case kBM_FormatRgba32: {
                const uint8_t* p = row + x * 4;
                // RGBA bytes 11 22 33 80 become 0x80112233.
                out[x] = VS_CGBitmapContextPack(p[3], p[0], p[1], p[2]);
                break;
            }
            case kBM_FormatArgb32: {
                const uint8_t* p = row + x * 4;
                out[x] = VS_CGBitmapContextPack(p[0], p[1], p[2], p[3]);
                break;
            }
            case kBM_FormatGray8:
                // The grey value goes into all three colour channels, with full alpha.
                out[x] = VS_CGBitmapContextPack(255, row[x], row[x], row[x]);
                break;
            case kBM_FormatRgba16: {
                uint16_t v;
                std::memcpy(&v, row + x * 2, 2);
                // Red is in the top four bits, then green and blue, with alpha in the lowest four:
                // 0xF80F gives alpha 255, red 255, green 136, blue 0.
                out[x] = VS_CGBitmapContextPack(VS_CGBitmapContextNibble(v & 15), VS_CGBitmapContextNibble(v >> 12),
                                                VS_CGBitmapContextNibble((v >> 8) & 15),
                                                VS_CGBitmapContextNibble((v >> 4) & 15));
                break;
            }
            default:
                break;
            }
        }
    }
}

void VS_CGBitmapContext::Flush()
{
    if (!m_surface)
        return;
    // Cairo finishes pending drawing before the shadow is read; without a shadow the bitmap
    // already holds the pixels.
    cairo_surface_flush(m_surface);
    if (m_shadow.empty())
        return;
    // The write-back runs over every pixel of every frame: one loop per
    // format, so that the loops stay free of branches and vectorise.
    const BM_PixelFormat format = m_bitmap->GetPixelFormat();
    for (uint32_t y = 0; y < m_height; ++y) {
        uint8_t* row = m_bitmap->GetPixels() + size_t(y) * m_bitmap->GetRowBytes();
        const uint32_t* in = m_shadow.data() + size_t(y) * m_width;
        switch (format) {
        case kBM_FormatRgba32: VS_CGBitmapContextWriteRgba(in, row, m_width); break;
        case kBM_FormatArgb32: VS_CGBitmapContextWriteArgb(in, row, m_width); break;
        case kBM_FormatGray8:
            for (uint32_t x = 0; x < m_width; ++x) {
                const uint32_t r = (in[x] >> 16) & 255, g = (in[x] >> 8) & 255, b = in[x] & 255;
                // The weights 77, 151 and 28 sum to 256 and the +128 rounds, so white gives
                // (65280+128)>>8 = 255.
                row[x] = static_cast<uint8_t>((r * 77 + g * 151 + b * 28 + 128) >> 8);
            }
            break;
        case kBM_FormatRgba16:
            for (uint32_t x = 0; x < m_width; ++x) {
                const uint32_t a = in[x] >> 24, r = (in[x] >> 16) & 255, g = (in[x] >> 8) & 255, b = in[x] & 255;
                // Each channel keeps its top four bits, in LoadShadow's layout: red 0xFF, green
                // 0x88, blue 0 and alpha 0xFF give 0xF80F.
                const uint16_t v = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
                std::memcpy(row + x * 2, &v, 2);
            }
            break;
        default:
            break;
        }
    }
    // Tells Cairo that the surface's memory may have changed outside it.
    cairo_surface_mark_dirty(m_surface);
}
