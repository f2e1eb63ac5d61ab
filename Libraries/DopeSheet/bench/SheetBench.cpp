/*
 * Times the sheet against two generated heavy scenes held in one shared Sheet fixture: attaching,
 * switching scene, cell notifications, selection moves, sound-wave drawing, and arrow keys with
 * thumbnails on. Each benchmark reuses the static Shared() sheet and attaches it when needed. Only
 * the sheet's own work is timed; timing pauses while the recording window's journal is counted and
 * cleared. Count turns iterations into a share of a display frame, and the journal's setText lines
 * into cells per second. Registration order matters: the thumbnail benchmarks run last, because
 * they turn thumbnails on for good and give some drawings real content.
 */
#include <benchmark/benchmark.h>

#include "support/RecordingDopeSheetWindow.h"

#include "Bridge/DS_SoundCellData.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Controls/DS_MakeDrawingThumbnail.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>

// The sheet against a heavy scene: 200 elements by 2,000 frames, drawings
// held 2 to 4 frames, one sound element. Every request goes to a window that
// writes it down, as the tests' window does. The "of_frame" counter is the
// share of a 16.7 ms display frame one operation takes.
// With thumbnails on, an arrow key's report and the idle step after it cost
// what is near the current cell, not the 400,000 cells of the scene.
namespace {

constexpr int kElements = 200;
constexpr int kFrames = 2000;
constexpr double kDisplayFrame = 0.0167;

// Builds 199 vector elements and then one sound element. Drawing names count up from "1", and each
// drawing is held 2 to 4 frames, drawn from a Mersenne Twister seeded per scene, so a seed gives
// the same scene on every run. E.g. holds of 3 and then 2 put drawing "1" on frames 0 to 2 and
// drawing "2" on frames 3 and 4.
CDopeSheetObj* AddGeneratedScene(CAnimationSetObj& set, const char* name, unsigned seed)
{
    auto* scene = new CDopeSheetObj();
    scene->Init(set.NewSceneId(), name, nullptr);
    std::mt19937 random(seed);
    for (int e = 0; e < kElements - 1; ++e) {
        AS_VectorGraphicLevelObj* level =
            AS_CreateVectorLevel(("E" + std::to_string(e)).c_str(), scene->NewLevelId());
        int drawing = 1;
        for (int frame = 0; frame < kFrames; ++drawing) {
            const int hold = 2 + int(random() % 3);
            const std::string drawingName = std::to_string(drawing);
            // The frame test stops the last hold from running past frame 1999.
            for (int i = 0; i < hold && frame < kFrames; ++i, ++frame)
                level->SetCellDrawing(drawingName.c_str(), frame);
        }
        scene->AddLevel(level);
    }
    scene->AddLevel(AS_CreateSoundLevel("Voice", scene->NewLevelId(), 24));
    set.AddScene(scene, -1);
    return scene;
}

struct Sheet {
    // Two scenes, so SwitchScene always has another to go to; the sheet starts on the first.
    Sheet()
    {
        first = AddGeneratedScene(set, "A", 1);
        second = AddGeneratedScene(set, "B", 2);
        set.SetCurrentScene(first);
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, &set);
    }
    // The sheet is detached in the destructor body, before any member is destroyed.
    ~Sheet() { sheet->Detach(&grid, nullptr); }

    CAnimationSetObj set;
    CDopeSheetObj* first = nullptr;
    CDopeSheetObj* second = nullptr;
    RecordingDopeSheetWindow window;
    DS_PelmoGridObservable grid;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
};

Sheet& Shared()
{
    // One static fixture for every benchmark, so state carries from one benchmark to the next in
    // registration order.
    static Sheet sheet;
    return sheet;
}

