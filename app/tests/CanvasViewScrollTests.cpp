// The scroll model of the canvas views' window side: scroller values and
// knobs, clicks and wheel steps, and the strips a bitmapped scroll redraws.
#include "CanvasViews/CanvasScrollAxis.h"
#include "CanvasViews/CanvasScrollStrip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the scroll arithmetic of one axis: the scroller value and knob, moves by click and by
// wheel, and the strip that a bitmapped scroll repaints. The cases show three rules. The value is
// (position - min) / (size - page), clamped to [0, 1], and the knob is page / size. NewPosition
// starts from min + value × (size - page), adds a line, page or wheel step, and clamps into [min,
// min + size - page]. A strip covers the edge a move uncovers, or the whole view when the move is
// as large as the view.
struct CanvasViewScrollerCase {
    float page, min, size, position;
    float value, knob;
    bool enabled;
};

TEST(CanvasViewScrollTest, ScrollerValueKnobAndEnabling)
{
    // Third case: (-50 - -500) / (1000 - 100) = 450 / 900 = 0.5. When the page is not smaller than
    // the range, the value falls to 0 and the knob is page / size, or 1 for an empty range, so no
    // case divides by zero.
    const CanvasViewScrollerCase cases[] = {
        {100, 0, 1000, 0, 0.0f, 0.1f, true},         // at the minimum
        {100, 0, 1000, 900, 1.0f, 0.1f, true},       // at minimum + size - page
        {100, -500, 1000, -50, 0.5f, 0.1f, true},    // half way
        {100, 0, 1000, 2000, 1.0f, 0.1f, true},      // beyond the end: clamped
        {1000, 0, 1000, 0, 0.0f, 1.0f, false},       // the page fills the range
        {1500, 0, 1000, 300, 0.0f, 1.5f, false},     // the page exceeds it
        {100, 0, 0, 40, 0.0f, 1.0f, false},          // a range of no size
    };
    for (const CanvasViewScrollerCase& c : cases) {
        const auto s = CanvasScrollAxis::SettingsFor(c.page, c.min, c.size, c.position);
        SCOPED_TRACE(testing::Message() << "page " << c.page << " size " << c.size << " position " << c.position);
        EXPECT_FALSE(std::isnan(s.value));
        EXPECT_FALSE(std::isnan(s.knobProportion));
        EXPECT_FLOAT_EQ(s.value, c.value);
        EXPECT_FLOAT_EQ(s.knobProportion, c.knob);
        EXPECT_EQ(s.enabled, c.enabled);
    }
}

TEST(CanvasViewScrollTest, SmallMovesLeaveTheAxisUnmarked)
{
    CanvasScrollAxis axis;
    // SetRange takes the minimum and the maximum, so -100 to 900 gives a size of 1000.
    axis.SetRange(-100, 900);
    EXPECT_FLOAT_EQ(axis.Min(), -100);
    EXPECT_FLOAT_EQ(axis.Size(), 1000);
    axis.SetPosition(10, 200);
    EXPECT_TRUE(axis.IsChanged());
    axis.ClearChanged();
    // Both moves are 0.05, too small to count, so the stored position stays 10 and the axis stays
    // unmarked; the later move of 0.2 is taken and marks it.
    axis.SetPosition(10.05f, 199.95f);
    EXPECT_FALSE(axis.IsChanged());
    EXPECT_FLOAT_EQ(axis.Position(), 10);
    axis.SetPosition(10.2f, 200);
    EXPECT_TRUE(axis.IsChanged());
    EXPECT_FLOAT_EQ(axis.Position(), 10.2f);
}

