// The camera, side and top views at 1280 x 720 over a scene of 8 drawing
// elements of 400 strokes each, hung on 4 pegs with three-pass paths: one
// frame ("draw"), one picking image ("pass"), and the cursor updates of a
// mouse moving between two frames ("cursor": 64 picks, which must share one
// picture). Counters: ms per frame or pass, the share of the 41.7 ms frame
// budget at 24 frames per second, and the picking images rendered.
#include "support/CanvasViewTestHost.h"
#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Curves/CCatmullCurve.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Preferences/PR_Renderer.h"
#include "SceneView/CSceneView.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

// The view, its host bounds, the off-screen bitmap and each Draw call all use this 1280 x 720
// size.
constexpr int32_t kSceneBenchWidth = 1280;
constexpr int32_t kSceneBenchHeight = 720;
// 1000 / 24 = 41.67 ms; budget_share divides the ms of a frame or pass by it, so a 20.8 ms draw
// reports 0.5.
constexpr double kSceneBenchBudgetMs = 1000.0 / 24.0;
constexpr int32_t kSceneBenchStrokes = 400;
// With 16 points a stroke, x steps 240 / 15 = 16 units, from -120 to 120.
constexpr int32_t kSceneBenchStrokePoints = 16;

// A drawing of 400 wavy strokes, drawn as line strips in the camera view.
class SceneBenchElement : public AS_VectorGraphicLevelObj {
public:
    SceneBenchElement(int32_t id, const char* name)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name))
    {
    }
    // A fixed 240 x 180 box centred on the origin, whatever the frame; it matches the area
    // DrawFrame covers.
    RECT GetBoundsAt(int32_t) override { return RECT{-120, -90, 120, 90}; }
    int32_t GetFirstExposedFrame() const override { return 0; }
    int32_t GetLastExposedFrame() const override { return 100; }
    // Each call emits 400 strips of 16 vertices, 6,400 in all, in one colour; the frame argument
    // is ignored, so every frame draws the same picture.
    void DrawFrame(CGraphicOps& ops, int32_t) override
    {
        VS_Canvas* canvas = ops.GetCanvas();
        const CM_RGBA c = ops.ColorFromRGB(0x202020);
        canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
        for (int32_t s = 0; s < kSceneBenchStrokes; ++s) {
            canvas->BeginLineStrip();
            // Strokes start at y = -90 and are 180 / 400 = 0.45 units apart; the last sits at
            // 89.55, never at 90.
            const double y = -90.0 + 180.0 * s / kSceneBenchStrokes;
            for (int32_t i = 0; i < kSceneBenchStrokePoints; ++i) {
                // Dividing by 15, not 16, puts the last point, i = 15, exactly on x = 120.
                const double x = -120.0 + 240.0 * i / (kSceneBenchStrokePoints - 1);
                // A wave of amplitude 6 whose phase shifts by one radian a stroke, so neighbouring
                // strokes do not line up.
                canvas->Vertex(UT_Vector3(x, y + 6.0 * std::sin(0.1 * x + s), 0.0));
            }
            canvas->End();
        }
    }
};

