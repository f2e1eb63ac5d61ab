/*
 * Tests the font wrappers against the DejaVu Sans family: lookup by name, string measurement, the
 * placement arithmetic that moves a point by text size and margin, and drawing into a SurfaceView
 * locked with NSFocusStack_lock. Drawing tests lock a view first, so the current graphics port is
 * that view's surface, and unlock it before the next view is used. Ink is judged by counting
 * pixels whose top byte is nonzero, or above 128 in the upright test.
 */
#include "Fonts/NSFontRef.h"
#include "GraphicsContexts/GraphicsContext.h"

#include <gtest/gtest.h>

#include "SurfaceView.h"

namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion cannot return a value; each caller then
// stops with its own ASSERT_NE on the result.
NSFontRef Sans(float size = 20)
{
    NSFontRef font = NSFontRef_fontWithName("DejaVu Sans", size);
    EXPECT_NE(font, nullptr) << "fonts-dejavu-core is installed by scripts/setup";
    return font;
}

TEST(Fonts, FoundByFamilyOrPostScriptNameOnly)
{
    NSFontRef font = Sans(12);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(NSFontRef_pointSize(font), 12.0f);
    EXPECT_STREQ(NSFontRef_fontName(font), "DejaVuSans");
    // The same name and size yield the very same reference, so pointer equality holds.
    EXPECT_EQ(NSFontRef_fontWithName("DejaVu Sans", 12), font);  // shared
    // Lookup ignores letter case in the family name.
    EXPECT_NE(NSFontRef_fontWithName("dejavu sans", 12), nullptr);
    NSFontRef bold = NSFontRef_fontWithName("DejaVuSans-Bold", 12);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(NSFontRef_fontName(bold), "DejaVuSans-Bold");
    EXPECT_EQ(NSFontRef_fontWithName("No Such Font Anywhere", 12), nullptr);
    EXPECT_EQ(NSFontRef_fontWithName("", 12), nullptr);
}

TEST(Fonts, MeasuresWidthOfAllAndHeightOfEncodedCharacters)
{
    NSFontRef font = Sans();
    ASSERT_NE(font, nullptr);
    NSSize size{1, 1};
    // The size starts at {1, 1} to show that an empty string resets both fields to zero rather
    // than leaving them untouched.
    NSFontRef_measureString("", font, &size);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);

    NSSize a{}, aaa{}, aControl{};
    NSFontRef_measureString("A", font, &a);
    NSFontRef_measureString("AAA", font, &aaa);
    NSFontRef_measureString("A\x01", font, &aControl);
    EXPECT_NEAR(a.height, 20 * 0.729f, 0.5f);  // the capital's height in DejaVu Sans
    // Widths add up: three A's measure three times one A, within rounding.
    EXPECT_NEAR(aaa.width, 3 * a.width, 0.01f);
    EXPECT_EQ(aaa.height, a.height);  // the tallest box, not a sum
    // The control byte after the A adds no height.
    EXPECT_EQ(aControl.height, a.height);

    // Characters below the first glyph, or that the font lacks, have no
    // height but keep their width.
    NSSize unencoded{};
    NSFontRef_measureString("\x01\x02\xee\x80\x80", font, &unencoded);  // U+E000: not in the font
    EXPECT_EQ(unencoded.height, 0);
    EXPECT_GT(unencoded.width, 0);
}

TEST(Fonts, PlacementFlagsLaterRulesOfAnAxisWin)
{
    const NSSize text{40, 10};
    const float p = 12, margin = 0.5f;
    struct Case {
        unsigned flags;
        NSPoint expected;
    };
    // Each expected value is 100 or 50 moved by margin * p = 6, by the full text size, or by half
    // of it: 54 = 100 - 40 - 6, 80 = 100 - 40 / 2, 34 = 50 - 10 - 6, 45 = 50 - 10 / 2. Two flags
    // on one axis give what one of them alone gives (0x02 | 0x01 is 106, as 0x01 is), while flags
    // on different axes combine, so 0x04 | 0x08 yields (80, 34).
    const Case cases[] = {
        {0, {100, 50}},
        {0x01, {106, 50}},
        {0x02, {54, 50}},
        {0x04, {80, 50}},
        {0x08, {100, 34}},
        {0x10, {100, 56}},
        {0x20, {100, 45}},
        {0x02 | 0x01, {106, 50}},
        {0x02 | 0x04, {80, 50}},
        {0x08 | 0x20, {100, 45}},
        {0x20 | 0x10, {100, 56}},
        {0x04 | 0x08, {80, 34}},
    };
    for (const Case& c : cases) {
        const NSPoint placed = NSFont_placedPoint({100, 50}, c.flags, margin, p, text);
        EXPECT_EQ(placed.x, c.expected.x) << "flags " << c.flags;
        EXPECT_EQ(placed.y, c.expected.y) << "flags " << c.flags;
    }
}

