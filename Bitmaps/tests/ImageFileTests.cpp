/*
 * Writes pixel maps through BM_ExportFile and BM_ExportData, reads them back through
 * BM_ImportFile, BM_ImportData or BM_DecodeImage, and compares the pixels. Each test gets a fresh
 * folder from the fixture, and the folder is removed afterwards, so files from one test never meet
 * another. The lossless formats must round-trip exactly. JPEG must stay within a tolerance and
 * come back opaque. Unknown extensions and empty maps must fail without leaving a file behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "support/BM_TestMaps.h"
#include "Convert/BM_Convert.h"
#include "ImageFiles/BM_ImageCodec.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

using Argb = BM_PixelMap<BM_PixelArgb32>;

// SetUp asserts that the folder was made, so PathOf never joins names onto an empty path; TearDown
// deletes the folder with everything written into it.
class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTestFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string PathOf(const char* name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(ImageFiles, LosslessFormatsRoundTripBitExact)
{
    Argb map(37, 23);
    FillRandom(map, 7);
    // Each of tga, tif, bmp and png must keep every byte of a random 37 x 23 map, alpha included.
    for (const char* extension : {"tga", "tif", "bmp", "png"}) {
        SCOPED_TRACE(extension);
        const std::string path = PathOf((std::string("round.") + extension).c_str());
        ASSERT_TRUE(BM_ExportFile(path.c_str(), extension, map));
        std::unique_ptr<Argb> back(BM_ImportFile(path.c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(SamePixels(map, *back));
    }
}

TEST_F(ImageFiles, UpperCaseExtensionsFindTheSameExporter)
{
    // Exporter lookup ignores case: "TGA" resolves to the same exporter as "tga", and mixed-case
    // "Tif" finds one too.
    EXPECT_EQ(BM_FindExporter("TGA"), BM_FindExporter("tga"));
    EXPECT_NE(BM_FindExporter("Tif"), nullptr);
    Argb map(5, 4);
    FillRandom(map, 3);
    const std::string path = PathOf("UPPER.TGA");
    ASSERT_TRUE(BM_ExportFile(path.c_str(), "TGA", map));
    std::unique_ptr<Argb> back(BM_ImportFile(path.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(map, *back));
}

TEST_F(ImageFiles, UnknownExtensionWritesNoFile)
{
    Argb map(4, 4);
    // "tiff" and "jp" are refused although "tif" and "jpg" work, so an extension must match in
    // full, not as a prefix; the empty extension is refused as well, and no failure may leave a
    // file at the path.
    for (const char* extension : {"xyz", "tiff", "", "jp"}) {
        const std::string path = PathOf("nothing.out");
        EXPECT_FALSE(BM_ExportFile(path.c_str(), extension, map)) << extension;
        EXPECT_FALSE(std::filesystem::exists(path));
        BM_MemoryBuffer out;
        EXPECT_FALSE(BM_ExportData(extension, map, 80, out));
    }
    // A default-constructed, empty map is refused and writes nothing, and a path inside a folder
    // that does not exist fails.
    EXPECT_FALSE(BM_ExportFile(PathOf("empty.png").c_str(), "png", Argb()));
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.png")));
    EXPECT_FALSE(BM_ExportFile(PathOf("missing/folder.png").c_str(), "png", map));
}

TEST_F(ImageFiles, JpegKeepsColoursWithinToleranceAndIsOpaque)
{
    Argb map(64, 48);
    for (std::uint32_t y = 0; y < 48; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            std::uint8_t* p = map.GetPixelAddress(x, y);
            p[0] = std::uint8_t(x * 4);  // alpha that JPEG cannot keep
            p[1] = std::uint8_t(x * 4), p[2] = std::uint8_t(y * 5), p[3] = std::uint8_t(128);
        }
    BM_MemoryBuffer data;
    // The upper-case "JPG" is accepted here; FF D8 is the JPEG start-of-image marker.
    ASSERT_TRUE(BM_ExportData("JPG", map, 95, data));
    ASSERT_GT(data.GetSize(), 2u);
    EXPECT_EQ(data.GetData()[0], 0xFF);
    EXPECT_EQ(data.GetData()[1], 0xD8);
    std::unique_ptr<Argb> back(BM_ImportData(data));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetWidth(), 64u);
    ASSERT_EQ(back->GetHeight(), 48u);
    int worst = 0;
    for (std::uint32_t y = 0; y < 48; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint8_t* a = map.GetPixelAddress(x, y);
            const std::uint8_t* b = back->GetPixelAddress(x, y);
            // Decoded alpha must be 255 whatever alpha the source had, while the colour channels 1
            // to 3 may drift by at most 12 levels.
            ASSERT_EQ(b[0], 255);
            for (int c = 1; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
        }
    EXPECT_LE(worst, 12);

    BM_MemoryBuffer rough;
    // The same map at quality 5 must give a smaller stream than at quality 95.
    ASSERT_TRUE(BM_ExportData("jpg", map, 5, rough));
    EXPECT_LT(rough.GetSize(), data.GetSize());
}

TEST_F(ImageFiles, QualityScale)
{
    // The 0 to 100 percentage is scaled onto 0 to 1023: 80 * 1023 / 100 = 818.4, and 818 is
    // expected.
    EXPECT_EQ(BM_CompressionQuality(0), 0u);
    EXPECT_EQ(BM_CompressionQuality(80), 818u);
    EXPECT_EQ(BM_CompressionQuality(100), 1023u);
}

TEST_F(ImageFiles, OutputGrowsPastTwiceTheBuffer)
{
    // A 1 x 1 map has a 4-byte buffer; any PNG is far larger than 8 bytes.
    Argb map(1, 1);
    FillRandom(map, 11);
    BM_MemoryBuffer out;
    ASSERT_TRUE(BM_ExportData("png", map, 80, out));
    EXPECT_GT(out.GetSize(), 8u);
    std::unique_ptr<Argb> back(BM_ImportData(out));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(map, *back));
}

// Maps that are not ARGB come back as their ARGB conversion.
template <class T>
void ExpectExportsAsItsConversion(const char* extension, bool opaque)
{
    BM_PixelMap<T> map(13, 6);
    FillRandom(map, 5);
    BM_MemoryBuffer data;
    ASSERT_TRUE(BM_ExportData(extension, map, 80, data));
    // "x.tga" is passed as the name whatever extension was exported, so these checks expect png,
    // tif and bmp data to decode through it as well.
    std::unique_ptr<Argb> back(BM_DecodeImage(data.GetData(), data.GetSize(), "x.tga"));
    ASSERT_NE(back, nullptr);
    Argb expected;
    ASSERT_TRUE(BM_Convert(expected, map));
    // For formats expected to drop alpha, the converted map has its alpha forced to 255 so it
    // matches what the decoder returns.
    if (opaque)
        for (std::uint32_t y = 0; y < 6; ++y)
            for (std::uint32_t x = 0; x < 13; ++x)
                expected.GetPixelAddress(x, y)[0] = 255;
    EXPECT_TRUE(SamePixels(expected, *back));
}

TEST_F(ImageFiles, OtherFormatsExportThroughTheirConversions)
{
    // Only Rgba32 to png and Hsva32 to tga are expected to keep alpha; every other pairing here is
    // compared as opaque.
    ExpectExportsAsItsConversion<BM_PixelRgba32>("png", false);
    ExpectExportsAsItsConversion<BM_PixelBgr24>("tif", true);
    ExpectExportsAsItsConversion<BM_PixelHsva32>("tga", false);
    ExpectExportsAsItsConversion<BM_PixelArgb16>("tga", true);
    ExpectExportsAsItsConversion<BM_PixelRgba16>("bmp", true);
    ExpectExportsAsItsConversion<BM_PixelArgb16>("png", true);
    ExpectExportsAsItsConversion<BM_Pixel8>("tga", true);
    ExpectExportsAsItsConversion<BM_PixelGray8>("bmp", true);
    ExpectExportsAsItsConversion<BM_Pixel4>("tif", true);
    ExpectExportsAsItsConversion<BM_Pixel2>("png", true);
    ExpectExportsAsItsConversion<BM_Pixel1>("png", true);
    ExpectExportsAsItsConversion<BM_Pixel1>("tga", true);
}

TEST_F(ImageFiles, RegistryHoldsTheProgramsFormats)
{
    // Each of the five extensions must be listed; extra extensions do not fail the test.
    ASSERT_TRUE(BM_IsImageCodecAvailable());
    const std::vector<std::string> extensions = BM_ExporterExtensions();
    for (const char* wanted : {"bmp", "jpg", "png", "tga", "tif"})
        EXPECT_NE(std::find(extensions.begin(), extensions.end(), wanted), extensions.end()) << wanted;
}

} // namespace
