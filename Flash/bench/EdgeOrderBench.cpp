// Optimising and ordering one drawing of many unconnected strokes: the time
// per stroke should not grow with the stroke count (5,000 strokes cost about
// ten times 500, not a hundred times).

#include "Access/DT_CurrentDrawingAccess.h"
#include "Export/FL_DrawingOptimizer.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Short curved strokes, one in each cell of a square grid, so that none
// meets another; cells are filled in a shuffled order so that the layer's
// stroke order says nothing about where a stroke lies.
std::vector<GR_StrokeData> MakeStrokes(int count)
{
    // A fixed seed gives every run, and both benchmarks, the same strokes.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, 4.0);
    // Side is the ceiling of the square root, so the grid has at least count cells: 500 strokes
    // give side 23 and 529 cells, and the last 29 shuffled cells stay empty.
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<int> cells(size_t(side) * size_t(side));
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = int(i);
    std::shuffle(cells.begin(), cells.end(), random);
    std::vector<GR_StrokeData> strokes;
    for (int i = 0; i < count; ++i) {
        // Cells are 20 units apart; a stroke reaches from its cell corner to at most 4 + 13 = 17
        // in x and from -2 to 4 + 10 = 14 in y, so strokes in neighbouring cells never touch.
        const double x = (cells[size_t(i)] % side) * 20.0 + jitter(random);
        const double y = (cells[size_t(i)] / side) * 20.0 + jitter(random);
        GR_StrokeData data;
        GR_Bezier2d curve;
        curve.degree = 3;
        curve.points[0] = GR_Point2d(x, y);
        curve.points[1] = GR_Point2d(x + 4, y + 6 + jitter(random));
        curve.points[2] = GR_Point2d(x + 8, y - 2);
        curve.points[3] = GR_Point2d(x + 12, y + 4);
        data.path.AddSegment(curve);
        // The line starts where the cubic ends, at (x + 12, y + 4), so each stroke is one
        // connected path of a curve and a line.
        data.path.AddLine(GR_Point2d(x + 12, y + 4), GR_Point2d(x + 13, y + 9));
        data.lineStyle = GR_LineStyle(4, 5, 1.0);
        strokes.push_back(data);
    }
    return strokes;
}

std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(const std::vector<GR_StrokeData>& strokes)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    DT_CurrentDrawingAccess access;
    access.SetDrawing(drawing.get());
    // The layer and all strokes are added inside one BeginEdit/EndEdit pair, so the drawing has a
    // single layer holding every stroke.
    access.BeginEdit(1);
    GR_Layer* layer = access.InsertLayer(nullptr);
    for (const GR_StrokeData& s : strokes)
        access.AddStroke(s, layer);
    access.EndEdit();
    return drawing;
}

void BM_OptimiseAndOrderUnconnectedStrokes(benchmark::State& state)
{
    const std::vector<GR_StrokeData> strokes = MakeStrokes(int(state.range(0)));
    FL_DrawingOptimizer optimizer;
    std::vector<GR_StrokeAccess> order;
    size_t placed = 0;
    for (auto _ : state) {
        // Building the drawing is paused out of the timing, as is deleting it below, so only the
        // optimiser's steps are measured.
        state.PauseTiming();
        std::unique_ptr<GR_VectorDrawingObj> drawing = MakeDrawing(strokes);
        state.ResumeTiming();
        // The optimiser is reused across iterations and pointed at each new drawing here.
        optimizer.SetDrawing(drawing.get());
        optimizer.RemoveAuxiliaryStrokes();
        optimizer.ConvertStrokes();
        optimizer.movieWidth = 640;
        optimizer.movieHeight = 480;
        optimizer.horizontalScale = 0.0002;
        optimizer.verticalScale = 0.0002;
        optimizer.SimplifyQuadratics();
        optimizer.MergeStraightRuns();
        optimizer.MergeLayers();
        // Reset each iteration, so the "edges" counter reports the last iteration's total over
        // every layer.
        placed = 0;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            optimizer.BuildEdgeOrder(drawing->GetLayer(uint32_t(i)), order);
            placed += order.size();
        }
        benchmark::DoNotOptimize(placed);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["edges"] = double(placed);
}

// Ordering alone, on the drawing as the optimiser leaves it.
void BM_OrderUnconnectedStrokes(benchmark::State& state)
{
    const std::vector<GR_StrokeData> strokes = MakeStrokes(int(state.range(0)));
    std::unique_ptr<GR_VectorDrawingObj> drawing = MakeDrawing(strokes);
    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(drawing.get());
    // Untimed setup runs only ConvertStrokes and MergeLayers; the loop then repeats BuildEdgeOrder
    // on the same layer.
    optimizer.ConvertStrokes();
    optimizer.MergeLayers();
    std::vector<GR_StrokeAccess> order;
    for (auto _ : state) {
        optimizer.BuildEdgeOrder(drawing->GetLayer(0), order);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["edges"] = double(order.size());
}

} // namespace

// state.range(0) reads these arguments as the stroke counts.
BENCHMARK(BM_OptimiseAndOrderUnconnectedStrokes)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderUnconnectedStrokes)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