TEST(CanvasViewScrollTest, ClicksOnScrollerPartsMoveByLineOrPageAndClamp)
{
    CanvasScrollAxis axis;
    axis.SetRange(0, 1000);
    // With a page of 100 the room is 900, so position 450 is value 0.5.
    axis.SetPosition(450, 100); // value 0.5
    const float line = 20, page = 100;
    struct {
        CanvasScrollAxis::Part part;
        float value;
        float position;
    } cases[] = {
        {CanvasScrollAxis::kIncrementLine, 0.5f, 450 + 900 * 0.02f},
        {CanvasScrollAxis::kDecrementLine, 0.5f, 450 - 900 * 0.02f},
        {CanvasScrollAxis::kIncrementPage, 0.5f, 450 + 900 * 0.1f},
        {CanvasScrollAxis::kDecrementPage, 0.5f, 450 - 900 * 0.1f},
        {CanvasScrollAxis::kKnob, 0.25f, 225},
        {CanvasScrollAxis::kKnobSlot, 0.25f, 225},
        {CanvasScrollAxis::kNoPart, 0.25f, 225},
        {CanvasScrollAxis::kIncrementPage, 0.95f, 900},
        {CanvasScrollAxis::kDecrementLine, 0.01f, 0},
    };
    // Line and page steps scale the room by step over size: a line of 20 in 1000 moves 900 × 0.02
    // = 18. The last two cases start at 855 and 9 and clamp to 900 and 0.
    for (const auto& c : cases)
        EXPECT_NEAR(axis.NewPosition(c.value, c.part, 0, line, page), c.position, 1e-3) << int(c.part);
}

TEST(CanvasViewScrollTest, OneWheelNotchMovesTheCentreByLineTimesRoomOverSize)
{
    CanvasScrollAxis axis;
    axis.SetRange(-200, 1200); // size 1400
    axis.SetPosition(300, 400);
    // (300 - -200) / (1400 - 400) = 0.5, the value the scroller shows for this position.
    const float value = CanvasScrollAxis::SettingsFor(400, -200, 1400, 300).value;
    const float line = 35;
    // 35 × 1000 / 1400 = 25 per notch, so three notches move 75.
    const float expected = line * (1400 - 400) / 1400;
    // Turned up: toward the minimum; down: away from it. The click part
    // does not count while a wheel step is handled.
    EXPECT_NEAR(axis.NewPosition(value, CanvasScrollAxis::kIncrementPage, -1, line, 400), 300 - expected, 1e-3);
    EXPECT_NEAR(axis.NewPosition(value, CanvasScrollAxis::kNoPart, 1, line, 400), 300 + expected, 1e-3);
    EXPECT_NEAR(axis.NewPosition(value, CanvasScrollAxis::kNoPart, 3, line, 400), 300 + 3 * expected, 1e-3);
}

TEST(CanvasViewScrollTest, BitmappedScrollStrips)
{
    struct {
        bool horizontal;
        int delta;
        bool move;
        RECT strip;
    } cases[] = {
        {true, 3, true, {0, 0, 3, 60}},
        {true, -3, true, {97, 0, 100, 60}},
        {true, 100, false, {0, 0, 100, 60}},
        {true, -250, false, {0, 0, 100, 60}},
        {false, 4, true, {0, 0, 100, 4}},
        {false, -4, true, {0, 56, 100, 60}},
        {false, 60, false, {0, 0, 100, 60}},
    };
    for (const auto& c : cases) {
        // The view is 100 wide and 60 high. A positive delta exposes the left or top edge and a
        // negative one the right or bottom edge. A delta as large as that side, of either sign,
        // repaints everything without moving pixels.
        const CanvasScrollStrip s
            = c.horizontal ? CanvasScrollStrip::Horizontal(100, 60, c.delta) : CanvasScrollStrip::Vertical(100, 60, c.delta);
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.delta);
        EXPECT_EQ(s.movePixels, c.move);
        EXPECT_EQ(s.strip.left, c.strip.left);
        EXPECT_EQ(s.strip.top, c.strip.top);
        EXPECT_EQ(s.strip.right, c.strip.right);
        EXPECT_EQ(s.strip.bottom, c.strip.bottom);
    }
}

} // namespace
