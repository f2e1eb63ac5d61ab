/*
 * Tests the palette tint functions, first one colour at a time through tables for the RGBA offset
 * and the blend, then whole palettes previewed against a cloned snapshot. The helpers build offset
 * parameters, flatten a palette's gradient markers into tuples that can be compared, and build a
 * two-colour palette. The palette tests take one clone as the snapshot before any tint. Each
 * preview then writes into the live palette from that snapshot, so repeated previews must equal a
 * single preview with the last parameters.
 */
#include "Palette/CUI_PaletteTint.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "ColorValues/CUI_ColorValues.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// Sets model 0 and the rgb offset, and is the only helper that sets alpha; scale multiplies each
// offset before it is added.
CM_TintOffsetParam Rgb(int red, int green, int blue, int alpha, float scale = 1.0f)
{
    CM_TintOffsetParam p;
    p.model = 0;
    p.scale = scale;
    p.alpha = alpha;
    p.colorOffset.rgb = CM_TintRgbParam{red, green, blue};
    return p;
}

// Sets model 1 and leaves alpha at the parameter's default; the HSV cases below show alpha passing
// through unchanged (77 stays 77).
CM_TintOffsetParam Hsv(float hue, float saturation, float value, float scale = 1.0f)
{
    CM_TintOffsetParam p;
    p.model = 1;
    p.scale = scale;
    p.colorOffset.hsv = CM_TintHsvParam{hue, saturation, value};
    return p;
}

using Markers = std::vector<std::tuple<double, int, int, int, int, int>>;

// Walks colours in palette order and markers in gradient order, so two palettes compare equal only
// if they have the same count, order, positions, ids and RGBA.
Markers MarkersOf(const CM_Palette& palette)
{
    Markers all;
    for (size_t i = 0; i < palette.GetColorCount(); ++i)
        for (const CM_GradientData& m : palette.GetColorAt(i)->GetMarkers())
            all.emplace_back(m.position, m.id, m.color.r, m.color.g, m.color.b, m.color.a);
    return all;
}

// MarkersOf lists the solid colour's single marker first, then the gradient's markers at 0.2 and
// 0.7.
std::unique_ptr<CM_Palette> TwoColourPalette()
{
    // Snapshots are copies through a memory archive, which finds the
    // palette classes by their registration.
    Graphics_RegisterPersistentTypes();
    auto palette = std::make_unique<CM_Palette>("Skin", "Day", nullptr);
    palette->AddColor(CUI_NewSolidColor(CM_RGBA(250, 5, 128, 200)));
    auto* gradient = new CM_Color("g", CM_Color::kLinear, -1, 0);
    gradient->AddMarker(CM_GradientData(0.2, CM_RGBA(0, 0, 0, 255)));
    gradient->AddMarker(CM_GradientData(0.7, CM_RGBA(255, 255, 255, 0)));
    palette->AddColor(gradient);
    return palette;
}

}

TEST(PaletteTint, OffsetRgbaTable)
{
    struct Case {
        CM_TintOffsetParam param;
        CM_RGBA in, out;
    };
    // Every channel saturates: 250+10 gives 255, 5-10 gives 0, 9+255 gives 255, 9-255 gives 0, and
    // alpha 9+300 gives 255.
    const Case cases[] = {
        {Rgb(10, 0, 0, 0), CM_RGBA(250, 1, 2, 3), CM_RGBA(255, 1, 2, 3)},
        {Rgb(-10, 0, 0, 0), CM_RGBA(5, 1, 2, 3), CM_RGBA(0, 1, 2, 3)},
        {Rgb(0, 255, -255, 300), CM_RGBA(9, 9, 9, 9), CM_RGBA(9, 255, 0, 255)},
        // 7 × 0.5 truncates toward zero, both ways.
        {Rgb(7, -7, 0, -7, 0.5f), CM_RGBA(100, 100, 100, 100), CM_RGBA(103, 97, 100, 97)},
        // Hue about 355.8 plus 10 wraps round to 5; hue 4.9 minus 10 to 355.
        {Hsv(10.0f, 0.0f, 0.0f), CM_RGBA(255, 0, 18, 77), CM_RGBA(255, 21, 0, 77)},
        {Hsv(-10.0f, 0.0f, 0.0f), CM_RGBA(255, 21, 0, 77), CM_RGBA(255, 0, 21, 77)},
        {Hsv(0.0f, -2.0f, 0.0f), CM_RGBA(255, 0, 0, 1), CM_RGBA(255, 255, 255, 1)},
        {Hsv(0.0f, 0.0f, 5.0f), CM_RGBA(0, 0, 0, 1), CM_RGBA(255, 255, 255, 1)},
    };
    // The index and the actual channels go into the failure message, because the table cases have
    // no names.
    for (size_t i = 0; i < std::size(cases); ++i) {
        CM_RGBA c = cases[i].in;
        TintOffsetRgba(cases[i].param, c);
        EXPECT_EQ(c, cases[i].out) << "case " << i << " got " << int(c.r) << "," << int(c.g) << "," << int(c.b)
                                   << "," << int(c.a);
    }
}

