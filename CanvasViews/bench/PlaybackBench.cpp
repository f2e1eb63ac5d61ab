// 240 frames of in-view playback on Mesa off screen, driven through the
// playback control as the main loop drives it (each idle tick shows the
// current frame and steps on, then the view redraws), over a scene of 8
// vector levels whose drawings hold 400 strokes each: in the drawing view
// at 1920 x 1080 with the onion skin set to three earlier and three later
// drawings and the automatic light table on, and in the camera view at
// 1280 x 720. The loop is on, so the 40 frames of the scene play six times.
// The drawing view plays twice more over scenes whose levels hold their
// drawings for different lengths: only the current level changes drawings
// and the other seven hold theirs (an animator playing the level being drawn
// over the light table), and level n holds each drawing 2 (n + 1) frames.
// Counters: mean and worst ms a frame, the 41.7 ms a frame may take at 24
// frames per second, the frames over it, and the first frame alone (nothing
// tessellated or recorded yet).
#include <cstdlib>

#include "support/CanvasViewTestHost.h"
#include "support/DrawingViewTestScene.h"

#include "Controls/CAutoLightTableControl.h"
#include "Controls/CInteractivePlaybackControl.h"
#include "Controls/COnionSkinControl.h"
#include "SceneView/CSceneView.h"
#include "View/CDrawingView.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Memory/UT_AllocatorPolicy.h"
#include "Canvas/VS_Canvas.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Preferences/PR_Renderer.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"
#include "View/CCanvasObjList.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Plays under the program's own allocator policy, set before the first
// frame as main sets it; QUENLO_BENCH_DEFAULT_ALLOCATOR=1 plays under the C
// library's defaults, to show what the policy is worth.
const bool kPlaybackBenchAllocatorPolicy = [] {
    const char* defaults = std::getenv("QUENLO_BENCH_DEFAULT_ALLOCATOR");
    if (defaults && defaults[0] == '1')
        return false;
    UT_KeepFreedMemory();
    return true;
}();

constexpr int32_t kPlaybackBenchLevels = 8;
constexpr int32_t kPlaybackBenchStrokes = 400;
// Drawings of two frames each: the onion skin has three on both sides.
constexpr int32_t kPlaybackBenchDrawings = 20;
constexpr int32_t kPlaybackBenchFrames = 240;
constexpr double kPlaybackBenchBudgetMs = 1000.0 / 24.0;

// The project: 8 levels of 20 drawings of 400 strokes, and a camera.
struct PlaybackBenchProject {
    explicit PlaybackBenchProject(DrawingViewTestTiming timing = DrawingViewTestTiming::kAllOnTwos)
    {
        scene.FillWithRandomBands(kPlaybackBenchLevels, kPlaybackBenchDrawings, kPlaybackBenchStrokes, timing);
        AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Camera", scene.scene->NewLevelId(), 10, 640, 480);
        camera->positionFB = 1500.0;
        scene.scene->AddLevel(camera);
        scene.scene->SetCameraLevel(camera);
        scene.SetCurrentCell(0, 0);
        settings.SetStartFrame(0);
        settings.SetEndFrame(2 * kPlaybackBenchDrawings - 1);
        settings.SetCurrentFrame(0);
    }

    DrawingViewTestScene scene;
    SPO_SettingsMgr settings;
};

// Playback in one mode, the shell's mode answered by the hooks.
class PlaybackBenchRun {
public:
    explicit PlaybackBenchRun(int mode, SPO_SettingsMgr* settings) : control(settings)
    {
        UT_ShellHooks hooks;
        hooks.currentMode = [mode] { return mode; };
        m_previous = UT_InstallShellHooks(hooks);
        control.ToggleLoop();
    }
    ~PlaybackBenchRun()
    {
        control.Stop();
        UT_InstallShellHooks(m_previous);
    }

