/*
 * Builds one heavy scene and its timeline widgets once, then times how long they take to reload
 * and repaint. HeavyTimeline ties everything together: the document feeds the layer list, the list
 * feeds both the data source and the two track implementations, and the data source feeds the
 * outline and both tracks views. One function-local instance serves both benchmarks, so each
 * benchmark sees any state the one before it left. CountFrames turns a benchmark's total time into
 * the share of a display frame that each iteration takes.
 */
#include <benchmark/benchmark.h>

#include "Composition/AS_SPCompositionOrder.h"
#include "Document/TL_LayerListEntryPoints.h"
#include "Document/TL_PelmoLayerList.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Tracks/TL_TracksViewImpl.h"

#include "ExtentedOutlineView.h"
#include "TL_DataSource.h"
#include "TL_TracksView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

// The timeline window's views against a heavy scene, on the offscreen
// platform: 200 elements over 2,000 frames (176 drawing elements with a new
// drawing every 3 frames, 20 pegs carrying 8 of them each, 4 sounds), all
// pegs open, a range of 100 layers selected. One window update hands the
// layer list to the outline again, reloads it (its expansion and selection
// as the list has them) and paints the outline and both tracks panes at
// 1920 x 1080. "of_frame" is the share of a 16.7 ms display frame.
namespace {

constexpr int kBenchDrawings = 176;
constexpr int kBenchPegs = 20;
constexpr int kBenchSounds = 4;
constexpr int kBenchFrames = 2000;
constexpr double kBenchDisplayFrame = 0.0167;

struct HeavyTimeline {
    HeavyTimeline()
    {
        scene = new CDopeSheetObj();
        scene->Init(set.NewSceneId(), "Heavy", nullptr);
        AS_VectorGraphicLevelObj* first = nullptr;
        for (int e = 0; e < kBenchDrawings; ++e) {
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(("E" + std::to_string(e)).c_str(), scene->NewLevelId());
            // The cell name is frame / 3 + 1, so frames 0 to 2 show "1" and frames 3 to 5 show
            // "2". Frame 1999 shows "667".
            for (int frame = 0; frame < kBenchFrames; ++frame)
                level->SetCellDrawing(std::to_string(frame / 3 + 1).c_str(), frame);
            scene->AddLevel(level);
            if (e == 0)
                first = level;
        }
        int pegIds[kBenchPegs] = {};
        for (int p = 0; p < kBenchPegs; ++p) {
            AS_PegLevelObj* peg = AS_PegLevelObj::Create(("P" + std::to_string(p)).c_str(), scene->NewLevelId(), kBenchFrames);
            scene->AddLevel(peg);
            pegIds[p] = peg->GetLevelId();
        }
        for (int s = 0; s < kBenchSounds; ++s)
            scene->AddLevel(AS_CreateSoundLevel(("S" + std::to_string(s)).c_str(), scene->NewLevelId(), 24));
        set.AddScene(scene, -1);
        set.SetCurrentScene(scene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        // The drawing levels are taken to have consecutive ids starting at the first one. Peg p
        // takes ids first + 8p through first + 8p + 7, so 160 of the 176 drawings get a parent and
        // the last 16 stay at the top level.
        for (int p = 0; p < kBenchPegs; ++p)
            for (int c = 0; c < 8; ++c)
                order->ReparentNode(order->FindNode(first->GetLevelId() + p * 8 + c), order->FindNode(pegIds[p]));
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        list.SetDocument(&set, &SP_SelectionMgrObservable::Instance(), nullptr);
        for (TL_TracksViewImpl* impl : {&tracksImpl, &extraImpl}) {
            impl->SetLayerList(&list);
            impl->SetFrameWidth(13);
        }
        // The selection is made before the data source and the outline get the list, so the first
        // reloadData already shows it.
        TL_LayerList_selectRowRange(&list, 20, 119);
        dataSource.setPelmoLayerList(&list);
        outline.setDataSource(&dataSource);
        outline.resize(300, 1080);
        for (TL_TracksView* view : {&tracks, &extra}) {
            view->SetDataSource(&dataSource);
            view->resize(1920, 1080);
        }
        tracks.SetImplementation(&tracksImpl);
        extra.SetImplementation(&extraImpl);
        outline.reloadData();
    }
    // The list's document, selection manager and third argument are cleared here, in the body.
    // This runs before any member is destroyed, so the list gives up the set while the set still
    // exists.
    ~HeavyTimeline() { list.SetDocument(nullptr, nullptr, nullptr); }

    // Every pane renders onto the same canvas and overwrites what the pane before it drew. The
    // outline, at 300 pixels wide, covers only the left strip.
    void Paint(QWidget& view)
    {
        QPainter painter(&canvas);
        view.render(&painter, QPoint(), QRegion(0, 0, 1920, 1080));
    }

    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    TL_PelmoLayerList list{nullptr};
    TL_TracksViewImpl tracksImpl{10};
    TL_TracksViewImpl extraImpl{10};
    TL_DataSource dataSource;
    ExtentedOutlineView outline;
    TL_TracksView tracks;
    TL_TracksView extra;
    QImage canvas{1920, 1080, QImage::Format_ARGB32_Premultiplied};
};

// Built on the first call only; later calls and the second benchmark reuse the same widgets.
HeavyTimeline& SharedHeavyTimeline()
{
    static HeavyTimeline timeline;
    return timeline;
}

void CountFrames(benchmark::State& state)
{
    // kIsRate divides iterations × 0.0167 by the elapsed seconds, and kInvert flips the result.
    // For example, 40 iterations in 0.334 s gives 0.668 / 0.334 = 2, which inverts to 0.5 of a
    // frame per iteration.
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kBenchDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WindowUpdate(benchmark::State& state)
{
    HeavyTimeline& t = SharedHeavyTimeline();
    for (auto _ : state) {
        // The list is handed over again on every iteration, so each reload starts from a fresh
        // hand-over.
        t.dataSource.setPelmoLayerList(&t.list);
        t.outline.reloadData();
        t.extra.ReloadData();
        t.tracks.ReloadData();
        t.Paint(t.outline);
        t.Paint(t.extra);
        t.Paint(t.tracks);
    }
    CountFrames(state);
    state.counters["rows"] = TL_LayerList_countRows(&t.list);
}

void OutlineReloadAndSynchronize(benchmark::State& state)
{
    HeavyTimeline& t = SharedHeavyTimeline();
    for (auto _ : state) {
        t.dataSource.setPelmoLayerList(&t.list);
        t.outline.reloadData();
    }
    CountFrames(state);
}

} // namespace

BENCHMARK(WindowUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(OutlineReloadAndSynchronize)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // qputenv always replaces any platform set in the environment, so these runs use the offscreen
    // platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
