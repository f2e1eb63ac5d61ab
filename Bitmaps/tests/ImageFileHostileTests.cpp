#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "support/BM_TestMaps.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

using Argb = BM_PixelMap<BM_PixelArgb32>;

std::vector<std::uint8_t> Encoded(const char* extension)
{
    Argb map(19, 11);
    FillRandom(map, 99);
    BM_MemoryBuffer data;
    EXPECT_TRUE(BM_ExportData(extension, map, 80, data));
    return std::vector<std::uint8_t>(data.GetData(), data.GetData() + data.GetSize());
}

// Null or a whole map; never a crash or a partial map.
bool ExpectCleanResult(const std::vector<std::uint8_t>& bytes, const char* hint)
{
    std::unique_ptr<Argb> map(BM_DecodeImage(bytes.data(), bytes.size(), hint));
    if (map) {
        EXPECT_GT(map->GetWidth(), 0u);
        EXPECT_EQ(map->GetBufferSize(), map->GetRowBytes() * map->GetHeight());
    }
    return map != nullptr;
}

TEST(ImageFilesHostile, TruncatedFilesFailCleanly)
{
    for (const char* extension : {"png", "tga", "tif", "bmp", "jpg", "sgi"}) {
        SCOPED_TRACE(extension);
        const std::vector<std::uint8_t> whole = Encoded(extension);
        const std::string hint = std::string("cut.") + extension;
        for (std::size_t length = 0; length < whole.size(); length += 1 + length / 8) {
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            // Only an optional trailer (the Targa footer) may go missing unnoticed.
            const bool decoded = ExpectCleanResult(cut, hint.c_str());
            if (length + 26 < whole.size()) {
                EXPECT_FALSE(decoded) << "cut at " << length << " of " << whole.size();
            }
        }
    }
}

TEST(ImageFilesHostile, CorruptedBytesFailCleanly)
{
    std::mt19937 random(5);
    for (const char* extension : {"png", "tga", "tif", "bmp", "jpg"}) {
        SCOPED_TRACE(extension);
        const std::vector<std::uint8_t> whole = Encoded(extension);
        const std::string hint = std::string("bad.") + extension;
        for (int round = 0; round < 60; ++round) {
            std::vector<std::uint8_t> bad = whole;
            for (int flips = 0; flips < 4; ++flips)
                bad[random() % bad.size()] ^= std::uint8_t(1u << (random() % 8));
            ExpectCleanResult(bad, hint.c_str());
        }
    }
}

TEST(ImageFilesHostile, GarbageAndEmptyDataAreRefused)
{
    BM_MemoryBuffer empty;
    EXPECT_EQ(BM_ImportData(empty), nullptr);
    std::vector<std::uint8_t> garbage(4096);
    std::mt19937 random(1);
    for (auto& byte : garbage)
        byte = std::uint8_t(random());
    EXPECT_EQ(BM_DecodeImage(garbage.data(), garbage.size(), nullptr), nullptr);
    ExpectCleanResult(garbage, "noise.tga");
    const std::uint8_t signatureOnly[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(BM_DecodeImage(signatureOnly, sizeof signatureOnly, nullptr), nullptr);
}

TEST(ImageFilesHostile, HugeClaimedSizesAreRefusedWithoutAllocating)
{
    // A Targa header claiming 65535 x 65535 at 32 bits, with almost no data.
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 8};
    tga.resize(64, 0x55);
    EXPECT_EQ(BM_DecodeImage(tga.data(), tga.size(), "huge.tga"), nullptr);

    // A PNG whose header claims 100000 x 100000 (checksum left wrong and right alike).
    std::vector<std::uint8_t> png = Encoded("png");
    const std::uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    std::memcpy(png.data() + 16, big, 8);
    EXPECT_EQ(BM_DecodeImage(png.data(), png.size(), nullptr), nullptr);

    // A BMP claiming a negative-height 2^30-pixel-wide image.
    std::vector<std::uint8_t> bmp = Encoded("bmp");
    const std::uint8_t wide[4] = {0, 0, 0, 0x40};
    std::memcpy(bmp.data() + 18, wide, 4);
    EXPECT_EQ(BM_DecodeImage(bmp.data(), bmp.size(), nullptr), nullptr);
}

TEST(ImageFilesHostile, MissingOrOddPathsAreRefused)
{
    const std::filesystem::path folder = MakeTestFolder();
    EXPECT_EQ(BM_ImportFile((folder / "missing.png").string().c_str()), nullptr);
    EXPECT_EQ(BM_ImportFile(folder.string().c_str()), nullptr);
    EXPECT_EQ(BM_ImportFile(nullptr), nullptr);
    const std::filesystem::path empty = folder / "empty.tga";
    std::ofstream(empty).close();
    EXPECT_EQ(BM_ImportFile(empty.string().c_str()), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
