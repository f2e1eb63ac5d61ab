/*
 * Tests the colour value helpers. It covers RGBA made from HSV or from channels, where
 * out-of-range integers keep their low byte. It also covers the RGBA of a gradient's first marker
 * and the null-tolerant deletes. Then it checks that each new solid colour gets its own id, and
 * that a palette clone holds new colour objects with the same values.
 */
#include "ColorValues/CUI_ColorValues.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ColorValues, RgbaFromHsvAndFromColours)
{
    struct Case {
        float h, s, v;
        int alpha;
        CM_RGBA expected;
    };
    // Alpha keeps its low byte: 0x1ff becomes 255, and 256 becomes 0.
    const Case cases[] = {
        {120.0f, 1.0f, 1.0f, 200, CM_RGBA(0, 255, 0, 200)},
        {0.0f, 1.0f, 1.0f, 0x1ff, CM_RGBA(255, 0, 0, 255)},
        {0.0f, 0.0f, 0.0f, 256, CM_RGBA(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CM_RGBA> rgba(CUI_NewRGBAFromHSV(c.h, c.s, c.v, c.alpha));
        EXPECT_EQ(*rgba, c.expected) << c.h;
    }
    // Each channel keeps its low byte: 263 becomes 7, and -1 and 511 both become 255.
    std::unique_ptr<CM_RGBA> cut(CUI_NewRGBA(256 + 7, -1, 511, 128));
    EXPECT_EQ(*cut, CM_RGBA(7, 255, 255, 128));

    CM_Color gradient("g", CM_Color::kLinear, -1, 0);
    gradient.AddMarker(CM_GradientData(0.25, CM_RGBA(1, 2, 3, 4)));
    gradient.AddMarker(CM_GradientData(0.75, CM_RGBA(9, 9, 9, 9)));
    // The first marker's colour is returned even though it sits at 0.25 rather than 0.
    std::unique_ptr<CM_RGBA> first(CUI_RGBAOfColor(&gradient));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, CM_RGBA(1, 2, 3, 4));
    EXPECT_EQ(CUI_RGBAOfColor(nullptr), nullptr);
    CUI_DeleteRGBA(nullptr);
    CUI_DeleteColor(nullptr);
    CUI_DeletePalette(nullptr);
}

TEST(ColorValues, ASolidColourAndAPaletteCloneAreNewObjects)
{
    Graphics_RegisterPersistentTypes();
    std::unique_ptr<CM_Color> solid(CUI_NewSolidColor(CM_RGBA(10, 20, 30, 40)));
    EXPECT_EQ(solid->GetGradientType(), CM_Color::kSolid);
    EXPECT_EQ(solid->GetColor(), CM_RGBA(10, 20, 30, 40));
    EXPECT_STREQ(solid->GetName().c_str(), "");
    std::unique_ptr<CM_Color> other(CUI_NewSolidColor(CM_RGBA(10, 20, 30, 40)));
    // Two solid colours of equal value still get different ids.
    EXPECT_NE(solid->GetId(), other->GetId());

    CM_Palette palette("Skin", "Day", nullptr);
    palette.AddColor(CUI_NewSolidColor(CM_RGBA(1, 1, 1, 255)));
    palette.AddColor(CUI_NewSolidColor(CM_RGBA(2, 2, 2, 255)));
    CM_Palette* copy = CUI_ClonePalette(&palette);
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->GetName().c_str(), "Skin");
    ASSERT_EQ(copy->GetColorCount(), 2u);
    // The clone holds a different object with the same value.
    EXPECT_NE(copy->GetColorAt(1), palette.GetColorAt(1));
    EXPECT_EQ(copy->GetColorAt(1)->GetColor(), CM_RGBA(2, 2, 2, 255));
    CUI_DeletePalette(copy);
    EXPECT_EQ(CUI_ClonePalette(nullptr), nullptr);
}
