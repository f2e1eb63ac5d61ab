// The scene views' refresh when a drag in the path curve editor ends: a
// scene whose peg carries a motion path of 200 keys (keys alternately locked
// and not locked in time) and four drawing elements, seen in the camera,
// side and top views at 1280 x 720 on Mesa off screen. Each refresh is what
// the mouse-up brings: a key of the live path moved as the drag left it, the
// editor's change notice sent to the document's observers, then one frame
// of each of the three views (the path sampled and timed again on the
// first). Counters: ms a refresh (all three views) and its share of a 16.7 ms
// display frame; ms of the views drawn again with nothing changed. The drag
// steps themselves are PathKeyDragBench.
#include "support/CanvasViewTestHost.h"
#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "CurveEditing/SplineEditorBridge.h"
#include "Curves/C3DFunctionAdapter.h"
#include "Curves/CCatmullCurve.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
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

#include <array>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kPathRefreshWidth = 1280;
constexpr int32_t kPathRefreshHeight = 720;
constexpr int32_t kPathRefreshKeys = 200;
constexpr int32_t kPathRefreshKeyGap = 2;
constexpr int32_t kPathRefreshKey = 100;
constexpr double kPathRefreshDisplayFrame = 0.0167;
constexpr int32_t kPathRefreshStrokes = 100;

// A drawing of wavy strokes, drawn as line strips.
class PathRefreshElement : public AS_VectorGraphicLevelObj {
public:
    PathRefreshElement(int32_t id, const char* name) : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name))
    {
    }
    RECT GetBoundsAt(int32_t) override { return RECT{-120, -90, 120, 90}; }
    int32_t GetFirstExposedFrame() const override { return 0; }
    int32_t GetLastExposedFrame() const override { return (kPathRefreshKeys - 1) * kPathRefreshKeyGap; }
    void DrawFrame(CGraphicOps& ops, int32_t) override
    {
        VS_Canvas* canvas = ops.GetCanvas();
        const CM_RGBA c = ops.ColorFromRGB(0x202020);
        canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
        for (int32_t s = 0; s < kPathRefreshStrokes; ++s) {
            canvas->BeginLineStrip();
            const double y = -90.0 + 180.0 * s / kPathRefreshStrokes;
            for (int32_t i = 0; i < 16; ++i) {
                const double x = -120.0 + 16.0 * i;
                canvas->Vertex(UT_Vector3(x, y + 6.0 * std::sin(0.1 * x + s), 0.0));
            }
            canvas->End();
        }
    }
};

// One view of the scene on its own stand-in window and off-screen canvas.
struct PathRefreshView {
    PathRefreshView(CAnimationSetObj& set, SPO_SettingsMgr& settings, int32_t kind)
    {
        host.bounds = RECT{0, 0, kPathRefreshWidth, kPathRefreshHeight};
        handle = CSceneView_create(&set, &settings, kind);
        view = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(handle));
        if (kind != CSceneView::kCameraView)
            view->GetView()->SetZoomStep(-8);
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        CCanvasView_attachView(handle, host.Ref());
        auto* canvas = dynamic_cast<VS_CanvasGL*>(view->GetCanvas());
        ready = canvas && canvas->AttachToBitmap(kPathRefreshWidth, kPathRefreshHeight, 32);
        CCanvasView_initialize(handle);
    }
    ~PathRefreshView()
    {
        CCanvasView_detachView(handle);
        CCanvasView_delete(handle);
    }
    void Draw() { CCanvasView_draw(handle, 0, 0, kPathRefreshWidth, kPathRefreshHeight); }

    CanvasViewTestHost host;
    CCanvasViewRef handle = nullptr;
    CSceneView* view = nullptr;
    bool ready = false;
};

