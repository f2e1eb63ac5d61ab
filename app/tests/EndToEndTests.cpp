#include "EndToEndDesktop.h"
#include "TestPaths.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// The built program under a virtual X display, driven with xdotool as a user
// would: it starts with its window and menu bar, quits from the keyboard and
// from the File menu with status 0, and finds its window where it was.

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `script` under xvfb-run with the program at $Q and the user's
// settings in `config`; answers the script's exit status.
int RunUnderX(const std::string& config, const std::string& script)
{
    // The tests themselves run on the offscreen platform; the program must not.
    const std::string command = "env -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + config + "' Q='" + TestProgramPath() +
                                "' " + EndToEndDriverVariables(config) + EndToEndDesktop("-screen 0 1280x1024x24") +
                                "sh -c '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the program's window, then runs `actions` with the shared
// driver's functions at hand; the program's exit status becomes the script's.
std::string Session(const std::string& actions)
{
    return ". \"$DRIVER\"; $Q & P=$!; "
           "W=$(window Quenlo); "
           "[ -n \"$W\" ] || { kill $P; exit 90; }; answered; " +
           actions +
           "; for i in $(seq 300); do kill -0 $P 2>/dev/null || break; sleep 0.1; done; "
           "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }; wait $P";
}

bool HaveTools()
{
    return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0;
}

} // namespace

TEST(EndToEnd, QuitsFromTheKeyboardAndFromTheFileMenu)
{
    if (!HaveTools())
        GTEST_SKIP() << "xvfb-run and xdotool come with scripts/setup";
    ScratchFolder config;
    // Keys go to the window under the pointer: there is no window manager.
    EXPECT_EQ(RunUnderX(config.Path(), Session("xdotool mousemove 300 200; xdotool key ctrl+q")), 0);
    // File, then Up to its last item (Quit), then Return.
    EXPECT_EQ(RunUnderX(config.Path(), Session("xdotool mousemove 20 10 click 1; answered; xdotool key Up; "
                                               "answered; xdotool key Return")),
              0);
}

TEST(EndToEnd, WindowFrameSurvivesARestart)
{
    if (!HaveTools())
        GTEST_SKIP() << "xvfb-run and xdotool come with scripts/setup";
    ScratchFolder config;
    const std::string folder = config / "Quenlo";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(folder + "/Quenlo.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>org.quenlo.Quenlo</key><dict><key>OffMode</key><dict><key>OffModeWindow</key><dict>"
           "<key>frame</key><string>100:200:300:400</string><key>visible</key><string>YES</string>"
           "</dict></dict></dict></dict></plist>\n";
    const std::string geometry = config / "geometry";
    const std::string report = "xdotool getwindowgeometry --shell $W > " + geometry + "; xdotool mousemove 300 500; "
                               "xdotool key ctrl+q";
    ASSERT_EQ(RunUnderX(config.Path(), Session(report)), 0);

    // Stored frames count from the bottom of the 1024-pixel-high screen.
    const std::string shown = ReadFile(geometry);
    EXPECT_NE(shown.find("X=100\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Y=424\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("WIDTH=300\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("HEIGHT=400\n"), std::string::npos) << shown;

    const std::string stored = ReadFile(folder + "/Quenlo.plist");
    EXPECT_NE(stored.find("<string>100.000000:200.000000:300.000000:400.000000</string>"), std::string::npos)
        << stored;
}
