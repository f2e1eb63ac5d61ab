// Picking colours, as the picking canvas relies on them.

#include "Color/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

TEST(ColorTransforms, PickingGivesEveryObjectItsIndexColour)
{
    GR_PickingColorTransform picking;
    EXPECT_FALSE(picking.IsNormal());
    const CM_RGBA first = picking.PushPickable(new GR_PickableObj);
    EXPECT_EQ(picking.TransformSolid(nullptr), CM_RGBA(1, 0, 0, 255));
    for (int i = 2; i <= 300; ++i)
        picking.PushPickable(new GR_PickableObj);
    // Index 300 splits into red 300 & 0xff = 44 and green 300 >> 8 = 1; the transforms return the
    // colour of the latest pushed object until SetPickColor sets another.
    EXPECT_EQ(picking.TransformColorObj(GR_ColorRef(), nullptr), CM_RGBA(300 & 0xff, 300 >> 8, 0, 255));
    picking.SetPickColor(first);
    EXPECT_EQ(picking.TransformGradientAt(GR_ColorRef(), nullptr, 0, 0), first);
}
