#include "EndToEndImage.h"
#include "EndToEndSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>

// The timeline window with the built program, under a virtual X display
// with a window manager, by mouse and keys (EndToEndTimeline.sh): in scene
// planning it lists the new scene's layers with the camera last, takes
// elements added from its menu, selects a range of rows with a click and a
// Shift-click, moves the camera's bar when it is dragged (one step, named in
// the Edit menu as its dialog names it), moves the current frame with the
// ruler, hides and shows all with the eye, lengthens a peg's bar without
// its loop when the end edge is dragged with Control, and opens its second
// tracks pane.

namespace {

// A selected row's ground (the current one's blue, the others' grey), not
// the plain rows' white.
bool TimelineSession_isSelected(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return std::min({p[0], p[1], p[2]}) < 230;
}

// The camera's bar: its red, or the dark of a selected bar.
bool TimelineSession_isCameraBar(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return (p[0] > 200 && p[0] - p[2] > 60) || std::max({p[0], p[1], p[2]}) < 60;
}

int TimelineSession_rowY(int row)
{
    // Under the menu bar (19), the buttons and the ruler.
    return 73 + 18 * row;
}

// The middle of a tracks column: columns are 13 points wide from x 272.
int TimelineSession_columnX(int column)
{
    return 272 + 13 * column + 6;
}

// A visibility box with its check mark: dark strokes inside the box.
bool TimelineSession_isChecked(const EndToEndImage& image, int row)
{
    int dark = 0;
    const int y0 = TimelineSession_rowY(row);
    for (int y = y0 - 5; y <= y0 + 5; ++y)
        for (int x = 9; x <= 19; ++x)
            dark += *std::max_element(image.At(x, y), image.At(x, y) + 3) < 128;
    return dark > 3;
}

// The pixel's red, green and blue as one number, for a readable failure.
uint32_t TimelineSession_rgb(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The rows of a picture from the top down to `height`, as bytes.
std::vector<uint8_t> TimelineSession_top(const EndToEndImage& image, int height)
{
    const size_t bytes = size_t(std::min(height, image.height)) * size_t(image.width) * 3;
    return std::vector<uint8_t>(image.rgb.begin(), image.rgb.begin() + std::ptrdiff_t(bytes));
}

TEST(EndToEndTimeline, RowsBarsRulerEyeAndPegEdgeByMouse)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndTimeline.sh"), 0);

    const EndToEndImage range = EndToEndImage::Read(home / "timeline-range.ppm");
    ASSERT_GT(range.width, 400);
    // Rows 0 to 2 selected as one range, the name column right of the names.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(TimelineSession_isSelected(range, 200, TimelineSession_rowY(row))) << "row " << row;
    EXPECT_FALSE(TimelineSession_isSelected(range, 200, TimelineSession_rowY(3))) << "the camera's row";

    // The camera's bar: from the first frame before the drag, five columns
    // later after it.
    const EndToEndImage before = EndToEndImage::Read(home / "timeline-elements.ppm");
    const EndToEndImage after = EndToEndImage::Read(home / "timeline-dragged.ppm");
    const int y = TimelineSession_rowY(3);
    EXPECT_TRUE(TimelineSession_isCameraBar(before, 300, y));
    EXPECT_FALSE(TimelineSession_isCameraBar(after, 300, y)) << "the bar left its first frames";
    EXPECT_TRUE(TimelineSession_isCameraBar(after, 380, y));

    // The Edit menu's first row after the drag is the one after the same
    // change typed in the bar's dialog: the drag is named as a change of
    // start frame, not as the move of a drag and drop.
    const EndToEndImage dragged = EndToEndImage::Read(home / "editmenu-dragged.ppm");
    const EndToEndImage typed = EndToEndImage::Read(home / "editmenu-typed.ppm");
    ASSERT_GT(dragged.height, 24);
    EXPECT_EQ(dragged.width, typed.width);
    EXPECT_TRUE(TimelineSession_top(dragged, 22) == TimelineSession_top(typed, 22)) << "the Undo rows differ";
    // Two undos (the dialog's, then the drag's) put the bar back at the
    // first frame: the drag was one step.
    const EndToEndImage typedBar = EndToEndImage::Read(home / "timeline-typed.ppm");
    const EndToEndImage undone = EndToEndImage::Read(home / "timeline-undone.ppm");
    EXPECT_FALSE(TimelineSession_isCameraBar(typedBar, 300, y));
    EXPECT_TRUE(TimelineSession_isCameraBar(undone, 300, y));
    EXPECT_FALSE(TimelineSession_isCameraBar(undone, 420, y));

    // The ruler's drag moved the current frame, and the title shows it.
    const std::string title = home.Records()["frame"];
    std::smatch frame;
    ASSERT_TRUE(std::regex_match(title, frame, std::regex("Timeline - .* - Frame ([0-9]+)"))) << title;
    EXPECT_GT(std::stoi(frame[1]), 1) << title;
    // The camera view's previous-frame button stepped back from that frame:
    // the drag set the scene's own current frame, not only the timeline's.
    EXPECT_EQ(home.Records()["stepped"], std::to_string(std::stoi(frame[1]) - 1));

    // The eye: every box cleared, then every box checked again.
    const EndToEndImage hidden = EndToEndImage::Read(home / "timeline-hidden.ppm");
    const EndToEndImage shown = EndToEndImage::Read(home / "timeline-shown.ppm");
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(TimelineSession_isChecked(hidden, row)) << "row " << row;
        EXPECT_TRUE(TimelineSession_isChecked(shown, row)) << "row " << row;
    }

    // The peg's bar of ten frames, its end edge dragged five columns with
    // Control: the loop (the selected bar's black) still ends at the tenth
    // column, the repeats (grey) run on to the fifteenth, nothing after.
    const EndToEndImage peg = EndToEndImage::Read(home / "timeline-peg.ppm");
    const EndToEndImage longer = EndToEndImage::Read(home / "timeline-peglonger.ppm");
    const int pegY = TimelineSession_rowY(0);
    EXPECT_EQ(TimelineSession_rgb(peg, TimelineSession_columnX(12), pegY), 0xffffffu) << "no bar there before";
    EXPECT_EQ(TimelineSession_rgb(longer, TimelineSession_columnX(2), pegY), 0x000000u) << "the loop";
    EXPECT_EQ(TimelineSession_rgb(longer, TimelineSession_columnX(9), pegY), 0x000000u) << "the loop's last frame";
    EXPECT_EQ(TimelineSession_rgb(longer, TimelineSession_columnX(10), pegY), 0xc0c0c0u) << "a repeat";
    EXPECT_EQ(TimelineSession_rgb(longer, TimelineSession_columnX(14), pegY), 0xc0c0c0u) << "the last repeat";
    EXPECT_EQ(TimelineSession_rgb(longer, TimelineSession_columnX(15), pegY), 0xffffffu) << "after the bar";

    // The second pane beside the first, showing the same loop from its own
    // first frame; with one pane that place was empty track.
    const EndToEndImage panes = EndToEndImage::Read(home / "timeline-twopanes.ppm");
    EXPECT_EQ(TimelineSession_rgb(longer, 621, pegY), 0xffffffu);
    EXPECT_EQ(TimelineSession_rgb(panes, TimelineSession_columnX(2), pegY), 0x000000u);
    EXPECT_EQ(TimelineSession_rgb(panes, 621, pegY), 0x000000u) << "the second pane's loop";
}

} // namespace
