#include "Geometry/SP_TransformRectBounds.h"
#include "Geometry/UT_Matrix4.h"

#include <gtest/gtest.h>

TEST(TransformRectBoundsTests, RotationGivesTheBoxAroundTheTurnedCorners)
{
    UT_Matrix4 quarter;
    quarter.SetIdentity();
    quarter.SetRotationZ(1.5707963267948966);
    const UT_Rect bounds = SP_TransformRectBounds(RECT{0, 0, 4, 2}, quarter);
    // (x, y) -> (y, -x) under the row-vector rotation.
    EXPECT_NEAR(bounds.x0, 0.0, 1e-5);
    EXPECT_NEAR(bounds.x1, 2.0, 1e-5);
    EXPECT_NEAR(bounds.y0, -4.0, 1e-5);
    EXPECT_NEAR(bounds.y1, 0.0, 1e-5);
}

TEST(TransformRectBoundsTests, TranslationMovesTheRectangle)
{
    UT_Matrix4 move;
    move.SetTranslation(10, -5, 3);
    const UT_Rect bounds = SP_TransformRectBounds(RECT{-1, -2, 3, 4}, move);
    EXPECT_EQ(bounds, UT_Rect(9, -7, 13, -1));
}
