#include "EndToEndImage.h"
#include "EndToEndSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

// The property bar with the built program, under a virtual X display with a
// window manager, by mouse and keys (EndToEndPropertyBar.sh): shown when
// scene planning starts, it follows the rows clicked in the timeline, fits
// its window to each tab with the window's top-right corner in place, and
// takes a typed position.

namespace {

struct PropertyBarSessionFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

std::map<std::string, PropertyBarSessionFrame> PropertyBarSession_frames(const std::string& record)
{
    std::map<std::string, PropertyBarSessionFrame> frames;
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        PropertyBarSessionFrame f;
        if (words >> name >> f.x >> f.y >> f.width >> f.height)
            frames[name] = f;
    }
    return frames;
}

TEST(EndToEndPropertyBar, FollowsTheTimelineRowsAndKeepsItsTopRightCorner)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndPropertyBar.sh"), 0);

    const auto frames = PropertyBarSession_frames(home / "record");
    ASSERT_EQ(frames.count("empty"), 1u);
    ASSERT_EQ(frames.count("camera"), 1u);
    const PropertyBarSessionFrame& empty = frames.at("empty");
    const PropertyBarSessionFrame& camera = frames.at("camera");
    // The camera's tab is larger than the empty one; the window grew to the
    // left and downwards.
    EXPECT_GT(camera.height, empty.height);
    EXPECT_EQ(camera.x + camera.width, empty.x + empty.width);
    EXPECT_EQ(camera.y, empty.y);

    // Each shot shows a drawn window of the frame recorded.
    for (const char* shot : {"bar-empty", "bar-drawing", "bar-camera", "bar-camera-typed"}) {
        const EndToEndImage image = EndToEndImage::Read(home / (std::string(shot) + ".ppm"));
        EXPECT_GT(image.width, 100) << shot;
    }
}

} // namespace
