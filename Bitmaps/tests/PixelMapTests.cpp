/*
 * Checks BM_PixelMap's memory rules and the drawing shim that hands maps to cairo. The tests cover
 * row pitch rounding at each depth, refusal of sizes whose byte counts wrap in 32 bits, and buffer
 * ownership through Clear, Adopt and assignment. They also cover sub-byte pixel addressing,
 * clipping in BM_CopyRect and the types chosen by BM_CreatePixelMap. The rest check the alpha
 * information and cairo surfaces that BM_GetCGImageInfo and BM_CreateCGImage produce. A refused
 * allocation or attach must leave a map as it was or empty, never half set.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>
#include <memory>

#include "Bitmap/BM_CGImage.h"
#include "Bitmap/BM_CreatePixelMap.h"
#include "Bitmap/BM_PixelMap.h"
#include "Images/NSImageRef.h"

namespace {

// Builds a one-row map only to read its pitch, so a depth's rounding can be checked against a bare
// width.
template <class T>
std::size_t RowBytesOf(std::uint32_t width)
{
    return BM_PixelMap<T>(width, 1).GetRowBytes();
}

TEST(PixelMap, RowBytesFollowTheRuleForEveryDepth)
{
    struct Case {
        std::uint32_t width;
        std::size_t b32, b24, b16, b8, b4, b2, b1;
    };
    // Rows round up to a multiple of 4 bytes. For width 33: 32-bit gives 132; 24-bit gives 99,
    // rounded to 100; 16-bit gives 66, rounded to 68; 8-bit gives 33, rounded to 36; 4-bit gives
    // 17 bytes, rounded to 20; 2-bit gives 9, rounded to 12; 1-bit gives 5, rounded to 8. Width 1
    // gives 4 at every depth, and width 0 gives 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},     {1, 4, 4, 4, 4, 4, 4, 4},      {5, 20, 16, 12, 8, 4, 4, 4},
        {33, 132, 100, 68, 36, 20, 12, 8}, {64, 256, 192, 128, 64, 32, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(RowBytesOf<BM_PixelArgb32>(c.width), c.b32);
        EXPECT_EQ(RowBytesOf<BM_PixelHsv24>(c.width), c.b24);
        EXPECT_EQ(RowBytesOf<BM_PixelRgba16>(c.width), c.b16);
        EXPECT_EQ(RowBytesOf<BM_PixelGray8>(c.width), c.b8);
        EXPECT_EQ(RowBytesOf<BM_Pixel4>(c.width), c.b4);
        EXPECT_EQ(RowBytesOf<BM_Pixel2>(c.width), c.b2);
        EXPECT_EQ(RowBytesOf<BM_Pixel1>(c.width), c.b1);
    }
}

TEST(PixelMap, ZeroWidthHasNoBuffer)
{
    // Zero width gives no rows and a null buffer even with height 7.
    BM_PixelMap<BM_PixelRgb24> map(0, 7);
    EXPECT_EQ(map.GetRowBytes(), 0u);
    EXPECT_EQ(map.GetBufferSize(), 0u);
    EXPECT_EQ(map.GetPixels(), nullptr);
    BM_PixelMap<BM_PixelArgb32> other(3, 3);
    // Allocate(0, 5) succeeds, drops the old buffer and still records the height.
    EXPECT_TRUE(other.Allocate(0, 5));
    EXPECT_EQ(other.GetPixels(), nullptr);
    EXPECT_EQ(other.GetHeight(), 5u);
}

TEST(PixelMap, SizesThatWouldWrapIn32BitsAreRefused)
{
    // 65536 x 65536 x 4 wraps to 0 in 32 bits; 0x40000001 pixels wide x 4 wraps to 4.
    BM_PixelMap<BM_PixelArgb32> map(2, 2);
    std::uint8_t* before = map.GetPixels();
    EXPECT_FALSE(map.Allocate(65536, 65536));
    EXPECT_FALSE(map.Allocate(0x40000001u, 1));
    EXPECT_FALSE(map.Allocate(0xFFFFFFFFu, 0xFFFFFFFFu));
    // The refused calls must not touch the existing buffer pointer or width.
    EXPECT_EQ(map.GetPixels(), before);
    EXPECT_EQ(map.GetWidth(), 2u);

    // 70000 * 70000 * 4 is about 19.6e9 bytes, past 32 bits, so the constructor leaves an empty
    // map with width 0 instead of a wrapped allocation.
    BM_PixelMap<BM_PixelArgb32> huge(70000, 70000);
    EXPECT_TRUE(huge.IsEmpty());
    EXPECT_EQ(huge.GetWidth(), 0u);

    std::uint8_t small[16];
    BM_PixelMap<BM_Pixel1> attached;
    // Attach checks sizes too: a 0xFFFFFFFF-square 1-bit map is too large, and so is a stated
    // pitch of 1 MiB times a height of 0xFFFFFFFF; after both failures the map stays empty.
    EXPECT_FALSE(attached.Attach(small, 0xFFFFFFFFu, 0xFFFFFFFFu, false));
    EXPECT_FALSE(attached.Attach(small, 4, 0xFFFFFFFFu, std::size_t(1) << 20, false));
    EXPECT_TRUE(attached.IsEmpty());
    EXPECT_EQ(BM_CreatePixelMap(70000u, 70000u, 32, 1), nullptr);

    // A 32768 x 32768 8-bit map is allowed, but one pixel wider (pitch 32772 after rounding) is
    // refused.
    EXPECT_TRUE(BM_IsSizeAllowed(BM_RowBytes(1u << 15, 8), 1u << 15));
    EXPECT_FALSE(BM_IsSizeAllowed(BM_RowBytes((1u << 15) + 1, 8), 1u << 15));
}

TEST(PixelMap, ClearLeavesAForeignBufferAlone)
{
    std::uint8_t buffer[32];
    std::memset(buffer, 0xAB, sizeof buffer);
    // Attaching 2 x 2 pixels counts only 2 rows of 8 bytes, 16 in all, though the array holds 32.
    BM_PixelMap<BM_PixelArgb32> map(buffer, 2, 2, false);
    EXPECT_EQ(map.GetBufferSize(), 16u);
    map.SetOpaque(true);
    // Clear empties the map and zeroes the width but keeps the pitch of 8 and the opaque flag.
    // OwnsBuffer then reports true, and the caller's bytes are left untouched.
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetWidth(), 0u);
    EXPECT_EQ(map.GetRowBytes(), 8u);
    EXPECT_TRUE(map.IsOpaque());
    EXPECT_TRUE(map.OwnsBuffer());
    EXPECT_EQ(buffer[0], 0xAB);
}

TEST(PixelMap, PixelAddressOfSubBytePixels)
{
    // At 2 bits, four pixels share a byte: pixel 3 is still in byte 0 and pixel 4 starts byte 1. A
    // 9-wide row takes 3 bytes, rounded to 4, so (8, 1) lies at 4 + 8 / 4 = byte 6.
    BM_PixelMap<BM_Pixel2> map(9, 2);
    EXPECT_EQ(map.GetPixelAddress(3, 0), map.GetPixels());
    EXPECT_EQ(map.GetPixelAddress(4, 0), map.GetPixels() + 1);
    EXPECT_EQ(map.GetPixelAddress(8, 1), map.GetPixels() + 4 + 2);
}

TEST(PixelMap, CopyRectClipsToTheSource)
{
    BM_PixelMap<BM_PixelArgb32> source(10, 2), destination(20, 2);
    for (std::size_t i = 0; i < source.GetBufferSize(); ++i)
        source.GetPixels()[i] = std::uint8_t(i + 1);
    // Asking for 10 columns from x = 8 of a 10-wide source copies only 2 columns, 8 bytes per row;
    // destination column 2 must still read 0.
    BM_CopyRect(destination, 0, 0, 10, 2, source, 8, 0);
    for (std::uint32_t y = 0; y < 2; ++y) {
        EXPECT_EQ(0, std::memcmp(destination.GetPixelAddress(0, y), source.GetPixelAddress(8, y), 8));
        EXPECT_EQ(destination.GetPixelAddress(2, y)[0], 0);
    }
}

TEST(PixelMap, AssignmentCopiesFlagsButNotTheImage)
{
    struct Image : NSImageObject {};
    BM_PixelMap<BM_PixelBgr24> source(3, 2);
    source.GetPixels()[5] = 9;
    source.SetOpaque(true);
    source.SetPremultiplied(true);
    auto* image = new Image;
    image->Retain();
    source.SetAttachedImage(image);

    BM_PixelMap<BM_PixelBgr24> copy;
    // Assignment copies the pixels into its own buffer, with the pitch of 12 (9 rounded up) and
    // the opaque and premultiplied flags, but the attached image is not carried over; Clone
    // behaves the same.
    copy = source;
    EXPECT_NE(copy.GetPixels(), source.GetPixels());
    EXPECT_EQ(copy.GetPixels()[5], 9);
    EXPECT_EQ(copy.GetRowBytes(), 12u);
    EXPECT_TRUE(copy.IsOpaque());
    EXPECT_TRUE(copy.IsPremultiplied());
    EXPECT_EQ(copy.GetAttachedImage(), nullptr);
    std::unique_ptr<BM_Bitmap> clone(source.Clone());
    EXPECT_EQ(clone->GetAttachedImage(), nullptr);
    EXPECT_EQ(clone->GetPixelFormat(), kBM_FormatBgr24);

    // Destroying the map releases its image once.
    {
        BM_PixelMap<BM_PixelBgr24> holder(2, 2);
        holder.SetAttachedImage(image);
        // The Retain after attaching matches the release the holder's destructor makes, so the
        // count must read 2 once the holder is gone; the closing calls detach the image from
        // source and drop the test's two references.
        image->Retain();
    }
    EXPECT_EQ(image->GetReferenceCount(), 2);
    source.SetAttachedImage(nullptr);
    image->Release();
    image->Release();
}

TEST(PixelMap, AdoptTakesTheBufferAndEmptiesTheGiver)
{
    BM_PixelMap<BM_PixelGray8> giver(5, 3), taker(1, 1);
    std::uint8_t* pixels = giver.GetPixels();
    giver.SetOpaque(true);
    // Adopt takes the giver's buffer pointer and size (width 5, pitch 8) but not its opaque flag;
    // the giver is left with no buffer and a pitch of 0.
    taker.Adopt(giver);
    EXPECT_EQ(taker.GetPixels(), pixels);
    EXPECT_EQ(taker.GetWidth(), 5u);
    EXPECT_EQ(taker.GetRowBytes(), 8u);
    EXPECT_FALSE(taker.IsOpaque());
    EXPECT_TRUE(giver.IsEmpty());
    EXPECT_EQ(giver.GetRowBytes(), 0u);
    EXPECT_EQ(giver.GetBufferSize(), 0u);
}

TEST(PixelMap, FactoryChoosesTypesByDepthAndOrder)
{
    struct Case {
        int depth, order;
        BM_PixelFormat format;
    };
    // Depth 8 gives the indexed format whatever the order, and depth 0 gives Gray8. Order 1 picks
    // Bgr or Bgra, order 2 picks Rgb or Rgba, and 16 bits is accepted only with order 1. Order 3
    // and depth 4 return null.
    const Case cases[] = {
        {8, 2, kBM_Format8},       {8, 7, kBM_Format8},        {0, 1, kBM_FormatGray8},
        {24, 1, kBM_FormatBgr24},  {32, 1, kBM_FormatBgra32},  {16, 1, kBM_FormatBgra16},
        {24, 2, kBM_FormatRgb24},  {32, 2, kBM_FormatRgba32},  {16, 2, kBM_FormatNone},
        {32, 3, kBM_FormatNone},   {4, 1, kBM_FormatNone},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BM_Bitmap> map(BM_CreatePixelMap(3u, 2u, c.depth, c.order));
        SCOPED_TRACE(testing::Message() << c.depth << "/" << c.order);
        if (c.format == kBM_FormatNone) {
            EXPECT_EQ(map, nullptr);
            continue;
        }
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetPixelFormat(), c.format);
        EXPECT_EQ(map->GetBufferSize(), map->GetRowBytes() * 2);
    }
    std::uint8_t buffer[64] = {};
    // With a stated pitch of 16 for three 24-bit pixels, the buffer counts 16 * 2 = 32 bytes and
    // stays the caller's array.
    std::unique_ptr<BM_Bitmap> attached(BM_CreatePixelMap(buffer, 3, 2, 16, 24, 1, false));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->GetPixels(), buffer);
    EXPECT_EQ(attached->GetBufferSize(), 32u);
}

TEST(DrawingShim, AlphaInformationFollowsFormatAndFlags)
{
    BM_PixelMap<BM_PixelArgb32> argb(2, 2);
    // Straight Argb32 reports alpha first, premultiplied reports premultiplied first, and opaque
    // overrides both with none-skip-first. Rgba16 reports premultiplied-last with 4 bits per
    // component without any flag set, Bgra32 reports no alpha, and 8-bit indexed reports gray.
    EXPECT_EQ(BM_GetCGImageInfo(argb).alphaInfo, kBM_AlphaFirst);
    argb.SetPremultiplied(true);
    EXPECT_EQ(BM_GetCGImageInfo(argb).alphaInfo, kBM_AlphaPremultipliedFirst);
    argb.SetOpaque(true);
    EXPECT_EQ(BM_GetCGImageInfo(argb).alphaInfo, kBM_AlphaNoneSkipFirst);
    BM_PixelMap<BM_PixelRgba32> rgba(2, 2);
    EXPECT_EQ(BM_GetCGImageInfo(rgba).alphaInfo, kBM_AlphaLast);
    BM_PixelMap<BM_PixelRgba16> rgba16(2, 2);
    EXPECT_EQ(BM_GetCGImageInfo(rgba16).alphaInfo, kBM_AlphaPremultipliedLast);
    EXPECT_EQ(BM_GetCGImageInfo(rgba16).bitsPerComponent, 4u);
    BM_PixelMap<BM_PixelBgra32> bgra(2, 2);
    EXPECT_EQ(BM_GetCGImageInfo(bgra).alphaInfo, kBM_AlphaNone);
    EXPECT_TRUE(BM_GetCGImageInfo(BM_PixelMap<BM_Pixel8>(1, 1)).gray);
}

TEST(DrawingShim, NativeOrderIsViewedInPlace)
{
    BM_PixelMap<BM_PixelBgra32> map(4, 3);
    // Bgra32 is cairo's own byte order, so the surface wraps the map's pixels in place. Red
    // painted through cairo lands in the map as B 0, G 0, R 255 once the surface is flushed.
    cairo_surface_t* surface = BM_CreateCGImage(map);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_data(surface), map.GetPixels());
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    const std::uint8_t* p = map.GetPixelAddress(3, 2);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

TEST(DrawingShim, OtherFormatsAreShownThroughACopy)
{
    BM_PixelMap<BM_PixelRgba32> map(2, 1);
    const std::uint8_t pixels[] = {200, 100, 50, 255, 255, 255, 255, 0};
    std::memcpy(map.GetPixels(), pixels, sizeof pixels);
    cairo_surface_t* surface = BM_CreateCGImage(map);
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(cairo_image_surface_get_data(surface), map.GetPixels());
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    // R200 G100 B50 A255 becomes B50 G100 R200 A255 in the copy, and the white pixel with alpha 0
    // premultiplies to all zeros.
    const std::uint8_t expected[] = {50, 100, 200, 255, 0, 0, 0, 0};  // premultiplied, native order
    EXPECT_EQ(0, std::memcmp(data, expected, sizeof expected));
    cairo_surface_destroy(surface);

    BM_PixelMap<BM_Pixel8> grey(1, 1);
    grey.GetPixels()[0] = 0x7F;
    // The indexed value 0x7F is copied into an RGB24 surface with the same value in its first and
    // third bytes.
    surface = BM_CreateCGImage(grey);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_RGB24);
    EXPECT_EQ(cairo_image_surface_get_data(surface)[0], 0x7F);
    EXPECT_EQ(cairo_image_surface_get_data(surface)[2], 0x7F);
    cairo_surface_destroy(surface);

    // An empty map yields no surface.
    EXPECT_EQ(BM_CreateCGImage(BM_PixelMap<BM_PixelArgb32>()), nullptr);
}

} // namespace
