#include "EndToEndDesktop.h"
#include "TestPaths.h"
#include "ScratchFolder.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>

// Bound shortcuts typed into the built program under a virtual X display:
// the saved project and whether Quit asks to save show what a key did.

namespace {

class ShortcutSilentOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

bool ShortcutHaveTools()
{
    return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0;
}

// Runs `actions` once the program's window is up ($W), with the given home
// and settings; answers the program's exit status (90: no window, 91: still
// running at the end, 92: a window waited for never came).
int ShortcutRunProgram(const std::string& home, const std::string& config, const std::string& actions)
{
    const std::string script = home + "/session.sh";
    std::ofstream(script)
        << ". \"$DRIVER\"\n"
           "$Q >>\"$HOME/program.log\" 2>&1 & P=$!\n"
           "W=$(window Quenlo); "
           "[ -n \"$W\" ] || { kill $P; exit 90; }\nanswered\n"
           "waitfor() { echo \"$1\" >> \"$HOME/trace\"; for i in $(seq 300); do D=$(xdotool search --onlyvisible --name \"^$1\\$\" 2>/dev/null | "
           "head -1); [ -n \"$D\" ] && { xdotool mousemove --window $D 40 40; answered; return 0; }; "
           "sleep 0.1; done; kill $P; exit 92; }\n"
        << actions
        << "\nfor i in $(seq 300); do kill -0 $P 2>/dev/null || break; sleep 0.1; done\n"
           "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }\nwait $P\n";
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + config +
                                "' Q='" + TestProgramPath() + "' " + EndToEndDriverVariables(home) +
                                EndToEndDesktop("-screen 0 1280x1024x24") + "sh '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int32_t ShortcutSavedRate(const std::string& folder)
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    ShortcutSilentOwner owner;
    CCorvaneDocImp doc(&owner);
    int32_t width = 0, height = 0, rate = 0;
    if (doc.Load(UT_String(folder)))
        doc.GetProjectSettings(&width, &height, &rate);
    return rate;
}

const char* const kShortcutSetRate = "xdotool key ctrl+i; waitfor \"Project Properties\"; xdotool key ctrl+a; "
                                     "xdotool type %RATE%; xdotool key Return; answered\n";

std::string ShortcutSetRate(int rate)
{
    std::string text = kShortcutSetRate;
    text.replace(text.find("%RATE%"), 6, std::to_string(rate));
    return text;
}

TEST(EndToEndShortcuts, SaveFollowsTheStoredBindingAcrossRuns)
{
    if (!ShortcutHaveTools())
        GTEST_SKIP() << "xvfb-run and xdotool come with scripts/setup";
    ScratchFolder home;
    ScratchFolder config;
    struct Trace {
        std::string path;
        ~Trace()
        {
            if (::testing::Test::HasFailure())
                std::cerr << std::ifstream(path).rdbuf();
        }
    } trace{home / "trace"}, log{home / "program.log"};
    const std::string project = home / "Keys.zvpd";

    // Run 1, default bindings: Ctrl+S saves the changed project, so Quit
    // asks nothing.
    ASSERT_EQ(ShortcutRunProgram(home.Path(), config.Path(),
                  "xdotool key --window $W ctrl+n; waitfor \"New Project\"; xdotool key ctrl+a; "
                  "xdotool type Keys; xdotool key Return; waitfor \"Drawing - Keys.zvpd\"\n" +
                      ShortcutSetRate(24) + "xdotool key ctrl+s; answered; xdotool key ctrl+q\n"),
              0);
    EXPECT_EQ(ShortcutSavedRate(project), 24);

    // The user's binding moves Save to Ctrl+Alt+S (as the shortcut
    // preferences store it).
    {
        NSUserDefaultsRef defaults(std::filesystem::path(config.Path()) / "Quenlo" / "Quenlo.plist");
        PlistValue::Dictionary bindings = defaults.dictionaryForKey("CommandBinding").value_or(PlistValue::Dictionary{});
        ASSERT_EQ(bindings["saveDocument"], PlistValue("cmd-S"));
        bindings["saveDocument"] = "alt-cmd-S";
        defaults.setObject(PlistValue(bindings), "CommandBinding");
        ASSERT_TRUE(defaults.synchronize());
    }

    // Run 2: Ctrl+S does nothing now, so Quit asks (Escape keeps the
    // program); Ctrl+Alt+S saves, and Quit asks nothing.
    ASSERT_EQ(ShortcutRunProgram(home.Path(), config.Path(),
                  "xdotool key ctrl+o; waitfor Open; xdotool type \"$HOME/Keys.zvpd\"; xdotool key Return; "
                  "waitfor \"Drawing - Keys.zvpd\"\n" +
                      ShortcutSetRate(30) +
                      "xdotool key ctrl+s; answered; xdotool key ctrl+q; waitfor \"Close Project\"; "
                      "xdotool key Escape; answered\n"
                      "kill -0 $P || exit 93; waitfor \"Drawing - Keys.zvpd.?\"\n"
                      "xdotool key ctrl+alt+s; answered; xdotool key ctrl+q\n"),
              0);
    EXPECT_EQ(ShortcutSavedRate(project), 30);
}

} // namespace
