#include <cstddef>
#include <cstdint>
#include <memory>

#include "Records/flaColorTransform.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaStyle.h"

// A tag body of any kind for the MATRIX, CXFORM, fill-style and line-style
// readers; the first byte picks the reader and the movie width. A record is
// read or dropped, and the reader never stands past its buffer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0] & 7;
    flaReader reader;
    reader.SetBuffer(data + 1, std::uint32_t(size - 1));
    reader.SetWidth((data[0] & 8) ? 640 : 0);
    const bool alpha = (data[0] & 16) != 0;
    bool whole = false;
    switch (pick) {
    case 0: {
        flaPlacement placement;
        whole = flaPlacement::Read(placement, reader, 1, 0);
        break;
    }
    case 1: {
        flaColorTransform transform;
        whole = flaColorTransform::Read(transform, reader, alpha);
        break;
    }
    case 2:
    case 3: {
        std::unique_ptr<flaStyle> style(flaStyle::ReadFill(reader, alpha, 1));
        whole = style != nullptr;
        if (style && style->GetGradientCount() > flaStyle::kMaxGradientEntries)
            __builtin_trap();
        break;
    }
    case 4: {
        std::unique_ptr<flaStyle> style(flaStyle::ReadLine(reader, alpha, 1));
        whole = style != nullptr;
        break;
    }
    default: {
        // Everything a raw bit reader offers, in turn, until it runs out.
        while (!reader.Overrun()) {
            reader.ReadSBits(int(reader.ReadUBits(5)));
            reader.ReadString();
            int32_t rect[4];
            reader.ReadRect(rect);
        }
        whole = false;
        break;
    }
    }
    if (reader.GetPosition() > reader.GetBufferSize() || (whole && reader.Overrun()))
        __builtin_trap();
    return 0;
}
