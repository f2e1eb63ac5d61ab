#include "EndToEndDesktop.h"
#include "TestPaths.h"
#include "ScratchFolder.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A project made, changed, saved and reopened through the built program's
// menus and dialogs under a virtual X display, in two runs that share one
// home and one settings folder.

namespace {

class SilentOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

bool HaveTools()
{
    return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
                       "command -v xclip >/dev/null") == 0;
}

// Runs `actions` once the program's window is up (its id in $W, its process
// in $P), with the given home and settings; the program's exit status
// becomes the answer (90: no window, 91: still running at the end, 92: a
// window waited for never came). With `unprivileged`, root runs the program
// as "nobody", for whom permissions mean something.
int RunProgram(const std::string& home, const std::string& config, const std::string& actions,
               bool unprivileged = false)
{
    const std::string script = home + "/session.sh";
    const std::string program =
        unprivileged && ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups \"$Q\"" : "\"$Q\"";
    std::ofstream(script)
        << ". \"$DRIVER\"\n"
        << program << " >>\"$HOME/program.log\" 2>&1 & P=$!\n"
           "W=$(window Quenlo); "
           "[ -n \"$W\" ] || { kill $P; exit 90; }\nanswered\n"
           // A project opens with its drawing window; the scripts wait for it,
           // since without a window manager a late window lies over a dialog
           // opened before it and takes its keys.
           // Waits for a window by exact name and puts the pointer on it: with
           // no window manager, keys go to the window under the pointer.
           "waitfor() { echo \"$1\" >> \"$HOME/trace\"; for i in $(seq 300); do D=$(xdotool search --onlyvisible --name \"^$1\\$\" 2>/dev/null | "
           "head -1); [ -n \"$D\" ] && { xdotool mousemove --window $D 40 40; answered; return 0; }; "
           "sleep 0.1; done; kill $P; exit 92; }\n"
           // The text of the focused field, through the clipboard.
           "fieldto() { xdotool key ctrl+a ctrl+c; answered; xclip -o -selection clipboard > \"$HOME/$1\"; }\n"
        << actions
        << "\nfor i in $(seq 300); do kill -0 $P 2>/dev/null || break; sleep 0.1; done\n"
           "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }\nwait $P\n";
    // Without access control the program may run as another account.
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + config +
                                "' XDG_CACHE_HOME='" + home + "/cache' Q='" + TestProgramPath() +
                                "' " + EndToEndDriverVariables(home) + EndToEndDesktop("-ac -screen 0 1280x1024x24") +
                                "sh '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

struct Settings {
    int32_t width = 0, height = 0, rate = 0;
};

Settings SavedSettings(const std::string& folder)
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    SilentOwner owner;
    CCorvaneDocImp doc(&owner);
    Settings settings;
    if (doc.Load(UT_String(folder)))
        doc.GetProjectSettings(&settings.width, &settings.height, &settings.rate);
    return settings;
}

// File > Open of the project through the open panel.
const char* const kOpenProject =
    "xdotool key --window $W ctrl+o; waitfor Open; xdotool type \"$HOME/Walk Cycle.zvpd\"; xdotool key Return; "
    "waitfor \"Drawing - Walk Cycle.zvpd\"\n";

