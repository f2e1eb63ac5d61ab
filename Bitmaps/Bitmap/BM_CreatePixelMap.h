#pragma once

#include <cstddef>
#include <cstdint>

class BM_Bitmap;

// New pixel maps chosen by a depth code (32, 24, 16, 8, or 0 for grey) and a
// channel-order code (1 blue first, 2 red first):
//   depth 8 -> BM_Pixel8 and depth 0 -> BM_PixelGray8 whatever the order;
//   order 1 -> Bgr24 / Bgra32 / Bgra16; order 2 -> Rgb24 / Rgba32.
// Any other combination, or a size the map refuses, gives null.
BM_Bitmap* BM_CreatePixelMap(int depth, int order);
BM_Bitmap* BM_CreatePixelMap(std::uint32_t width, std::uint32_t height, int depth, int order);
BM_Bitmap* BM_CreatePixelMap(void* pixels, std::uint32_t width, std::uint32_t height, int depth, int order,
                             bool owns);
BM_Bitmap* BM_CreatePixelMap(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes,
                             int depth, int order, bool owns);
