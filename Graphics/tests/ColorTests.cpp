// Palette colours, the normal colour transform and picking colours, as far
// as the renderers rely on them.

#include "Color/CM_Color.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Color/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

TEST(CM_Color, ColourAtInterpolatesBetweenTheMarkersAroundT)
{
    CM_Color c;
    c.AddMarker(CM_GradientData(1.0, CM_RGBA(255, 255, 255, 255)));
    c.AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
    EXPECT_EQ(c.GetColorAt(0.5), CM_RGBA(127, 127, 127, 255));
    EXPECT_EQ(c.GetColorAt(-0.1), CM_RGBA(0, 0, 0, 255));
    EXPECT_EQ(c.GetColorAt(1.5), CM_RGBA(255, 255, 255, 255));
    EXPECT_EQ(c.GetColor(), CM_RGBA(0, 0, 0, 255));
    EXPECT_TRUE(c.IsOpaque());
    c.AddMarker(CM_GradientData(0.5, CM_RGBA(255, 0, 0, 0)));
    EXPECT_EQ(c.GetColorAt(0.25), CM_RGBA(127, 0, 0, 127));
    EXPECT_FALSE(c.IsOpaque());
}

TEST(ColorTransforms, NormalTransformLeavesColoursAlone)
{
    GR_GraphicNormalColorTransform& normal = GR_GraphicNormalColorTransform::Instance();
    CM_Color red(CM_RGBA(255, 0, 0, 200));
    EXPECT_TRUE(normal.IsNormal());
    EXPECT_EQ(normal.TransformSolid(&red), CM_RGBA(255, 0, 0, 200));
    EXPECT_EQ(normal.TransformSolid(nullptr), CM_RGBA(0, 255, 255, 255));
    EXPECT_EQ(normal.FromRGB(0x332211), CM_RGBA(0x11, 0x22, 0x33, 255));
    std::vector<CM_RGBA> out;
    normal.TransformColorList({CM_RGBA(1, 2, 3, 4)}, out);
    EXPECT_EQ(out, (std::vector<CM_RGBA>{CM_RGBA(1, 2, 3, 4)}));

    CM_Color ramp;
    ramp.SetGradientType(1);
    ramp.AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
    ramp.AddMarker(CM_GradientData(1.0, CM_RGBA(200, 200, 200, 255)));
    GR_GradientGeometry axis;
    axis.x0 = 10;
    axis.x1 = 20;
    auto ref = std::make_shared<GR_Color>(3, axis);
    EXPECT_EQ(normal.TransformGradientAt(ref, &ramp, 15, 99), CM_RGBA(100, 100, 100, 255));
    ramp.SetGradientType(2);
    EXPECT_EQ(normal.TransformGradientAt(ref, &ramp, 10, 5), CM_RGBA(100, 100, 100, 255));
}

TEST(ColorTransforms, PickingGivesEveryObjectItsIndexColour)
{
    GR_PickingColorTransform picking;
    EXPECT_FALSE(picking.IsNormal());
    const CM_RGBA first = picking.PushPickable(new GR_PickableObj);
    EXPECT_EQ(picking.TransformSolid(nullptr), CM_RGBA(1, 0, 0, 255));
    for (int i = 2; i <= 300; ++i)
        picking.PushPickable(new GR_PickableObj);
    EXPECT_EQ(picking.TransformColorObj(nullptr, nullptr), CM_RGBA(300 & 0xff, 300 >> 8, 0, 255));
    picking.SetPickColor(first);
    EXPECT_EQ(picking.TransformGradientAt(nullptr, nullptr, 0, 0), first);
}
