// Off-screen Cairo canvases: their bitmaps, read-back byte orders, clearing
// and the state they copy from a view's canvas.

#include "support/CairoCanvasSupport.h"

#include "Canvas/GR_PixelBuffer.h"
#include "Quartz/VS_CorePickingCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The same four bytes, 128, 255, 64 and 32, go into one pixel of each layout. Argb32 reads the
// first byte as alpha, giving r 255, g 64, b 32 and a 128, while Rgba32 reads the bytes in order.
// Reads outside the 4 x 3 bitmap, at x 4, x -1 or y 3, give opaque black.
TEST(BitmapCanvas, ReadPixelKnowsBothByteOrders)
{
    struct Case
    {
        BM_Bitmap* map;
        CairoSupport_Rgba expected;
    };
    const Case cases[] = {
        {new BM_PixelMap<BM_PixelArgb32>(4, 3), {255, 64, 32, 128}},
        {new BM_PixelMap<BM_PixelRgba32>(4, 3), {128, 255, 64, 32}},
    };
    for (const Case& c : cases) {
        VS_CoreBitmapCanvas canvas;
        canvas.SetBitmap(c.map, true);
        const uint8_t bytes[4] = {128, 255, 64, 32};
        std::memcpy(c.map->GetPixelAddress(3, 2), bytes, 4);
        EXPECT_EQ(CairoSupport_Pixel(canvas, 3, 2), c.expected);
        const CairoSupport_Rgba black{0, 0, 0, 255};
        EXPECT_EQ(CairoSupport_Pixel(canvas, 4, 0), black);
        EXPECT_EQ(CairoSupport_Pixel(canvas, -1, 0), black);
        EXPECT_EQ(CairoSupport_Pixel(canvas, 0, 3), black);
    }
}

// Nothing is drawn between BeginDrawing and EndDrawing, so only the clear sets the pixels. An
// opaque bitmap gets the background colour and any other bitmap gets all-zero bytes.
TEST(BitmapCanvas, ClearingFillsOpaqueBitmapsAndEmptiesOthers)
{
    for (bool opaque : {true, false}) {
        VS_CoreBitmapCanvas canvas;
        auto* map = new BM_PixelMap<BM_PixelRgba32>(5, 5);
        // Every byte starts at 0x7f, so a pixel the clear skipped would match neither expected
        // colour.
        std::memset(map->GetPixels(), 0x7f, map->GetBufferSize());
        map->SetOpaque(opaque);
        canvas.SetBitmap(map, true);
        const uint8_t background[4] = {10, 20, 30, 255};
        canvas.SetBackgroundColor(background);
        ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
        canvas.EndDrawing(0);
        const CairoSupport_Rgba expected = opaque ? CairoSupport_Rgba{10, 20, 30, 255} : CairoSupport_Rgba{0, 0, 0, 0};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(CairoSupport_Pixel(canvas, x, y), expected) << opaque << " " << x << "," << y;
    }
}

