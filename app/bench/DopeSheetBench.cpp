// The exposure sheet in the built program on a heavy project: 200 elements
// by 2,000 frames (a new project's drawing element, 198 drawing elements
// whose drawings are held 2 to 4 frames, and a sound element), opened under a window manager on a virtual
// X display and driven by keys (app/bench/DopeSheetBench.sh). The program's
// sheet trace (QUENLO_SHEET_TRACE) stamps each key as it arrives and each
// paint of the grid once it is on the screen. Counters, each as a ratio to
// a 16.7 ms display frame (the worst of the repeats): the open to the
// sheet's first paint of every column, a typed cell name (its Return) to
// the repaint, an arrow key to the repaint, a page scroll to the repaint.
#include "EndToEndDesktop.h"
#include "ScratchFolder.h"
#include "TestPaths.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Composition/AS_CompositionOrder.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Levels/AS_SoundLevel.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int kElements = 200;
constexpr int kFrames = 2000;
constexpr double kDisplayFrameMs = 16.7;
// Qt's key codes, as the trace writes them.
constexpr int kKeyReturn = 0x01000004;
constexpr int kKeyDown = 0x01000015;
constexpr int kKeyPageDown = 0x01000017;

class BenchProjectOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

bool WriteHeavyProject(const std::string& folder, std::string& why)
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    BenchProjectOwner owner;
    CCorvaneDocImp doc(&owner);
    if (!doc.New()) {
        why = "no new project";
        return false;
    }
    CDopeSheetObj* scene = doc.GetAnimationSet()->GetSceneAt(0);
    AS_CompositionOrder* order = scene->GetDSCompositionOrder();
    if (!order) {
        why = "the new scene has no sheet order";
        return false;
    }
    // The new project's own element stays, the sound element comes last.
    std::mt19937 random(1);
    for (int e = 0; order->GetCount() < kElements - 1; ++e) {
        AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(("E" + std::to_string(e)).c_str(), scene->NewLevelId());
        int drawing = 1;
        for (int frame = 0; frame < kFrames; ++drawing) {
            const int hold = 2 + int(random() % 3);
            const std::string name = std::to_string(drawing);
            for (int i = 0; i < hold && frame < kFrames; ++i, ++frame)
                level->SetCellDrawing(name.c_str(), frame);
        }
        scene->AddLevel(level);
    }
    scene->AddLevel(AS_CreateSoundLevel("Voice", scene->NewLevelId(), 24));
    const bool saved = doc.Save(UT_String(folder), true);
    doc.Close();
    if (!saved)
        why = "the project was not saved";
    return saved;
}

int DopeSheetBenchRun(const ScratchFolder& home, const std::string& project, const std::string& trace)
{
    const std::string command =
        "env -u QT_QPA_PLATFORM HOME='" + home.Path() + "' XDG_CONFIG_HOME='" + home.Path() +
        "/config' XDG_CACHE_HOME='" + home.Path() + "/cache' Q='" + TestProgramPath() + "' OUT='" + home.Path() +
        "' DRIVER='" + TestSourceDir() + "/app/tests/support/EndToEndDriver.sh' QUENLO_SHEET_TRACE='" + trace +
        "' TRACE='" + trace + "' PROJECT='" + project + "' COLUMNS=" + std::to_string(kElements) + " " +
        EndToEndDesktop("-screen 0 1280x1024x24") + "sh '" + TestSourceDir() + "/app/bench/DopeSheetBench.sh'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TraceLine {
    int64_t ns;
    bool key;
    int value;
};

std::vector<TraceLine> ReadTrace(const std::string& path)
{
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        TraceLine line{};
        std::string what;
        if (words >> line.ns >> what >> line.value && (what == "key" || what == "paint")) {
            line.key = what == "key";
            lines.push_back(line);
        }
    }
    return lines;
}

// Each press of `key` to the first paint after it, in ms; a press repeated
// (the event passed on to a parent) before any paint counts once.
std::vector<double> KeyToPaint(const std::vector<TraceLine>& trace, int key)
{
    std::vector<double> ms;
    int64_t pressed = -1;
    for (const TraceLine& line : trace) {
        if (line.key && line.value == key && pressed < 0)
            pressed = line.ns;
        else if (line.key && line.value != key)
            pressed = -1;
        else if (!line.key && pressed >= 0) {
            ms.push_back(double(line.ns - pressed) / 1e6);
            pressed = -1;
        }
    }
    return ms;
}

double Worst(const std::vector<double>& ms) { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }

void Report(benchmark::State& state, const char* name, const std::vector<double>& ms)
{
    std::printf("%s:", name);
    for (double m : ms)
        std::printf(" %.1f", m);
    std::printf(" ms\n");
    state.counters[std::string(name) + "_of_frame"] = Worst(ms) / kDisplayFrameMs;
}

void BM_TheHeavySheetInTheProgram(benchmark::State& state)
{
    for (auto _ : state) {
        ScratchFolder home;
        const std::string project = home / "Heavy.zvpd";
        const std::string trace = home / "sheet.trace";
        std::string why;
        if (!WriteHeavyProject(project, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        if (const int status = DopeSheetBenchRun(home, project, trace); status != 0) {
            state.SkipWithError(("the session ended with " + std::to_string(status)).c_str());
            return;
        }
        const std::vector<TraceLine> lines = ReadTrace(trace);
        std::ifstream records(home / "record");
        int64_t opened = -1;
        for (std::string word; records >> word;) {
            if (word == "open")
                records >> opened;
        }
        double open = -1;
        for (const TraceLine& line : lines) {
            if (!line.key && line.value == kElements && opened > 0) {
                open = double(line.ns - opened) / 1e6;
                break;
            }
        }
        Report(state, "open", {open});
        Report(state, "typed_name", KeyToPaint(lines, kKeyReturn));
        Report(state, "arrow_key", KeyToPaint(lines, kKeyDown));
        Report(state, "page_scroll", KeyToPaint(lines, kKeyPageDown));
    }
}

BENCHMARK(BM_TheHeavySheetInTheProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
