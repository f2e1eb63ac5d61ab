/*
 * Tests off-screen GL contexts that render into a caller's byte buffer of 4 bytes per pixel with a
 * given row stride. GLContext_FlushBuffer copies the rendered image into that buffer; the tests
 * check the pixel bytes and that the padding after each row keeps its fill byte. Releasing the
 * current context, directly or through an autorelease pool, leaves no current context.
 */
#include "GraphicsContexts/GLContext.h"
#include "Objects/NSObjectRef.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdint>
#include <vector>

namespace {

// Every byte starts with this value so any write into padding, or any write at all, shows.
constexpr std::uint8_t kUntouched = 0xAB;

// A buffer whose rows carry padding after the pixels: the padding must stay
// as it was after a read-back.
struct PaddedBuffer {
    PaddedBuffer(int w, int h, int rowBytes) : width(w), height(h), rowBytes(rowBytes),
        bytes(std::size_t(rowBytes) * h, kUntouched) {}
    // Pixels are 4 bytes each, and row y starts at y * rowBytes, not y * width * 4.
    const std::uint8_t* Pixel(int x, int y) const { return bytes.data() + std::size_t(y) * rowBytes + x * 4; }
    int width, height, rowBytes;
    std::vector<std::uint8_t> bytes;
};

void ExpectPaddingUntouched(const PaddedBuffer& buffer)
{
    for (int y = 0; y < buffer.height; ++y)
        for (int b = buffer.width * 4; b < buffer.rowBytes; ++b)
            ASSERT_EQ(buffer.bytes[std::size_t(y) * buffer.rowBytes + b], kUntouched) << "row " << y;
}

TEST(OffScreenGL, ClearsIntoPaddedRows)
{
    // Strides with no padding, 12 bytes of padding, and 3 bytes, which is not a multiple of 4.
    for (const int rowBytes : {7 * 4, 7 * 4 + 12, 7 * 4 + 3}) {
        SCOPED_TRACE(rowBytes);
        PaddedBuffer buffer(7, 5, rowBytes);
        GLContextRef context = GLContext_CreateOffScreenContext(buffer.bytes.data(), 7, 5, rowBytes);
        ASSERT_NE(context, nullptr);
        GLContext_MakeCurrentContext(context);
        EXPECT_EQ(GLContext_CurrentContext(), context);
        glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLContext_FlushBuffer(context);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const std::uint8_t* p = buffer.Pixel(x, y);
                ASSERT_EQ(p[0], 255);
                // Green 0.5 scales to 127.5, so either neighbouring byte is accepted.
                ASSERT_NEAR(p[1], 128, 1);
                ASSERT_EQ(p[2], 0);
                ASSERT_EQ(p[3], 255);
            }
        ExpectPaddingUntouched(buffer);
        GLContext_Release(context);
        EXPECT_EQ(GLContext_CurrentContext(), nullptr);
    }
}

TEST(OffScreenGL, ImmediateModeAndDepthDrawInMemoryOrderBottomUp)
{
    PaddedBuffer buffer(8, 8, 8 * 4 + 16);
    GLContextRef context = GLContext_CreateOffScreenContext(buffer.bytes.data(), 8, 8, buffer.rowBytes);
    ASSERT_NE(context, nullptr);
    GLContext_MakeCurrentContext(context);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The lower half red and near, then a green full square farther away: the
    // depth test keeps the red.
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(-1, -1, -0.5f);
    glVertex3f(1, -1, -0.5f);
    glVertex3f(1, 0, -0.5f);
    glVertex3f(-1, 0, -0.5f);
    glColor3f(0, 1, 0);
    glVertex3f(-1, -1, 0.5f);
    glVertex3f(1, -1, 0.5f);
    glVertex3f(1, 1, 0.5f);
    glVertex3f(-1, 1, 0.5f);
    glEnd();
    GLContext_FlushBuffer(context);
    // Row 1 lies in the lower half, so the first rows in memory hold the bottom of the image, as
    // GL counts rows.
    EXPECT_EQ(buffer.Pixel(3, 1)[0], 255);  // first rows in memory: the bottom
    EXPECT_EQ(buffer.Pixel(3, 1)[1], 0);
    EXPECT_EQ(buffer.Pixel(3, 6)[0], 0);
    EXPECT_EQ(buffer.Pixel(3, 6)[1], 255);
    ExpectPaddingUntouched(buffer);

    // Another buffer of another size.
    PaddedBuffer other(3, 2, 3 * 4 + 4);
    // The same context is pointed at a new buffer of another size; the clear and flush then fill
    // only that one.
    GLContext_SetOffScreen(context, other.bytes.data(), 3, 2, other.rowBytes);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLContext_FlushBuffer(context);
    EXPECT_EQ(other.Pixel(2, 1)[2], 255);
    EXPECT_EQ(other.Pixel(2, 1)[0], 0);
    ExpectPaddingUntouched(other);
    GLContext_Release(context);
}

TEST(OffScreenGL, AutoreleasedContextsEndWithTheirPool)
{
    std::uint8_t pixel[4] = {};
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    GLContextRef context = GLContext_CreateOffScreenContext(pixel, 1, 1, 4);
    ASSERT_NE(context, nullptr);
    GLContext_MakeCurrentContext(context);
    GLContext_Autorelease(context);
    // Autorelease alone does not end the context; it stays current until the pool is released.
    EXPECT_EQ(GLContext_CurrentContext(), context);  // still valid until the pool ends
    NSObjectRef_release(pool);
    EXPECT_EQ(GLContext_CurrentContext(), nullptr);
}

TEST(OffScreenGL, RowBytesTooShortWriteNothing)
{
    PaddedBuffer buffer(4, 2, 8);
    // A stride of 8 bytes cannot hold 4 pixels of 4 bytes, so the flush must leave every byte of
    // the buffer as it was.
    GLContextRef context = GLContext_CreateOffScreenContext(buffer.bytes.data(), 4, 2, 8);
    ASSERT_NE(context, nullptr);
    GLContext_MakeCurrentContext(context);
    glClear(GL_COLOR_BUFFER_BIT);
    GLContext_FlushBuffer(context);
    for (std::uint8_t b : buffer.bytes)
        ASSERT_EQ(b, kUntouched);
    GLContext_Release(context);
}

} // namespace
