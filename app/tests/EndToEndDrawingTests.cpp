#include "TestPaths.h"
#include "ScratchFolder.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <sys/wait.h>

// The drawing window of the built program under a virtual X display: a new
// project shows it, a pencil gesture becomes a stroke of the current
// drawing, and the saved project holds it.

namespace {

class EndToEndDrawingOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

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
                                "' \"${QUENLO_XVFB_RUN:-xvfb-run}\" -a -s '-ac -screen 0 1280x800x24' sh '" + script + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Strokes in all the vector drawings of the saved project; -1 when it does
// not load.
int EndToEndDrawing_savedStrokes(const std::string& folder)
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    EndToEndDrawingOwner owner;
    CCorvaneDocImp doc(&owner);
    if (!doc.Load(UT_String(folder)))
        return -1;
    CAnimationSetObj* set = doc.GetAnimationSet();
    std::set<GR_DrawingObj*> seen;
    int strokes = 0;
    for (int32_t s = 0; s < set->GetSceneCount(); ++s) {
        CDopeSheetObj* scene = set->GetSceneAt(s);
        for (int32_t l = 0; l < scene->GetLevelCount(); ++l) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(l));
            for (int32_t frame = 0; level && frame < level->GetCellCount(); ++frame) {
                AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frame);
                auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
                if (!drawing || !seen.insert(drawing).second)
                    continue;
                for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
                    strokes += int(drawing->GetLayer(uint32_t(i))->GetStrokeCount());
            }
        }
    }
    doc.Close();
    return strokes;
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
    EXPECT_EQ(EndToEndDrawing_savedStrokes(project), 1);
}

} // namespace
