/*
 * Tests the colour panel's engine object through its plain entries. Loading a radial gradient
 * gives a working copy with its own name, and packing reads the colour at position 0. Unpacking
 * replaces the current colour but leaves the remembered old one. A closing test checks how
 * components become bytes.
 */
#include "Dialogs/CUI_ColorPanelImp.h"
#include "Gradient/CUI_GradientViewImp.h"

#include <gtest/gtest.h>

TEST(ColorPanelImp, LoadsAColourAndRebuildsItSolid)
{
    CUI_ColorPanelImp* imp = CUI_ColorPanelImp_create();
    CM_Color radial("Sky", CM_Color::kRadial, -1, 0);
    radial.AddMarker(CM_GradientData(0.2, CM_RGBA(10, 20, 30, 255)));
    radial.AddMarker(CM_GradientData(0.9, CM_RGBA(90, 90, 90, 255)));
    CM_Color* working = CUI_ColorPanelImp_setFromColor(imp, &radial, true);
    // The working copy takes a fixed name, while the panel reports the source's name on its own.
    EXPECT_STREQ(working->GetName().c_str(), "ColorPickerCurColor");
    EXPECT_EQ(working->GetGradientType(), CM_Color::kRadial);
    EXPECT_EQ(working->GetMarkers().size(), 2u);
    EXPECT_STREQ(CUI_ColorPanelImp_name(imp), "Sky");
    EXPECT_EQ(CUI_ColorPanelImp_gradientFlag(imp), 1u);
    // The colour at 0 of a gradient: its first marker's.
    EXPECT_EQ(CUI_ColorPanelImp_packCurrent(imp), 10u + 20u * 256 + 30u * 65536 + 255u * 16777216);
    EXPECT_EQ(imp->GetOld(), CM_RGBA(10, 20, 30, 255));

    // Unpacking changes only the current colour; the old colour stays at the first marker's value.
    CUI_ColorPanelImp_unpackIntoCurrent(imp, CUI_PackColor(CM_RGBA(1, 2, 3, 4)));
    EXPECT_EQ(imp->GetOld(), CM_RGBA(10, 20, 30, 255));
    CM_Color* solid = CUI_ColorPanelImp_solidWorkingColor(imp);
    EXPECT_EQ(solid->GetGradientType(), CM_Color::kSolid);
    EXPECT_EQ(solid->GetColor(), CM_RGBA(1, 2, 3, 4));
    CUI_ColorPanelImp_delete(imp);

    // A null engine object answers null, or 0 when packing.
    EXPECT_EQ(CUI_ColorPanelImp_setFromColor(nullptr, &radial, true), nullptr);
    EXPECT_EQ(CUI_ColorPanelImp_packCurrent(nullptr), 0u);
}

TEST(ColorPanelImp, ComponentsBecomeBytesTruncated)
{
    // A component is scaled by 255 and truncated, so 0.5 gives 127.5, which becomes 127, and 0.999
    // gives 254. Out-of-range values become 0 or 255.
    const std::pair<double, int> cases[] = {{1.0, 255}, {0.5, 127}, {0.0, 0}, {0.999, 254}, {1.5, 255}, {-0.2, 0}};
    for (const auto& [component, byte] : cases)
        EXPECT_EQ(CUI_ColorComponentByte(component), byte) << component;
}