TEST(EndToEndProject, NewPropertiesSaveQuitThenOpen)
{
    if (!HaveTools())
        GTEST_SKIP() << "xvfb-run, xdotool and xclip come with scripts/setup";
    ScratchFolder home;
    // On failure: the windows waited for, and what the program wrote.
    struct Trace {
        std::string path;
        ~Trace()
        {
            if (::testing::Test::HasFailure())
                std::cerr << std::ifstream(path).rdbuf();
        }
    } trace{home / "trace"};
    Trace log{home / "program.log"};
    ScratchFolder config;
    const std::string project = home / "Walk Cycle.zvpd";

    // Run 1: File > New "Walk Cycle", Project Properties 24 fps and 640 x 480,
    // Save, Quit.
    ASSERT_EQ(RunProgram(home.Path(), config.Path(),
                  "xdotool key --window $W ctrl+n; waitfor \"New Project\"; xdotool key ctrl+a; "
                  "xdotool type \"Walk Cycle\"; xdotool key Return; waitfor \"Drawing - Walk Cycle.zvpd\"\n"
                  "xdotool key ctrl+i; waitfor \"Project Properties\"; xdotool key ctrl+a; xdotool type 24; "
                  "xdotool key Tab ctrl+a; xdotool type 640; xdotool key Tab ctrl+a; xdotool type 480; "
                  "xdotool key Return; answered\n"
                  "xdotool key ctrl+s; answered; xdotool key ctrl+q\n"),
              0);
    EXPECT_TRUE(std::filesystem::exists(project + "/Walk Cycle.zvp"));
    Settings saved = SavedSettings(project);
    EXPECT_EQ(saved.rate, 24);
    EXPECT_EQ(saved.width, 640);
    EXPECT_EQ(saved.height, 480);

    // Run 2: File > Open of the folder names the project in the window title,
    // and the Project Properties dialog shows what was saved; confirmed
    // unchanged it leaves nothing to save, so Quit asks nothing.
    ASSERT_EQ(RunProgram(home.Path(), config.Path(),
                  std::string(kOpenProject) +
                      "xdotool key ctrl+i; waitfor \"Project Properties\"; answered; fieldto rate; xdotool key Tab; "
                      "fieldto width; xdotool key Tab; fieldto height; xdotool key Return; answered; "
                      "xdotool key ctrl+q\n"),
              0);
    EXPECT_EQ(FileText(home / "rate"), "24");
    EXPECT_EQ(FileText(home / "width"), "640");
    EXPECT_EQ(FileText(home / "height"), "480");
    saved = SavedSettings(project);
    EXPECT_EQ(saved.rate, 24);
    EXPECT_EQ(saved.width, 640);

    // Run 3: unsaved changes on Quit: Cancel keeps the program and the
    // project; Save writes and quits.
    ASSERT_EQ(RunProgram(home.Path(), config.Path(),
                  std::string(kOpenProject) +
                      "xdotool key ctrl+i; waitfor \"Project Properties\"; xdotool key ctrl+a; xdotool type 30; "
                      "xdotool key Return; answered\n"
                      "xdotool key ctrl+q; waitfor \"Close Project\"; xdotool key Escape; answered\n"
                      "kill -0 $P || exit 93; waitfor \"Drawing - Walk Cycle.zvpd.?\"\n"
                      "xdotool key ctrl+q; waitfor \"Close Project\"; xdotool key Return\n"),
              0);
    EXPECT_EQ(SavedSettings(project).rate, 30);

    // Run 4: the end of the session (SIGTERM) asks too; Don't Save quits and
    // leaves the folder as last saved.
    const std::string archive = FileText(project + "/Walk Cycle.zvp");
    ASSERT_EQ(RunProgram(home.Path(), config.Path(),
                  std::string(kOpenProject) +
                      "xdotool key ctrl+i; waitfor \"Project Properties\"; xdotool key ctrl+a; xdotool type 12; "
                      "xdotool key Return; answered\n"
                      "kill -TERM $P; waitfor \"Close Project\"; xdotool key Tab space\n"),
              0);
    EXPECT_EQ(FileText(project + "/Walk Cycle.zvp"), archive);
    EXPECT_EQ(SavedSettings(project).rate, 30);
}

// A project the user may only read opens after its warning; one the user
// may not read is refused and the program stays in its start window.
TEST(EndToEndProject, ReadOnlyOpensAfterItsWarningUnreadableIsRefused)
{
    if (!HaveTools())
        GTEST_SKIP() << "xvfb-run, xdotool and xclip come with scripts/setup";
    ScratchFolder home;
    ScratchFolder config;
    struct Trace {
        std::string path;
        ~Trace()
        {
            if (::testing::Test::HasFailure())
                std::cerr << std::ifstream(path).rdbuf();
        }
    } trace{home / "trace"};
    Trace log{home / "program.log"};
    const std::string project = home / "Walk Cycle.zvpd";
    ASSERT_EQ(RunProgram(home.Path(), config.Path(),
                  "xdotool key --window $W ctrl+n; waitfor \"New Project\"; xdotool key ctrl+a; "
                  "xdotool type \"Walk Cycle\"; xdotool key Return; waitfor \"Drawing - Walk Cycle.zvpd\"\n"
                  "xdotool key ctrl+q\n"),
              0);
    ASSERT_TRUE(std::filesystem::exists(project + "/Walk Cycle.zvp"));
    const std::string readOnly = "chmod -R a-w '" + project + "'";
    const std::string writable = "chmod -R u+rwX,go+rX '" + project + "'";
    ASSERT_EQ(std::system(readOnly.c_str()), 0);
    EXPECT_EQ(RunProgram(home.Path(), config.Path(),
                  "xdotool key --window $W ctrl+o; waitfor Open; xdotool type \"$HOME/Walk Cycle.zvpd\"; "
                  "xdotool key Return; waitfor \"Opening Project\"; xdotool key Return; "
                  "waitfor \"Drawing - Walk Cycle.zvpd\"; xdotool key ctrl+q\n",
                  true),
              0);
    // A scene folder nobody may enter.
    std::filesystem::create_directories(project + "/Scene-1");
    ASSERT_EQ(std::system(writable.c_str()), 0);
    std::filesystem::permissions(project + "/Scene-1", std::filesystem::perms::none);
    EXPECT_EQ(RunProgram(home.Path(), config.Path(),
                  "xdotool key --window $W ctrl+o; waitfor Open; xdotool type \"$HOME/Walk Cycle.zvpd\"; "
                  "xdotool key Return; waitfor \"Opening Project\"; xdotool key Return; answered\n"
                  "[ -z \"$(xdotool search --onlyvisible --name '^Drawing - Walk Cycle.zvpd' 2>/dev/null)\" ] || exit 94\n"
                  "waitfor Quenlo; xdotool key ctrl+q\n",
                  true),
              0);
    std::filesystem::permissions(project + "/Scene-1", std::filesystem::perms::owner_all);
}

} // namespace