TEST(BitmapCanvas, ATransparentClearHoldsUnderADrawingThatLeavesMostOfTheFrame)
{
    // The clear may wait for the first drawing; what was there before must
    // never show through a drawing that does not cover the frame.
    VS_CoreBitmapCanvas canvas;
    auto* map = new BM_PixelMap<BM_PixelRgba32>(6, 4);
    std::memset(map->GetPixels(), 0x7f, map->GetBufferSize());
    canvas.SetBitmap(map, true);
    // The viewport and projection match the 6 x 4 bitmap at one unit per pixel, and antialiasing
    // is off, so the rectangle covers whole pixels with no partly inked edge.
    canvas.SetViewport(0, 0, 6, 4);
    canvas.SetProjectionMatrix(CairoSupport_PixelProjection(6, 4));
    canvas.SetAntialiasing(0);
    ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
    // The rectangle covers x 0 to 1 and y 0 to 1, counted from the top row. The other 20 pixels
    // must read as fully transparent zero, not as the 0x7f fill.
    CairoSupport_FillRect(canvas, 0, 0, 2, 2, VS_Color(200, 40, 10, 255));
    canvas.EndDrawing(0);
    const CairoSupport_Rgba ink{200, 40, 10, 255}, clear{0, 0, 0, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(CairoSupport_Pixel(canvas, x, y), x < 2 && y < 2 ? ink : clear) << x << "," << y;
}

// Opaque ink r 200, g 40, b 10 is stored in Argb32 memory as 255, 200, 40, 10, alpha first, and in
// Rgba32 as 200, 40, 10, 255.
TEST(BitmapCanvas, DrawingIsWrittenBackInEachByteOrder)
{
    // An odd width leaves pixels over after any whole batch of a row.
    constexpr int32_t kW = 37, kH = 3;
    struct Case
    {
        BM_Bitmap* map;
        uint8_t expected[4];
    };
    const Case cases[] = {
        {new BM_PixelMap<BM_PixelArgb32>(kW, kH), {255, 200, 40, 10}},
        {new BM_PixelMap<BM_PixelRgba32>(kW, kH), {200, 40, 10, 255}},
    };
    for (const Case& c : cases) {
        VS_CoreBitmapCanvas canvas;
        c.map->SetOpaque(true);
        canvas.SetBitmap(c.map, true);
        canvas.SetViewport(0, 0, kW, kH);
        canvas.SetProjectionMatrix(CairoSupport_PixelProjection(kW, kH));
        canvas.SetAntialiasing(0);
        ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
        // The rectangle starts at row 1 and runs past the bottom of the 3-row bitmap, so rows 1
        // and 2 take ink and row 0 stays as cleared.
        CairoSupport_FillRect(canvas, 0, 1, kW, kH, VS_Color(200, 40, 10, 255));
        canvas.EndDrawing(0);
        for (int32_t x = 0; x < kW; ++x) {
            ASSERT_EQ(std::memcmp(c.map->GetPixelAddress(x, 1), c.expected, 4), 0) << x;
            ASSERT_EQ(std::memcmp(c.map->GetPixelAddress(x, 2), c.expected, 4), 0) << x;
            // Only the red byte of row 0 is checked, at offset 1 in Argb32 and offset 0 in Rgba32.
            // It must stay 0, while inked pixels hold 200.
            ASSERT_EQ(c.map->GetPixelAddress(x, 0)[c.map->GetPixelFormat() == kBM_FormatArgb32 ? 1 : 0], 0) << x;
        }
    }
}

// A white line drawn across y 0 must land in memory row 0 of the 8-, 16- and 32-bit bitmaps that
// AttachToBitmap makes. That row is uniform and differs from row 1, and rows 1 to 4 stay alike.
TEST(BitmapCanvas, DrawingLandsInTheBitmapTopRowFirst)
{
    // Every pixel format the canvas can draw into, read straight from memory.
    for (int32_t depth : {8, 16, 32}) {
        VS_CoreBitmapCanvas canvas;
        ASSERT_TRUE(canvas.AttachToBitmap(7, 5, depth)) << depth;
        BM_Bitmap* map = canvas.GetBitmap();
        map->SetOpaque(true);
        canvas.SetViewport(0, 0, 7, 5);
        canvas.SetProjectionMatrix(CairoSupport_PixelProjection(7, 5));
        ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
        CairoSupport_FillRect(canvas, 0, 0, 7, 1, VS_Color(255, 255, 255, 255));
        canvas.EndDrawing(0);
        const size_t bytes = size_t(depth) / 8;
        auto same = [&](int x0, int y0, int x1, int y1) {
            return std::memcmp(map->GetPixelAddress(x0, y0), map->GetPixelAddress(x1, y1), bytes) == 0;
        };
        EXPECT_FALSE(same(6, 0, 6, 1)) << depth;
        EXPECT_TRUE(same(0, 0, 6, 0)) << depth;
        EXPECT_TRUE(same(6, 1, 0, 4)) << depth;
        EXPECT_NE(map->GetPixelAddress(6, 0)[0], map->GetPixelAddress(0, 4)[0]) << depth;
    }
}

// Each 5-pixel row is padded to a multiple of four bytes. One-byte pixels take 8 bytes, two-byte
// pixels take 10 bytes rounded up to 12, and four-byte pixels fill 20 exactly. The canvas reports
// exactly stride times 9 rows, while the bitmap's buffer may be larger.
TEST(BitmapCanvas, MemoryHoldsEveryPaddedRow)
{
    struct Case
    {
        int32_t depth;
        uint32_t stride;
    };
    // Widths whose bare row bytes are not a multiple of four.
    for (const Case& c : {Case{8, 8}, Case{16, 12}, Case{32, 20}}) {
        VS_CoreBitmapCanvas canvas;
        ASSERT_TRUE(canvas.AttachToBitmap(5, 9, c.depth));
        EXPECT_EQ(canvas.GetBitmap()->GetRowBytes(), c.stride) << c.depth;
        EXPECT_GE(canvas.GetBitmap()->GetBufferSize(), size_t(c.stride) * 9) << c.depth;
        EXPECT_EQ(canvas.GetBufferSize(), c.stride * 9) << c.depth;
        // The last byte of the last row is there to write.
        canvas.GetBitmap()->GetPixels()[c.stride * 9 - 1] = 1;
    }
}

// A second AttachToBitmap returns true but keeps the first 10 x 10 bitmap. A depth of 24 is
// refused, and a canvas left without a bitmap cannot begin drawing.
TEST(BitmapCanvas, AttachingKeepsTheFirstBitmapAndRefusesOddDepths)
{
    VS_CoreBitmapCanvas canvas;
    ASSERT_TRUE(canvas.AttachToBitmap(10, 10, 32));
    BM_Bitmap* first = canvas.GetBitmap();
    EXPECT_TRUE(canvas.AttachToBitmap(20, 30, 32));
    EXPECT_EQ(canvas.GetBitmap(), first);
    EXPECT_EQ(first->GetWidth(), 10u);

    VS_CoreBitmapCanvas odd;
    EXPECT_FALSE(odd.AttachToBitmap(10, 10, 24));
    EXPECT_FALSE(odd.BeginDrawing(nullptr, 1));
    EXPECT_EQ(odd.IsDrawing(), 0);
}

// CopyStateFrom takes the view's viewport, background, both matrices and its antialiasing,
// blending and XOR modes, while the copy keeps its own 32 x 16 bitmap.
TEST(BitmapCanvas, CopiesTheStateOfAViewCanvas)
{
    VS_CoreCanvas view;
    view.SetViewport(0, 0, 640, 480);
    const uint8_t background[4] = {1, 2, 3, 255};
    view.SetBackgroundColor(background);
    const UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(2.0, 3.0, 1.0));
    const UT_Matrix4 proj = UT_Matrix4::Translation(UT_Vector3(0.5, 0.25, 0.0));
    view.SetModelViewMatrix(mv);
    view.SetProjectionMatrix(proj);
    view.SetAntialiasing(1);
    view.SetBlending(1);
    view.SetXorMode(1);

    VS_CoreBitmapCanvas copy;
    copy.SetBitmap(new BM_PixelMap<BM_PixelRgba32>(32, 16), true);
    copy.CopyStateFrom(view);
    int32_t x, y, w, h;
    copy.GetViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(copy.GetBackgroundColor(), view.GetBackgroundColor());
    UT_Matrix4 m;
    copy.GetModelViewMatrix(m);
    EXPECT_EQ(m, mv);
    copy.GetProjectionMatrix(m);
    EXPECT_EQ(m, proj);
    EXPECT_EQ(copy.GetAntialiasing(), 1);
    EXPECT_EQ(copy.GetBlending(), 1);
    // SetXorMode is used here to read the mode: the test expects it to return the mode in force
    // before the call, which is 1 on the copy after copying and still 1 on the view.
    EXPECT_EQ(copy.SetXorMode(0), 1);
    EXPECT_EQ(view.SetXorMode(1), 1) << "the view keeps its XOR mode";
    EXPECT_EQ(copy.GetBitmap()->GetWidth(), 32u) << "the bitmap keeps its size";

    // DetachBitmap hands the bitmap out and leaves the canvas with none, so the test deletes the
    // bitmap itself.
    BM_Bitmap* detached = nullptr;
    copy.DetachBitmap(&detached);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(copy.GetBitmap(), nullptr);
    delete detached;
}

