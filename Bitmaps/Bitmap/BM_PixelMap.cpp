/*
 * Explicitly instantiates the fifteen pixel-map classes declared extern in BM_PixelMap.h, so their
 * members are compiled once here. It also supplies the 32-bit rectangle copy and the format-to-map
 * factory.
 */
#include "Bitmap/BM_PixelMap.h"

#include <algorithm>
#include <cstring>

template class BM_PixelMap<BM_PixelBgra32>;
template class BM_PixelMap<BM_PixelRgba32>;
template class BM_PixelMap<BM_PixelArgb32>;
template class BM_PixelMap<BM_PixelHsva32>;
template class BM_PixelMap<BM_PixelBgr24>;
template class BM_PixelMap<BM_PixelRgb24>;
template class BM_PixelMap<BM_PixelHsv24>;
template class BM_PixelMap<BM_PixelBgra16>;
template class BM_PixelMap<BM_PixelArgb16>;
template class BM_PixelMap<BM_PixelRgba16>;
template class BM_PixelMap<BM_Pixel8>;
template class BM_PixelMap<BM_PixelGray8>;
template class BM_PixelMap<BM_Pixel4>;
template class BM_PixelMap<BM_Pixel2>;
template class BM_PixelMap<BM_Pixel1>;

void BM_CopyRect(BM_Bitmap& destination, std::uint32_t destinationX, std::uint32_t destinationY,
                 std::uint32_t width, std::uint32_t height, const BM_Bitmap& source, std::uint32_t sourceX,
                 std::uint32_t sourceY)
{
    // Any origin outside its map makes the whole copy do nothing; past this test each subtraction
    // below is at least 1, so none wraps.
    if (sourceX >= source.GetWidth() || sourceY >= source.GetHeight() || destinationX >= destination.GetWidth() ||
        destinationY >= destination.GetHeight())
        return;
    // Clipping example: source width 100 at x 90, destination width 50 at x 45 and width 20 give
    // min(20, 10, 5) = 5 columns.
    const std::uint32_t columns =
        std::min({width, source.GetWidth() - sourceX, destination.GetWidth() - destinationX});
    const std::uint32_t rows = std::min({height, source.GetHeight() - sourceY, destination.GetHeight() - destinationY});
    // Both addresses are taken once and then stepped by each map's own row bytes, so the two maps
    // may have different pitches.
    const std::uint8_t* from = source.GetPixelAddress(sourceX, sourceY);
    std::uint8_t* to = destination.GetPixelAddress(destinationX, destinationY);
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Four bytes per column are copied without consulting BitsPerPixel, which is where the
        // 32-bit requirement on both maps comes from.
        std::memcpy(to, from, std::size_t(columns) * 4);
        from += source.GetRowBytes();
        to += destination.GetRowBytes();
    }
}

BM_Bitmap* BM_NewPixelMap(BM_PixelFormat format)
{
    // The result is a new empty heap map owned by the caller; kBM_FormatNone and kBM_FormatCount
    // fall to the default and give null.
    switch (format) {
    case kBM_FormatBgra32: return new BM_PixelMap<BM_PixelBgra32>;
    case kBM_FormatRgba32: return new BM_PixelMap<BM_PixelRgba32>;
    case kBM_FormatArgb32: return new BM_PixelMap<BM_PixelArgb32>;
    case kBM_FormatHsva32: return new BM_PixelMap<BM_PixelHsva32>;
    case kBM_FormatBgr24: return new BM_PixelMap<BM_PixelBgr24>;
    case kBM_FormatRgb24: return new BM_PixelMap<BM_PixelRgb24>;
    case kBM_FormatHsv24: return new BM_PixelMap<BM_PixelHsv24>;
    case kBM_FormatBgra16: return new BM_PixelMap<BM_PixelBgra16>;
    case kBM_FormatArgb16: return new BM_PixelMap<BM_PixelArgb16>;
    case kBM_Format8: return new BM_PixelMap<BM_Pixel8>;
    case kBM_FormatGray8: return new BM_PixelMap<BM_PixelGray8>;
    case kBM_Format4: return new BM_PixelMap<BM_Pixel4>;
    case kBM_Format2: return new BM_PixelMap<BM_Pixel2>;
    case kBM_Format1: return new BM_PixelMap<BM_Pixel1>;
    case kBM_FormatRgba16: return new BM_PixelMap<BM_PixelRgba16>;
    default: return nullptr;
    }
}
