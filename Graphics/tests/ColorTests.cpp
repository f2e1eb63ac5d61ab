/*
 * Checks the colour model end to end: marker order and ids in CM_Color, its interpolation,
 * versions and stored byte form, the HSV and HSL conversions, and GR_Color references with their
 * gradient geometry, sharing and comparison. Each test builds its own colours; only the
 * namespace-scope object below is shared, and it is constructed before any test body runs. Stored
 * forms are checked by writing a body with BodyBytes, reading it back with LoadBody and comparing
 * against ByteWriter sequences. Any change to field order or width therefore shows as a byte
 * mismatch rather than passing silently.
 */
#include "support/ColorTestSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A namespace-scope constant, so its constructor runs at static initialisation, before the first
// test body and before any colour below is built.
const GraphicsTypesRegistered typesForColorTests;

// Adds the markers in the order given. AddMarker sorts by position and places a new marker after
// any at an equal position, so for equal positions the order in this list decides which marker
// comes first.
CM_Color Gradient(std::initializer_list<std::pair<double, CM_RGBA>> markers)
{
    CM_Color c("g", CM_Color::kLinear, 5, 1);
    for (const auto& [pos, rgba] : markers)
        c.AddMarker(CM_GradientData(pos, rgba));
    return c;
}

// kA has a non-opaque alpha and all four channels of kA and kB differ, so a swapped channel or a
// dropped alpha shows up in any comparison.
const CM_RGBA kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kA(10, 20, 30, 40), kB(200, 100, 50, 250);

}

TEST(ColorMarkers, SolidColourGetsATwinAtOne)
{
    CM_Color c("c", CM_Color::kSolid, 9, 1);
    // Adding the first marker to a solid colour also adds a copy of it at position 1.0. The call
    // returns 2, the id of that twin, while the given marker gets id 1.
    EXPECT_EQ(c.AddMarker(CM_GradientData(0.0, CM_RGBA(10, 20, 30, 255))), 2);
    ASSERT_EQ(c.GetMarkers().size(), 2u);
    EXPECT_EQ(c.GetMarkers()[0].id, 1);
    EXPECT_EQ(c.GetMarkers()[0].position, 0.0);
    EXPECT_EQ(c.GetMarkers()[1].id, 2);
    EXPECT_EQ(c.GetMarkers()[1].position, 1.0);
    EXPECT_EQ(c.GetMarkers()[1].color, CM_RGBA(10, 20, 30, 255));
    // The counter holds the last id handed out, 2 here, not the next free one.
    EXPECT_EQ(c.GetLastMarkerId(), 2);
}

TEST(ColorMarkers, GradientInsertsAfterEqualPositions)
{
    CM_Color c = Gradient({{0.0, kBlack}, {1.0, kWhite}});
    // Both new markers land at 0.5, between the ends; the second goes after the first, so indices
    // 1 and 2 follow the order of the calls.
    const int32_t first = c.AddMarker(CM_GradientData(0.5, kA));
    const int32_t second = c.AddMarker(CM_GradientData(0.5, kB));
    EXPECT_EQ(c.GetMarkers()[1].id, first);
    EXPECT_EQ(c.GetMarkers()[2].id, second);
    // RemoveMarker returns the index the marker had, 1 here, and -1 for an id that is not present.
    EXPECT_EQ(c.RemoveMarker(first), 1);
    EXPECT_EQ(c.RemoveMarker(999), -1);
    CM_GradientData moved = c.GetMarker(second);
    moved.position = 0.0;
    // UpdateMarker re-sorts. The list is now black at 0.0, kB at 0.5 and white at 1.0; moving kB
    // to 0.0 puts it after black at the equal position, so it sits at index 1 and white stays
    // last.
    c.UpdateMarker(moved);
    EXPECT_EQ(c.GetMarkers()[1].position, 0.0);
    EXPECT_EQ(c.GetMarkers().back().position, 1.0);
}

