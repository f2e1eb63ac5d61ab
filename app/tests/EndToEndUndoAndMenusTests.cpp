#include "EndToEndDesktop.h"
#include "SavedProjectStrokes.h"
#include "ScratchFolder.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>

// Undo and redo pressed as real keys on a pencil stroke, and Edit > Delete
// chosen with the mouse from the open menu, in the built program under a
// virtual X display with a window manager (EndToEndUndoAndMenus.sh). What
// each step did is read back from the project saved after it.

namespace {

bool UndoAndMenus_haveTools()
{
    return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && "
                       "command -v xwininfo >/dev/null && command -v import >/dev/null") == 0;
}

int UndoAndMenus_run(const std::string& home)
{
    const std::string script = TestSourceDir() + "/app/tests/EndToEndUndoAndMenus.sh";
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/config' XDG_CACHE_HOME='" + home + "/cache' Q='" + TestProgramPath() +
                                "' OUT='" + home + "' " + EndToEndDesktop("-screen 0 1280x1024x24") + "sh '" +
                                script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EndToEndUndoAndMenus, KeysUndoAndRedoAStrokeAndAMenuItemChosenWithTheMouseActs)
{
    if (!UndoAndMenus_haveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    ScratchFolder home;
    struct Trace {
        std::string path;
        ~Trace()
        {
            if (::testing::Test::HasFailure())
                std::cerr << path << ":\n" << std::ifstream(path).rdbuf() << "\n";
        }
    } trace{home / "trace"}, log{home / "program.log"}, record{home / "record"};
    struct Keep {
        std::string from;
        ~Keep()
        {
            const char* to = std::getenv("QUENLO_SCREENSHOTS");
            if (to && *to)
                std::system(("mkdir -p '" + std::string(to) + "' && cp '" + from + "'/*.ppm '" + to + "'").c_str());
        }
    } keep{home.Path()};

    ASSERT_EQ(UndoAndMenus_run(home.Path()), 0);
    EXPECT_EQ(SavedProjectStrokes(home / "drawn.zvpd"), 1);
    EXPECT_EQ(SavedProjectStrokes(home / "undone.zvpd"), 0) << "Ctrl+Z undid the stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "redone.zvpd"), 1) << "Ctrl+Shift+Z redid it";
    EXPECT_EQ(SavedProjectStrokes(home / "deleted.zvpd"), 0) << "Edit > Delete removed the selected stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "restored.zvpd"), 1) << "the deletion was the step undone";
}

} // namespace