// The picking canvas draws into a pooled GR_PixelBuffer. Attaching marks the buffer in use, and
// the opaque bitmap's pixels are the buffer's own. Unlike VS_CoreBitmapCanvas, a second attachment
// takes the new 20-pixel width, and a depth of 16 is refused.
TEST(BitmapCanvas, PickingCanvasViewsAPooledBufferAndGivesItBack)
{
    GR_PixelBuffer* buffer = nullptr;
    {
        VS_CorePickingCanvas canvas;
        ASSERT_TRUE(canvas.AttachToBitmap(13, 7, 32));
        buffer = canvas.GetPixelBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->InUse(), 1);
        EXPECT_EQ(canvas.GetBitmap()->GetPixels(), buffer->Pixels());
        EXPECT_TRUE(canvas.GetBitmap()->IsOpaque());
        // A second attachment keeps the borrowed buffer.
        ASSERT_TRUE(canvas.AttachToBitmap(20, 9, 32));
        EXPECT_EQ(canvas.GetPixelBuffer(), buffer);
        EXPECT_EQ(canvas.GetBitmap()->GetWidth(), 20u);
        EXPECT_FALSE(canvas.AttachToBitmap(20, 9, 16));
    }
    // The buffer pointer is read after the canvas's scope has ended. The test expects the buffer
    // to remain, with its in-use mark back at 0.
    EXPECT_EQ(buffer->InUse(), 0);
}

} // namespace
