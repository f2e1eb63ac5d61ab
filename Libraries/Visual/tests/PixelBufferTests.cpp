// Pixel buffers and the scratch pool, including what a failed allocation
// leaves behind.

#include "Canvas/GR_PixelBuffer.h"
#include "Canvas/VS_Canvas.h"

#include <gtest/gtest.h>

// Width is 10 in every case. Bytes per row are width times depth / 8: 16 gives 20, 24 gives 30, 32
// gives 40 and 8 gives 10. Capacity is bytes per row times height, for example 40 * 3 = 120.
TEST(PixelBuffer, RowBytesFollowTheDepth)
{
    struct Case
    {
        uint32_t depth;
        uint32_t rowBytes;
    };
    for (const Case& c : {Case{16, 20}, Case{24, 30}, Case{32, 40}, Case{8, 10}}) {
        GR_PixelBuffer b;
        ASSERT_TRUE(b.Allocate(10, 3, c.depth, 0));
        EXPECT_EQ(b.BytesPerRow(), c.rowBytes) << c.depth;
        EXPECT_EQ(b.Capacity(), c.rowBytes * 3);
        EXPECT_EQ(b.Width(), 10u);
        EXPECT_EQ(b.Height(), 3u);
        EXPECT_EQ(b.Depth(), c.depth);
        EXPECT_NE(b.Pixels(), nullptr);
    }
}

// At 100x100x32 the capacity is 40000. The 10x10 request without force keeps the block and its
// contents, since 0x5a survives, and reports width 10 while capacity stays 40000. With force the
// block is reallocated to exactly 10 * 10 * 4 = 400.
TEST(PixelBuffer, SmallerSizeReusesTheBlockUnlessForced)
{
    GR_PixelBuffer b;
    ASSERT_TRUE(b.Allocate(100, 100, 32, 0));
    uint8_t* block = b.Pixels();
    block[0] = 0x5a;
    ASSERT_TRUE(b.Allocate(10, 10, 32, 0));
    EXPECT_EQ(b.Pixels(), block);
    EXPECT_EQ(b.Pixels()[0], 0x5a);
    EXPECT_EQ(b.Capacity(), 40000u);
    EXPECT_EQ(b.Width(), 10u);

    ASSERT_TRUE(b.Allocate(10, 10, 32, 1));
    EXPECT_EQ(b.Capacity(), 400u);
}

// The buffer starts at 64x32x32: 256 bytes per row, 8192 bytes in all. The failing request needs
// 100000 * 100000 * 4 = 4e10 bytes.
TEST(PixelBuffer, FailedAllocationLeavesTheBufferAsItWas)
{
    GR_PixelBuffer b;
    ASSERT_TRUE(b.Allocate(64, 32, 32, 0));
    uint8_t* block = b.Pixels();
    // More than the 32-bit capacity can describe.
    for (int32_t force : {0, 1}) {
        // With or without force, the failure leaves the pointer, the size, the depth and the
        // capacity untouched.
        EXPECT_FALSE(b.Allocate(100000, 100000, 32, force));
        EXPECT_EQ(b.Pixels(), block);
        EXPECT_EQ(b.Width(), 64u);
        EXPECT_EQ(b.Height(), 32u);
        EXPECT_EQ(b.Depth(), 32u);
        EXPECT_EQ(b.BytesPerRow(), 256u);
        EXPECT_EQ(b.Capacity(), 8192u);
    }
    // A later ordinary request is served.
    EXPECT_TRUE(b.Allocate(32, 32, 32, 0));
    // 32 * 32 * 4 = 4096 fits in 8192, so the kept block serves the request.
    EXPECT_EQ(b.Pixels(), block);
}

TEST(PixelBuffer, FreedBufferAllocatesAgainWithoutForce)
{
    GR_PixelBuffer b;
    ASSERT_TRUE(b.Allocate(16, 16, 32, 0));
    b.Free();
    EXPECT_EQ(b.Pixels(), nullptr);
    // Free drops the pixels but keeps reporting 16 * 16 * 4 = 1024 as capacity. A later unforced
    // Allocate still gets pixels rather than trusting that capacity.
    EXPECT_EQ(b.Capacity(), 1024u);
    EXPECT_TRUE(b.Allocate(8, 8, 32, 0));
    EXPECT_NE(b.Pixels(), nullptr);
}

// Acquire adds a buffer only when none is free, so three lends make three. The capacities are a
// 400, b 10000 and c 1600. Once all are released, Acquire hands them back largest first (b, c, a)
// without adding any, and marks each as in use.
TEST(ScratchPool, GrowsWhenAllAreLentAndPrefersTheLargestFreeBuffer)
{
    GR_PixelBufferPool pool;
    GR_PixelBuffer* a = pool.Acquire();
    GR_PixelBuffer* b = pool.Acquire();
    GR_PixelBuffer* c = pool.Acquire();
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    a->Allocate(10, 10, 32, 0);
    b->Allocate(50, 50, 32, 0);
    c->Allocate(20, 20, 32, 0);

    pool.Release(b);
    EXPECT_EQ(pool.Acquire(), b);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(pool.Acquire(), b);
    EXPECT_EQ(pool.Acquire(), c);
    EXPECT_EQ(pool.Acquire(), a);
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(a->InUse(), 1);
}

// Both capacities are 400. a was released last but still wins because it comes first in the pool.
TEST(ScratchPool, EqualCapacitiesGoToTheEarlierBuffer)
{
    GR_PixelBufferPool pool;
    GR_PixelBuffer* a = pool.Acquire();
    GR_PixelBuffer* b = pool.Acquire();
    a->Allocate(10, 10, 32, 0);
    b->Allocate(10, 10, 32, 0);
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.Acquire(), a);
}

TEST(ScratchPool, AFailedAllocationDoesNotLeaveADeadBufferInThePool)
{
    GR_PixelBufferPool pool;
    GR_PixelBuffer* b = pool.Acquire();
    ASSERT_TRUE(b->Allocate(100, 100, 32, 0));
    // 70000 * 70000 * 4 = 1.96e10 bytes cannot be described, so this fails. The buffer keeps its
    // 40000-byte block.
    EXPECT_FALSE(b->Allocate(70000, 70000, 32, 0));
    pool.Release(b);
    // The buffer comes back with its pixels and serves what fits.
    GR_PixelBuffer* again = pool.Acquire();
    EXPECT_EQ(again, b);
    EXPECT_NE(again->Pixels(), nullptr);
    EXPECT_EQ(again->Capacity(), 40000u);
    EXPECT_TRUE(again->Allocate(100, 100, 32, 0));
    pool.Release(again);
}

TEST(ScratchPool, TheCanvasClassLendsFromTheProcessPool)
{
    // These static calls lend from one process-wide pool. InUse goes to 1 on acquire and to 0 on
    // release, and a released buffer is lent again. Both are returned at the end, so later users
    // find them free.
    GR_PixelBuffer* a = VS_Canvas::AcquireScratchPixelBuffer();
    GR_PixelBuffer* b = VS_Canvas::AcquireScratchPixelBuffer();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->InUse(), 1);
    VS_Canvas::ReleaseScratchPixelBuffer(a);
    EXPECT_EQ(a->InUse(), 0);
    EXPECT_EQ(VS_Canvas::AcquireScratchPixelBuffer(), a);
    VS_Canvas::ReleaseScratchPixelBuffer(a);
    VS_Canvas::ReleaseScratchPixelBuffer(b);
}
