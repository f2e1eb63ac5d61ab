#include "Geometry/SP_TransformRectBounds.h"
#include "Geometry/UT_Matrix4.h"

#include <gtest/gtest.h>

// y grows upwards: y0 is the top (largest y), y1 the bottom, whatever the
// matrix does to the corners.
TEST(TransformRectBoundsTests, BoundsUnderTurnsFlipsAndMoves)
{
    UT_Matrix4 quarter;
    quarter.SetRotationZ(1.5707963267948966); // (x, y) -> (y, -x) for row vectors
    UT_Matrix4 flipY;
    flipY.SetScaling(1, -1, 1);
    UT_Matrix4 move;
    move.SetTranslation(10, -5, 3);
    struct Case {
        const char* name;
        RECT rect;
        UT_Matrix4 matrix;
        UT_Rect expected;
    } cases[] = {
        {"quarter turn swaps the extents", RECT{0, 0, 4, 2}, quarter, UT_Rect(0, 0, 2, -4)},
        {"a y flip keeps y0 above y1", RECT{-1, 2, 3, 6}, flipY, UT_Rect(-1, -2, 3, -6)},
        {"a move", RECT{-1, -2, 3, 4}, move, UT_Rect(9, -1, 13, -7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UT_Rect b = SP_TransformRectBounds(c.rect, c.matrix);
        EXPECT_NEAR(b.x0, c.expected.x0, 1e-5);
        EXPECT_NEAR(b.y0, c.expected.y0, 1e-5);
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-5);
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-5);
        EXPECT_GE(b.y0, b.y1);
    }
}
