#include "EndToEndSession.h"
#include "SavedProjectStrokes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The drawing window of the built program under a virtual X display: a new
// project shows it, a pencil gesture becomes a stroke of the current
// drawing, and the saved project holds it.

namespace {

// Runs `actions` once the start window is up ($W its id, $P the program),
// with the shared session helpers (support/EndToEndDriver.sh); the exit
// status is the answer (90 no start window, 91 still running at the end, 92
// a window waited for never came, 95 an edit or a save never showed).
int EndToEndDrawing_run(const EndToEndSession& home, const std::string& actions)
{
    const std::string script = home / "session.sh";
    std::ofstream(script) << ". \"$DRIVER\"\nstart\n" << actions << "\nquit\nwait $P\n";
    return home.Run(script, "", "-ac -screen 0 1280x800x24");
}

TEST(EndToEndDrawing, NewProjectPencilStrokeSurvivesSaveAndReopen)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    const std::string project = home / "Sketch.zvpd";
    // Where the screenshot goes: QUENLO_SCREENSHOT names a file to keep.
    const char* shot = std::getenv("QUENLO_SCREENSHOT");
    const std::string screenshot = shot && *shot ? shot : std::string(home / "shot.png");

    // "2" cycles the brush group from the brush to the pencil; a drag across
    // the drawing window draws; Save; Quit.
    ASSERT_EQ(EndToEndDrawing_run(home,
                  "xdotool key --window $W ctrl+n; window \"New Project\" >/dev/null || fail 92\n"
                  "xdotool key ctrl+a; xdotool type Sketch; xdotool key Return\n"
                  "D=$(window \"Drawing - Sketch.zvpd\") || fail 92\n"
                  // Without a window manager the project window may lie on top.
                  "xdotool windowraise $D; xdotool windowmove $D 120 60; settle $D\n"
                  "xdotool mousemove --window $D 300 300; pencil\n"
                  "xdotool mousedown 1; for i in $(seq 1 30); do xdotool mousemove_relative -- 8 $(( (i % 6) - 2 )); "
                  "sleep 0.02; done; xdotool mouseup 1\n"
                  "titled \"Drawing - Sketch.zvpd\" '\\*' || fail 95\n"
                  "import -window root '" + screenshot + "' 2>/dev/null\n"
                  "saved \"Drawing - Sketch.zvpd\"\n"),
        0);
    EXPECT_EQ(SavedProjectStrokes(project), 1);
}

} // namespace