TEST(PaletteTint, BlendTable)
{
    struct Case {
        int percent;
        CM_RGBA blend, in, out;
    };
    // Percent 0 returns the input colour untouched and 100 returns the blend colour, whatever the
    // target held before.
    const Case cases[] = {
        {0, CM_RGBA(255, 255, 255, 255), CM_RGBA(1, 2, 3, 4), CM_RGBA(1, 2, 3, 4)},
        {100, CM_RGBA(9, 8, 7, 6), CM_RGBA(1, 2, 3, 4), CM_RGBA(9, 8, 7, 6)},
        // Each half truncates on its own: 127 + 127.
        {50, CM_RGBA(255, 0, 255, 255), CM_RGBA(0, 255, 255, 0), CM_RGBA(127, 127, 254, 127)},
        // Out of the dialog's range: never past 255, never wrapped below 0.
        {150, CM_RGBA(255, 0, 0, 0), CM_RGBA(0, 255, 0, 0), CM_RGBA(255, 0, 0, 0)},
    };
    // Each case builds a fresh snapshot holding the input and a target preset to 42s, so the
    // result can only come from the snapshot.
    for (const Case& c : cases) {
        CM_Color snapshot("s", CM_Color::kSolid, -1, 0);
        snapshot.AddMarker(CM_GradientData(0.0, c.in));
        CM_Color target("t", CM_Color::kSolid, -1, 0);
        target.AddMarker(CM_GradientData(0.0, CM_RGBA(42, 42, 42, 42)));
        TintBlendColor(CUI_TintBlendParam{c.blend, c.percent, 0}, snapshot, target);
        EXPECT_EQ(target.GetColor(), c.out) << c.percent;
    }
}

TEST(PaletteTint, PreviewsStartFromTheSnapshotAndKeepMarkerPlacesAndIds)
{
    auto palette = TwoColourPalette();
    std::unique_ptr<CM_Palette> snapshot(CUI_ClonePalette(palette.get()));
    const Markers before = MarkersOf(*palette);

    // The last pass, i = 10, gives Rgb(30, 0, 0, -10), the same parameters as the single preview
    // below; on the solid colour, red 250+30 clamps to 255 and alpha goes from 200 to 190.
    for (int i = 1; i <= 10; ++i)
        TintOffsetPalette(Rgb(3 * i, 0, 0, -i), *snapshot, *palette);
    auto expected = TwoColourPalette();
    std::unique_ptr<CM_Palette> fresh(CUI_ClonePalette(expected.get()));
    TintOffsetPalette(Rgb(30, 0, 0, -10), *fresh, *expected);
    EXPECT_EQ(MarkersOf(*palette), MarkersOf(*expected));
    const Markers after = MarkersOf(*palette);
    ASSERT_EQ(after.size(), before.size());
    // Tinting changes only colours: every marker keeps its position and id.
    for (size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(std::get<0>(after[k]), std::get<0>(before[k]));
        EXPECT_EQ(std::get<1>(after[k]), std::get<1>(before[k]));
    }

    // Blends of 10 to 100 percent toward transparent black, each recomputed from the snapshot.
    for (int i = 1; i <= 10; ++i)
        TintBlendPalette(CUI_TintBlendParam{CM_RGBA(0, 0, 0, 0), 10 * i, 0}, *snapshot, *palette);
    // Cancelling sends neutral parameters, which give the snapshot back.
    TintBlendPalette(CUI_TintBlendParam{CM_RGBA(0, 0, 0, 0), 0, 0}, *snapshot, *palette);
    EXPECT_EQ(MarkersOf(*palette), before);
    // A zero offset is neutral as well and leaves the snapshot's markers as they were.
    TintOffsetPalette(Rgb(0, 0, 0, 0), *snapshot, *palette);
    EXPECT_EQ(MarkersOf(*palette), before);
}
