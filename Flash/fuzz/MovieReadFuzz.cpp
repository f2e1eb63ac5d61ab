#include <cstddef>
#include <cstdint>
#include <memory>

#include "Drawing/GR_BitmapDrawingObj.h"
#include "Import/FL_DecodeBitmap.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSprite.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"

namespace {

// Every object of every frame, as the import walks them; a count past the
// bound the reader promises is a fault.
uint64_t MovieReadFuzzCells(const flaMovie& movie)
{
    uint64_t cells = 0;
    for (int k = 0; k < movie.GetFrameCount(); ++k) {
        const flaFrame* frame = movie.GetFrame(k);
        cells += 1 + uint64_t(frame->GetShapeCount()) + uint64_t(frame->GetSpriteCount());
        for (int i = 0; i < frame->GetShapeCount(); ++i)
            if (!frame->GetShape(i) || !frame->GetShapePlacement(i) || !frame->GetShapeColorTransform(i))
                __builtin_trap();
        for (int i = 0; i < frame->GetSpriteCount(); ++i)
            if (!frame->GetSprite(i) || !frame->GetSpritePlacement(i) || frame->GetSpriteFrame(i) < 0)
                __builtin_trap();
    }
    return cells;
}

}  // namespace

// Any bytes as a movie file: refused or read within its bound, and every
// JPEG bitmap it holds decoded or refused, never a read outside a buffer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    flaReader reader;
    flaMovie movie(&reader, nullptr, nullptr);
    if (!movie.ReadBuffer(data, size, (size & 1) != 0, (size & 2) != 0))
        return 0;
    uint64_t cells = MovieReadFuzzCells(movie);
    for (int i = 0; i < movie.GetSpriteCount(); ++i)
        cells += MovieReadFuzzCells(*movie.GetSprite(i));
    if (cells > flaMovie::kMaxDisplayListCells)
        __builtin_trap();
    for (const auto& image : movie.GetBitsImages())
        std::unique_ptr<GR_BitmapDrawingObj>(FL_DecodeJpegWithTables(movie, image->GetId()));
    for (const auto& image : movie.GetJpeg2Images())
        std::unique_ptr<GR_BitmapDrawingObj>(FL_DecodeJpeg2(movie, image->GetId()));
    for (const auto& image : movie.GetJpeg3Images())
        std::unique_ptr<GR_BitmapDrawingObj>(FL_DecodeJpeg3(movie, image->GetId()));
    return 0;
}
