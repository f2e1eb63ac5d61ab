#include <cstddef>
#include <cstdint>
#include <memory>

#include "ImageFiles/BM_ImageImport.h"

// Image data of any kind, with the Targa name hint that lets headerless data in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<BM_PixelMap<BM_PixelArgb32>> map(BM_DecodeImage(data, size, "fuzz.tga"));
    return 0;
}
