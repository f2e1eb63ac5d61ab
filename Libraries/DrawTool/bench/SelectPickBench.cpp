// The select tool picks on every click and cursor move: on a drawing of
// 10,000 strokes (6,000 lines and 1,000 painted squares) it must look only
// at what lies round the pointer. 1,000 picks at pseudo-random points of the
// view, and rectangle selections over it; after the table it prints the time
// per pick and per rectangle, and the ratio to Cairo's own hit test
// (cairo_in_stroke for the lines, cairo_in_fill for the painted regions) over
// the same paths after a bounding-box filter.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manipulators/DT_SelectableObjectManipulator.h"
#include "Recorders/DT_RectRecorder.h"
#include "Selection/DT_DrawingSelection.h"

#include "Color/GR_Color.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kSelectPickBenchArea = 6000.0;
constexpr int kSelectPickBenchPicks = 1000;

// A fixed sequence, the same on every run.
struct SelectPickBenchRandom {
    uint64_t state = 0x2545F4914F6CDD1DULL;
    double Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
};

struct SelectPickBenchScene {
    std::unique_ptr<GR_VectorDrawingObj> drawing = std::make_unique<GR_VectorDrawingObj>();
    DT_CurrentDrawingAccess access;
    CGraphicOps ops;
    std::vector<POINT> pointer;

    SelectPickBenchScene()
    {
        access.SetDrawing(drawing.get());
        SelectPickBenchRandom random;
        std::vector<GR_StrokeData*> lines;
        for (int i = 0; i < 6000; ++i) {
            const double x = random.Next() * kSelectPickBenchArea, y = random.Next() * kSelectPickBenchArea;
            const double dx = 10.0 + 30.0 * random.Next(), dy = 30.0 * (random.Next() - 0.5);
            auto* data = new GR_StrokeData();
            data->path.AddLine(GR_Point2d(x, y), GR_Point2d(x + dx, y + dy));
            data->lineStyle = GR_LineStyle(3, 5, 1.0);
            lines.push_back(data);
        }
        access.AddStrokesAsNewLayer(lines, nullptr);
        // Painted squares on a grid of their own, in a layer above.
        std::vector<GR_StrokeData*> squares;
        const GR_ColorRef paint(new GR_Color(9));
        for (int i = 0; i < 1000; ++i) {
            const double x = (i % 40) * 150.0 + 20.0, y = (i / 40) * 150.0 + 20.0;
            const GR_Point2d c[5] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}, {x, y}};
            for (int k = 0; k < 4; ++k) {
                auto* side = new GR_StrokeData();
                side->path.AddLine(c[k], c[k + 1]);
                side->lineStyle = GR_LineStyle(3, 5, 1.0);
                side->leftColor = paint;
                squares.push_back(side);
            }
        }
        access.AddStrokesAsNewLayer(squares, nullptr);
        // The whole drawing in a 1200-pixel view.
        ops.SetViewRect(RECT{0, 0, 1200, 1200});
        ops.SetFieldSize(int32_t(kSelectPickBenchArea));
        ops.SetCenter(kSelectPickBenchArea / 2, kSelectPickBenchArea / 2);
        ops.UpdateViewMatrices();
        for (int i = 0; i < kSelectPickBenchPicks; ++i)
            pointer.push_back(POINT{int32_t(random.Next() * 1200), int32_t(random.Next() * 1200)});
    }
};

SelectPickBenchScene& SelectPickBenchTheScene()
{
    static SelectPickBenchScene scene;
    return scene;
}

double g_SelectPickBenchPickUs = 0.0;
double g_SelectPickBenchCairoUs = 0.0;
double g_SelectPickBenchRectUs = 0.0;
int g_SelectPickBenchFound = 0;
int g_SelectPickBenchCairoFound = 0;

void SelectPickBenchPicks(benchmark::State& state)
{
    SelectPickBenchScene& scene = SelectPickBenchTheScene();
    DT_SelectableObjectManipulator manipulator;
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manipulator.PickAt(scene.pointer[k++ % scene.pointer.size()], scene.ops,
                                                    &scene.access, nullptr));
        manipulator.ReleasePickingCanvas();
    }
    int found = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const POINT& p : scene.pointer) {
        found += manipulator.PickAt(p, scene.ops, &scene.access, nullptr) ? 1 : 0;
        manipulator.ReleasePickingCanvas();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
    g_SelectPickBenchPickUs = spent.count() / double(scene.pointer.size());
    g_SelectPickBenchFound = found;
}