    // 240 ticks, each followed by the redraw; the ms of each frame.
    template <class Draw> std::vector<double> Play(Draw draw)
    {
        std::vector<double> ms;
        ms.reserve(kPlaybackBenchFrames);
        control.Start();
        for (int32_t frame = 0; frame < kPlaybackBenchFrames && control.IsPlaying(); ++frame) {
            const auto start = std::chrono::steady_clock::now();
            control.OnIdle();
            draw();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        control.Stop();
        return ms;
    }

    CInteractivePlaybackControl control;

private:
    UT_ShellHooks m_previous;
};

void PlaybackBenchCounters(benchmark::State& state, const std::vector<double>& ms)
{
    if (ms.empty()) {
        state.SkipWithError("playback stopped at once");
        return;
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    state.counters["frames"] = double(ms.size());
    state.counters["allocator_policy"] = kPlaybackBenchAllocatorPolicy ? 1 : 0;
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["first_ms"] = ms.front();
    state.counters["budget_ms"] = kPlaybackBenchBudgetMs;
    state.counters["over_budget"] =
        double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kPlaybackBenchBudgetMs; }));
}

void PlaybackBenchDrawingView(benchmark::State& state, DrawingViewTestTiming timing)
{
    constexpr int32_t width = 1920, height = 1080;
    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(width, height, 32)) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetBlending(1);
    PlaybackBenchProject project(timing);
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
    CDrawingView view(&project.scene.set, nullptr, &onion, &autoLight);
    view.Initialize();
    onion.OnPreviousDrawingThree();
    onion.OnNextDrawingThree();
    autoLight.OnAutoLightTable();
    CGraphicOps ops;
    DrawingViewTest_setUpView(ops, width, height);
    ops.SetPaletteList(project.scene.palettes);
    CCanvasObjList& list = *view.GetCanvasObjList();
    list.SetTarget(nullptr, &canvas);
    ops.SetCanvas(&canvas);
    std::vector<double> ms;
    for (auto _ : state) {
        PlaybackBenchRun run(kUT_DrawingMode, &project.settings);
        ms = run.Play([&] { list.Draw(ops); });
    }
    list.SetTarget(nullptr, nullptr);
    ops.SetCanvas(nullptr);
    view.DetachView();
    PlaybackBenchCounters(state, ms);
}

void BM_PlaybackDrawingView(benchmark::State& state)
{
    PlaybackBenchDrawingView(state, DrawingViewTestTiming::kAllOnTwos);
}
void BM_PlaybackDrawingViewOneLevel(benchmark::State& state)
{
    PlaybackBenchDrawingView(state, DrawingViewTestTiming::kOnlyFirstLevelChanges);
}
void BM_PlaybackDrawingViewMixedHolds(benchmark::State& state)
{
    PlaybackBenchDrawingView(state, DrawingViewTestTiming::kSlowerEachLevel);
}

void BM_PlaybackCameraView(benchmark::State& state)
{
    constexpr int32_t width = 1280, height = 720;
    PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
    PlaybackBenchProject project;
    CanvasViewTestHost host;
    host.bounds = RECT{0, 0, width, height};
    CCanvasViewRef handle = CSceneView_create(&project.scene.set, &project.settings, CSceneView::kCameraView);
    PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
    CCanvasView_attachView(handle, host.Ref());
    auto* view = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(handle));
    auto* canvas = view ? dynamic_cast<VS_CanvasGL*>(view->GetCanvas()) : nullptr;
    if (!canvas || !canvas->AttachToBitmap(width, height, 32)) {
        state.SkipWithError("no off-screen OpenGL here");
        CCanvasView_detachView(handle);
        CCanvasView_delete(handle);
        return;
    }
    CCanvasView_initialize(handle);
    std::vector<double> ms;
    for (auto _ : state) {
        PlaybackBenchRun run(kUT_ScenePlanningMode, &project.settings);
        ms = run.Play([&] { CCanvasView_draw(handle, 0, 0, width, height); });
    }
    CCanvasView_detachView(handle);
    CCanvasView_delete(handle);
    PlaybackBenchCounters(state, ms);
}

} // namespace

BENCHMARK(BM_PlaybackDrawingView)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaybackDrawingViewOneLevel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaybackDrawingViewMixedHolds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaybackCameraView)->Unit(benchmark::kMillisecond)->Iterations(1);
