// The gizmos through a recording canvas: how many vertices each detail or
// level gives, and that every rim point lies on its circle, in the plane
// across the axis, walked once around in even steps.

#include "Gizmos/DT_GizmoDrawing.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The centre is off the origin, so every check measures from it and a gizmo that ignored the
// centre would fail.
const UT_Vector3 kGizmoCentre(12.5, -3.0, 2.0);

double GizmoDistance(const UT_Vector3& a, const UT_Vector3& b)
{
    // Each difference is widened to double before it is squared, so the float coordinates add no
    // rounding of their own to the sum.
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}

// The rim points (from `first` to `last` inclusive, stride `stride`) lie on
// the circle of `radius` across `axis`, start at angle 0, turn by equal steps
// and close where they began.
void ExpectEvenRim(const VS_VertexArray& v, size_t first, size_t stride, size_t count, double radius,
                   const UT_Vector3& axis)
{
    // The last rim point sits at first + stride × (count − 1), and this must be inside the array.
    // count − 1 is the number of steps, because the closing point repeats the first; the callers
    // pass counts of 9 or more.
    ASSERT_GE(v.size(), first + stride * (count - 1) + 1);
    // A full turn split over the steps; for example 9 points give 8 steps of π/4.
    const double step = 2.0 * std::numbers::pi / double(count - 1);
    for (size_t i = 0; i < count; ++i) {
        const UT_Vector3& p = v[first + stride * i];
        SCOPED_TRACE(i);
        // The tolerance is relative to the radius, so large and small rims are held to the same
        // precision.
        EXPECT_NEAR(GizmoDistance(p, kGizmoCentre), radius, radius * 1e-5);
        const UT_Vector3 d = p - kGizmoCentre;
        // The offset's dot product with the axis is zero only if the point lies in the plane
        // through the centre across the axis; the axes used here are unit vectors.
        EXPECT_NEAR(d.x * axis.x + d.y * axis.y + d.z * axis.z, 0.0, radius * 1e-6) << "off the plane";
        if (i > 0) {
            const UT_Vector3& q = v[first + stride * (i - 1)];
            // Neighbours on an even rim are one chord apart, 2r·sin(step/2); for r = 40 and 8
            // steps this is 80·sin(π/8) ≈ 30.6.
            EXPECT_NEAR(GizmoDistance(p, q), 2.0 * radius * std::sin(step / 2.0), radius * 1e-4) << "uneven step";
        }
    }
    const UT_Vector3& a = v[first];
    const UT_Vector3& b = v[first + stride * (count - 1)];
    // The first and last points must coincide, so the strip closes without a gap.
    EXPECT_NEAR(GizmoDistance(a, b), 0.0, radius * 1e-6) << "not closed";
}

} // namespace

TEST(GizmoDrawingTests, RotateHandleVertexCountFollowsTheClampedDetailAndEveryPointIsOnTheCircle)
{
    const struct {
        int32_t detail;
        size_t vertices;
    } cases[] = {{-3, 9}, {0, 9}, {1, 9}, {2, 9}, {5, 65}, {8, 513}, {12, 513}};
    // Each principal axis in turn, so the rim must be built in the plane across whichever axis is
    // given.
    for (const UT_Vector3& axis : {UT_Vector3(0, 0, 1), UT_Vector3(1, 0, 0), UT_Vector3(0, 1, 0)})
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "detail " << c.detail << " axis " << axis.x << axis.y << axis.z);
            RecordingCanvas canvas;
            DT_DrawRotateHandle(canvas, kGizmoCentre, axis, 40.0, c.detail);
            ASSERT_EQ(canvas.draws.size(), 1u);
            EXPECT_EQ(canvas.draws[0].op, "DrawLineStrip");
            ASSERT_EQ(canvas.draws[0].vertices.size(), c.vertices);
            // The whole strip is the rim, starting at index 0 with stride 1.
            ExpectEvenRim(canvas.draws[0].vertices, 0, 1, c.vertices, 40.0, axis);
        }
}

TEST(GizmoDrawingTests, RingInTheScreenPlaneStartsOnThePositiveXAxisAndTurnsCounterClockwise)
{
    RecordingCanvas canvas;
    // With the z axis the ring lies in the x-y plane.
    DT_DrawRotateHandle(canvas, kGizmoCentre, UT_Vector3(0, 0, 1), 10.0, 2);
    const VS_VertexArray& v = canvas.draws.at(0).vertices;
    EXPECT_NEAR(v[0].x - kGizmoCentre.x, 10.0, 1e-5);
    // Starting at +x and reaching +y a quarter turn later means the angle grows from x towards y.
    EXPECT_NEAR(v[2].y - kGizmoCentre.y, 10.0, 1e-4); // a quarter turn is two steps of 64
}

