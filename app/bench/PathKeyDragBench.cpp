// One drag step of a key in the path curve editor, over a motion path of 200
// keys: the editor opened on the selected peg's path (east-west axis) as its
// tab's Edit button opens it, a key selected, and every step what a mouse
// move during the drag does: the key's new value set on the live path, the
// sampled path rebuilt for the view, the view redrawn (repainted at once).
// Keys alternate locked and not locked in time, so each step also times the
// keys again. Counters: ms a step and its share of a 16.7 ms display frame;
// of it, ms to set the value and rebuild the view's path; the elements of
// the path the view draws. The scene views' refresh at mouse-up is
// PathRefreshBench. Qt runs on the offscreen platform.
#include "ColorUI/EditorView.h"
#include "ColorUI/Spline3DEditor.h"
#include "Shell/ZVApplication.h"

#include "Curves/CCatmullCurve.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "String/UT_String.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t kPathDragKeys = 200;
constexpr int32_t kPathDragKeyGap = 2;
constexpr int32_t kPathDragKey = 100;
constexpr int32_t kPathDragMotionPath = 5;
constexpr double kPathDragDisplayFrame = 0.0167;

// A peg in the current scene of a project, whose path winds through 200
// keys two frames apart; even keys are locked in time.
AS_PegLevelObj* PathDragPeg(CAnimationSetObj& set)
{
    auto* scene = new CDopeSheetObj();
    scene->Init(set.NewSceneId(), "Bench", nullptr);
    set.AddScene(scene, -1);
    set.SetCurrentScene(scene);
    const int32_t frames = (kPathDragKeys - 1) * kPathDragKeyGap + 1;
    AS_PegLevelObj* peg = AS_PegLevelObj::Create(UT_String("Peg"), scene->NewLevelId(), frames);
    scene->AddLevel(peg);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    auto at = [](int32_t k) {
        return C3DPoint(float(-2000 + 20 * k), float(300 * std::sin(0.3 * k)), float(50 * std::cos(0.1 * k)));
    };
    double time = 0;
    path->MovePoint(0, at(0), time);
    path->MovePoint(1, at(kPathDragKeys - 1), time);
    int16_t index = -1;
    for (int32_t k = 1; k + 1 < kPathDragKeys; ++k)
        path->AddPoint(at(k), double(k * kPathDragKeyGap), index, k % 2 == 0);
    path->Invalidate();
    path->Discretize(0.0);
    return peg;
}

void BM_PathKeyDragStep(benchmark::State& state)
{
    CAnimationSetObj set;
    AS_PegLevelObj* peg = PathDragPeg(set);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    if (int32_t(path->GetPoints().size()) != kPathDragKeys) {
        state.SkipWithError("the path did not take its 200 keys");
        return;
    }
    SP_SelectionMgrObservable::Instance().Select(peg);
    std::unique_ptr<Spline3DEditor> editor =
        Spline3DEditor::editorWithNibName("Spline3DEditor", kPathDragMotionPath, 0);
    editor->show();
    QCoreApplication::processEvents();
    EditorView* view = editor->view();
    view->setSelection(float(kPathDragKey * kPathDragKeyGap));
    if (view->pointNumber() != kPathDragKey) {
        state.SkipWithError(("the key to drag is not selected: " + std::to_string(view->pointNumber()) + " of " +
                             std::to_string(view->worldPath().count() / 2))
                                .c_str());
        return;
    }
    const float start = path->GetPoint(kPathDragKey)->GetX();
    int64_t n = 0;
    float value = start;
    double seconds = 0.0, rebuilding = 0.0;
    for (auto _ : state) {
        // Up and down by a few units, as a hand drags.
        value = start + float(10 * ((++n % 8) - 4));
        const auto begin = std::chrono::steady_clock::now();
        editor->moveKeyPointTo(value);
        const auto rebuilt = std::chrono::steady_clock::now();
        view->repaint();
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - begin).count();
        rebuilding += std::chrono::duration<double>(rebuilt - begin).count();
    }
    const bool moved = path->GetPoint(kPathDragKey)->GetX() == value;
    const int samples = view->worldPath().count();
    // Dropped without OK or Cancel, the editor puts the path back.
    editor.reset();
    SP_SelectionMgrObservable::Instance().ClearSelection();
    if (!moved) {
        state.SkipWithError("the live path does not hold the dragged value");
        return;
    }
    const double step = state.iterations() ? seconds / double(state.iterations()) : 0.0;
    state.counters["ms_per_step"] = step * 1e3;
    state.counters["of_frame"] = step / kPathDragDisplayFrame;
    state.counters["ms_set_and_rebuild"] = state.iterations() ? rebuilding * 1e3 / double(state.iterations()) : 0.0;
    state.counters["path_elements"] = samples;
}

} // namespace

BENCHMARK(BM_PathKeyDragStep)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ZVApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
