/*
 * BM_Convert<T> reads the source's run-time format and picks From<T, S> with the matching static
 * type S. From then either assigns a same-typed map or hands the typed pair to BM_ConvertPixels.
 * Each instantiated T gets all fifteen source cases.
 */
#pragma once

// The body of BM_Convert<T>, instantiated by a few source files so that the
// pair loops compile in parallel.

#include "Convert/BM_Convert.h"
#include "Convert/BM_ConvertPixels.h"

namespace bm_convert {

template <class D, class S>
bool From(BM_PixelMap<D>& destination, const BM_Bitmap& source)
{
    // This branch is chosen at compile time, so BM_ConvertPixels is never instantiated for a type
    // converted into itself.
    if constexpr (std::is_same_v<D, S>) {
        // operator= runs AssignFrom, a deep copy of buffer, size, row bytes and flags, never the
        // attached image.
        destination = static_cast<const BM_PixelMap<S>&>(source);
        return true;
    } else {
        return BM_ConvertPixels(destination, static_cast<const BM_PixelMap<S>&>(source));
    }
}

} // namespace bm_convert

template <class T>
bool BM_Convert(BM_PixelMap<T>& destination, const BM_Bitmap& source)
{
    using namespace bm_convert;
    switch (source.GetPixelFormat()) {
    case kBM_FormatBgra32: return From<T, BM_PixelBgra32>(destination, source);
    case kBM_FormatRgba32: return From<T, BM_PixelRgba32>(destination, source);
    case kBM_FormatArgb32: return From<T, BM_PixelArgb32>(destination, source);
    case kBM_FormatHsva32: return From<T, BM_PixelHsva32>(destination, source);
    case kBM_FormatBgr24: return From<T, BM_PixelBgr24>(destination, source);
    case kBM_FormatRgb24: return From<T, BM_PixelRgb24>(destination, source);
    case kBM_FormatHsv24: return From<T, BM_PixelHsv24>(destination, source);
    case kBM_FormatBgra16: return From<T, BM_PixelBgra16>(destination, source);
    case kBM_FormatArgb16: return From<T, BM_PixelArgb16>(destination, source);
    case kBM_Format8: return From<T, BM_Pixel8>(destination, source);
    case kBM_FormatGray8: return From<T, BM_PixelGray8>(destination, source);
    case kBM_Format4: return From<T, BM_Pixel4>(destination, source);
    case kBM_Format2: return From<T, BM_Pixel2>(destination, source);
    case kBM_Format1: return From<T, BM_Pixel1>(destination, source);
    case kBM_FormatRgba16: return From<T, BM_PixelRgba16>(destination, source);
    // kBM_FormatNone, a bitmap that is not a pixel map of this library, gives false and leaves the
    // destination untouched.
    default: return false;
    }
}
