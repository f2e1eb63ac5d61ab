// Imports of many layers: a shape of 20,000 groups, each one short line
// apart from the others, becomes a drawing of 20,000 layers (one edit per
// layer, as the movie import does), and 20,000 such lines go into 20,000
// new layers of one edit (as the Illustrator import puts every ungrouped
// path). The cost must follow the layers, not their square: prints the time
// per layer at 2,000 and 20,000 layers (at most 1 s for 20,000).

#include "Access/DT_CurrentDrawingAccess.h"
#include "Geometry/UT_Matrix4.h"
#include "Movie/flaMovie.h"
#include "MovieImport/FL_ShapeToDrawing.h"
#include "MovieImport/FL_StyleMap.h"
#include "Color/CM_PaletteList.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Line k of n: a short horizontal line in a square of cells, in stage units.
void LayerImportBenchLine(int k, int n, double& x, double& y, double& length)
{
    const int side = int(std::ceil(std::sqrt(double(n))));
    const double cell = 0.8 / side;
    x = 0.1 + (k % side) * cell;
    y = 0.1 + (k / side) * cell;
    length = cell * 0.5;
}

std::unique_ptr<flaShape> LayerImportBenchShape(int lines)
{
    auto shape = std::make_unique<flaShape>();
    for (int k = 0; k < lines; ++k) {
        // Each group owns its styles.
        auto* line = new flaStyle;
        line->SetColor(0, 0, 0, 255);
        line->SetWidth(0.0f);
        flaShapeGroup* group = k == 0 ? shape.get() : shape->AddGroup();
        double x = 0, y = 0, length = 0;
        LayerImportBenchLine(k, lines, x, y, length);
        auto* path = new flaPath;
        path->AddPoint(float(x), float(y));
        path->AddPoint(float(x + length), float(y));
        auto* style = new flaPathStyle;
        style->SetKind(flaPathStyle::kPolyline);
        style->SetLine(line);
        group->AddPath(path, style);
    }
    return shape;
}

// Mean milliseconds of the timed imports, by benchmark and layer count.
std::map<std::string, double> g_LayerImportBenchMs;

// Runs `import` once per iteration, timing it alone.
template <typename Import>
void LayerImportBenchTime(benchmark::State& state, const std::string& name, Import&& import)
{
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto done = import();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        done.reset();
        state.ResumeTiming();
    }
    g_LayerImportBenchMs[name + "/" + std::to_string(state.range(0))] = runs > 0 ? total / double(runs) : 0.0;
}

void BM_ShapeOfManyGroups(benchmark::State& state)
{
    const std::unique_ptr<flaShape> shape = LayerImportBenchShape(int(state.range(0)));
    CM_PaletteList list;
    flaMovie movie(nullptr, nullptr, nullptr);
    FL_StyleMap styles(&movie, &list);
    UT_Matrix4 matrix = UT_Matrix4::Identity();
    matrix.Scale(5000.0, -5000.0, 0.0);
    LayerImportBenchTime(state, "ShapeOfManyGroups", [&] {
        return std::unique_ptr<GR_VectorDrawingObj>(FL_ShapeToDrawing(*shape, styles, matrix));
    });
}

void BM_OneEditOfManyLayers(benchmark::State& state)
{
    const int lines = int(state.range(0));
    LayerImportBenchTime(state, "OneEditOfManyLayers", [lines] {
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing.get());
        access.BeginEdit(1);
        for (int k = 0; k < lines; ++k) {
            double x = 0, y = 0, length = 0;
            LayerImportBenchLine(k, lines, x, y, length);
            GR_StrokeData data;
            data.path.AddLine(GR_Point2d(x * 5000.0, y * 5000.0), GR_Point2d((x + length) * 5000.0, y * 5000.0));
            data.lineStyle = GR_LineStyle(GR_LineStyle::kColorOnly, 1, 1.0);
            access.AddStroke(data, access.InsertLayer(nullptr));
        }
        access.EndEdit();
        access.SetDrawing(nullptr);
        return drawing;
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ShapeOfManyGroups", BM_ShapeOfManyGroups)
        ->Arg(2000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OneEditOfManyLayers", BM_OneEditOfManyLayers)
        ->Arg(2000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const char* name : {"ShapeOfManyGroups", "OneEditOfManyLayers"}) {
        const double small = g_LayerImportBenchMs[std::string(name) + "/2000"];
        const double large = g_LayerImportBenchMs[std::string(name) + "/20000"];
        std::printf("%s: %.3f ms for 2,000 layers, %.3f ms for 20,000 (at most 1,000); per layer x %.2f\n", name,
                    small, large, small > 0 ? (large / 20000.0) / (small / 2000.0) : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
