/*
 * Tests the colour transforms: the normal one, which turns packed RGB into CM_RGBA; wash and
 * hilite, which adjust a colour in HSV; their solid lookups on gradients; and CColorList, which
 * numbers colours in the order it first sees them. Value and Saturation measure a result through
 * CM_RGBToHSV, so expected numbers can be given in HSV terms where exact bytes would hide the
 * rule.
 */
#include "Color/CColorList.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/GR_Color.h"
#include "Color/GR_GraphicOpsHiliteColorTransform.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"

#include <gtest/gtest.h>

namespace {

float Value(CM_RGBA c)
{
    float h, s, v;
    // Red goes in the low byte, the order CM_RGBToHSV reads.
    CM_RGBToHSV(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16, h, s, v);
    return v;
}

float Saturation(CM_RGBA c)
{
    float h, s, v;
    CM_RGBToHSV(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16, h, s, v);
    return s;
}

CM_Color Solid(CM_RGBA rgba, int32_t id)
{
    CM_Color c("c", CM_Color::kSolid, id, 1);
    c.AddMarker(CM_GradientData(0.0, rgba));
    return c;
}

}

TEST(ColorTransform, BaseFromRgb)
{
    GR_GraphicNormalColorTransform& normal = GR_GraphicNormalColorTransform::Instance();
    EXPECT_EQ(normal.FromRGB(255), CM_RGBA(255, 0, 0, 255));
    EXPECT_EQ(normal.FromRGB(0xFF00), CM_RGBA(0, 255, 0, 255));
    // FromRGB drops the top byte and sets alpha 255, so 0xAB030201 gives r 1, g 2, b 3.
    EXPECT_EQ(normal.FromRGB(0xAB000000u | 0x30201), CM_RGBA(1, 2, 3, 255));
    EXPECT_TRUE(normal.IsNormal());
    EXPECT_FALSE(GR_GraphicOpsWashColorTransform(0.5).IsNormal());
}

TEST(ColorTransform, WashTable)
{
    struct Case {
        double amount;
        CM_RGBA in;
        CM_RGBA out;
    } cases[] = {
        // S 1 → 0.3, V → 0.9: 0.9 × 255.996 = 230, 0.9 × 0.7 × 255.996 = 161.
        {0.7, CM_RGBA(255, 0, 0, 128), CM_RGBA(230, 161, 161, 128)},
        {0.2, CM_RGBA(255, 255, 255, 255), CM_RGBA(230, 230, 230, 255)},
        {0.0, CM_RGBA(10, 20, 30, 7), CM_RGBA(10, 20, 30, 7)},
    };
    // White has no saturation, so with amount 0.2 only its value moves, to 0.9 (230). Amount 0
    // leaves the colour and its alpha untouched.
    for (const Case& c : cases)
        EXPECT_EQ(GR_GraphicOpsWashColorTransform(c.amount).Wash(c.in), c.out) << c.amount;

    GR_GraphicOpsWashColorTransform wash(0.7);
    const CM_RGBA red = wash.Wash(CM_RGBA(255, 0, 0, 128));
    EXPECT_NEAR(Saturation(red), 0.3f, 0.01f);
    EXPECT_NEAR(Value(red), 0.9f, 0.005f);

    std::vector<CM_RGBA> out(5, CM_RGBA(1, 1, 1, 1));
    // TransformColorList resizes the output to the input's length, so the five placeholders become
    // two results.
    wash.TransformColorList({CM_RGBA(255, 0, 0, 128), CM_RGBA(0, 0, 0, 255)}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], CM_RGBA(230, 161, 161, 128));
}

TEST(ColorTransform, HiliteTable)
{
    GR_GraphicOpsHiliteColorTransform hilite(0.6);
    // Mid grey: saturation stays 0, the value rises by 60 % of its distance to 1.
    const CM_RGBA grey = hilite.Hilite(CM_RGBA(128, 128, 128, 0));
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_NEAR(Value(grey), 128.0 / 255 + (1 - 128.0 / 255) * 0.6, 0.005);
    // Alpha 0 comes back as 127, while alpha 255 stays 255.
    EXPECT_EQ(grey.a, 127);
    EXPECT_EQ(hilite.Hilite(CM_RGBA(1, 2, 3, 255)).a, 255);

    // V 0.9 drops to 0.75.
    const CM_RGBA bright = hilite.Hilite(CM_RGBA(230, 115, 115, 255));
    EXPECT_NEAR(Value(bright), 0.75f, 0.005f);
    EXPECT_NEAR(Saturation(bright), 0.5 + 0.5 * 0.6, 0.01);

    // Hilite clamps its amount to [0, 1], while wash keeps 1.5 as given.
    EXPECT_FLOAT_EQ(GR_GraphicOpsHiliteColorTransform(1.5).GetAmount(), 1.0f);
    EXPECT_FLOAT_EQ(GR_GraphicOpsHiliteColorTransform(-0.2).GetAmount(), 0.0f);
    EXPECT_FLOAT_EQ(GR_GraphicOpsWashColorTransform(1.5).GetAmount(), 1.5f);
}

TEST(ColorTransform, SolidLookupsOfGradientsDiffer)
{
    CM_Color gradient("g", CM_Color::kLinear, 3, 1);
    gradient.AddMarker(CM_GradientData(0.0, CM_RGBA(10, 20, 30, 255)));
    // The normal transform reads a gradient's first marker.
    EXPECT_EQ(GR_GraphicNormalColorTransform::Instance().TransformSolid(&gradient), CM_RGBA(10, 20, 30, 255));
    GR_GraphicOpsWashColorTransform wash(0.0);
    // The washed marker cyan (its value held at 0.9), not the first marker.
    EXPECT_EQ(wash.TransformSolid(&gradient), CM_RGBA(0, 230, 230, 255));
    const CM_Color solid = Solid(CM_RGBA(10, 20, 30, 255), 4);
    EXPECT_EQ(wash.TransformSolid(&solid), CM_RGBA(10, 20, 30, 255));
}

TEST(ColorTransform, ColorListNumbersColoursInOrder)
{
    CColorList list;
    const CM_Color a = Solid(CM_RGBA(1, 1, 1, 255), 100), b = Solid(CM_RGBA(2, 2, 2, 255), 200);
    // Each colour gets the next 1-based number on first sight, carried in the red byte; a repeated
    // colour gets its old number back.
    EXPECT_EQ(list.TransformSolid(&a), CM_RGBA(1, 0, 0, 255));
    EXPECT_EQ(list.TransformSolid(&b), CM_RGBA(2, 0, 0, 255));
    EXPECT_EQ(list.TransformSolid(&a), CM_RGBA(1, 0, 0, 255));
    ASSERT_TRUE(list.GetColorAt(2));
    EXPECT_EQ(list.GetColorAt(2)->GetColorId(), 200u);
    EXPECT_FALSE(list.GetColorAt(0));
    EXPECT_FALSE(list.GetColorAt(3));
    EXPECT_EQ(list.TransformColorObj(GR_ColorRef(), &a), CM_RGBA(0, 255, 255, 255));

    // Ids 3 to 256 bring the count to 256; number 256 overflows red into green, giving (0, 1, 0).
    for (int id = 3; id <= 256; ++id) {
        const CM_Color c = Solid(CM_RGBA(0, 0, 0, 255), 1000 + id);
        const CM_RGBA rgba = list.TransformSolid(&c);
        if (id == 256) {
            EXPECT_EQ(rgba, CM_RGBA(0, 1, 0, 255));
        }
    }
    EXPECT_EQ(list.GetCount(), 256u);
}
