/*
 * Checks C2DPoint and C3DPoint: Save writes each coordinate as a 32-bit little-endian float, x
 * first, into a memory archive, and Load reads them back from ArchiveOver the same bytes. Loading
 * loses whatever precision a float cannot hold, and running out of bytes reports DB_UNEXPECTED_EOF
 * through DBMessage. Further tests cover linear interpolation, distance, addition, setters, Clone
 * and Assign.
 */
#include "Points/C2DPoint.h"
#include "Points/C3DPoint.h"

#include "support/ArchiveTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PersistentPointTest, TwoDPointStoresTwoLittleEndianFloats)
{
    auto archive = NewMemoryArchive();
    // Two floats, eight bytes in all, although the constructor takes doubles.
    C2DPoint(1.5, -2.0).Save(*archive);
    EXPECT_EQ(WrittenBytes(*archive), (Bytes{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}));
}

TEST(PersistentPointTest, TwoDPointRoundTripsThroughFloatPrecision)
{
    auto out = NewMemoryArchive();
    C2DPoint(0.1, 1e300).Save(*out);
    // 0.1f is 0x3DCCCCCD; a double beyond the float range becomes infinity.
    EXPECT_EQ(WrittenBytes(*out), (Bytes{0xCD, 0xCC, 0xCC, 0x3D, 0x00, 0x00, 0x80, 0x7F}));

    auto in = ArchiveOver(WrittenBytes(*out));
    C2DPoint p(7, 7);
    // Load replaces the earlier (7, 7), so both coordinates come only from the bytes.
    p.Load(*in);
    // What comes back is the float nearest 0.1, widened, not 0.1 itself.
    EXPECT_EQ(p.GetX(), static_cast<double>(0.1f));
    EXPECT_EQ(p.GetY(), std::numeric_limits<double>::infinity());
}

TEST(PersistentPointTest, ThreeDPointRoundTripsWithTheStoredBytes)
{
    auto out = NewMemoryArchive();
    // Each value is exact in a float, so loaded values compare equal.
    const C3DPoint source(1.0, -0.5, 100.25);
    source.Save(*out);
    const Bytes expected{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x80, 0xC8, 0x42};
    ASSERT_EQ(WrittenBytes(*out), expected);

    auto in = ArchiveOver(expected);
    C3DPoint loaded;
    loaded.Load(*in);
    EXPECT_EQ(loaded.GetX(), 1.0f);
    EXPECT_EQ(loaded.GetY(), -0.5f);
    EXPECT_EQ(loaded.GetZ(), 100.25f);
}

TEST(PersistentPointTest, TruncatedPointIsAnArchiveError)
{
    // Six bytes: one whole float and half of the next.
    auto in = ArchiveOver(Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00});
    C3DPoint p;
    EXPECT_EQ(DBMessage([&] { p.Load(*in); }), Expected("DB_UNEXPECTED_EOF"));
}

TEST(PersistentPointTest, InterpolationEndsAndMiddle)
{
    const C2DPoint a(0, 10);
    const C2DPoint b(4, -10);
    struct Case {
        double t, x, y;
    };
    for (const Case c : {Case{0, 0, 10}, Case{1, 4, -10}, Case{0.5, 2, 0}}) {
        C2DPoint p;
        // Linear: t = 0 gives a and t = 1 gives b. At t = 0.5, x = 0 + 0.5 × 4 = 2 and y = 10 +
        // 0.5 × (−20) = 0.
        p.Interpolate(a, b, c.t);
        EXPECT_EQ(p.GetX(), c.x) << c.t;
        EXPECT_EQ(p.GetY(), c.y) << c.t;
    }
    const C3DPoint a3(0, 10, 1);
    const C3DPoint b3(4, -10, 3);
    for (const Case c : {Case{0, 0, 10}, Case{1, 4, -10}, Case{0.5, 2, 0}}) {
        C3DPoint p;
        p.Interpolate(a3, b3, c.t);
        EXPECT_EQ(p.GetX(), c.x) << c.t;
        EXPECT_EQ(p.GetY(), c.y) << c.t;
        // z runs from 1 to 3, so it is 1 + 2t.
        EXPECT_EQ(p.GetZ(), 1 + 2 * c.t) << c.t;
    }
}

TEST(PersistentPointTest, ThreeDPointArithmetic)
{
    // A 3-4-5 triangle in the xy plane.
    EXPECT_EQ(C3DPoint(0, 0, 0).Distance(C3DPoint(3, 4, 0)), 5.0);

    C3DPoint p(1, 2, 3);
    // Adds coordinate by coordinate: (1.5, 0, 4).
    p += C3DPoint(0.5, -2, 1);
    EXPECT_EQ(p.GetX(), 1.5f);
    EXPECT_EQ(p.GetY(), 0.0f);
    EXPECT_EQ(p.GetZ(), 4.0f);

    // Setters take doubles and keep floats.
    p.Set(0.1, 0.2, 0.3);
    EXPECT_EQ(p.GetX(), 0.1f);
}

TEST(PersistentPointTest, CloneIsIndependent)
{
    const C3DPoint source(1, 2, 3);
    // Clone gives a new object that the unique_ptr owns. Changing it leaves the source untouched.
    std::unique_ptr<C3DPoint> copy(source.Clone());
    copy->SetX(9);
    EXPECT_EQ(source.GetX(), 1.0f);
    EXPECT_EQ(copy->GetY(), 2.0f);

    C2DPoint two;
    // Assign copies both coordinates from the temporary.
    two.Assign(C2DPoint(5, 6));
    EXPECT_EQ(two.GetX(), 5.0);
    EXPECT_EQ(two.GetY(), 6.0);
}

} // namespace