TEST(Fonts, PlaceTextAnswersForTheGivenPointAndDrawGlyphsForThePlacedOne)
{
    NSFontRef font = Sans();
    ASSERT_NE(font, nullptr);
    NSSize size{};
    NSFontRef_measureString("Hi", font, &size);
    SurfaceView view(100, 40);
    ASSERT_TRUE(NSFocusStack_lock(&view));

    NSPoint point{95, 5};
    // The returned flag reports whether the point as given lies in the 100 by 40 view; (95, 5)
    // does, so true, while the point itself is moved down by half the text height.
    EXPECT_TRUE(NSFontRef_placeText(&point, "Hi", 0x20, 0, font));
    EXPECT_EQ(point.x, 95);
    EXPECT_FLOAT_EQ(point.y, 5 - size.height * 0.5f);
    point = {120, 5};  // outside, though placing it left would bring it in
    // Here the point is moved to 120 - width, but the answer is still false because it is judged
    // on 120, which is beyond the view's width of 100.
    EXPECT_FALSE(NSFontRef_placeText(&point, "Hi", 0x02, 0, font));
    EXPECT_FLOAT_EQ(point.x, 120 - size.width);

    auto inked = [&view] {
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                count += (view.Pixel(x, y) >> 24) != 0;
        return count;
    };
    NSFontRef_drawGlyphs({120, 5}, "Hi", 0, 0, font);  // wholly outside: nothing
    EXPECT_EQ(inked(), 0);
    // With 0x02 and a margin of 0.5 the glyphs are drawn at the placed point, left of 120, so some
    // land inside the view.
    NSFontRef_drawGlyphs({120, 5}, "Hi", 0x02, 10.0f / 20, font);  // placed inside
    EXPECT_GT(inked(), 20);
    NSFocusStack_unlock(&view);
}

TEST(Fonts, DrawsUprightTextInBothAxisDirections)
{
    for (const bool flipped : {false, true}) {
        SurfaceView view(60, 30, flipped);
        ASSERT_TRUE(NSFocusStack_lock(&view));
        NSFontRef_drawStringAtPoint({2, 2}, "T", Sans());
        NSFocusStack_unlock(&view);
        // The bar of the T sits on the row farthest from the point's corner
        // line: at the top when y grows upwards, near row 2 + ascent gap otherwise.
        int firstInkedRow = -1, lastInkedRow = -1;
        // Rows are scanned top to bottom in pixel order; the first inked row must be wide, which
        // is the bar of the T, so the glyph is not drawn upside down.
        for (int y = 0; y < 30; ++y) {
            int inRow = 0;
            for (int x = 0; x < 60; ++x)
                inRow += (view.Pixel(x, y) >> 24) > 128;
            if (inRow > 0 && firstInkedRow < 0)
                firstInkedRow = y;
            if (inRow > 0)
                lastInkedRow = y;
            if (y == firstInkedRow) {
                EXPECT_GT(inRow, 6) << "the bar of the T comes first: upright";
            }
        }
        ASSERT_GE(firstInkedRow, 0);
        if (flipped) {
            // With a flipped view the text ends up in the upper half (first ink above row 15);
            // otherwise it reaches the lower half of the 30-row view.
            EXPECT_LT(firstInkedRow, 15);
        } else {
            EXPECT_GT(lastInkedRow, 15);
        }
    }
}

} // namespace
