// Importing our export of a scene of 8 elements that move on pegs, their
// cells cycling over 24 drawings: each shape becomes a drawing once and each
// frame adds a key per peg, so the cost per frame should not grow with the
// frame count (1,000 frames about ten times 100).

#include "support/FlashExportTestProject.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Export/FL_ExportContext.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "MovieImport/FL_FlashImport.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Points/C3DPoint.h"
#include "Scene/CDopeSheetObj.h"
#include "AnimationSet_RegisterPersistentTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kElements = 8;
constexpr int kDrawings = 24;
constexpr int kStrokes = 40;

struct ImportBenchProject {
    FlashExportTestProject project;
    std::map<int, std::unique_ptr<FL_ExportContext>> movies;

    ImportBenchProject()
    {
        AnimationSet_RegisterPersistentTypes();
        MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
    }

    // The scene's export, each element hung on a peg that carries it across
    // the field.
    flaMovie* MovieOf(int frames)
    {
        std::unique_ptr<FL_ExportContext>& movie = movies[frames];
        if (!movie) {
            CDopeSheetObj* scene = project.AddBenchScene(frames, kElements, kDrawings, kStrokes);
            AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
            for (int p = order->GetCount() - 1; p >= 0; --p) {
                AS_DopeSheetLevelObj* level = order->GetLevelAt(p);
                if (!level || level->GetKind() != kAS_VectorKind)
                    continue;
                AS_PegLevelObj* peg = AS_PegLevelObj::Create("Move", scene->NewLevelId(), frames);
                scene->AddLevel(peg);
                double time = 0;
                peg->GetSharedData()->GetPath()->MovePoint(0, C3DPoint(-400.0 + 50 * p, -200, 0), time);
                peg->GetSharedData()->GetPath()->MovePoint(1, C3DPoint(400.0 - 50 * p, 250, 0), time);
                peg->GetSharedData()->GetPath()->RenumberPoints();
                order->ReparentNode(order->FindNode(level->GetLevelId()), order->FindNode(peg->GetLevelId()));
            }
            movie = std::make_unique<FL_ExportContext>(true, 12, 500, 375, 80, project.set.GetPaletteList(),
                                                       nullptr);
            movie->ExportScene(scene, nullptr, UT_Matrix4::Identity());
        }
        return movie->GetMovie();
    }
};

ImportBenchProject& Project()
{
    static ImportBenchProject bench;
    return bench;
}

// Milliseconds for one import of the movie into a new project.
double ImportMilliseconds(flaMovie* movie)
{
    CAnimationSetObj target;
    target.InitNewSet();
    CAnimationSetObj::SetCurrent(&target);
    const auto start = std::chrono::steady_clock::now();
    FL_FlashImport command(UT_String("/bench/movie.swf"), UT_String("bench.swf"), &target, nullptr);
    command.SetMovie(movie);
    target.GetCommandHistory()->Execute(command, "Import Flash movie");
    const auto end = std::chrono::steady_clock::now();
    CAnimationSetObj::SetCurrent(&Project().project.set);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_ImportMovie(benchmark::State& state)
{
    const int frames = int(state.range(0));
    flaMovie* movie = Project().MovieOf(frames);
    double total = 0;
    for (auto _ : state)
        total += ImportMilliseconds(movie);
    state.counters["ms_per_frame"] = total / double(state.iterations()) / frames;
}
BENCHMARK(BM_ImportMovie)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cost per frame of 1,000 frames over that of 100: near 1 when linear.
void BM_ImportLinearity(benchmark::State& state)
{
    flaMovie* shortMovie = Project().MovieOf(100);
    flaMovie* longMovie = Project().MovieOf(1000);
    double shortMs = 0, longMs = 0;
    for (auto _ : state) {
        shortMs += ImportMilliseconds(shortMovie);
        longMs += ImportMilliseconds(longMovie);
    }
    state.counters["ms_per_frame_100"] = shortMs / double(state.iterations()) / 100;
    state.counters["ms_per_frame_1000"] = longMs / double(state.iterations()) / 1000;
    state.counters["ratio_1000_to_100"] = (longMs / 1000) / (shortMs / 100);
}
BENCHMARK(BM_ImportLinearity)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
