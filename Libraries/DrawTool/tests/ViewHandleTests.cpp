// The world length of a number of device pixels (whole pixels along the
// diagonal), checked by mapping it back to the device under zooms and
// rotations.

#include "Handles/SP_Handles.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ViewHandleTests, PixelLengthsMapBackToTheSamePixelsUnderAnyViewTransformation)
{
    struct Case {
        double zoom;
        double rotation;
        double pixels;
    };
    const Case cases[] = {{1.0, 0.0, 5.0}, {2.0, 0.0, 10.0}, {0.5, 30.0, 10.0}, {3.0, 125.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zoom << " " << c.rotation);
        CGraphicOps ops;
        ops.SetViewRect(RECT{0, 0, 400, 400}); // square pixels both ways
        ops.SetZoom(c.zoom);
        ops.SetRotation(c.rotation);
        ops.SetCenter(3.0, -2.0);
        ops.UpdateViewMatrices();
        const double length = SP_PixelLengthToWorld(ops, c.pixels);
        ASSERT_GT(length, 0.0);
        // Whole pixels each way along the diagonal.
        const double drawn = std::floor(c.pixels / std::sqrt(2.0)) * std::sqrt(2.0);
        const UT_Point a = ops.WorldToDevice(UT_Point(1.0, 1.0));
        for (double angle : {0.0, 0.7, 2.0}) {
            const UT_Point b = ops.WorldToDevice(UT_Point(1.0 + length * std::cos(angle), 1.0 + length * std::sin(angle)));
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), drawn, c.pixels * 1e-4);
        }
    }
}