TEST(GizmoDrawingTests, DiscIsTheCentreAndFourTimesTwoToTheLevelRimPointsClosed)
{
    for (int32_t level : {0, 1, 3, 4}) {
        SCOPED_TRACE(level);
        // Level 0 gives 4 rim segments and level 4 gives 64.
        const size_t rim = 4u << level;
        RecordingCanvas canvas;
        DT_DrawDisc(canvas, kGizmoCentre, UT_Vector3(0, 0, 1), 7.0, level);
        ASSERT_EQ(canvas.draws.size(), 1u);
        EXPECT_EQ(canvas.draws[0].op, "DrawTriangleFan");
        const VS_VertexArray& v = canvas.draws[0].vertices;
        // The centre, then the rim, then a repeat of the first rim point to close the fan.
        ASSERT_EQ(v.size(), rim + 2); // level 0: 6
        // The fan's hub must be exactly the centre, with no rounding allowed.
        EXPECT_EQ(GizmoDistance(v[0], kGizmoCentre), 0.0);
        // The rim starts after the hub and has rim + 1 points because the last point repeats the
        // first.
        ExpectEvenRim(v, 1, 1, rim + 1, 7.0, UT_Vector3(0, 0, 1));
    }
}

TEST(GizmoDrawingTests, BandAlternatesOuterAndInnerRimAcrossTheGivenWidth)
{
    const UT_Vector3 axis(0, 1, 0);
    RecordingCanvas canvas;
    // Radius 30 with width 10 puts the edges at 35 and 25. Level 2 gives 4 << 2 = 16 segments, so
    // each rim has 17 points and the strip interleaves them into 34.
    DT_DrawRing(canvas, kGizmoCentre, axis, 30.0, 2, 10.0);
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_EQ(canvas.draws[0].op, "DrawTriangleStrip");
    const VS_VertexArray& v = canvas.draws[0].vertices;
    ASSERT_EQ(v.size(), 2u * 16 + 2);
    // Even indices hold the outer rim.
    ExpectEvenRim(v, 0, 2, 17, 35.0, axis);
    // Odd indices hold the inner rim.
    ExpectEvenRim(v, 1, 2, 17, 25.0, axis);
}

TEST(GizmoDrawingTests, OutlinedDiscIsAFanInTheFillColourThenAClosedOutlineInTheOther)
{
    RecordingCanvas canvas;
    const VS_Color fill(0xFF, 0xFF, 0xFF, 0xFF);
    const VS_Color outline(0x96, 0x96, 0x00, 0xFF);
    // Level 1 gives 8 rim segments: the fan has the hub, 8 points and a closing repeat (10), and
    // the outline has the 8 points and the repeat (9).
    DT_DrawOutlinedDisc(canvas, kGizmoCentre, UT_Vector3(0, 0, 1), 5.0, 1, fill, outline);
    ASSERT_EQ(canvas.draws.size(), 2u);
    EXPECT_EQ(canvas.draws[0].op, "DrawTriangleFan");
    EXPECT_EQ(canvas.draws[0].vertices.size(), 10u);
    EXPECT_EQ(canvas.draws[1].op, "DrawLineStrip");
    ASSERT_EQ(canvas.draws[1].vertices.size(), 9u);
    ExpectEvenRim(canvas.draws[1].vertices, 0, 1, 9, 5.0, UT_Vector3(0, 0, 1));
    // Each outline point equals the fan point one index later, which skips the hub, so outline and
    // fill share exact positions.
    for (size_t k = 0; k < 9; ++k)
        EXPECT_EQ(GizmoDistance(canvas.draws[1].vertices[k], canvas.draws[0].vertices[k + 1]), 0.0);
    ASSERT_FALSE(canvas.draws[0].colors.empty());
    ASSERT_FALSE(canvas.draws[1].colors.empty());
    // Only the first colour of each draw is compared; the fill and the outline take their own
    // colours.
    EXPECT_EQ(canvas.draws[0].colors[0], VS_MakeColorWord(0xFF, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(canvas.draws[1].colors[0], VS_MakeColorWord(0x96, 0x96, 0x00, 0xFF));
}

TEST(GizmoDrawingTests, CenteredRectangleIsAFourVertexStripInTheCentresPlane)
{
    RecordingCanvas canvas;
    // A 6 × 4 rectangle centred on (10, 20) spans x 7..13 and y 18..22 and keeps z = −1.
    DT_DrawCenteredRect(canvas, UT_Vector3(10.0, 20.0, -1.0), 6.0, 4.0);
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_EQ(canvas.draws[0].op, "DrawTriangleStrip");
    // Strip order is bottom-left, bottom-right, top-left, top-right, which makes two triangles
    // that cover the rectangle.
    const VS_VertexArray expected = {UT_Vector3(7, 18, -1), UT_Vector3(13, 18, -1), UT_Vector3(7, 22, -1),
                                     UT_Vector3(13, 22, -1)};
    ASSERT_EQ(canvas.draws[0].vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(GizmoDistance(canvas.draws[0].vertices[i], expected[i]), 0.0) << i;
}
