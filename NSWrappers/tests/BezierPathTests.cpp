/*
 * Tests of Bezier paths. The first test checks how a path maps its stored points when the
 * transform it was built under is replaced. The second fills and strokes a path into a flipped
 * SurfaceView and checks single pixels, and it also covers the caching flag.
 */
#include "GraphicsContexts/GraphicsContext.h"
#include "Paths/NSBezierPathRef.h"

#include <gtest/gtest.h>

#include "SurfaceView.h"

namespace {

TEST(BezierPaths, RetransformMapsFromTheOldTransformToTheNewOne)
{
    NSBezierPathRef path = NSBezierPathRef_create();
    NSBezierPathRef_moveTo(path, 1, 2);
    NSBezierPathRef_curveTo(path, 10, 20, 3, 4, 5, 6);
    NSBezierPathRef_closePath(path);
    const auto before = path->Segments();
    // moveTo, curveTo and closePath each add one segment, three in all.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1].points[0][0], 3);  // control 1 first, the end last
    EXPECT_EQ(before[1].points[2][1], 20);

    const NSAffineTransformStruct rotated{0.8f, 0.6f, -0.6f, 0.8f, 7, -3};
    // Mapping from a transform to the same transform must leave every point where it was, up to
    // float rounding.
    NSBezierPathRef_retransform(path, &rotated, &rotated);
    for (std::size_t i = 0; i < before.size(); ++i)
        for (int p = 0; p < 3; ++p)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(path->Segments()[i].points[p][c], before[i].points[p][c], 1e-5);

    // Built under a scale of 2 about the origin, now under a shift by (100, 0).
    const NSAffineTransformStruct scaled{2, 0, 0, 2, 0, 0}, shifted{1, 0, 0, 1, 100, 0};
    // Each point is taken back through the old transform and then through the new one. The first
    // point (1, 2) goes under the inverse of the scale to (0.5, 1), and the shift then gives
    // (100.5, 1).
    NSBezierPathRef_retransform(path, &scaled, &shifted);
    EXPECT_NEAR(path->Segments()[0].points[0][0], 100.5, 1e-9);
    EXPECT_NEAR(path->Segments()[0].points[0][1], 1, 1e-9);
    const NSAffineTransformStruct singular{0, 0, 0, 0, 1, 1};
    // The old transform has no inverse, so the points stay where the last call put them.
    NSBezierPathRef_retransform(path, &singular, &shifted);
    EXPECT_NEAR(path->Segments()[0].points[0][0], 100.5, 1e-9);
    NSBezierPathRef_release(path);
}

TEST(BezierPaths, FillsAndStrokesWithTheCurrentColour)
{
    SurfaceView view(10, 10, true);
    ASSERT_TRUE(NSFocusStack_lock(&view));
    // With antialiasing off, edges fall on whole pixels, so the pixel checks can expect exact
    // colours.
    cairo_set_antialias(GraphicsContext_currentGraphicsPort(), CAIRO_ANTIALIAS_NONE);
    NSBezierPathRef path = NSBezierPathRef_create();
    NSBezierPathRef_moveTo(path, 1, 1);
    NSBezierPathRef_lineTo(path, 5, 1);
    NSBezierPathRef_lineTo(path, 5, 5);
    NSBezierPathRef_lineTo(path, 1, 5);
    NSBezierPathRef_closePath(path);
    GraphicsContext_setColor(0, 0, 1, 1);
    NSBezierPathRef_fill(path);
    // The colour is read as alpha, red, green, blue bytes: pixel (3, 3) lies inside the square,
    // and (6, 6) lies outside it and stays untouched.
    EXPECT_EQ(view.Pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(view.Pixel(6, 6), 0u);

    NSBezierPathRef_removeAllPoints(path);
    // Placing the line on the half pixel centres it on row 8, so the stroke colours that row and
    // neither of its neighbours.
    NSBezierPathRef_moveTo(path, 0, 8.5f);
    NSBezierPathRef_lineTo(path, 10, 8.5f);
    GraphicsContext_setColor(1, 0, 0, 1);
    NSBezierPathRef_stroke(path);
    EXPECT_EQ(view.Pixel(4, 8), 0xFFFF0000u);
    EXPECT_EQ(view.Pixel(4, 7), 0u);
    EXPECT_EQ(view.Pixel(4, 9), 0u);

    EXPECT_FALSE(NSBezierPathRef_cachesBezierPath(path));
    NSBezierPathRef_setCachesBezierPath(path, true);
    EXPECT_TRUE(NSBezierPathRef_cachesBezierPath(path));
    NSBezierPathRef_release(path);
    NSFocusStack_unlock(&view);
}

} // namespace
