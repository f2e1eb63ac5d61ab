#include "EndToEndImage.h"
#include "EndToEndSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Full screen with the built program under a virtual X display with a
// window manager, through keys only (EndToEndFullScreen.sh): the drawing
// window fills the screen and comes back where it was by the same key or by
// Escape, the program quits from full screen, and a new project opens its
// real windows only.

namespace {

// The share of a screenshot's pixels that are the paper's white.
double FullScreen_white(const EndToEndImage& shot)
{
    size_t white = 0;
    for (size_t i = 0; i < shot.rgb.size(); i += 3)
        white += shot.rgb[i] > 235 && shot.rgb[i + 1] > 235 && shot.rgb[i + 2] > 235 ? 1 : 0;
    return shot.rgb.empty() ? 0 : double(white) / double(shot.rgb.size() / 3);
}

std::vector<std::string> FullScreen_split(const std::string& joined)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size() && !joined.empty()) {
        const size_t bar = joined.find('|', start);
        parts.push_back(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

class EndToEndFullScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EndToEndSession::HaveTools())
            GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    }
    int Run(int run) const { return home.RunTestScript("EndToEndFullScreen.sh", "RUN=" + std::to_string(run)); }
    EndToEndSession home;
};

TEST_F(EndToEndFullScreen, TheKeyAndEscapeBringTheDrawingWindowBackWhereItWas)
{
    ASSERT_EQ(Run(1), 0);
    auto records = home.Records();
    const std::string screen = records["screen"];
    const std::string normal = records["normal1"];
    ASSERT_EQ(screen, "0 0 1280 1024");
    ASSERT_FALSE(normal.empty());
    ASSERT_NE(normal, screen);

    // A new project opens its real windows only: the drawing window, and no
    // window that shows only the project's name.
    const std::vector<std::string> windows = FullScreen_split(records["windows1"]);
    EXPECT_NE(std::find(windows.begin(), windows.end(), "Drawing - Full1.zvpd"), windows.end()) << records["windows1"];
    EXPECT_EQ(std::find(windows.begin(), windows.end(), "Full1.zvpd"), windows.end()) << records["windows1"];

    EXPECT_EQ(records["full1"], screen) << "the drawing window fills the screen";
    // In full screen only the full-screen window shows; afterwards the same
    // windows as before.
    EXPECT_EQ(records["fullwindows"], "Drawing - Full1.zvpd");
    EXPECT_EQ(records["back1"], normal) << "the same key brings it back";
    EXPECT_EQ(records["backwindows"], records["windows1"]);
    EXPECT_EQ(records["full2"], screen);
    EXPECT_EQ(records["back2"], normal) << "Escape brings it back";
    EXPECT_EQ(records["quit1"], "yes");

    // What full screen shows: the whole screen, mostly the canvas's paper.
    const EndToEndImage shot = EndToEndImage::Read(home / "fullscreen.ppm");
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 1024);
    EXPECT_GT(FullScreen_white(shot), 0.5);
}

TEST_F(EndToEndFullScreen, TheProgramQuitsFromFullScreen)
{
    ASSERT_EQ(Run(2), 0);
    auto records = home.Records();
    EXPECT_EQ(records["full2"], records["screen"]);
    EXPECT_EQ(records["quit2"], "yes");
}

TEST_F(EndToEndFullScreen, TheSameKeyTakesTheScenePlanningWindowsToFullScreenAndBack)
{
    ASSERT_EQ(Run(3), 0);
    auto records = home.Records();
    const std::string before = records["camerawindows"];
    ASSERT_NE(before.find("Timeline"), std::string::npos) << before;
    ASSERT_NE(before.find("Exposure Sheet"), std::string::npos) << before;
    // Only the three scene windows stay, where they stood; nothing of the
    // drawing mode comes up.
    EXPECT_EQ(records["camerafullwindows"],
              "Camera View - Full3.zvpd|Side View - Full3.zvpd|Top View - Full3.zvpd");
    EXPECT_EQ(records["camerafull"], records["cameranormal"]);
    EXPECT_EQ(records["camerabackwindows"], before) << "the same key brings the rest back";
    EXPECT_EQ(records["cameraback"], records["cameranormal"]);
}

TEST_F(EndToEndFullScreen, AHomeWhoseNameIsNoTextTakesNoProject)
{
    ASSERT_EQ(Run(4), 0);
    auto records = home.Records();
    // One alert, closed by its button; the dialog stays and nothing is made.
    // Its text names the encoding: refusal1.ppm shows it (the message is
    // not to be read from outside the program).
    EXPECT_FALSE(records["alertsize1"].empty());
    EXPECT_EQ(records["alertgone1"], "yes");
    EXPECT_EQ(records["projects"], "0");
}

} // namespace
