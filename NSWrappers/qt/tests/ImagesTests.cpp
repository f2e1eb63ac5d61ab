/*
 * Tests the C image API over a Qt backing: wrapping a caller's RGBA buffer, building thumbnails
 * from ARGB or RGBA bytes, reporting bitmap data and depth, loading and recompressing files, and
 * drawing into an image that holds the focus. Each test makes its images through the BM_ and
 * NSImageRef calls, reaches the Qt side with QtImage_from to read pixels, and releases its images
 * with BM_NSObjectRelease. SetUpTestSuite makes the Qt application once, before any test runs.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Images/BM_NSImage.h"
#include "GraphicsContexts/GraphicsContext.h"
#include "Images/NSImages.h"
#include "QtImage.h"
#include "support/QtTestApplication.h"

namespace {

class Images : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QtTestApplication();
    }
};

// mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable string whose
// data() is passed, and the folder it creates is returned.
std::filesystem::path TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nsimg-XXXXXX").string();
    return mkdtemp(pattern.data());
}

TEST_F(Images, WrapsRgbaPixelsWithoutCopying)
{
    // With no pixel buffer there is no image to wrap.
    EXPECT_EQ(BM_NSImageFromRgbaPixels(2, 2, nullptr), nullptr);
    // Three pixels wide, two high and four bytes each make 24 bytes, all zero.
    std::uint8_t pixels[3 * 2 * 4] = {};
    NSImageRef image = BM_NSImageFromRgbaPixels(3, 2, pixels);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BM_NSImageBitmapData(image), pixels);
    EXPECT_EQ(BM_NSImageBitsPerPixel(image), 32);
    EXPECT_EQ(BM_NSImageWidth(image), 3u);
    EXPECT_EQ(BM_NSImageHeight(image), 2u);
    pixels[4] = 200;  // the image sees later changes of the buffer
    // Row 0 holds pixels 0, 1 and 2 at byte offsets 0, 4 and 8, so byte 4 is the red byte of pixel
    // (1, 0).
    EXPECT_EQ(qRed(QtImage_from(image)->PreferredBitmap().pixel(1, 0)), 200);
    BM_NSObjectRelease(image);
}

TEST_F(Images, ThumbnailFromArgbReordersToRgba)
{
    const std::uint8_t argb[] = {0x80, 0x10, 0x20, 0x30};
    // With a null image the call makes a new one; here it is 1 by 1 with 4 bytes per row.
    NSImageRef image = Thumbnail_ImageFromArgb32(nullptr, argb, 1, 1, 4);
    ASSERT_NE(image, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(BM_NSImageBitmapData(image));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 0x10);
    EXPECT_EQ(data[1], 0x20);
    EXPECT_EQ(data[2], 0x30);
    EXPECT_EQ(data[3], 0x80);
    BM_NSObjectRelease(image);
}

TEST_F(Images, ThumbnailReplacesEveryRepresentation)
{
    NSImageRef image = BM_NSImageWithSize(4, 4);
    auto* qt = QtImage_from(image);
    // Three extra representations make sure the thumbnail drops all of them, not just the first.
    for (int i = 0; i < 3; ++i)
        qt->AddRepresentation(QImage(4, 4, QImage::Format_ARGB32));
    // Rows are 8 bytes long, as the bytesPerLine check below confirms, and byte 0 is set so the
    // copy can be traced into the bitmap.
    std::uint8_t rgba[2 * 8 * 2] = {};
    rgba[0] = 9;
    EXPECT_EQ(Thumbnail_ImageFromRgba32(image, rgba, sizeof rgba, 2, 2, 8), image);
    ASSERT_EQ(qt->Representations().size(), 1u);
    EXPECT_EQ(qt->Representations()[0].bitmap.bytesPerLine(), 8);
    EXPECT_EQ(static_cast<std::uint8_t*>(BM_NSImageBitmapData(image))[0], 9);
    // A byte count larger than the bitmap is cut to the bitmap.
    std::vector<std::uint8_t> plenty(4096, 7);
    EXPECT_EQ(Thumbnail_ImageFromRgba32(image, plenty.data(), plenty.size(), 2, 2, 8), image);
    BM_NSObjectRelease(image);
}

TEST_F(Images, PlanarFirstBitmapOffersNoData)
{
    NSImageRef image = BM_NSImageWithSize(2, 2);
    // An image made from a size alone has no bitmap yet, so there is no data and the depth is 0.
    EXPECT_EQ(BM_NSImageBitmapData(image), nullptr);
    EXPECT_EQ(BM_NSImageBitsPerPixel(image), 0);
    // The true argument puts this RGB888 representation first, as the 24-bit depth reported below
    // shows.
    QtImage_from(image)->AddRepresentation(QImage(2, 2, QImage::Format_RGB888), true);
    QtImage_from(image)->AddRepresentation(QImage(2, 2, QImage::Format_RGBA8888));
    EXPECT_EQ(BM_NSImageBitmapData(image), nullptr);
    // Depth follows the first representation, while the data stays null even though an RGBA8888
    // representation comes after it.
    EXPECT_EQ(BM_NSImageBitsPerPixel(image), 24);
    BM_NSObjectRelease(image);
}

TEST_F(Images, LoadsFilesAndRefusesEmptyOnes)
{
    const std::filesystem::path folder = TempFolder();
    const std::string png = (folder / "dot.png").string();
    QImage dot(5, 3, QImage::Format_RGBA8888);
    dot.fill(Qt::red);
    // The PNG is written through Qt, so the loader reads a real file from disk.
    ASSERT_TRUE(dot.save(QString::fromStdString(png)));
    NSImageRef image = BM_NSImageWithContentsOfFile(png.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BM_NSImageWidth(image), 5u);
    EXPECT_EQ(BM_NSImageHeight(image), 3u);

    NSImageRef plain = BM_NSImageRecompressTIFF(image);  // releases `image`
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(BM_NSImageWidth(plain), 5u);
    // Pixel (4, 2) is the bottom-right corner of the 5 by 3 red image, so a red of 255 shows the
    // pixels survived the recompression.
    EXPECT_EQ(qRed(QtImage_from(plain)->PreferredBitmap().pixel(4, 2)), 255);
    BM_NSObjectRelease(plain);

    const std::string empty = (folder / "empty.png").string();
    // Makes a file with zero bytes.
    std::ofstream(empty).close();
    EXPECT_EQ(BM_NSImageWithContentsOfFile(empty.c_str()), nullptr);
    EXPECT_EQ(BM_NSImageWithContentsOfFile((folder / "missing.png").string().c_str()), nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(Images, DrawsAndClearsInTheCurrentContext)
{
    std::uint8_t pixels[2 * 2 * 4];
    // Every pixel is R 0, G 0, B 255, A 255: opaque blue.
    for (int i = 0; i < 16; i += 4)
        pixels[i] = 0, pixels[i + 1] = 0, pixels[i + 2] = 255, pixels[i + 3] = 255;
    NSImageRef image = BM_NSImageFromRgbaPixels(2, 2, pixels);
    // The canvas: an image, whose y grows upwards from its lower left corner.
    NSImageRef canvas = NSImageRef_imageWithSize(8, 8);
    NSImageRef_lockFocus(canvas);
    // The whole 8 by 8 canvas becomes opaque white before anything is drawn on it.
    GraphicsContext_fillFocusViewWithColor(1, 1, 1, 1);
    BM_NSImageDrawInRect(image, 0, 0, 4, 4, 0, 0, 2, 2);
    BM_ClearRect(6, 6, 2, 2);
    NSImageRef_unlockFocus(canvas);
    const QImage drawn = QtImage_from(canvas)->PreferredBitmap();
    // The 4 by 4 square at the lower left covers Qt rows 4 to 7, so (1, 6) is blue; (5, 2) lies
    // outside it and stays white; the cleared square at (6, 6) covers Qt rows 0 and 1, so (7, 0)
    // has alpha 0.
    EXPECT_EQ(drawn.pixel(1, 6), qRgba(0, 0, 255, 255));
    EXPECT_EQ(drawn.pixel(5, 2), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(drawn.pixel(7, 0)), 0);
    BM_NSObjectRelease(canvas);
    BM_NSObjectRelease(image);
}

} // namespace
