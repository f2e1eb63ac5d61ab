#pragma once

#include <cstdint>

// The fifteen pixel types of the bitmap library. Each is a tag that fixes the
// memory layout of one pixel (see the comments); a pixel map's type argument
// is one of them. 16-bit pixels are one word stored high byte first.
struct BM_PixelBgra32 { static constexpr unsigned kBitsPerPixel = 32; };  // B, G, R, A
struct BM_PixelRgba32 { static constexpr unsigned kBitsPerPixel = 32; };  // R, G, B, A
struct BM_PixelArgb32 { static constexpr unsigned kBitsPerPixel = 32; };  // A, R, G, B
struct BM_PixelHsva32 { static constexpr unsigned kBitsPerPixel = 32; };  // H, S, V, A
struct BM_PixelBgr24 { static constexpr unsigned kBitsPerPixel = 24; };   // B, G, R
struct BM_PixelRgb24 { static constexpr unsigned kBitsPerPixel = 24; };   // R, G, B
struct BM_PixelHsv24 { static constexpr unsigned kBitsPerPixel = 24; };   // H, S, V
struct BM_PixelBgra16 { static constexpr unsigned kBitsPerPixel = 16; };  // B 15-11, G 10-6, R 5-1, A 0
struct BM_PixelArgb16 { static constexpr unsigned kBitsPerPixel = 16; };  // A 15, R 14-10, G 9-5, B 4-0
struct BM_PixelRgba16 { static constexpr unsigned kBitsPerPixel = 16; };  // R 15-12, G 11-8, B 7-4, A 3-0
struct BM_Pixel8 { static constexpr unsigned kBitsPerPixel = 8; };        // B 7-5, G 4-2, R 1-0
struct BM_PixelGray8 { static constexpr unsigned kBitsPerPixel = 8; };    // grey 0..255
struct BM_Pixel4 { static constexpr unsigned kBitsPerPixel = 4; };        // grey v*16, left pixel high
struct BM_Pixel2 { static constexpr unsigned kBitsPerPixel = 2; };        // grey v*64, left pixel high
struct BM_Pixel1 { static constexpr unsigned kBitsPerPixel = 1; };        // 1 white, 0 black, left pixel high

// Run-time name of a pixel map's format, in the order the conversions test
// them. kBM_FormatNone: not a pixel map of this library.
enum BM_PixelFormat : int {
    kBM_FormatBgra32,
    kBM_FormatRgba32,
    kBM_FormatArgb32,
    kBM_FormatHsva32,
    kBM_FormatBgr24,
    kBM_FormatRgb24,
    kBM_FormatHsv24,
    kBM_FormatBgra16,
    kBM_FormatArgb16,
    kBM_Format8,
    kBM_FormatGray8,
    kBM_Format4,
    kBM_Format2,
    kBM_Format1,
    kBM_FormatRgba16,
    kBM_FormatCount,
    kBM_FormatNone = -1,
};

template <class T> struct BM_PixelFormatOf;
template <> struct BM_PixelFormatOf<BM_PixelBgra32> { static constexpr BM_PixelFormat value = kBM_FormatBgra32; };
template <> struct BM_PixelFormatOf<BM_PixelRgba32> { static constexpr BM_PixelFormat value = kBM_FormatRgba32; };
template <> struct BM_PixelFormatOf<BM_PixelArgb32> { static constexpr BM_PixelFormat value = kBM_FormatArgb32; };
template <> struct BM_PixelFormatOf<BM_PixelHsva32> { static constexpr BM_PixelFormat value = kBM_FormatHsva32; };
template <> struct BM_PixelFormatOf<BM_PixelBgr24> { static constexpr BM_PixelFormat value = kBM_FormatBgr24; };
template <> struct BM_PixelFormatOf<BM_PixelRgb24> { static constexpr BM_PixelFormat value = kBM_FormatRgb24; };
template <> struct BM_PixelFormatOf<BM_PixelHsv24> { static constexpr BM_PixelFormat value = kBM_FormatHsv24; };
template <> struct BM_PixelFormatOf<BM_PixelBgra16> { static constexpr BM_PixelFormat value = kBM_FormatBgra16; };
template <> struct BM_PixelFormatOf<BM_PixelArgb16> { static constexpr BM_PixelFormat value = kBM_FormatArgb16; };
template <> struct BM_PixelFormatOf<BM_Pixel8> { static constexpr BM_PixelFormat value = kBM_Format8; };
template <> struct BM_PixelFormatOf<BM_PixelGray8> { static constexpr BM_PixelFormat value = kBM_FormatGray8; };
template <> struct BM_PixelFormatOf<BM_Pixel4> { static constexpr BM_PixelFormat value = kBM_Format4; };
template <> struct BM_PixelFormatOf<BM_Pixel2> { static constexpr BM_PixelFormat value = kBM_Format2; };
template <> struct BM_PixelFormatOf<BM_Pixel1> { static constexpr BM_PixelFormat value = kBM_Format1; };
template <> struct BM_PixelFormatOf<BM_PixelRgba16> { static constexpr BM_PixelFormat value = kBM_FormatRgba16; };