void Count(benchmark::State& state, int64_t cells)
{
    // kIsRate divides by elapsed seconds and kInvert turns the value over, so the counter is the
    // time per iteration over 0.0167 s. E.g. 4 ms per operation reads about 0.24.
    state.counters["of_frame"] =
        benchmark::Counter(double(state.iterations()) * kDisplayFrame, benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
    state.counters["cells_per_s"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
}

int64_t CellRequests(const RecordingDopeSheetWindow& window)
{
    int64_t cells = 0;
    for (const std::string& line : window.journal)
        cells += line.rfind("setText", 0) == 0 ? 1 : 0;
    return cells;
}

void Attach(benchmark::State& state)
{
    Sheet& s = Shared();
    s.sheet->Detach(&s.grid, nullptr);
    s.set.SetCurrentScene(s.first);
    int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.sheet->Detach(&s.grid, nullptr);
        // A fresh window for each iteration, so its journal holds only this attach's requests.
        s.window = RecordingDopeSheetWindow();
        // The window's own bookkeeping is not the sheet's cost.
        s.window.journal.reserve(2'000'000);
        state.ResumeTiming();
        // Only SetDocument is timed.
        s.sheet->SetDocument(&s.grid, nullptr);
        state.PauseTiming();
        cells += CellRequests(s.window);
        state.ResumeTiming();
    }
    Count(state, cells);
}

void Attached(Sheet& s)
{
    if (!s.sheet->IsAttached())
        s.sheet->SetDocument(&s.grid, nullptr);
}

void SwitchScene(benchmark::State& state)
{
    Sheet& s = Shared();
    Attached(s);
    int64_t cells = 0;
    for (auto _ : state) {
        // Alternates between index 0 and 1 on each iteration.
        s.sheet->SelectScene(s.sheet->GetCurrentSceneIndex() == 0 ? 1 : 0);
        state.PauseTiming();
        cells += CellRequests(s.window);
        s.window.journal.clear();
        state.ResumeTiming();
    }
    Count(state, cells);
}

void RenameCell(benchmark::State& state)
{
    Sheet& s = Shared();
    Attached(s);
    CDopeSheetObj* scene = s.set.GetCurrentScene();
    auto* level = static_cast<AS_VectorGraphicLevelObj*>(scene->GetDSCompositionOrder()->GetLevelAt(100));
    // A cells record for frame 1000 of column 100; SetCell takes the frame first, then the column.
    AS_DopeSheetUpdateData record;
    record.kind = AS_DopeSheetUpdateData::kCells;
    record.reason = AS_DopeSheetUpdateData::kCellNoteChanged;
    record.object = level;
    record.cells = AS_CellIterator(scene, scene->GetDSCompositionOrder());
    record.cells.SetCell(1000, 100);
    int64_t cells = 0;
    int n = 0;
    for (auto _ : state) {
        // Alternating "x" and "y" makes each iteration a real change of the cell.
        level->SetCellDrawing((n++ % 2 ? "x" : "y"), 1000);
        s.set.GetDopeSheetNotifProxy()->Notify(record, nullptr);
        state.PauseTiming();
        cells += CellRequests(s.window);
        s.window.journal.clear();
        state.ResumeTiming();
    }
    Count(state, cells);
}

void RefreshColumn(benchmark::State& state)
{
    Sheet& s = Shared();
    Attached(s);
    CDopeSheetObj* scene = s.set.GetCurrentScene();
    // A cells record with no cell range, naming column 100's element as its object.
    AS_DopeSheetUpdateData record;
    record.kind = AS_DopeSheetUpdateData::kCells;
    record.reason = AS_DopeSheetUpdateData::kCellRelabelled;
    record.object = scene->GetDSCompositionOrder()->GetLevelAt(100);
    int64_t cells = 0;
    for (auto _ : state) {
        s.set.GetDopeSheetNotifProxy()->Notify(record, nullptr);
        state.PauseTiming();
        cells += CellRequests(s.window);
        s.window.journal.clear();
        state.ResumeTiming();
    }
    Count(state, cells);
}

void ArrowKeySelection(benchmark::State& state)
{
    Sheet& s = Shared();
    Attached(s);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % kFrames;
        // The window reports the current cell and a selection of it, which the grid passes on to
        // the sheet.
        s.window.current = {50, row};
        s.window.shownSelection = {50, row, 51, row + 1};
        s.grid.NotifySelectionChanged(nullptr, false);
        state.PauseTiming();
        s.window.journal.clear();
        state.ResumeTiming();
    }
    // Zero cells: only the share of a display frame is reported.
    Count(state, 0);
}

// Thumbnails on: the drawings of the columns around the selected one are
// real vector drawings (a few lines in one colour), drawn into the cells'
// pictures as the program draws them; the others have no content.
constexpr int kArrowColumn = 50;
constexpr int64_t kLineColor = 4242;

GR_VectorDrawingObj* LinesDrawing(int seed)
{
    // Eight straight strokes in kLineColor; the seed moves the start points, so neighbouring
    // frames differ.
    auto* drawing = new GR_VectorDrawingObj();
    auto* layer = new GR_Layer;
    drawing->InsertLayer(layer, 0);
    for (int i = 0; i < 8; ++i) {
        GR_BezierPath2d path;
        path.AddLine(GR_Point2d(i * 10.0, (seed % 7) * 3.0), GR_Point2d(100.0 - i * 5.0, 80.0 + i * 2.0));
        auto* stroke = new GR_VectorStroke(path);
        stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorOnly, uint64_t(kLineColor), 2.0);
        // A stroke the layer refuses is deleted here; otherwise the layer keeps it.
        if (!layer->AddStroke(stroke))
            delete stroke;
    }
    return drawing;
}

void ShowThumbnails(Sheet& s)
{
    Attached(s);
    // Runs its setup only once, since thumbnails then stay on for the rest of the run.
    if (s.sheet->IsShowingThumbnails())
        return;
    // The cache makes its pictures through DS_MakeDrawingThumbnail.
    DS_ThumbnailCache::InstallDrawer(DS_MakeDrawingThumbnail);
    CDopeSheetObj* scene = s.set.GetCurrentScene();
    AS_CompositionOrder* order = scene->GetDSCompositionOrder();
    // Columns 45 to 55 get content, the arrow column and five on each side.
    for (int column = kArrowColumn - 5; column <= kArrowColumn + 5; ++column) {
        auto* level = static_cast<AS_VectorGraphicLevelObj*>(order->GetLevelAt(column));
        for (int frame = 0; frame < kFrames; ++frame) {
            AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
            // Only drawings without content get new strokes, so held frames share the first one
            // given.
            if (drawing && !drawing->GetDrawing())
                drawing->SetDrawing(LinesDrawing(frame));
        }
    }
    s.sheet->ToggleThumbnails();
    // The requests made by turning thumbnails on are not counted.
    s.window.journal.clear();
}

