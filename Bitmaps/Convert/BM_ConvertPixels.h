#pragma once

#include <type_traits>

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_PixelCodec.h"

// Converts a map of type S into a map of a different type D. A destination
// of another size is reallocated to the source's size (rows by the rule); a
// destination of the same size is written in place, exactly width pixels per
// row, so its row padding and its own pitch survive. False only when the new
// buffer would be over-large (the destination is then unchanged).
template <class D, class S>
bool BM_ConvertPixels(BM_PixelMap<D>& destination, const BM_PixelMap<S>& source)
{
    static_assert(!std::is_same_v<D, S>, "a same-type conversion is an assignment");
    const std::uint32_t width = source.GetWidth();
    const std::uint32_t height = source.GetHeight();
    if (destination.GetWidth() != width || destination.GetHeight() != height ||
        (width && height && !destination.GetPixels())) {
        if (!destination.Allocate(width, height))
            return false;
    }
    if (width == 0 || height == 0)
        return true;
    constexpr unsigned outBytes = bm_codec::Destination<D>::kBytes;
    const std::uint8_t* sourceRow = source.GetPixels();
    std::uint8_t* destinationRow = destination.GetPixels();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = destinationRow;
        for (std::uint32_t x = 0; x < width; ++x, out += outBytes)
            bm_codec::ConvertPixel<D, S>(sourceRow, x, out);
        sourceRow += source.GetRowBytes();
        destinationRow += destination.GetRowBytes();
    }
    return true;
}
