#include "EndToEndImage.h"
#include "EndToEndSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

// The timeline window with the built program, under a virtual X display
// with a window manager, by mouse and keys (EndToEndTimeline.sh): in scene
// planning it lists the new scene's layers with the camera last, takes
// elements added from its menu, selects a range of rows with a click and a Shift-click, and moves
// the camera's bar when it is dragged.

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
    return 54 + 18 * row;
}

TEST(EndToEndTimeline, TheOutlineSelectsRangesAndABarDragMovesTheCamera)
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
}

} // namespace
