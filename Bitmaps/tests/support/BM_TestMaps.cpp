/*
 * Test helpers: a seeded random fill of a map's whole buffer, a row-by-row comparison of pixel
 * bytes that skips padding, and a fresh temporary folder.
 */
#include "BM_TestMaps.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

void FillRandom(BM_Bitmap& map, std::uint32_t seed)
{
    // The same seed gives the same bytes on every run. Padding bytes are filled too.
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < map.GetBufferSize(); ++i)
        map.GetPixels()[i] = std::uint8_t(random());
}

bool SamePixels(const BM_Bitmap& a, const BM_Bitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.BitsPerPixel() != b.BitsPerPixel())
        return false;
    // Whole bytes per row, rounded up: 5 pixels at 4 bits give (20 + 7) / 8 = 3.
    const std::size_t bytes = (std::size_t(a.GetWidth()) * a.BitsPerPixel() + 7) / 8;
    for (std::uint32_t y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.GetPixelAddress(0, y), b.GetPixelAddress(0, y), bytes) != 0)
            return false;
    return true;
}

std::filesystem::path MakeTestFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "bmtest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX and creates the folder. On failure the result is an empty path.
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}
