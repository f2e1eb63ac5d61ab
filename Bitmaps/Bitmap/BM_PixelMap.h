#pragma once

#include "Bitmap/BM_Bitmap.h"

// A bitmap of pixel type T (one of BM_PixelTypes.h). The fifteen maps differ
// only in bits per pixel and therefore in their row bytes.
template <class T>
class BM_PixelMap final : public BM_Bitmap {
public:
    using Pixel = T;
    static constexpr unsigned kBitsPerPixel = T::kBitsPerPixel;

    BM_PixelMap() = default;
    BM_PixelMap(void* pixels, std::uint32_t width, std::uint32_t height, bool owns)
    {
        Attach(pixels, width, height, owns);
    }
    BM_PixelMap(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes, bool owns)
    {
        Attach(pixels, width, height, rowBytes, owns);
    }
    // A zeroed map; an over-large size leaves the map empty.
    BM_PixelMap(std::uint32_t width, std::uint32_t height) { Allocate(width, height); }
    BM_PixelMap(const BM_PixelMap& other) : BM_Bitmap() { AssignFrom(other); }
    BM_PixelMap& operator=(const BM_PixelMap& other)
    {
        AssignFrom(other);
        return *this;
    }

    BM_Bitmap* Clone() const override { return new BM_PixelMap(*this); }
    unsigned BitsPerPixel() const override { return kBitsPerPixel; }
    BM_PixelFormat GetPixelFormat() const override { return BM_PixelFormatOf<T>::value; }

    bool Attach(void* pixels, std::uint32_t width, std::uint32_t height, bool owns) override
    {
        return AttachRows(pixels, width, height, BM_RowBytes(width, kBitsPerPixel), owns);
    }
    bool Attach(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes, bool owns) override
    {
        return AttachRows(pixels, width, height, rowBytes, owns);
    }
    bool Allocate(std::uint32_t width, std::uint32_t height) override
    {
        return AllocateRows(width, height, BM_RowBytes(width, kBitsPerPixel));
    }

    // Takes the other map's buffer and leaves it empty; flags and the
    // attached image stay where they are.
    void Adopt(BM_PixelMap& other) { AdoptFrom(other); }
};

// Copies a rectangle of 32-bit pixels between two 32-bit maps, clipped to
// both maps.
void BM_CopyRect(BM_Bitmap& destination, std::uint32_t destinationX, std::uint32_t destinationY,
                 std::uint32_t width, std::uint32_t height, const BM_Bitmap& source, std::uint32_t sourceX,
                 std::uint32_t sourceY);

// The map of a run-time format, or null when the format is none of the
// fifteen. `As` answers the typed map when `map` has that format.
template <class T>
BM_PixelMap<T>* BM_As(BM_Bitmap& map)
{
    return map.GetPixelFormat() == BM_PixelFormatOf<T>::value ? static_cast<BM_PixelMap<T>*>(&map) : nullptr;
}
template <class T>
const BM_PixelMap<T>* BM_As(const BM_Bitmap& map)
{
    return map.GetPixelFormat() == BM_PixelFormatOf<T>::value ? static_cast<const BM_PixelMap<T>*>(&map)
                                                              : nullptr;
}

// A new empty map of the given format (null for kBM_FormatNone).
BM_Bitmap* BM_NewPixelMap(BM_PixelFormat format);

extern template class BM_PixelMap<BM_PixelBgra32>;
extern template class BM_PixelMap<BM_PixelRgba32>;
extern template class BM_PixelMap<BM_PixelArgb32>;
extern template class BM_PixelMap<BM_PixelHsva32>;
extern template class BM_PixelMap<BM_PixelBgr24>;
extern template class BM_PixelMap<BM_PixelRgb24>;
extern template class BM_PixelMap<BM_PixelHsv24>;
extern template class BM_PixelMap<BM_PixelBgra16>;
extern template class BM_PixelMap<BM_PixelArgb16>;
extern template class BM_PixelMap<BM_PixelRgba16>;
extern template class BM_PixelMap<BM_Pixel8>;
extern template class BM_PixelMap<BM_PixelGray8>;
extern template class BM_PixelMap<BM_Pixel4>;
extern template class BM_PixelMap<BM_Pixel2>;
extern template class BM_PixelMap<BM_Pixel1>;
