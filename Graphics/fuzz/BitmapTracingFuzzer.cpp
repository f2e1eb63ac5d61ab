// Traces arbitrary pixels: the first bytes give the map's kind, size, row
// bytes and the region, the rest are the pixels, in a buffer exactly as long
// as the map says. Any read or write outside it, a leak, or a stroke that is
// not a closed polygon within the map is a finding.

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct FuzzHeader {
    uint8_t kind = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    int8_t rowBytesDelta = 0;
    int8_t region[4] = {0, 0, 0, 0};
};

void CheckStrokes(std::vector<GR_StrokeData*>& strokes, uint32_t w, uint32_t h)
{
    for (GR_StrokeData* s : strokes) {
        const auto& p = s->path;
        if (p.points.size() < 2 || p.points.size() != p.anchors.size() || !(p.points.front() == p.points.back()))
            std::abort();
        for (const UT_Point2f& q : p.points)
            if (q.x < 0 || q.y < 0 || q.x > float(w) || q.y > float(h))
                std::abort();
        delete s;
    }
    strokes.clear();
}

template <class Pixel>
void Trace(const FuzzHeader& header, const uint8_t* data, size_t size)
{
    const uint32_t w = header.width, h = header.height;
    const size_t natural = Pixel::kBitsPerPixel == 1 ? (w + 7) / 8 : w;
    const long rowBytes = std::max(0L, long(natural) + header.rowBytesDelta);
    std::vector<uint8_t> pixels(size_t(rowBytes) * h);
    if (!pixels.empty())
        std::memcpy(pixels.data(), data, std::min(size, pixels.size()));
    BM_PixelMap<Pixel> map;
    map.Attach(pixels.empty() ? nullptr : pixels.data(), w, h, size_t(rowBytes), false);
    CColorList colours;
    std::vector<GR_StrokeData*> strokes;
    if (header.kind & 1) {
        GR_Bitmap2Vector<Pixel> tracer(&map);
        tracer.Vectorize(strokes, colours);
    } else {
        BM_PixelMap<BM_Pixel2> marks(uint32_t(header.region[0] & 15), uint32_t(header.region[1] & 15));
        const int32_t region[4] = {header.region[0], header.region[1], header.region[2], header.region[3]};
        GR_Bitmap2Vector<Pixel> tracer(&map, &marks, region);
        tracer.Vectorize(strokes, colours);
    }
    CheckStrokes(strokes, w, h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHeader header;
    if (size < sizeof header)
        return 0;
    std::memcpy(&header, data, sizeof header);
    data += sizeof header;
    size -= sizeof header;
    if (header.kind & 2)
        Trace<BM_Pixel1>(header, data, size);
    else
        Trace<BM_PixelGray8>(header, data, size);
    return 0;
}
