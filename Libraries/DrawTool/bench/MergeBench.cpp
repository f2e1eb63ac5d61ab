// The pen-up merge: one 200-point stroke crossing 50 strokes, added to a
// layer of 10,000 strokes, against inserting the same polyline into a CGAL
// arrangement of the same (already straight) strokes; and the same stroke
// crossing the same 50 strokes in a layer of 100. The layer's regions are
// built before the edit, as they are in a drawing on screen. Prints the
// EndEdit times, the ratio of the two layer sizes (the edit's cost must
// follow the edit, not the layer: at most 3) and CGAL's time over ours after
// the benchmark table.

#include "Access/DT_CurrentDrawingAccess.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using MergeBenchKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using MergeBenchTraits = CGAL::Arr_segment_traits_2<MergeBenchKernel>;
using MergeBenchArrangement = CGAL::Arrangement_2<MergeBenchTraits>;

// Drawing units between neighbouring strokes: the large layer covers
// 6000 x 6000 units, the area of the drawing's grid index (cells of 100
// units).
constexpr double kMergeBenchStep = 60.0;
// The stroke crosses rows 0 to 49 of one column.
constexpr int kMergeBenchCrossedRows = 50;

// The layer's shape for a number of strokes: 100 x 100, or 50 rows of 2.
struct MergeBenchShape {
    int rows;
    int columns;
};

MergeBenchShape MergeBenchShapeFor(int strokes)
{
    return strokes >= 10000 ? MergeBenchShape{100, 100} : MergeBenchShape{kMergeBenchCrossedRows, strokes / kMergeBenchCrossedRows};
}

// Row i, column j: a short horizontal stroke from (j, i) to (j + 0.6, i),
// in steps; no two touch.
std::vector<std::pair<GR_Point2d, GR_Point2d>> MergeBenchLayerSegments(const MergeBenchShape& shape)
{
    std::vector<std::pair<GR_Point2d, GR_Point2d>> segments;
    for (int i = 0; i < shape.rows; ++i) {
        for (int j = 0; j < shape.columns; ++j)
            segments.emplace_back(GR_Point2d(j * kMergeBenchStep, i * kMergeBenchStep),
                                  GR_Point2d((j + 0.6) * kMergeBenchStep, i * kMergeBenchStep));
    }
    return segments;
}

// 200 points zigzagging inside the middle column from below row 0 to above
// row 49 (in steps): it crosses the 50 strokes of rows 0 to 49 of that
// column once each.
std::vector<GR_Point2d> MergeBenchPolyline(const MergeBenchShape& shape)
{
    const double column = shape.columns / 2;
    std::vector<GR_Point2d> points;
    for (int k = 0; k < 200; ++k) {
        const double y = -0.5 + double(kMergeBenchCrossedRows) * k / 199.0;
        const double x = column + 0.2 + (k % 2 ? 0.25 : 0.0);
        points.emplace_back(x * kMergeBenchStep, y * kMergeBenchStep);
    }
    return points;
}

GR_StrokeData MergeBenchStroke(const std::vector<GR_Point2d>& points)
{
    GR_StrokeData data;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        data.path.AddLine(points[i], points[i + 1]);
    data.lineStyle = GR_LineStyle(3, 1, 1.0);
    return data;
}

std::unique_ptr<GR_VectorDrawingObj> MergeBenchDrawing(const MergeBenchShape& shape)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto* layer = new GR_Layer();
    for (const auto& [a, b] : MergeBenchLayerSegments(shape))
        layer->AddStroke(new GR_VectorStroke(MergeBenchStroke({a, b}), layer));
    drawing->InsertLayer(layer, 0);
    return drawing;
}

std::map<int64_t, size_t> g_MergeBenchPieces;

// range(0): the strokes in the layer before the edit.
void BM_EndEdit(benchmark::State& state)
{
    const MergeBenchShape shape = MergeBenchShapeFor(int(state.range(0)));
    const GR_StrokeData stroke = MergeBenchStroke(MergeBenchPolyline(shape));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GR_VectorDrawingObj> drawing = MergeBenchDrawing(shape);
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing.get());
        access.BeginEdit(1); // builds the grid index
        GR_Layer* layer = drawing->GetLayer(0);
        layer->RebuildDerivedData();
        state.ResumeTiming();
        access.AddStroke(stroke, layer);
        access.EndEdit();
        state.PauseTiming();
        g_MergeBenchPieces[state.range(0)] = layer->GetStrokeCount();
        drawing.reset();
        state.ResumeTiming();
    }
}

size_t g_MergeBenchEdges = 0;

void BM_Arrangement(benchmark::State& state)
{
    std::vector<MergeBenchTraits::Segment_2> base;
    const MergeBenchShape shape = MergeBenchShapeFor(10000);
    for (const auto& [a, b] : MergeBenchLayerSegments(shape))
        base.emplace_back(MergeBenchKernel::Point_2(a.x, a.y), MergeBenchKernel::Point_2(b.x, b.y));
    MergeBenchArrangement prepared;
    CGAL::insert(prepared, base.begin(), base.end());
    const std::vector<GR_Point2d> points = MergeBenchPolyline(shape);
    std::vector<MergeBenchTraits::Segment_2> added;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        added.emplace_back(MergeBenchKernel::Point_2(points[i].x, points[i].y),
                           MergeBenchKernel::Point_2(points[i + 1].x, points[i + 1].y));
    }
    for (auto _ : state) {
        state.PauseTiming();
        MergeBenchArrangement arrangement(prepared);
        state.ResumeTiming();
        for (const MergeBenchTraits::Segment_2& segment : added)
            CGAL::insert(arrangement, segment);
        state.PauseTiming();
        g_MergeBenchEdges = arrangement.number_of_edges();
        state.ResumeTiming();
    }
}

class MergeBenchReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("EndEdit", BM_EndEdit)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Arrangement_2/10000+199", BM_Arrangement)->Unit(benchmark::kMillisecond);
    MergeBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.seconds["EndEdit/100"];
    const double merge = reporter.seconds["EndEdit/10000"];
    const double arrangement = reporter.seconds["Arrangement_2/10000+199"];
    std::printf("\nEndEdit of a 200-point stroke crossing 50 strokes: %.3f ms in 100 strokes (%zu after it), %.3f ms in "
                "10,000 strokes (%zu after it); 10,000 / 100 = %.2f (at most 3)\n",
                small, g_MergeBenchPieces[100], merge, g_MergeBenchPieces[10000], small > 0 ? merge / small : 0.0);
    std::printf("Arrangement_2 insertion %.3f ms (%zu edges); Arrangement_2 / EndEdit = %.2f (above 1: we are faster)\n",
                arrangement, g_MergeBenchEdges, merge > 0 ? arrangement / merge : 0.0);
    benchmark::Shutdown();
    return 0;
}