// One arrow key: the window's selection report (with the walk it starts)
// and the idle step that follows it. `waiting`: a colour every drawing of
// the columns around uses was just edited, so that each step draws a
// picture besides checking the current cell.
void ArrowKeyWithThumbnails(benchmark::State& state, bool waiting)
{
    Sheet& s = Shared();
    ShowThumbnails(s);
    if (waiting) {
        // Notifying the colour editor with kLineColor, which every stroke of the columns around
        // uses, leaves cells waiting in the queue.
        OB_ObservableUpdateData edit;
        edit.colorId = kLineColor;
        CM_ColorEditorObservable::Instance().Notify(edit);
    }
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % kFrames;
        s.window.current = {kArrowColumn, row};
        s.window.shownSelection = {kArrowColumn, row, kArrowColumn + 1, row + 1};
        s.grid.NotifySelectionChanged(nullptr, false);
        // Each iteration is one report plus the idle step after it.
        s.sheet->OnIdle();
        state.PauseTiming();
        s.window.journal.clear();
        state.ResumeTiming();
    }
    Count(state, 0);
}

void ArrowKeyThumbnailsQuiet(benchmark::State& state) { ArrowKeyWithThumbnails(state, false); }
void ArrowKeyThumbnailsWaiting(benchmark::State& state) { ArrowKeyWithThumbnails(state, true); }

// Ten seconds of a stereo 1 kHz tone at 44.1 kHz, as a WAV file.
UT_String WriteToneFile()
{
    // Each frame holds two 16-bit channels, so it takes 4 bytes.
    constexpr uint32_t rate = 44100, frames = rate * 10, bytes = frames * 4;
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "tone.wav";
    std::ofstream out(path.str(), std::ios::binary);
    auto put32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 bytes of header left plus the
    // samples.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk: 16 bytes long, PCM (1), 2 channels, the rate, byte rate of rate times 4,
    // block of 4 bytes, 16 bits.
    put32(16);
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // The left channel peaks at 20000 and the right at half that.
        const auto v = static_cast<int16_t>(20000 * std::sin(2 * M_PI * 1000 * i / rate));
        put16(uint16_t(v));
        put16(uint16_t(v / 2));
    }
    return path;
}

// Sound cells of 100 x 22 points drawn on Cairo, as the window's sound cell
// draws them: per second, and a 1920 x 1080 screen of them (19 x 49 cells)
// as a share of a display frame.
void DrawSoundCells(benchmark::State& state)
{
    // 19 cells across and 49 down make 931 cells on one screen.
    constexpr int width = 100, height = 22, screenCells = (1920 / width) * (1080 / height);
    Sheet& s = Shared();
    // The tone is added to the shared first scene.
    auto* level = AS_CreateSoundLevel("Tone", s.first->NewLevelId(), 24);
    s.first->AddLevel(level);
    const UT_String path = WriteToneFile();
    level->ImportSound(path, 0);
    std::vector<_SoundCellData> cells;
    for (int32_t frame = 0; frame < 240; ++frame) {
        _SoundCellData data;
        UT_String text;
        // Only frames whose sound cell data could be built are drawn.
        if (s.sheet->BuildSoundCellData(level, frame, data, text))
            cells.push_back(data);
    }
    if (cells.empty()) {
        state.SkipWithError("the tone could not be imported");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    size_t next = 0;
    for (auto _ : state) {
        DS_DopeSheetViewImpl::DrawSoundWave(context, &cells[next], width, height, 0, 0);
        // Cycles through the built cells so that every waveform gets drawn.
        next = (next + 1) % cells.size();
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    state.counters["cells_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Time per cell times 931, over 0.0167 s: the share of a display frame a full screen of cells
    // takes.
    state.counters["screen_of_frame"] = benchmark::Counter(
        double(state.iterations()) * kDisplayFrame / screenCells,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    UT_DeleteFile(path);
}

BENCHMARK(Attach)->Unit(benchmark::kMillisecond)->Iterations(5);
// Six switches, an even count, leave the sheet on the scene it started with.
BENCHMARK(SwitchScene)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(RenameCell)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrowKeySelection)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawSoundCells)->Unit(benchmark::kMicrosecond);
// Last: thumbnails stay on from here.
BENCHMARK(ArrowKeyThumbnailsQuiet)->Unit(benchmark::kMillisecond);
// Runs after the quiet case, with thumbnails already on.
BENCHMARK(ArrowKeyThumbnailsWaiting)->Unit(benchmark::kMillisecond);

} // namespace
