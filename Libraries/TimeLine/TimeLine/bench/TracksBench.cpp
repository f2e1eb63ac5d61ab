/*
 * Times four operations of the timeline tracks view with Google Benchmark against one heavy scene:
 * rebuilding the layer list after a one-cell edit, drawing the visible area, stepping the current
 * frame with its partial redraw, and one step of a track-move preview. Shared builds the scene,
 * layer list, tracks view and a 1920 by 1080 cairo image surface once, and every case reuses them.
 * MovePreviewStep clears the selection it makes before returning. Each iteration flushes the
 * surface so that the timed drawing has finished.
 */
#include <benchmark/benchmark.h>

#include "Composition/AS_SPCompositionOrder.h"
#include "Document/TL_PelmoLayerList.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Tracks/TL_TracksViewImpl.h"
#include "Cursors/NSCursorRef.h"
#include "Drop/DD_DragMessage.h"

#include <cairo.h>

#include <memory>
#include <string>

// The timeline against a heavy scene: 200 elements over 2,000 frames (176
// drawing elements with a new drawing every 3 frames, 20 pegs carrying 8 of
// them each, 4 sounds), all pegs expanded. The "of_frame" counter is the
// share of a 16.7 ms display frame one operation takes.
namespace {

constexpr int kDrawings = 176;
constexpr int kPegs = 20;
constexpr int kSounds = 4;
constexpr int kFrames = 2000;
constexpr double kDisplayFrame = 0.0167;

struct Timeline {
    Timeline()
    {
        scene = new CDopeSheetObj();
        scene->Init(set.NewSceneId(), "Heavy", nullptr);
        for (int e = 0; e < kDrawings; ++e) {
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(("E" + std::to_string(e)).c_str(), scene->NewLevelId());
            for (int frame = 0; frame < kFrames; ++frame)
                level->SetCellDrawing(std::to_string(frame / 3 + 1).c_str(), frame);
            scene->AddLevel(level);
            if (e == 0)
                first = level;
        }
        for (int p = 0; p < kPegs; ++p) {
            AS_PegLevelObj* peg = AS_PegLevelObj::Create(("P" + std::to_string(p)).c_str(), scene->NewLevelId(), kFrames);
            scene->AddLevel(peg);
            pegIds[p] = peg->GetLevelId();
        }
        for (int s = 0; s < kSounds; ++s)
            scene->AddLevel(AS_CreateSoundLevel(("S" + std::to_string(s)).c_str(), scene->NewLevelId(), 24));
        set.AddScene(scene, -1);
        set.SetCurrentScene(scene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        for (int p = 0; p < kPegs; ++p) {
            for (int c = 0; c < 8; ++c) {
                // Peg p takes the drawings whose ids are first's id plus p * 8 + c, so peg 2 takes
                // first + 16 to first + 23, and 160 of the 176 drawings get a peg.
                const int child = order->FindNode(first->GetLevelId() + p * 8 + c);
                order->ReparentNode(child, order->FindNode(pegIds[p]));
            }
        }
        // The selection manager gets the set before the layer list is attached to both of them.
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        list.SetDocument(&set, &SP_SelectionMgrObservable::Instance(), nullptr);
        tracks.SetLayerList(&list);
        // Frames are 13 pixels wide; the drag preview case aims at column centres using this
        // width.
        tracks.SetFrameWidth(13);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
        context = cairo_create(surface);
    }
    ~Timeline()
    {
        list.SetDocument(nullptr, nullptr, nullptr);
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }

    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* first = nullptr;
    int pegIds[kPegs] = {};
    TL_PelmoLayerList list{nullptr};
    TL_TracksViewImpl tracks{10};
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
};

Timeline& Shared()
{
    // Built on first use and shared by every case for the rest of the run.
    static Timeline timeline;
    return timeline;
}

void Count(benchmark::State& state)
{
    // kIsRate divides by elapsed seconds and kInvert turns that around, giving seconds per
    // iteration over 16.7 ms, so 4.2 ms per operation shows as about 0.25.
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RebuildAfterOneCell(benchmark::State& state)
{
    Timeline& t = Shared();
    int frame = 0;
    for (auto _ : state) {
        // The document's own edit is not the timeline's cost.
        state.PauseTiming();
        // Frame 100 of the first drawing alternates between drawings 1 and 2, so each rebuild
        // follows a real change.
        t.first->SetCellDrawing((frame % 2) ? "1" : "2", 100);
        ++frame;
        state.ResumeTiming();
        t.list.Rebuild();
    }
    Count(state);
    state.counters["layers"] = t.list.GetLayerCount();
}

void DrawFullArea(benchmark::State& state)
{
    Timeline& t = Shared();
    // The tracks area is 18 pixels per row tall, while only a screen's worth of it is visible.
    const NSRect bounds{0, 0, 1920, float(18 * t.list.GetRowCount())};
    const NSRect visible{0, 0, 1920, 1080};
    for (auto _ : state) {
        t.tracks.Draw(t.context, bounds, visible, false, false);
        t.tracks.DrawCurrentFrame(t.context, visible);
        cairo_surface_flush(t.surface);
    }
    Count(state);
}

void CurrentFrameStep(benchmark::State& state)
{
    Timeline& t = Shared();
    const NSRect bounds{0, 0, 1920, float(18 * t.list.GetRowCount())};
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % 140;
        t.tracks.SetCurrentFrame(frame, 0);
        // Only the change's horizontal extent is kept; it is stretched over the screen's full
        // height.
        NSRect change = t.tracks.GetCurrentFrameChangeRect(NSRect{});
        change.y = 0;
        change.height = 1080;
        t.tracks.Draw(t.context, bounds, change, false, false);
        t.tracks.DrawCurrentFrame(t.context, NSRect{0, 0, 1920, 1080});
        cairo_surface_flush(t.surface);
    }
    Count(state);
}

// One step of the tracks' own drag of every layer, whole: the pointer one
// column further previews the move on every bar, then the view redraws
// what it shows.
void MovePreviewStep(benchmark::State& state)
{
    Timeline& t = Shared();
    t.list.SelectAll();
    if (!t.list.CanMoveTracks()) {
        state.SkipWithError("the selection cannot move");
        return;
    }
    t.tracks.StartDrag(nullptr);
    const NSRect bounds{0, 0, 1920, float(18 * t.list.GetRowCount())};
    const NSRect visible{0, 0, 1920, 1080};
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 100;
        // The x is the middle of a 13-pixel column, and the column differs on every iteration,
        // wrapping from 99 to 0, so each update previews a move.
        t.tracks.DragUpdated(DD_DragMessage(0, 0, 0, 0, column * 13 + 6, 40), nullptr);
        t.tracks.Draw(t.context, bounds, visible, false, false);
        cairo_surface_flush(t.surface);
    }
    Count(state);
    // Leaving, then ending with the drop result that StartDrag reset, closes the drag; the
    // selection is then cleared for the other cases.
    t.tracks.DragExited();
    t.tracks.EndDrag(nullptr);
    t.list.SelectNone();
}

} // namespace

// The bench has no views to give cursor rectangles to.
void NSViewRef_addCursorRect(NSViewRef, NSCursorRef, RECT) {}

// Each case reports milliseconds per iteration.
BENCHMARK(RebuildAfterOneCell)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawFullArea)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentFrameStep)->Unit(benchmark::kMillisecond);
BENCHMARK(MovePreviewStep)->Unit(benchmark::kMillisecond);
