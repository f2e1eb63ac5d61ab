#include "EndToEndDesktop.h"
#include "ScratchFolder.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

// Full screen with the built program under a virtual X display with a
// window manager, through keys only (EndToEndFullScreen.sh): the drawing
// window fills the screen and comes back where it was by the same key or by
// Escape, the program quits from full screen, and a new project opens its
// real windows only.

namespace {

bool FullScreen_haveTools()
{
    return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && "
                       "command -v xwininfo >/dev/null && command -v import >/dev/null") == 0;
}

std::map<std::string, std::string> FullScreen_records(const std::string& path)
{
    std::map<std::string, std::string> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        records[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return records;
}

int FullScreen_run(const std::string& home, int run)
{
    const std::string script = TestSourceDir() + "/app/tests/EndToEndFullScreen.sh";
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/config' XDG_CACHE_HOME='" + home + "/cache' Q='" + TestProgramPath() +
                                "' OUT='" + home + "' RUN=" + std::to_string(run) + " " +
                                EndToEndDesktop("-screen 0 1280x1024x24") + "sh '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A screenshot in binary PPM: its size and the share of its pixels that are
// the paper's white.
struct FullScreenShot {
    int width = 0;
    int height = 0;
    double white = 0;
};

FullScreenShot FullScreen_read(const std::string& path)
{
    FullScreenShot shot;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> shot.width >> shot.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || shot.width <= 0 || shot.height <= 0)
        return {};
    std::vector<uint8_t> rgb(size_t(shot.width) * size_t(shot.height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    if (!in)
        return {};
    size_t white = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        white += rgb[i] > 235 && rgb[i + 1] > 235 && rgb[i + 2] > 235 ? 1 : 0;
    shot.white = double(white) / double(rgb.size() / 3);
    return shot;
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
        if (!FullScreen_haveTools())
            GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    }
    void TearDown() override
    {
        if (HasFailure()) {
            for (const char* name : {"trace", "program.log", "record"})
                std::cerr << name << ":\n" << std::ifstream(home / name).rdbuf() << "\n";
        }
        // QUENLO_SCREENSHOTS names a folder that keeps the screenshots.
        const char* to = std::getenv("QUENLO_SCREENSHOTS");
        if (to && *to)
            std::system(("mkdir -p '" + std::string(to) + "' && cp '" + home.Path() + "'/*.ppm '" + to +
                         "' 2>/dev/null")
                            .c_str());
    }
    ScratchFolder home;
};

TEST_F(EndToEndFullScreen, TheKeyAndEscapeBringTheDrawingWindowBackWhereItWas)
{
    ASSERT_EQ(FullScreen_run(home.Path(), 1), 0);
    auto records = FullScreen_records(home / "record");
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
    const FullScreenShot shot = FullScreen_read(home / "fullscreen.ppm");
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 1024);
    EXPECT_GT(shot.white, 0.5);
}

TEST_F(EndToEndFullScreen, TheProgramQuitsFromFullScreen)
{
    ASSERT_EQ(FullScreen_run(home.Path(), 2), 0);
    auto records = FullScreen_records(home / "record");
    EXPECT_EQ(records["full2"], records["screen"]);
    EXPECT_EQ(records["quit2"], "yes");
}

} // namespace