// The range argument picks the view kind; ready says whether an off-screen OpenGL bitmap could be
// attached, and each benchmark checks it before timing anything.
struct SceneBench {
    explicit SceneBench(int32_t creationKind)
    {
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        // The raw pointer is kept so the scene can still be used after the unique_ptr hands it to
        // the set.
        auto owned = NewScene(set.NewSceneId(), "Bench");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        // Level ids are fixed: camera 101, pegs 110 to 113, elements 120 to 127; FindNode looks
        // nodes up by these ids, so they must not collide.
        AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Cam", 101, 10, 640, 480);
        camera->positionFB = 1500.0;
        scene->AddLevel(camera);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        for (int32_t p = 0; p < 4; ++p) {
            AS_PegLevelObj* peg = AS_PegLevelObj::Create("Peg", 110 + p, 10);
            scene->AddLevel(peg);
            CCatmullCurve* path = peg->GetSharedData()->GetPath();
            double time = 0;
            // The four pegs stand at x = -300, -100, 100 and 300.
            const double x = -300.0 + 200.0 * p;
            // The path's first two points are moved in place, and a third is added at time 4.
            path->MovePoint(0, C3DPoint(x, -150, -50), time);
            path->MovePoint(1, C3DPoint(x + 80, 60, 40), time);
            int16_t index = 0;
            path->AddPoint(C3DPoint(x + 20, 140, 0), 4.0, index, false);
            path->RenumberPoints();
            // A repeat counted three times, which gives each peg its three-pass path.
            peg->SetRepeat(1);
            peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
            peg->SetRepeatValue(3.0);
        }
        for (int32_t e = 0; e < 8; ++e) {
            auto* element = new SceneBenchElement(120 + e, "Element");
            // Elements step back 100 units each: element 0 at 0, element 7 at -700.
            element->SetPositionFB(-100.0 * e);
            scene->AddLevel(element);
            // Element e hangs on peg 110 + e % 4, so each peg carries two; elements 121 and 125
            // share peg 111.
            order->ReparentNode(order->FindNode(120 + e), order->FindNode(110 + e % 4));
        }
        for (int32_t i = 0; i < scene->GetLevelCount(); ++i) {
            const int32_t node = order->FindNode(scene->GetLevelAtEntry(i)->GetLevelId());
            order->SetNodeFlag4(node, 1);
            order->SetNodeFlag5(node, 1);
        }
        scene->SetCameraLevel(camera);
        set.SetCurrentScene(scene);
        settings.SetShowPegs(1);
        settings.SetShowPivotPath(1);
        settings.SetShowFrames(1);
        SP_SelectionMgrObservable::Instance().Select(scene->FindLevel(120));

        host.bounds = RECT{0, 0, kSceneBenchWidth, kSceneBenchHeight};
        handle = CSceneView_create(&set, &settings, creationKind);
        view = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(handle));
        // The side and top views are zoomed out eight steps; the camera view keeps its own
        // framing.
        if (creationKind != CSceneView::kCameraView)
            view->GetView()->SetZoomStep(-8);
        // The preferences are read when first asked for, which may come
        // after the constructor's choice.
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        CCanvasView_attachView(handle, host.Ref());
        auto* canvas = dynamic_cast<VS_CanvasGL*>(view->GetCanvas());
        // ready is false when the view's canvas is not an OpenGL canvas or the bitmap cannot be
        // attached; initialize below still runs either way.
        ready = canvas && canvas->AttachToBitmap(kSceneBenchWidth, kSceneBenchHeight, 32);
        CCanvasView_initialize(handle);
    }
    ~SceneBench()
    {
        // The selection manager is a single shared instance, so this clears what the constructor
        // selected before the view goes away.
        SP_SelectionMgrObservable::Instance().ClearSelection();
        CCanvasView_detachView(handle);
        CCanvasView_delete(handle);
    }
    void Draw() { CCanvasView_draw(handle, 0, 0, kSceneBenchWidth, kSceneBenchHeight); }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    SPO_SettingsMgr settings;
    CanvasViewTestHost host;
    CCanvasViewRef handle = nullptr;
    CSceneView* view = nullptr;
    bool ready = false;
};

void SceneBenchCounters(benchmark::State& state, double seconds, const char* name, int64_t passes)
{
    // The mean ms per iteration; with no iterations it reports 0 instead of dividing by zero.
    const double ms = state.iterations() ? seconds * 1e3 / double(state.iterations()) : 0.0;
    state.counters[name] = ms;
    state.counters["budget_share"] = ms / kSceneBenchBudgetMs;
    // The view's picking pass count, reported as it stands when the run ends.
    state.counters["passes"] = double(passes);
}

void BM_SceneViewDraw(benchmark::State& state)
{
    SceneBench bench(int32_t(state.range(0)));
    if (!bench.ready) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Only the draw is timed.
        bench.Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Reports picking passes even for plain frames, which shows whether drawing alone renders a
    // picking image.
    SceneBenchCounters(state, seconds, "ms_per_draw", bench.view->GetPickingPassCount());
}

// A frame, then the picture the next pick needs; only the pass is timed.
void BM_SceneViewPickingPass(benchmark::State& state)
{
    SceneBench bench(int32_t(state.range(0)));
    if (!bench.ready) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        // The frame is drawn outside the timed span, so each timed pick follows a fresh frame.
        bench.Draw();
        const auto start = std::chrono::steady_clock::now();
        // The centre of the 1280 x 720 view; DoNotOptimize keeps the pick's result from being
        // discarded.
        benchmark::DoNotOptimize(bench.view->PickAt(POINT{640, 360}, 1));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    SceneBenchCounters(state, seconds, "ms_per_pass", bench.view->GetPickingPassCount());
}

// A frame, then 64 cursor updates along a diagonal: one pass serves them.
void BM_SceneViewCursorUpdates(benchmark::State& state)
{
    SceneBench bench(int32_t(state.range(0)));
    if (!bench.ready) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        bench.Draw();
        const auto start = std::chrono::steady_clock::now();
        // Points run from (100, 50) to (1108, 617) in steps of 16 and 9, the 1280 : 720 slope of
        // the view.
        for (int32_t i = 0; i < 64; ++i)
            benchmark::DoNotOptimize(bench.view->PickAt(POINT{100 + 16 * i, 50 + 9 * i}, 1));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const int64_t frames = int64_t(state.iterations());
    SceneBenchCounters(state, seconds, "ms_per_64_updates", bench.view->GetPickingPassCount());
    // With 10 iterations and 10 passes this reports 1.0: the 64 picks after each frame shared one
    // picking image.
    state.counters["passes_per_frame"] = frames ? double(bench.view->GetPickingPassCount()) / double(frames) : 0.0;
}

} // namespace

// 0 camera view, 1 side view, 2 top view.
BENCHMARK(BM_SceneViewDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
// Each view kind is run a fixed 20 times; the cursor benchmark below runs 10.
BENCHMARK(BM_SceneViewPickingPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SceneViewCursorUpdates)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
