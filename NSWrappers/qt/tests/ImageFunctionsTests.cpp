/*
 * Exercises the image wrapper, which draws through a cairo graphics context with y counted up from
 * the bottom. Rgba reads the image's bitmap copy top-down, so each expectation converts a drawing
 * row to a bitmap row. The tests cover focusing and clearing images, the over, copy and inset
 * composites, loading by path and by resource name, and resizing with and without resampling. They
 * also check that only grid images keep an angle, which turns the current matrix.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Bundle/NSBundleRef.h"
#include "GraphicsContexts/GraphicsContext.h"
#include "Images/NSImages.h"
#include "support/QtTestApplication.h"

namespace {

class ImageFunctions : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application exists before any image is made and serves every test in the suite.
        QtTestApplication();
    }
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nsimgf-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

// The RGBA pixel (x, y) of the image's bitmap copy, y counted from the top.
std::uint32_t Rgba(NSImageRef image, int x, int y)
{
    unsigned char* pixels = nullptr;
    float w = 0, h = 0;
    int rowBytes = 0;
    if (!NSImageRef_bitmapData(image, &pixels, &w, &h, &rowBytes))
        return 0xDEADBEEF;
    // Rows lie rowBytes apart at four bytes per pixel. In a 4-wide image with 16 row bytes, pixel
    // (0, 2) starts at offset 32. The four bytes are packed as red, green, blue, alpha from the
    // high byte down, so opaque red reads 0xFF0000FF.
    const unsigned char* p = pixels + y * rowBytes + x * 4;
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

TEST_F(ImageFunctions, DrawingIntoAnImageStartsAtItsBottomLeft)
{
    NSImageRef image = NSImageRef_imageWithSize(4, 3);
    unsigned char* pixels = nullptr;
    // A freshly sized image has no bitmap copy until something has been drawn into it.
    EXPECT_FALSE(NSImageRef_bitmapData(image, &pixels, nullptr, nullptr, nullptr));
    NSImageRef_lockFocus(image);
    EXPECT_EQ(GraphicsContext_focusViewBounds().width, 4);
    GraphicsContext_setColor(1, 0, 0, 1);
    // The unit square at drawing origin (0, 0) is the bottom row, which is row 2 of the 3-row
    // top-down bitmap.
    GraphicsContext_fillRectUsingOperation({0, 0, 1, 1}, NSCompositeCopy);
    NSImageRef_unlockFocus(image);
    // Unlocking leaves no current port.
    EXPECT_EQ(GraphicsContext_currentGraphicsPort(), nullptr);
    EXPECT_EQ(Rgba(image, 0, 2), 0xFF0000FFu);  // bottom row of the picture
    EXPECT_EQ(Rgba(image, 0, 0), 0u);

    NSImageRef_lockFocus(image);
    // Clearing makes the pixels read as all zero, so the red pixel is gone.
    NSImageRef_clear(image);
    NSImageRef_unlockFocus(image);
    EXPECT_EQ(Rgba(image, 0, 2), 0u);
    BM_NSObjectRelease(image);
}

TEST_F(ImageFunctions, CompositesCopyOverAndInset)
{
    // A 2 x 2 source: opaque red at its lower left, transparent elsewhere.
    unsigned char rgba[2 * 2 * 4] = {};
    unsigned char* planes[] = {rgba};
    // Each source row is 2 × 4 = 8 bytes, so byte 8 is the red of the first pixel of row 1 and
    // byte 11 is its alpha. The bitmap data is given top-down, so row 1 is the bottom.
    rgba[8] = 255, rgba[11] = 255;  // row 1 (bottom), pixel 0
    NSImageRef source = NSImageRef_imageWithBitmapData(2, 2, planes);
    ASSERT_NE(source, nullptr);
    // Without planes, no image is made.
    EXPECT_EQ(NSImageRef_imageWithBitmapData(2, 2, nullptr), nullptr);

    NSImageRef target = NSImageRef_imageWithSize(6, 6);
    NSImageRef_lockFocus(target);
    GraphicsContext_setColor(0, 0, 1, 1);
    GraphicsContext_fillFocusViewWithColor(0, 0, 1, 1);
    NSImageRef_compositeOverToPoint(1, 1, source);  // transparent parts keep the blue
    NSImageRef_compositeCopyToPoint(3, 3, source);  // transparent parts replace it
    // A 4 x 4 source red in its lower left quarter, inset by 1: a 2 x 2
    // picture red at its lower left pixel only.
    unsigned char quarter[4 * 4 * 4] = {};
    unsigned char* quarterPlanes[] = {quarter};
    // Rows 2–3 and columns 0–1 are opaque red. Insetting by 1 keeps rows 1–2 and columns 1–2, and
    // only (1, 2) of those is red, which is the lower left pixel of the 2 × 2 result.
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            quarter[(y * 4 + x) * 4] = 255, quarter[(y * 4 + x) * 4 + 3] = 255;
    NSImageRef inset = NSImageRef_imageWithBitmapData(4, 4, quarterPlanes);
    // The 2 × 2 inset lands on drawing rows 4–5 of the 6-high target, which are bitmap rows 0–1.
    // Its red lower left pixel is bitmap (0, 1), and (1, 1) and (0, 0) stay blue.
    NSImageRef_compositeInsetToPoint(0, 4, inset, 1);
    BM_NSObjectRelease(inset);
    NSImageRef_unlockFocus(target);
    // The over composite at (1, 1) puts the red at drawing row 1, which is bitmap row 6 − 1 − 1 =
    // 4.
    EXPECT_EQ(Rgba(target, 1, 4), 0xFF0000FFu);  // (1, 1) up from the bottom
    EXPECT_EQ(Rgba(target, 2, 4), 0x0000FFFFu);
    // The copy at (3, 3) puts the red at bitmap row 6 − 3 − 1 = 2, and its transparent neighbour
    // at column 4 replaces the blue with alpha 0.
    EXPECT_EQ(Rgba(target, 3, 2), 0xFF0000FFu);
    EXPECT_EQ(Rgba(target, 4, 2) & 0xFF, 0u);  // copied transparency
    EXPECT_EQ(Rgba(target, 0, 1), 0xFF0000FFu);  // inset: lower left at (0, 4)
    EXPECT_EQ(Rgba(target, 1, 1), 0x0000FFFFu);
    EXPECT_EQ(Rgba(target, 0, 0), 0x0000FFFFu);
    BM_NSObjectRelease(target);
    BM_NSObjectRelease(source);
}

TEST_F(ImageFunctions, FilesNamesAndSizes)
{
    const std::filesystem::path text = m_folder / "notes.txt";
    std::ofstream(text) << "not a picture\n";
    // A file that is not a picture gives no image.
    EXPECT_EQ(NSImageRef_imageWithContentsOfFile(text.string().c_str()), nullptr);

    QImage dot(3, 2, QImage::Format_RGBA8888);
    dot.fill(Qt::green);
    ASSERT_TRUE(dot.save(QString::fromStdString((m_folder / "Dot.png").string())));
    NSImageRef_setSize(nullptr, 1, 1);
    NSBundle_setResourcesPath(m_folder);
    // A name without extension is looked up in the resources folder. Repeated lookups return the
    // same object, and an unknown name gives null.
    NSImageRef named = NSImageRef_imageNamed("Dot");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(NSImageRef_imageNamed("Dot"), named);
    EXPECT_EQ(NSImageRef_imageNamed("Missing"), nullptr);
    NSBundle_setResourcesPath({});

    NSImageRef loaded = NSImageRef_imageWithContentsOfFile((m_folder / "Dot.png").string().c_str());
    ASSERT_NE(loaded, nullptr);
    // With scaling, the same image comes back with its bitmap resampled to 6 × 4 pixels.
    EXPECT_EQ(NSImageRef_setSizeScaling(loaded, 6, 4, true), loaded);
    float w = 0, h = 0;
    unsigned char* pixels = nullptr;
    int rowBytes = 0;
    ASSERT_TRUE(NSImageRef_bitmapData(loaded, &pixels, &w, &h, &rowBytes));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    NSImageRef_setSizeScaling(loaded, 2, 2, false);
    ASSERT_TRUE(NSImageRef_bitmapData(loaded, &pixels, &w, &h, &rowBytes));
    EXPECT_EQ(w, 6);  // without scaling the bitmap keeps its pixels
    BM_NSObjectRelease(loaded);
}

TEST_F(ImageFunctions, GridImagesCarryAnAngle)
{
    NSImageRef grid = NSImageRef_createGridImage(8, 8);
    NSImageRef plain = NSImageRef_imageWithSize(8, 8);
    EXPECT_EQ(NSImageRef_gridImageAngle(grid), 0);
    NSImageRef_setGridImageAngle(grid, 30);
    // Setting an angle on a plain image has no effect: it still reads 0, while the grid image
    // keeps 30.
    NSImageRef_setGridImageAngle(plain, 30);
    EXPECT_EQ(NSImageRef_gridImageAngle(grid), 30);
    EXPECT_EQ(NSImageRef_gridImageAngle(plain), 0);

    NSImageRef_lockFocus(plain);
    cairo_matrix_t before, after;
    cairo_get_matrix(GraphicsContext_currentGraphicsPort(), &before);
    // After rotating by 30 and then 45, the matrix ends up turned by 45 from its starting state,
    // not by the 75 the two would sum to, as the cosine and sine checks below show.
    NSImageRef_rotateGridImage(grid, 30, 0, 0);
    NSImageRef_rotateGridImage(grid, 45, 0, 0);
    cairo_get_matrix(GraphicsContext_currentGraphicsPort(), &after);
    NSImageRef_unlockFocus(plain);
    // The base matrix mirrors y; rotated by 45 degrees: xx = cos 45.
    EXPECT_NEAR(after.xx, before.xx * std::cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(std::abs(after.yx), std::sin(M_PI / 4), 1e-9);
    BM_NSObjectRelease(plain);
    BM_NSObjectRelease(grid);
}

} // namespace
