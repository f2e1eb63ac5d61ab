// A paint click must feel instant on a full drawing. One click is the
// tool's own work: the pick under the pointer, the closed area around it
// and the fill, as one named edit with its undo snapshots. Drawings of 100
// and of 10,000 strokes: closed squares whose four sides lie in four
// layers (the area is traced across layers and built as a region), against
// the same squares in one layer (a plain contour lookup). Prints the
// milliseconds per click and the ratios after the benchmark table, and what
// of a click the undo record's copy of the whole layer takes.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Command/DT_VectorDrawingCommand.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_BasePaintTool.h"
#include "Tools/DT_PaintPick.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Files/CMemFile.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kPaintBenchStep = 10.0;
constexpr double kPaintBenchSide = 6.0;

// Milliseconds per click by (stroke count, layered).
std::map<std::pair<int, int>, double> g_PaintBenchMilliseconds;
// Milliseconds per undo copy of the one layer, by stroke count.
std::map<int, double> g_PaintBenchSnapshotMilliseconds;

// side x side squares; each square's four sides are strokes of layers 0 to
// 3 when layered, else all of layer 0.
std::unique_ptr<GR_VectorDrawingObj> PaintBenchDrawing(int side, bool layered)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    DT_CurrentDrawingAccess access;
    access.SetDrawing(drawing.get());
    std::vector<std::vector<GR_StrokeData*>> layers(layered ? 4 : 1);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double x = j * kPaintBenchStep, y = i * kPaintBenchStep, s = kPaintBenchSide;
            const GR_Point2d corners[5] = {GR_Point2d(x, y), GR_Point2d(x + s, y), GR_Point2d(x + s, y + s),
                                           GR_Point2d(x, y + s), GR_Point2d(x, y)};
            for (int k = 0; k < 4; ++k) {
                auto* data = new GR_StrokeData();
                data->path.AddLine(corners[k], corners[k + 1]);
                data->lineStyle = GR_LineStyle(3, 5, 1.0);
                layers[layered ? size_t(k) : 0].push_back(data);
            }
        }
    }
    for (auto& strokes : layers)
        access.AddStrokesAsNewLayer(strokes, nullptr);
    return drawing;
}

class PaintBenchClicker {
public:
    PaintBenchClicker() : m_context(nullptr, &m_options, nullptr)
    {
        // The drawing of 50 x 50 squares in a view of 1000 pixels.
        m_ops.SetViewRect(RECT{0, 0, 1000, 1000});
        m_ops.SetFieldSize(500);
        m_ops.SetCenter(250.0, 250.0);
        m_ops.UpdateViewMatrices();
        m_context.SetOwner(&m_ops);
    }

    // One click at the world point, as the paint tool makes it.
    void Click(GR_VectorDrawingObj& drawing, const GR_Point2d& at, uint64_t colorId)
    {
        m_context.GetPenStyle().colorId = colorId;
        DT_CurrentDrawingAccess& access = m_context.GetAccessAsIs();
        access.SetDrawing(&drawing);
        access.BeginCommand("Paint Tool", nullptr, &m_history);
        const GR_Point2d device = m_ops.WorldToDevice(at);
        const POINT pointer{int32_t(device.x), int32_t(device.y)};
        const DT_PaintPick pick = DT_PickPaintedAt(drawing, m_ops, pointer);
        m_tool.PaintRegion(m_context, &drawing, pick.region, at, at, DT_BasePaintTool::kPaint);
        access.EndCommand();
    }

private:
    CGraphicOps m_ops;
    DT_ToolOptions m_options;
    DT_VectorToolContext m_context;
    UT_UndoRedoManager m_history;
    DT_PaintTool m_tool;
};

// Square centres in a scattered order.
std::vector<GR_Point2d> PaintBenchTargets(int side)
{
    std::vector<GR_Point2d> targets;
    const int count = side * side;
    for (int k = 0; k < count; ++k) {
        const int cell = int((int64_t(k) * 7919) % count);
        const int i = cell / side, j = cell % side;
        targets.emplace_back(j * kPaintBenchStep + 0.5 * kPaintBenchSide + 0.3,
                             i * kPaintBenchStep + 0.5 * kPaintBenchSide + 0.2);
    }
    return targets;
}

void PaintBench(benchmark::State& state)
{
    const int side = int(state.range(0));
    const bool layered = state.range(1) != 0;
    PaintBenchClicker clicker;
    std::unique_ptr<GR_VectorDrawingObj> drawing = PaintBenchDrawing(side, layered);
    const std::vector<GR_Point2d> targets = PaintBenchTargets(side);
    size_t k = 0;
    double spent = 0.0;
    int64_t clicks = 0;
    for (auto _ : state) {
        if (k == targets.size()) {
            // Every square is painted: a fresh drawing, so that each click
            // paints an area not painted before.
            state.PauseTiming();
            drawing = PaintBenchDrawing(side, layered);
            k = 0;
            state.ResumeTiming();
        }
        const auto started = std::chrono::steady_clock::now();
        clicker.Click(*drawing, targets[k++], 42);
        spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++clicks;
    }
    g_PaintBenchMilliseconds[{side * side * 4, layered ? 1 : 0}] = clicks ? spent / double(clicks) : 0.0;
    state.counters["strokes"] = double(side) * side * 4;
}

// The copy of the layer that a click's undo record keeps: the whole layer,
// as it is before the click, however little the click changes.
void PaintBenchSnapshot(benchmark::State& state)
{
    const int side = int(state.range(0));
    std::unique_ptr<GR_VectorDrawingObj> drawing = PaintBenchDrawing(side, false);
    GR_Layer& layer = *drawing->GetLayer(0);
    double spent = 0.0;
    int64_t copies = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::unique_ptr<CMemFile> snapshot = DT_VectorDrawingCommand::SaveLayerSnapshot(layer);
        spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        bytes = snapshot->GetLength();
        ++copies;
        benchmark::DoNotOptimize(snapshot);
    }
    g_PaintBenchSnapshotMilliseconds[side * side * 4] = copies ? spent / double(copies) : 0.0;
    state.counters["strokes"] = double(side) * side * 4;
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(PaintBenchSnapshot)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBench)
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int strokes : {100, 10000}) {
        const auto layered = g_PaintBenchMilliseconds.find({strokes, 1});
        const auto flat = g_PaintBenchMilliseconds.find({strokes, 0});
        if (layered == g_PaintBenchMilliseconds.end() || flat == g_PaintBenchMilliseconds.end())
            continue;
        std::printf("\nPaint click on %d strokes: %.3f ms across 4 layers, %.3f ms in one layer; ratio %.2f\n",
                    strokes, layered->second, flat->second, flat->second > 0.0 ? layered->second / flat->second : 0.0);
        const auto snapshot = g_PaintBenchSnapshotMilliseconds.find(strokes);
        if (snapshot != g_PaintBenchSnapshotMilliseconds.end() && flat->second > 0.0)
            std::printf("Undo copy of the one layer: %.3f ms, %.0f %% of its click\n", snapshot->second,
                        100.0 * snapshot->second / flat->second);
    }
    benchmark::Shutdown();
    return 0;
}
