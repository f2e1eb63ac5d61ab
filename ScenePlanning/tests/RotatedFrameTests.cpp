#include "Geometry/SP_RotatedFrame.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RotatedFrame, EnclosesCornersUnderRotationAndTranslation)
{
    SP_RotatedFrame frame;
    frame.width = 4.0;
    frame.height = 2.0;
    UT_Matrix4 rotate;
    rotate.SetRotationZ(M_PI / 2);
    frame.placement = rotate * UT_Matrix4::Translation(UT_Vector3(10.0, 0.0, 0.0));
    frame.Update();
    // (4, 0) turns to (0, 4) and (0, 2) to (-2, 0), then all move by 10 in x.
    EXPECT_NEAR(frame.bounds.x0, 8.0, 1e-5);
    EXPECT_NEAR(frame.bounds.x1, 10.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y0, 0.0, 1e-5);
    EXPECT_NEAR(frame.bounds.y1, 4.0, 1e-5);
    EXPECT_NEAR(frame.corners[1].y, 4.0, 1e-5);
}
