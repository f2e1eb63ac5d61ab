/*
 * Builds pixel maps from a depth code and a channel-order code. FormatFor turns the pair into a
 * BM_PixelFormat and BM_NewPixelMap makes the empty map. The sized and attaching overloads then
 * call Allocate or Attach, holding the map in a unique_ptr so that a refused size deletes it
 * before null is returned.
 */
#include "Bitmap/BM_CreatePixelMap.h"

#include <memory>

#include "Bitmap/BM_PixelMap.h"

namespace {

BM_PixelFormat FormatFor(int depth, int order)
{
    // Depth 8 and 0 are tested before order, so depth 8 with order 2 still gives kBM_Format8.
    if (depth == 8)
        return kBM_Format8;
    if (depth == 0)
        return kBM_FormatGray8;
    if (order == 1) {
        switch (depth) {
        case 24: return kBM_FormatBgr24;
        case 32: return kBM_FormatBgra32;
        case 16: return kBM_FormatBgra16;
        default: break;
        }
    }
    if (order == 2) {
        switch (depth) {
        case 24: return kBM_FormatRgb24;
        case 32: return kBM_FormatRgba32;
        default: break;
        }
    }
    // Unknown pairs, such as depth 16 with order 2, give kBM_FormatNone, for which BM_NewPixelMap
    // answers null.
    return kBM_FormatNone;
}

} // namespace

BM_Bitmap* BM_CreatePixelMap(int depth, int order)
{
    return BM_NewPixelMap(FormatFor(depth, order));
}

BM_Bitmap* BM_CreatePixelMap(std::uint32_t width, std::uint32_t height, int depth, int order)
{
    std::unique_ptr<BM_Bitmap> map(BM_CreatePixelMap(depth, order));
    if (!map || !map->Allocate(width, height))
        return nullptr;
    return map.release();
}

BM_Bitmap* BM_CreatePixelMap(void* pixels, std::uint32_t width, std::uint32_t height, int depth, int order,
                             bool owns)
{
    std::unique_ptr<BM_Bitmap> map(BM_CreatePixelMap(depth, order));
    if (!map || !map->Attach(pixels, width, height, owns))
        return nullptr;
    return map.release();
}

BM_Bitmap* BM_CreatePixelMap(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes,
                             int depth, int order, bool owns)
{
    std::unique_ptr<BM_Bitmap> map(BM_CreatePixelMap(depth, order));
    if (!map || !map->Attach(pixels, width, height, rowBytes, owns))
        return nullptr;
    return map.release();
}
