#include "ScratchFolder.h"
#include "SavedProjectStrokes.h"
#include "EndToEndDesktop.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>

// The drawing window of the built program under a virtual X display: a new
// project shows it, a pencil gesture becomes a stroke of the current
// drawing, and the saved project holds it.

namespace {

bool EndToEndDrawing_haveTools()
{
    return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0;
}

// Runs `actions` once the start window is up ($W its id, $P the program);
// the program's exit status is the answer (90 no start window, 91 still
// running at the end, 92 a window waited for never came).
int EndToEndDrawing_run(const std::string& home, const std::string& actions)
{
    const std::string script = home + "/session.sh";
    std::ofstream(script)
        << "\"$Q\" >>\"$HOME/program.log\" 2>&1 & P=$!\n"
           "for i in $(seq 50); do W=$(xdotool search --onlyvisible --name \"^Quenlo$\" 2>/dev/null | head -1); "
           "[ -n \"$W\" ] && break; sleep 0.1; done\n"
           "[ -n \"$W\" ] || { kill $P; exit 90; }\nsleep 0.5\n"
           "waitfor() { echo \"$1\" >> \"$HOME/trace\"; for i in $(seq 80); do D=$(xdotool search --onlyvisible "
           "--name \"^$1\\$\" 2>/dev/null | head -1); [ -n \"$D\" ] && { xdotool mousemove --window $D 40 40; "
           "sleep 0.3; return 0; }; sleep 0.1; done; kill $P; exit 92; }\n"
        << actions
        << "\nfor i in $(seq 300); do kill -0 $P 2>/dev/null || break; sleep 0.1; done\n"
           "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }\nwait $P\n";
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/config' XDG_CACHE_HOME='" + home + "/cache' Q='" + TestProgramPath() +
                                "' " + EndToEndDesktop("-ac -screen 0 1280x800x24") + "sh '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EndToEndDrawing, NewProjectPencilStrokeSurvivesSaveAndReopen)
{
    if (!EndToEndDrawing_haveTools())
        GTEST_SKIP() << "xvfb-run and xdotool come with scripts/setup";
    ScratchFolder home;
    struct Trace {
        std::string path;
        ~Trace()
        {
            if (::testing::Test::HasFailure())
                std::cerr << std::ifstream(path).rdbuf();
        }
    } trace{home / "trace"}, log{home / "program.log"};
    const std::string project = home / "Sketch.zvpd";
    // Where the screenshot goes: QUENLO_SCREENSHOT names a file to keep.
    const char* shot = std::getenv("QUENLO_SCREENSHOT");
    const std::string screenshot = shot && *shot ? shot : std::string(home / "shot.png");

    // "2" cycles the brush group from the brush to the pencil; a drag across
    // the drawing window draws; Save; Quit.
    ASSERT_EQ(EndToEndDrawing_run(home.Path(),
                  "xdotool key --window $W ctrl+n; waitfor \"New Project\"; xdotool key ctrl+a; "
                  "xdotool type Sketch; xdotool key Return; waitfor \"Drawing - Sketch.zvpd\"\n"
                  // Without a window manager the project window may lie on top.
                  "xdotool windowraise $D; xdotool windowmove $D 120 60; sleep 0.3; "
                  "xdotool mousemove --window $D 300 300; sleep 0.2; xdotool key 2; sleep 0.3\n"
                  "xdotool mousedown 1; for i in $(seq 1 30); do xdotool mousemove_relative -- 8 $(( (i % 6) - 2 )); "
                  "sleep 0.02; done; xdotool mouseup 1; sleep 0.5\n"
                  "import -window root '" + screenshot + "' 2>/dev/null; "
                  "xdotool key ctrl+s; sleep 0.7; xdotool key ctrl+q\n"),
        0);
    EXPECT_EQ(SavedProjectStrokes(project), 1);
}

} // namespace
