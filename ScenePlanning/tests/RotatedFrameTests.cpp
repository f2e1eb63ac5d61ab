#include "Geometry/SP_RotatedFrame.h"

#include <gtest/gtest.h>


TEST(RotatedFrame, EnclosesCornersUnderRotationAndTranslation)
{
    SP_RotatedFrame frame;
    frame.width = 4.0;
    frame.height = 2.0;
    // A quarter turn counter-clockwise for row vectors: (x, y) -> (-y, x).
    UT_Matrix4 rotate = UT_Matrix4::Identity();
    rotate.m[0] = 0.0f;
    rotate.m[1] = 1.0f;
    rotate.m[4] = -1.0f;
    rotate.m[5] = 0.0f;
    frame.placement = rotate * UT_Matrix4::Translation(UT_Vector3(10.0, 0.0, 0.0));
    frame.Update();
    // (4, 0) turns to (0, 4) and (0, 2) to (-2, 0), then all move by 10 in x.
    EXPECT_NEAR(frame.bounds.x0, 8.0, 1e-5);
    EXPECT_NEAR(frame.bounds.x1, 10.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y0, 0.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y1, 4.0, 1e-5);
    EXPECT_NEAR(frame.corners[1].y, 4.0, 1e-5);
}
