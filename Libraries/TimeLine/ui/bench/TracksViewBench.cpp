/*
 * Times one ruler-over-tracks pane under Google Benchmark. The pane is built on first use and
 * shared by both benchmarks, so the second one runs on a pane already laid out and painted.
 * RepaintTracksAndRuler repaints the visible tracks and the whole ruler. CurrentFrameStep moves
 * the current frame and flushes the resulting updates. Count turns the iteration count into the
 * of_frame share.
 */
#include <benchmark/benchmark.h>

#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "TL_TimelineRuler.h"
#include "TL_TracksScroller.h"
#include "TL_TracksView.h"
#include "Timeline/TL_TimelineEntryPoints.h"
#include "Tracks/TL_TracksViewImpl.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>
#include <string>

// One timeline pane (ruler over tracks) at 1920 x 1080 on the offscreen
// platform, over 200 drawing elements of 2,000 frames. The "of_frame"
// counter is the share of a 16.7 ms display frame one operation takes.
namespace {

constexpr int kElements = 200;
constexpr int kFrames = 2000;
constexpr double kDisplayFrame = 0.0167;

// QApplication keeps references to argc and argv, so they are static. The offscreen platform is
// set only when none is set already, before the application exists.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The application object comes before any widget.
struct WithApp {
    WithApp() { App(); }
};

// The base class is built before the members, so QApplication exists before `window` is
// constructed.
struct Pane : WithApp {
    Pane()
    {
        auto* scene = new CDopeSheetObj();
        scene->Init(set.NewSceneId(), "Heavy", nullptr);
        for (int e = 0; e < kElements; ++e) {
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(("E" + std::to_string(e)).c_str(), scene->NewLevelId());
            for (int frame = 0; frame < kFrames; ++frame)
                level->SetCellDrawing(std::to_string(frame / 3 + 1).c_str(), frame);
            scene->AddLevel(level);
        }
        set.AddScene(scene, -1);
        set.SetCurrentScene(scene);
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        timeline = TL_Timeline_create(nullptr);
        TL_Timeline_setDocument(timeline, &set, &settings);
        impl = TL_Timeline_tracksViewImpl(timeline);
        TL_TracksViewImpl_setFrameWidth(impl, 13);

        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ruler = new TL_TimelineRuler;
        ruler->setFixedHeight(22);
        scroller = new TL_TracksScroller;
        view = new TL_TracksView;
        scroller->SetTracksView(view);
        layout->addWidget(ruler);
        layout->addWidget(scroller);
        ruler->SetTracksView(view);
        ruler->SetImplementation(impl);
        view->SetImplementation(impl);
        window.resize(1920, 1080);
        window.show();
        // Events are processed so that the layout sizes the viewport before SetDataSource's reload
        // reads its width.
        QApplication::processEvents();
        view->SetDataSource(reinterpret_cast<TL_DataSource*>(&dataSourceStandIn));
        QApplication::processEvents();
    }

    CAnimationSetObj set;
    SPO_SettingsMgr settings;
    TL_Timeline* timeline = nullptr;
    TL_TracksViewImpl* impl = nullptr;
    int dataSourceStandIn = 0;
    QWidget window;
    TL_TimelineRuler* ruler = nullptr;
    TL_TracksScroller* scroller = nullptr;
    TL_TracksView* view = nullptr;
};

Pane& Shared()
{
    // The pane is never deleted, so it lives for the rest of the run.
    static Pane* pane = new Pane;
    return *pane;
}

void Count(benchmark::State& state)
{
    // kIsRate divides by elapsed seconds and kInvert inverts the result, giving seconds per
    // operation over 16.7 ms. At 8.35 ms per operation the value is 0.5.
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RepaintTracksAndRuler(benchmark::State& state)
{
    Pane& p = Shared();
    for (auto _ : state) {
        p.view->repaint(p.view->VisibleRect());
        p.ruler->repaint();
    }
    Count(state);
    state.counters["rows"] = TL_TracksViewImpl_contentHeight(p.impl) / 18;
    state.counters["width"] = p.view->width();
}

void CurrentFrameStep(benchmark::State& state)
{
    Pane& p = Shared();
    int frame = 0;
    for (auto _ : state) {
        // The frame cycles through 1 to 139 and then 0.
        frame = (frame + 1) % 140;
        p.impl->SetCurrentFrame(frame, 0);
        p.view->UpdateCurrentFrame();
        p.ruler->UpdateCurrentFrame();
        // Flushing the posted update events makes each iteration include the repaint it caused.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QApplication::processEvents();
    }
    Count(state);
}

} // namespace

BENCHMARK(RepaintTracksAndRuler)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentFrameStep)->Unit(benchmark::kMillisecond);
