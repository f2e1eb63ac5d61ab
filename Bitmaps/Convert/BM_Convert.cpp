/*
 * Chooses the typed conversion by the destination's run-time format, then lets BM_Convert<T>
 * dispatch again on the source's format.
 */
#include "Convert/BM_Convert.h"

namespace {

template <class T>
bool Into(BM_Bitmap& destination, const BM_Bitmap& source)
{
    // The cast is reached only after GetPixelFormat named T, and each format belongs to exactly
    // one BM_PixelMap type.
    return BM_Convert(static_cast<BM_PixelMap<T>&>(destination), source);
}

} // namespace

bool BM_Convert(BM_Bitmap& destination, const BM_Bitmap& source)
{
    switch (destination.GetPixelFormat()) {
    case kBM_FormatBgra32: return Into<BM_PixelBgra32>(destination, source);
    case kBM_FormatRgba32: return Into<BM_PixelRgba32>(destination, source);
    case kBM_FormatArgb32: return Into<BM_PixelArgb32>(destination, source);
    case kBM_FormatHsva32: return Into<BM_PixelHsva32>(destination, source);
    case kBM_FormatBgr24: return Into<BM_PixelBgr24>(destination, source);
    case kBM_FormatRgb24: return Into<BM_PixelRgb24>(destination, source);
    case kBM_FormatHsv24: return Into<BM_PixelHsv24>(destination, source);
    case kBM_FormatBgra16: return Into<BM_PixelBgra16>(destination, source);
    case kBM_FormatArgb16: return Into<BM_PixelArgb16>(destination, source);
    case kBM_Format8: return Into<BM_Pixel8>(destination, source);
    case kBM_FormatGray8: return Into<BM_PixelGray8>(destination, source);
    case kBM_FormatRgba16: return Into<BM_PixelRgba16>(destination, source);
    // kBM_Format4, kBM_Format2 and kBM_Format1 land here because no BM_Convert exists for them as
    // destinations.
    default: return false;
    }
}
