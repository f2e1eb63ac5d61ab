/*
 * Describes bitmaps to the drawing system and turns them into Cairo image surfaces.
 * BM_CreateCGImage either wraps a BGRA map's memory directly or calls CopySurface. CopySurface
 * allocates a surface, fills its memory through a non-owning BM_PixelMap view and premultiplies
 * straight alpha. The alpha info from BM_GetCGImageInfo picks the surface format and whether
 * premultiplication runs.
 */
#include "Bitmap/BM_CGImage.h"

#include <bit>
#include <cstring>
#include <cairo.h>

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"

BM_CGImageInfo BM_GetCGImageInfo(const BM_Bitmap& map)
{
    BM_CGImageInfo info{};
    info.bitsPerPixel = map.BitsPerPixel();
    // Only 8-bit maps are marked grey, so the colour BM_Pixel8 counts as grey here too.
    info.bitsPerComponent = info.bitsPerPixel == 16 ? 4 : 8;
    info.gray = info.bitsPerPixel == 8;
    info.alphaInfo = kBM_AlphaNone;
    switch (map.GetPixelFormat()) {
    case kBM_FormatArgb32:
        // Opacity outranks the premultiplied flag: an opaque Argb32 map is kBM_AlphaNoneSkipFirst
        // whatever that flag says.
        info.alphaInfo = map.IsOpaque()          ? kBM_AlphaNoneSkipFirst
                         : map.IsPremultiplied() ? kBM_AlphaPremultipliedFirst
                                                 : kBM_AlphaFirst;
        break;
    case kBM_FormatRgba32:
        info.alphaInfo = map.IsOpaque()          ? kBM_AlphaNoneSkipLast
                         : map.IsPremultiplied() ? kBM_AlphaPremultipliedLast
                                                 : kBM_AlphaLast;
        break;
    case kBM_FormatRgba16:
        info.alphaInfo = map.IsOpaque() ? kBM_AlphaNoneSkipLast : kBM_AlphaPremultipliedLast;
        break;
    default:
        break;
    }
    return info;
}

namespace {

bool HasAlpha(BM_ImageAlphaInfo info)
{
    // This relies on the enum order: values 1 to 4 are the alpha kinds, so None (0) and the two
    // Skip kinds (5, 6) count as no alpha.
    return info >= kBM_AlphaPremultipliedLast && info <= kBM_AlphaFirst;
}

bool IsPremultiplied(BM_ImageAlphaInfo info)
{
    return info == kBM_AlphaPremultipliedLast || info == kBM_AlphaPremultipliedFirst;
}

// Cairo wants premultiplied colour.
void Premultiply(BM_PixelMap<BM_PixelBgra32>& map)
{
    // Each colour byte is scaled by the fourth byte with rounding: colour 200 at alpha 128 gives
    // (200*128+127)/255 = 100.
    for (std::uint32_t y = 0; y < map.GetHeight(); ++y) {
        std::uint8_t* p = map.GetPixelAddress(0, y);
        for (std::uint32_t x = 0; x < map.GetWidth(); ++x, p += 4) {
            const unsigned a = p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t((p[c] * a + 127) / 255);
        }
    }
}

cairo_surface_t* CopySurface(const BM_Bitmap& map, const BM_CGImageInfo& info)
{
    const bool alpha = HasAlpha(info.alphaInfo);
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                          int(map.GetWidth()), int(map.GetHeight()));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo needs a flush before its memory is written directly and mark_dirty afterwards; the
    // view used in between has owns false, so it never frees that memory.
    cairo_surface_flush(surface);
    // The surface's own memory, seen as a map of the same size, is filled in
    // place by the conversion.
    BM_PixelMap<BM_PixelBgra32> view(cairo_image_surface_get_data(surface), map.GetWidth(), map.GetHeight(),
                                     std::size_t(cairo_image_surface_get_stride(surface)), false);
    bool converted;
    // Maps of 8 bits or fewer, including BM_Pixel8 and the 1-, 2- and 4-bit maps, pass through a
    // temporary grey map, so they show as grey levels.
    if (info.bitsPerPixel <= 8) {
        BM_PixelMap<BM_PixelGray8> grey;
        converted = BM_Convert(grey, map) && BM_Convert(view, grey);
    } else if (map.GetPixelFormat() == kBM_FormatBgra32) {
        // Converting between maps of one type assigns the whole map, which
        // would leave the surface's memory behind: copy the rows instead.
        const std::size_t bytes = std::size_t(map.GetWidth()) * 4;
        for (std::uint32_t y = 0; y < map.GetHeight(); ++y)
            std::memcpy(view.GetPixelAddress(0, y), map.GetPixelAddress(0, y), bytes);
        converted = true;
    } else {
        converted = BM_Convert(view, map);
    }
    if (!converted) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (alpha && !IsPremultiplied(info.alphaInfo))
        Premultiply(view);
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

cairo_surface_t* BM_CreateCGImage(const BM_Bitmap& map, bool withPictureAlpha)
{
    // The 32767 bound also keeps the int casts for Cairo's width and height in range.
    if (map.IsEmpty() || map.GetWidth() == 0 || map.GetHeight() == 0 || map.GetWidth() > 32767 ||
        map.GetHeight() > 32767)
        return nullptr;
    BM_CGImageInfo info = BM_GetCGImageInfo(map);
    if (withPictureAlpha && map.GetPixelFormat() == kBM_FormatBgra32 && !map.IsOpaque()) {
        info.alphaInfo = map.IsPremultiplied() ? kBM_AlphaPremultipliedFirst : kBM_AlphaFirst;
        return CopySurface(map, info);
    }
    // The in-place view matches Cairo's native-endian 32-bit pixel words only on little-endian
    // machines; elsewhere every map is copied.
    if constexpr (std::endian::native == std::endian::little) {
        if (map.GetPixelFormat() == kBM_FormatBgra32 && map.GetRowBytes() % 4 == 0) {
            // RGB24 ignores the fourth byte, so the wrapped surface is opaque; it points into the
            // map's pixels without owning them.
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                const_cast<std::uint8_t*>(map.GetPixels()), CAIRO_FORMAT_RGB24, int(map.GetWidth()),
                int(map.GetHeight()), int(map.GetRowBytes()));
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
                return surface;
            cairo_surface_destroy(surface);
            return nullptr;
        }
    }
    return CopySurface(map, info);
}
