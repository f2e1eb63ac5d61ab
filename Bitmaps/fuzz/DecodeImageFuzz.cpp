#include <cstddef>
#include <cstdint>
#include <memory>

#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

// Image data of any kind, entered as the program gets it: as data in memory
// (the format known from the bytes alone) and as a file whose name carries
// an extension, which lets headerless Targa data in. The first decoding
// that yields a map settles it; a map that comes back must be whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BM_MemoryBuffer buffer;
    buffer.Allocate(std::uint32_t(size));
    if (size)
        buffer.CopyIn(data, std::uint32_t(size));
    std::unique_ptr<BM_PixelMap<BM_PixelArgb32>> map(BM_ImportData(buffer));
    if (!map)
        map.reset(BM_DecodeImage(data, size, "Scene-001/Bitmap/Paint-1.TGA"));
    if (map && (map->GetWidth() == 0 || map->GetHeight() == 0 ||
                map->GetBufferSize() < std::size_t(map->GetRowBytes()) * map->GetHeight()))
        __builtin_trap();
    return 0;
}