void SelectPickBenchAddPath(cairo_t* cr, const GR_BezierPath2d& path)
{
    for (int s = 0; s < path.SegmentCount(); ++s) {
        const int a = path.anchors[size_t(s)], b = path.anchors[size_t(s) + 1];
        const UT_Point2f& p0 = path.points[size_t(a)];
        if (s == 0)
            cairo_move_to(cr, p0.x, p0.y);
        if (b - a == 3) {
            const UT_Point2f &c1 = path.points[size_t(a) + 1], &c2 = path.points[size_t(a) + 2];
            const UT_Point2f& p3 = path.points[size_t(b)];
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p3.x, p3.y);
        } else {
            const UT_Point2f& p1 = path.points[size_t(b)];
            cairo_line_to(cr, p1.x, p1.y);
        }
    }
}

// Cairo's answer for the same pointers: every stroke and painted region
// whose box is within reach, tested with cairo_in_stroke or cairo_in_fill.
void SelectPickBenchCairo(benchmark::State& state)
{
    SelectPickBenchScene& scene = SelectPickBenchTheScene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    struct Item {
        GR_Box2d box;
        const GR_VectorStroke* stroke;
        const GR_Contour* contour;
    };
    std::vector<Item> items;
    GR_BezierPath2d path;
    for (size_t l = 0; l < scene.drawing->GetLayerCount(); ++l) {
        GR_Layer* layer = scene.drawing->GetLayer(uint32_t(l));
        for (GR_VectorStroke* s : layer->Strokes())
            items.push_back(Item{s->GetPointBounds(), s, nullptr});
        for (GR_Contour* c : layer->Contours())
            if (!c->IsOuter() && c->GetFillColor())
                items.push_back(Item{c->bounds, nullptr, c});
    }
    const auto pick = [&](const POINT& p) {
        const GR_Point2d w = scene.ops.DeviceToWorld(GR_Point2d(p.x, p.y));
        const double reach = scene.ops.DeviceLengthToWorld(UT_Point(w.x, w.y), 5.0);
        cairo_set_line_width(cr, 2.0 * reach);
        // The pick's reach is a distance: round ends and joins.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        bool hit = false;
        for (const Item& item : items) {
            if (item.box.DistanceSquared(w) > reach * reach)
                continue;
            cairo_new_path(cr);
            if (item.stroke) {
                SelectPickBenchAddPath(cr, item.stroke->GetPath());
                hit = cairo_in_stroke(cr, w.x, w.y) || hit;
            } else {
                item.contour->GetPath(path);
                SelectPickBenchAddPath(cr, path);
                cairo_close_path(cr);
                hit = cairo_in_fill(cr, w.x, w.y) || hit;
            }
        }
        return hit;
    };
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pick(scene.pointer[k++ % scene.pointer.size()]));
    int found = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const POINT& p : scene.pointer)
        found += pick(p) ? 1 : 0;
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
    g_SelectPickBenchCairoUs = spent.count() / double(scene.pointer.size());
    g_SelectPickBenchCairoFound = found;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A 120-pixel rubber band at each of 100 of the pointers, selecting what
// it reaches as the select tool does.
void SelectPickBenchRectangles(benchmark::State& state)
{
    SelectPickBenchScene& scene = SelectPickBenchTheScene();
    const auto select = [&](const POINT& p) {
        DT_RectRecorder recorder;
        recorder.Begin(p);
        recorder.End(POINT{p.x + 120, p.y + 120});
        GR_BezierPath2d outline;
        recorder.ToWorldPolyline(scene.ops, outline);
        DT_CurrentDrawingAccess::QueryStrokeSet strokes;
        scene.access.FindStrokesInPath(outline, strokes);
        DT_DrawingSelection selection;
        selection.SelectStrokes(&scene.access, strokes);
        return selection.GetStrokes().size();
    };
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(select(scene.pointer[k++ % 100]));
    const auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < 100; ++i)
        benchmark::DoNotOptimize(select(scene.pointer[i]));
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
    g_SelectPickBenchRectUs = spent.count() / 100.0;
}

} // namespace

BENCHMARK(SelectPickBenchPicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectPickBenchCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectPickBenchRectangles)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_SelectPickBenchPickUs > 0.0 && g_SelectPickBenchCairoUs > 0.0) {
        std::printf("\nSelect-tool pick: %.3f us per pick (%d of %d found); Cairo after a box filter: %.3f us "
                    "(%d found); ratio %.3f\n",
                    g_SelectPickBenchPickUs, g_SelectPickBenchFound, kSelectPickBenchPicks, g_SelectPickBenchCairoUs,
                    g_SelectPickBenchCairoFound, g_SelectPickBenchPickUs / g_SelectPickBenchCairoUs);
    }
    if (g_SelectPickBenchRectUs > 0.0)
        std::printf("Rectangle selection (120 x 120 pixels): %.1f us each\n", g_SelectPickBenchRectUs);
    benchmark::Shutdown();
    return 0;
}