TEST(ColorMarkers, GetColorAtTable)
{
    const CM_Color bw = Gradient({{0.0, kBlack}, {1.0, kWhite}});
    const CM_Color inner = Gradient({{0.2, kA}, {0.8, kB}});
    const CM_Color doubled = Gradient({{0.0, kBlack}, {0.5, kA}, {0.5, kB}, {1.0, kWhite}});
    const CM_Color narrow = Gradient({{0.5, kA}, {0.5000001, kB}});
    // At 0.5 bw expects 127, so 255 × 0.5 = 127.5 is not rounded up. A t outside [0, 1] gives the
    // end colours, and before the first or after the last inner marker the nearest end marker's
    // colour holds. At two markers on one position the later one wins, and between markers 1e-7
    // apart the later colour is expected, not a blend.
    struct Case {
        const CM_Color* color;
        double t;
        CM_RGBA expected;
    } cases[] = {
        {&bw, 0.5, CM_RGBA(127, 127, 127, 255)}, {&bw, -0.1, kBlack}, {&bw, 1.5, kWhite},
        {&bw, 0.0, kBlack},                      {&bw, 1.0, kWhite},  {&inner, 0.1, kA},
        {&inner, 0.9, kB},                       {&doubled, 0.5, kB}, {&narrow, 0.50000005, kB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color->GetColorAt(c.t), c.expected) << "t=" << c.t;
}

TEST(ColorMarkers, ReserveAndVersions)
{
    CM_Color c;
    c.ReserveMarkerId(2); // 0 < 2 → 3
    EXPECT_EQ(c.GetLastMarkerId(), 3);
    // ReserveMarkerId raises the counter to n + 1 only when n is above it: 2 over 0 gives 3, 5
    // over 3 gives 6, 5 and 6 against 6 leave it, and 7 gives 8.
    c.ReserveMarkerId(5);
    EXPECT_EQ(c.GetLastMarkerId(), 6);
    c.ReserveMarkerId(5);
    c.ReserveMarkerId(6);
    EXPECT_EQ(c.GetLastMarkerId(), 6);
    c.ReserveMarkerId(7);
    EXPECT_EQ(c.GetLastMarkerId(), 8);

    CM_Color v;
    // Starting from one version, two duplicates give three; removing the current one at index 2,
    // the last, moves the current index down to 1.
    v.DuplicateCurrentVersion();
    v.DuplicateCurrentVersion();
    v.SetCurrentVersion(2);
    v.RemoveCurrentVersion();
    EXPECT_EQ(v.GetCurrentVersionIndex(), 1u);
    v.DuplicateCurrentVersion();
    // Removing index 0 keeps the current index at 0, and the count drops from three to two.
    v.SetCurrentVersion(0);
    v.RemoveCurrentVersion();
    EXPECT_EQ(v.GetCurrentVersionIndex(), 0u);
    EXPECT_EQ(v.GetVersionCount(), 2u);
}

TEST(ColorStoredForm, GoldenBytesAndRoundTrip)
{
    CM_Color c("Red", CM_Color::kSolid, 7, 1);
    c.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
    // The expected body holds the marker at 0.0 and its twin at 1.0, each as a position, four
    // colour bytes and an id, then the name and the colour id 7. The leading 32-bit fields are
    // pinned exactly as written.
    const std::vector<uint8_t> expected = ByteWriter()
                                              .U32(0)
                                              .U32(0)
                                              .U32(1)
                                              .U32(2)
                                              .F64(0.0)
                                              .U8(255).U8(0).U8(0).U8(255)
                                              .U32(1)
                                              .F64(1.0)
                                              .U8(255).U8(0).U8(0).U8(255)
                                              .U32(2)
                                              .Str("Red")
                                              .U64(7)
                                              .bytes;
    EXPECT_EQ(BodyBytes(c), expected);
    std::vector<uint8_t> tagged = TaggedBytes(c);
    // Only the first two bytes of the tagged form are pinned here.
    EXPECT_EQ(tagged[0], 121);
    EXPECT_EQ(tagged[1], 0);

    // The id -1 checks that a negative colour id survives a load. The colour gets two versions
    // with different markers and current version 1, so the round trip must keep every version and
    // the current index.
    CM_Color multi("multi", CM_Color::kRadial, -1, 1);
    multi.AddMarker(CM_GradientData(0.25, kA));
    multi.DuplicateCurrentVersion();
    multi.SetCurrentVersion(1);
    multi.AddMarker(CM_GradientData(0.75, kB));
    CM_Color loaded;
    // Writing the loaded colour again must reproduce the same bytes.
    LoadBody(loaded, BodyBytes(multi));
    EXPECT_EQ(BodyBytes(loaded), BodyBytes(multi));
    EXPECT_EQ(loaded.GetGradientType(), CM_Color::kRadial);
    EXPECT_EQ(loaded.GetCurrentVersionIndex(), 1u);
    EXPECT_EQ(loaded.GetId(), -1);
}

TEST(ColorStoredForm, MarkerCounterAfterLoadIsAboveEveryStoredId)
{
    // Two versions: markers 1, 2 in the current one, 3 in the other.
    const std::vector<uint8_t> bytes = ByteWriter()
                                           .U32(1)
                                           .U32(0)
                                           .U32(2)
                                           .U32(2)
                                           .F64(0.0).U32(0xFF000000).U32(1)
                                           .F64(1.0).U32(0xFF000000).U32(2)
                                           .U32(1)
                                           .F64(0.5).U32(0xFF000000).U32(3)
                                           .Str("x")
                                           .U64(42)
                                           .bytes;
    CM_Color c;
    LoadBody(c, bytes);
    // The stored ids go up to 3 and the counter stands at 4, above every stored id, so the next
    // AddMarker below gets 5 and cannot reuse a stored id.
    EXPECT_EQ(c.GetLastMarkerId(), 4);
    EXPECT_EQ(c.GetCurrentVersionIndex(), 0u);
    EXPECT_EQ(c.AddMarker(CM_GradientData(0.3, kA)), 5);
}

TEST(ColorSpace, HsvAndHslRoundTrips)
{
    float h, s, v;
    // Packed colours keep red in the low byte, so 0x0000FF is pure red with hue 0, 0x00FF00 is
    // green at 120 and 0xFF0000 is blue at 240.
    CM_RGBToHSV(0x0000FF, h, s, v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    uint32_t rgb = 0;
    CM_HSVToRGB(0.0f, 1.0f, 1.0f, rgb);
    // HSVToRGB sets the top byte to 0xFF in its result.
    EXPECT_EQ(rgb, 0xFF0000FFu);
    CM_RGBToHSV(0x00FF00, h, s, v);
    EXPECT_FLOAT_EQ(h, 120.0f);
    CM_RGBToHSV(0xFF0000, h, s, v);
    EXPECT_FLOAT_EQ(h, 240.0f);

    float l;
    CM_RGBToHSL(0x808080, h, s, l);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 0.0f);
    // Grey 0x808080 has hue and saturation 0 and lightness 128/255.
    EXPECT_FLOAT_EQ(l, 128.0f / 255.0f);
    CM_HSLToRGB(h, s, l, rgb);
    EXPECT_EQ(rgb, 0xFF808080u);

    // Every byte survives both round trips (a grid of colours).
    for (uint32_t r = 0; r < 256; r += 15)
        for (uint32_t g = 0; g < 256; g += 17)
            for (uint32_t b = 0; b < 256; b += 51) {
                // The steps 15, 17 and 51 each divide 255, so every channel's values include both
                // 0 and 255.
                const uint32_t c = r | g << 8 | b << 16;
                CM_RGBToHSV(c, h, s, v);
                CM_HSVToRGB(h, s, v, rgb);
                EXPECT_EQ(rgb, c | 0xFF000000u) << std::hex << c;
                CM_RGBToHSL(c, h, s, l);
                CM_HSLToRGB(h, s, l, rgb);
                EXPECT_EQ(rgb, c | 0xFF000000u) << std::hex << c;
            }

    // Hues out of every sector give black; 360 to 420 wraps.
    CM_HSVToRGB(-60.0f, 1.0f, 1.0f, rgb);
    EXPECT_EQ(rgb, 0xFF000000u);
    CM_HSVToRGB(420.0f, 1.0f, 1.0f, rgb);
    EXPECT_EQ(rgb, 0xFF000000u);
    CM_HSVToRGB(NAN, 1.0f, 1.0f, rgb);
    EXPECT_EQ(rgb, 0xFF000000u);
    // Exactly 360 gives the same red as hue 0, while -60, 420 and NaN above are expected to give
    // opaque black.
    CM_HSVToRGB(360.0f, 1.0f, 1.0f, rgb);
    EXPECT_EQ(rgb, 0xFF0000FFu);
}

TEST(ColorReference, DefaultsAxisAndPositions)
{
    GR_Color none;
    EXPECT_EQ(none.GetColorId(), ~uint64_t(0));
    EXPECT_FALSE(none.HasGradientAxis());
    EXPECT_EQ(none.GetGradientGeometry().flags[0], 1);
    EXPECT_EQ(none.GetGradientGeometry().flags[1], 1);

    GR_GradientGeometry g;
    g.x1 = 5.0;
    // Setting only x1 to a nonzero value is enough for HasGradientAxis to report an axis.
    EXPECT_TRUE(GR_Color(3, g).HasGradientAxis());

    CM_Color linear = Gradient({{0.0, kBlack}, {1.0, kWhite}});
    g = GR_GradientGeometry();
    g.x1 = 10.0;
    GR_Color axis(5, g);
    // With the axis from (0, 0) to (10, 0), x = 5 projects to 0.5 whatever the y, and x = -5 to
    // -0.5. GetGradientColorAt clamps, so -5 gives black and x = 20, position 2, gives white.
    EXPECT_DOUBLE_EQ(axis.GetGradientPosition(5, 99, linear), 0.5);
    EXPECT_DOUBLE_EQ(axis.GetGradientPosition(-5, 0, linear), -0.5);
    EXPECT_EQ(axis.GetGradientColorAt(-5, 0, linear), kBlack);
    EXPECT_EQ(axis.GetGradientColorAt(20, 3, linear), kWhite);

    CM_Color radial("r", CM_Color::kRadial, 6, 1);
    g.x1 = 3.0;
    g.y1 = 4.0;
    // For a radial colour the distance from the origin is divided by the distance to (x1, y1): (0,
    // 2.5) is 2.5 away and (3, 4) is 5 away, giving 0.5.
    EXPECT_DOUBLE_EQ(GR_Color(6, g).GetGradientPosition(0, 2.5, radial), 0.5);

    // Without an axis: linear gives the first marker, radial the last (centre too).
    CM_Color radialBW("r", CM_Color::kRadial, 6, 1);
    radialBW.AddMarker(CM_GradientData(0.0, kBlack));
    radialBW.AddMarker(CM_GradientData(1.0, kWhite));
    GR_Color noAxis(6);
    EXPECT_EQ(noAxis.GetGradientColorAt(3, 4, linear), kBlack);
    EXPECT_EQ(noAxis.GetGradientColorAt(3, 4, radialBW), kWhite);
    EXPECT_EQ(noAxis.GetGradientColorAt(0, 0, radialBW), kWhite);

    const double bounds[4] = {0, 0, 10, 20};
    GR_GradientGeometry fromRect;
    fromRect.flags[0] = 7;
    // The bounds act as min x, min y, max x, max y. A linear axis runs along y = 20 from x 0 to x
    // 10, and flags[0] is reset from 7 to 1.
    GR_Color::SetGradientFromRect(fromRect, bounds, CM_Color::kLinear);
    EXPECT_EQ(fromRect.x0, 0.0);
    EXPECT_EQ(fromRect.y0, 20.0);
    EXPECT_EQ(fromRect.x1, 10.0);
    EXPECT_EQ(fromRect.y1, 20.0);
    EXPECT_EQ(fromRect.flags[0], 1);
    // Radial puts the first point at the middle (5, 10) and the second at the corner (10, 20).
    GR_Color::SetGradientFromRect(fromRect, bounds, CM_Color::kRadial);
    EXPECT_EQ(fromRect.x0, 5.0);
    EXPECT_EQ(fromRect.y0, 10.0);
    EXPECT_EQ(fromRect.x1, 10.0);
    EXPECT_EQ(fromRect.y1, 20.0);
}

TEST(ColorReference, GoldenBytesWithoutFlags)
{
    // The flags 5 and 6 are set so that leaving them out is visible: only the four doubles and the
    // 64-bit id are expected in the body.
    GR_GradientGeometry g{1.0, 2.0, 3.0, 4.0, {5, 6}};
    GR_Color c(0x0102030405060708ull, g);
    const std::vector<uint8_t> expected =
        ByteWriter().F64(1.0).F64(2.0).F64(3.0).F64(4.0).U64(0x0102030405060708ull).bytes;
    EXPECT_EQ(BodyBytes(c), expected);
    EXPECT_EQ(TaggedBytes(c)[0], 205);

    GR_Color loaded;
    loaded.GetGradientGeometry().flags[0] = 9;
    LoadBody(loaded, expected);
    EXPECT_EQ(loaded.GetColorId(), 0x0102030405060708ull);
    EXPECT_EQ(loaded.GetGradientGeometry().y1, 4.0);
    // Flags are not part of the stored form; a loaded reference keeps the ones
    // it was made with (the registry makes it with 1 and 1).
    GR_Color fresh;
    LoadBody(fresh, expected);
    EXPECT_EQ(fresh.GetGradientGeometry().flags[0], 1);
    EXPECT_EQ(fresh.GetGradientGeometry().flags[1], 1);
}

TEST(ColorReference, SharedHoldersDeleteOnce)
{
    // The raw pointer is handed to the holders below; the test never deletes it itself.
    auto* color = new GR_Color(4);
    {
        GR_ColorRef a(color);
        GR_ColorRef b = a;
        EXPECT_EQ(color->GetShareCount(), 2);
        // Assigning an empty holder releases b's share, dropping the count from 2 to 1.
        b = GR_ColorRef();
        EXPECT_EQ(color->GetShareCount(), 1);
    }
    // The last holder deleted it; a leak or double delete shows under ASan.
}

TEST(ColorReference, IsSameResolvesThroughThePaletteList)
{
    CM_PaletteList list;
    CM_Palette* palette = list.AddPalette("P", "A");
    auto* solid = new CM_Color("s", CM_Color::kSolid, 10, 1);
    solid->AddMarker(CM_GradientData(0.0, kA));
    auto* linear = new CM_Color("l", CM_Color::kLinear, 11, 1);
    linear->AddMarker(CM_GradientData(0.0, kA));
    palette->AddColor(solid);
    palette->AddColor(linear);

    // IsSame looks each id up in the list. Colour 10 is solid, so g1 and g2 may differ and still
    // compare as the same, while different ids never match. For the linear colour 11 the geometry
    // counts: y1 moved one representable step is already different, so the comparison is exact.
    GR_GradientGeometry g1{0, 0, 1, 1, {1, 1}}, g2{5, 5, 6, 7, {1, 1}};
    EXPECT_TRUE(GR_Color::IsSame(GR_ColorRef(new GR_Color(10, g1)), GR_ColorRef(new GR_Color(10, g2)), &list));
    EXPECT_FALSE(GR_Color::IsSame(GR_ColorRef(new GR_Color(10, g1)), GR_ColorRef(new GR_Color(11, g1)), &list));
    GR_GradientGeometry g3 = g1;
    g3.y1 = std::nextafter(g1.y1, 2.0);
    EXPECT_TRUE(GR_Color::IsSame(GR_ColorRef(new GR_Color(11, g1)), GR_ColorRef(new GR_Color(11, g1)), &list));
    EXPECT_FALSE(GR_Color::IsSame(GR_ColorRef(new GR_Color(11, g1)), GR_ColorRef(new GR_Color(11, g3)), &list));
}
