/*
 * Checks SP_RotatedFrame: once width, height and placement are set, Update derives the bounds that
 * the test reads, and the corners, angle and centre follow the placed rectangle.
 */
#include "Geometry/SP_RotatedFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A quarter turn counter-clockwise for row vectors: (x, y) -> (-y, x).
UT_Matrix4 RotatedFrameQuarterTurn()
{
    UT_Matrix4 rotate = UT_Matrix4::Identity();
    // Row vectors: the first row, (0, 1), is where x goes and the second, (-1, 0), where y goes.
    rotate.m[0] = 0.0f;
    rotate.m[1] = 1.0f;
    rotate.m[4] = -1.0f;
    rotate.m[5] = 0.0f;
    return rotate;
}

} // namespace

TEST(RotatedFrame, CornersBoundsAngleAndCentreUnderAQuarterTurn)
{
    SP_RotatedFrame frame;
    frame.width = 4.0;
    frame.height = 2.0;
    // With row vectors the left factor acts first, so the frame turns and then shifts.
    frame.placement = RotatedFrameQuarterTurn() * UT_Matrix4::Translation(UT_Vector3(10.0, 0.0, 0.0));
    frame.Update();
    // (4, 0) turns to (0, 4) and (0, 2) to (-2, 0), then all move by 10 in x.
    EXPECT_NEAR(frame.bounds.x0, 8.0, 1e-5);
    EXPECT_NEAR(frame.bounds.x1, 10.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y0, 0.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y1, 4.0, 1e-5);
    UT_Point perimeter[4];
    frame.GetCorners(perimeter);
    // The corners in the order of origin, width, far corner and height: (4, 2) turns to (-2, 4),
    // then shifts to (8, 4).
    const double expected[4][2] = {{10, 0}, {10, 4}, {8, 4}, {8, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(perimeter[i].x, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(perimeter[i].y, expected[i][1], 1e-5) << i;
    }
    EXPECT_NEAR(frame.GetAngle(), M_PI / 2, 1e-6);
    // The middle of x 8 to 10 and y 0 to 4.
    EXPECT_NEAR(frame.GetCenter().x, 9.0, 1e-5);
    EXPECT_NEAR(frame.GetCenter().y, 2.0, 1e-5);
}

TEST(RotatedFrame, AnUnturnedFrameHasAngleZero)
{
    SP_RotatedFrame frame;
    frame.width = 3.0;
    frame.height = 5.0;
    frame.placement = UT_Matrix4::Translation(UT_Vector3(-2.0, 7.0, 0.0));
    frame.Update();
    EXPECT_EQ(frame.GetAngle(), 0.0f);
    // Each far edge is the near edge plus the size: -2 + 3 = 1 and 7 + 5 = 12.
    EXPECT_EQ(frame.bounds, UT_Rect(-2, 7, 1, 12));
}
