#pragma once

#include "Bitmap/BM_PixelMap.h"

// Converts any bitmap into `destination`'s pixel type. A source of the same
// type is assigned (a deep copy with its flags); otherwise the pixels are
// converted and the destination's flags stay as they were. False when the
// source is not a pixel map of this library or the destination would be
// over-large; the destination is then unchanged.
//
// Defined for the twelve destination types; BM_Pixel4, BM_Pixel2 and
// BM_Pixel1 are source types only.
template <class T>
bool BM_Convert(BM_PixelMap<T>& destination, const BM_Bitmap& source);

// The same for a destination whose type the caller does not know; false for
// a BM_Pixel4, BM_Pixel2 or BM_Pixel1 destination, which is left untouched.
bool BM_Convert(BM_Bitmap& destination, const BM_Bitmap& source);

#define BM_DECLARE_CONVERT(T) extern template bool BM_Convert<T>(BM_PixelMap<T>&, const BM_Bitmap&);
BM_DECLARE_CONVERT(BM_PixelBgra32)
BM_DECLARE_CONVERT(BM_PixelRgba32)
BM_DECLARE_CONVERT(BM_PixelArgb32)
BM_DECLARE_CONVERT(BM_PixelHsva32)
BM_DECLARE_CONVERT(BM_PixelBgr24)
BM_DECLARE_CONVERT(BM_PixelRgb24)
BM_DECLARE_CONVERT(BM_PixelHsv24)
BM_DECLARE_CONVERT(BM_PixelBgra16)
BM_DECLARE_CONVERT(BM_PixelArgb16)
BM_DECLARE_CONVERT(BM_Pixel8)
BM_DECLARE_CONVERT(BM_PixelGray8)
BM_DECLARE_CONVERT(BM_PixelRgba16)
#undef BM_DECLARE_CONVERT
