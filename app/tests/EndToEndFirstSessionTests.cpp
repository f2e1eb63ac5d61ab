#include "EndToEndImage.h"
#include "EndToEndSession.h"
#include "SavedProjectStrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

// A new user's first session with the built program, under a virtual X
// display with a window manager, through keys and mouse only
// (EndToEndFirstSession.sh): a new project, strokes in the centre and the
// corners, a square closed on its own start and painted, a menu closed with
// Escape, scene mode and back three times, the project closed and opened
// twice, then three more starts. What it shows is checked on screenshots.

namespace {

// Ink: a stroke's colour or a dark line, not the paper nor the grey grid.
bool FirstSession_dark(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    return high - low > 100 || high < 100;
}

bool FirstSession_black(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

struct FirstSessionRect {
    int left, top, right, bottom;
};

int FirstSession_darkIn(const EndToEndImage& image, FirstSessionRect r)
{
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x)
            count += FirstSession_dark(image, x, y) ? 1 : 0;
    return count;
}

double FirstSession_blackShare(const EndToEndImage& image, FirstSessionRect r)
{
    int black = 0;
    int all = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x) {
            black += FirstSession_black(image, x, y) ? 1 : 0;
            ++all;
        }
    return all ? double(black) / all : 1.0;
}

// The camera's frame in the camera view: the dark rectangle round the
// centre, found by walking out from the middle of the canvas along its
// middle row and column.
FirstSessionRect FirstSession_cameraFrame(const EndToEndImage& image)
{
    const int cx = image.width / 2;
    const int cy = (image.height + 80) / 2;
    FirstSessionRect frame{0, 80, image.width, image.height};
    // From the middle outwards past the centre stroke's reach, then to the
    // first dark pixel: the frame's edge.
    auto walk = [&](int x, int y, int dx, int dy, int skip) {
        x += dx * skip;
        y += dy * skip;
        while (x > 0 && y > 0 && x < image.width - 1 && y < image.height - 1 && !FirstSession_dark(image, x, y)) {
            x += dx;
            y += dy;
        }
        return dx ? x : y;
    };
    frame.left = walk(cx, cy + 40, -1, 0, 100);
    frame.right = walk(cx, cy + 40, 1, 0, 100);
    frame.top = walk(cx + 40, cy, 0, -1, 30);
    frame.bottom = walk(cx + 40, cy, 0, 1, 30);
    return frame;
}

FirstSessionRect FirstSession_part(FirstSessionRect r, double l, double t, double rr, double b)
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    return {r.left + int(w * l), r.top + int(h * t), r.left + int(w * rr), r.top + int(h * b)};
}

// The script's variables for start `run` (1: the whole session; then start, open, quit).
std::string FirstSession_start(int run)
{
    return "RUN=" + std::to_string(run);
}

TEST(EndToEndFirstSession, WhatANewUserMeetsInTheFirstMinutes)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndFirstSession.sh", FirstSession_start(1)), 0);
    for (int run = 2; run <= 4; ++run)
        ASSERT_EQ(home.RunTestScript("EndToEndFirstSession.sh", FirstSession_start(run)), 0) << "start " << run;
    auto records = home.Records();

    // Four strokes drawn, the square among them, and the one after Escape.
    EXPECT_EQ(SavedProjectStrokes(home / "First.zvpd"), 5);

    // The drawing view: the strokes and the painted square.
    int canvasWidth = 0, canvasTop = 0, canvasHeight = 0;
    std::istringstream(records["canvas"]) >> canvasWidth >> canvasTop >> canvasHeight;
    ASSERT_GT(canvasWidth, 0);
    const EndToEndImage drawn = EndToEndImage::Read(home / "drawn.ppm");
    ASSERT_GT(drawn.width, 0);
    const int cx = canvasWidth / 2;
    const int cy = canvasTop + canvasHeight / 2;
    EXPECT_GT(FirstSession_darkIn(drawn, {cx - 50, cy - 6, cx + 50, cy + 6}), 40) << "the centre stroke";
    EXPECT_GT(FirstSession_darkIn(drawn, {cx - 270, cy - 210, cx - 170, cy - 160}), 40) << "the top-left stroke";
    EXPECT_GT(FirstSession_darkIn(drawn, {cx + 170, cy + 160, cx + 270, cy + 210}), 40) << "the bottom-right stroke";
    // Inside the square, away from its edges: painted (not the white paper).
    const FirstSessionRect inside{cx + 80, cy - 160, cx + 140, cy - 100};
    int paper = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const uint8_t* p = drawn.At(x, y);
            paper += (p[0] > 235 && p[1] > 235 && p[2] > 235) ? 1 : 0;
        }
    EXPECT_LT(paper, 60 * 60 / 4) << "the square closed on its own start is painted";

    // The camera view shows every stroke, on each of the three showings, and
    // no canvas window is ever black.
    for (const char* name : {"camera1", "camera2", "camera3"}) {
        const EndToEndImage camera = EndToEndImage::Read(home / (std::string(name) + ".ppm"));
        ASSERT_GT(camera.width, 0) << name;
        const FirstSessionRect all{0, 80, camera.width, camera.height - 20};
        EXPECT_LT(FirstSession_blackShare(camera, all), 0.3) << name << " is black";
        const FirstSessionRect frame = FirstSession_cameraFrame(camera);
        EXPECT_GT(FirstSession_darkIn(camera, FirstSession_part(frame, 0.38, 0.45, 0.62, 0.55)), 10)
            << name << ": the centre stroke";
        EXPECT_GT(FirstSession_darkIn(camera, FirstSession_part(frame, 0.05, 0.05, 0.4, 0.4)), 10)
            << name << ": the top-left stroke";
        EXPECT_GT(FirstSession_darkIn(camera, FirstSession_part(frame, 0.6, 0.6, 0.95, 0.95)), 10)
            << name << ": the bottom-right stroke";
    }
    for (const char* name : {"drawing1", "drawing2", "drawing3", "open1", "open2", "reopened2", "reopened3",
                             "reopened4"}) {
        const EndToEndImage shot = EndToEndImage::Read(home / (std::string(name) + ".ppm"));
        ASSERT_GT(shot.width, 0) << name;
        EXPECT_LT(FirstSession_blackShare(shot, {0, 80, shot.width, shot.height - 20}), 0.3) << name << " is black";
        EXPECT_GT(FirstSession_darkIn(shot, {0, 80, shot.width, shot.height - 20}), 200) << name << " shows no strokes";
    }

    // The mode button of an inactive window acts on the first click.
    EXPECT_EQ(records["modebutton"], "first");

    // Every window opens where and as large as it was closed.
    EXPECT_EQ(records["start2"], records["closed-start"]);
    EXPECT_EQ(records["start3"], records["closed-start"]);
    EXPECT_EQ(records["start4"], records["closed-start"]);
    EXPECT_EQ(records["drawing2"], records["closed-drawing"]);
    EXPECT_EQ(records["drawing3"], records["closed-drawing"]);
    EXPECT_EQ(records["drawing4"], records["closed-drawing"]);
}

} // namespace

// A first start without a browser shows the welcome page's alert; a SIGTERM
// then ends the program within five seconds, with status 0 (nothing to save).
TEST(EndToEndFirstSession, ASigtermWhileTheWelcomeAlertIsUpEndsTheProgram)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndWelcomeSigterm.sh"), 0);
    EXPECT_EQ(home.Records()["status"], "0");
}