struct PathRefreshScene {
    PathRefreshScene()
    {
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        auto owned = NewScene(set.NewSceneId(), "Bench");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        const int32_t frames = (kPathRefreshKeys - 1) * kPathRefreshKeyGap + 1;
        AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Cam", 101, frames, 640, 480);
        camera->positionFB = 1500.0;
        scene->AddLevel(camera);
        peg = AS_PegLevelObj::Create("Peg", 110, frames);
        scene->AddLevel(peg);
        path = peg->GetSharedData()->GetPath();
        auto at = [](int32_t k) {
            return C3DPoint(float(-2000 + 20 * k), float(300 * std::sin(0.3 * k)), float(50 * std::cos(0.1 * k)));
        };
        double time = 0;
        path->MovePoint(0, at(0), time);
        path->MovePoint(1, at(kPathRefreshKeys - 1), time);
        int16_t index = -1;
        for (int32_t k = 1; k + 1 < kPathRefreshKeys; ++k)
            path->AddPoint(at(k), double(k * kPathRefreshKeyGap), index, k % 2 == 0);
        path->Invalidate();
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        for (int32_t e = 0; e < 4; ++e) {
            auto* element = new PathRefreshElement(120 + e, "Element");
            element->SetPositionFB(-100.0 * e);
            scene->AddLevel(element);
            order->ReparentNode(order->FindNode(120 + e), order->FindNode(110));
        }
        for (int32_t i = 0; i < scene->GetLevelCount(); ++i) {
            const int32_t node = order->FindNode(scene->GetLevelAtEntry(i)->GetLevelId());
            order->SetNodeFlag4(node, 1);
            order->SetNodeFlag5(node, 1);
        }
        scene->SetCameraLevel(camera);
        set.SetCurrentScene(scene);
        settings.SetShowPegs(1);
        settings.SetShowFrames(1);
        settings.SetCurrentFrame(kPathRefreshKey * kPathRefreshKeyGap);
        // The peg whose path is being edited is the selected one.
        SP_SelectionMgrObservable::Instance().Select(peg);
    }
    ~PathRefreshScene() { SP_SelectionMgrObservable::Instance().ClearSelection(); }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_PegLevelObj* peg = nullptr;
    CCatmullCurve* path = nullptr;
    SPO_SettingsMgr settings;
};

void BM_PathRefreshAtMouseUp(benchmark::State& state)
{
    PathRefreshScene scene;
    std::array<std::unique_ptr<PathRefreshView>, 3> views;
    for (int32_t kind = 0; kind < 3; ++kind) {
        views[size_t(kind)] = std::make_unique<PathRefreshView>(scene.set, scene.settings, kind);
        if (!views[size_t(kind)]->ready) {
            state.SkipWithError("no off-screen OpenGL here");
            return;
        }
    }
    auto drawAll = [&] {
        for (auto& v : views)
            v->Draw();
    };
    drawAll();
    if (int32_t(scene.path->GetPoints().size()) != kPathRefreshKeys || scene.path->IsDirty()) {
        state.SkipWithError("the views did not show the 200-key path");
        return;
    }
    // The axis the editor drags: east-west.
    C3DFunctionAdapter axis(0, scene.path);
    const double start = scene.path->GetPoint(kPathRefreshKey)->GetX();
    int64_t n = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        double value = start + 10.0 * double((++n % 8) - 4), frame = 0;
        axis.SetPointValue(int16_t(kPathRefreshKey), value, frame);
        const auto begin = std::chrono::steady_clock::now();
        SplineEditor_notifyPathChanged(&scene.set, scene.peg);
        drawAll();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (scene.path->IsDirty()) {
            state.SkipWithError("the views drew without sampling the moved path");
            return;
        }
    }
    constexpr int kUnchangedFrames = 5;
    const auto unchangedStart = std::chrono::steady_clock::now();
    for (int f = 0; f < kUnchangedFrames; ++f)
        drawAll();
    const double unchanged =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - unchangedStart).count() / kUnchangedFrames;
    const double refresh = state.iterations() ? seconds / double(state.iterations()) : 0.0;
    state.counters["ms_per_refresh"] = refresh * 1e3;
    state.counters["of_frame"] = refresh / kPathRefreshDisplayFrame;
    state.counters["ms_unchanged_views"] = unchanged * 1e3;
}

} // namespace

BENCHMARK(BM_PathRefreshAtMouseUp)->Unit(benchmark::kMillisecond)->Iterations(20);
