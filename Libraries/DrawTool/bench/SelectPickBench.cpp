// The select tool picks on every click and cursor move: on a drawing of
// 10,000 strokes (6,000 lines and 1,000 painted squares) it must look only
// at what lies round the pointer. 1,000 picks at pseudo-random points of the
// view, and rectangle selections over it; after the table it prints the time
// per pick and per rectangle, and Cairo's own hit test's time over ours
// (cairo_in_stroke for the lines, cairo_in_fill for the painted regions) on
// the same candidates: the strokes the drawing's stroke grid gives round the
// pointer and the regions each layer's contour index gives, as the pick asks
// them, and tested at the same pixels. Both must find something at the same
// pointers.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manipulators/DT_SelectableObjectManipulator.h"
#include "Manipulators/DT_SelectionManipulator.h"
#include "Recorders/DT_RectRecorder.h"
#include "Selection/DT_DrawingSelection.h"

#include "Color/GR_Color.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_ContourIndex.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kSelectPickBenchArea = 6000.0;
constexpr int kSelectPickBenchPicks = 1000;
// Where the pick asks its indexes: strokes up to 2 pixels beyond its window
// (what snapping to pixels moves a path) and 12 units more (the widest pen).
constexpr double kSelectPickBenchNearPixels = 2.0;
constexpr double kSelectPickBenchWidestPen = 12.0;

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
// Whether each pointer found something, on either side.
std::vector<bool> g_SelectPickBenchHits;
std::vector<bool> g_SelectPickBenchCairoHits;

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
    g_SelectPickBenchHits.assign(scene.pointer.size(), false);
    const auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < scene.pointer.size(); ++i) {
        const bool hit = manipulator.PickAt(scene.pointer[i], scene.ops, &scene.access, nullptr) != nullptr;
        g_SelectPickBenchHits[i] = hit;
        found += hit ? 1 : 0;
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

// Cairo's answer for the same pointers on the same candidates and the same
// question: does any pixel of the pick's window show a line or a painted
// region. The candidates are the strokes the stroke grid gives round the
// pointer and the regions each layer's contour index gives for the window;
// every one is tested at the window's pixel centres, in device pixels as
// the picking pass draws them (hairlines one pixel wide on paths moved to
// pixel middles), with cairo_in_stroke or cairo_in_fill.
void SelectPickBenchCairo(benchmark::State& state)
{
    SelectPickBenchScene& scene = SelectPickBenchTheScene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // A hairline covers what lies within half a pixel of its path; square
    // ends reach no other pixel centre than the end's own.
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    scene.access.UpdateSpatialIndex();
    const GR_GeometricHashTable* grid = scene.access.GetSpatialIndex();
    if (!grid) {
        state.SkipWithError("the drawing has no stroke grid");
        return;
    }
    const int32_t radius = int32_t(DT_SelectionManipulator::kPickRadius);
    const GR_Affine2d& toDevice = scene.ops.GetWorldToDeviceAffine();
    const auto snapped = [&](const UT_Point2f& p) {
        const GR_Point2d d = toDevice.TransformPoint(GR_Point2d(p.x, p.y));
        return UT_Point2f(float(std::floor(d.x) + 0.5), float(std::floor(d.y) + 0.5));
    };
    const auto device = [&](const UT_Point2f& p) {
        const GR_Point2d d = toDevice.TransformPoint(GR_Point2d(p.x, p.y));
        return UT_Point2f(float(d.x), float(d.y));
    };
    GR_BezierPath2d path;
    std::vector<GR_VectorStroke*> strokes;
    std::vector<GR_Contour*> regions;
    // Whether any pixel centre of the window inside the box is in the
    // current path's stroke (or fill).
    const auto anyPixel = [&](const POINT& p, const GR_Box2d& box, bool fill) {
        for (int32_t y = p.y - radius; y <= p.y + radius; ++y)
            for (int32_t x = p.x - radius; x <= p.x + radius; ++x) {
                const GR_Point2d c(x + 0.5, y + 0.5);
                if (box.Contains(c) && (fill ? cairo_in_fill(cr, c.x, c.y) : cairo_in_stroke(cr, c.x, c.y)))
                    return true;
            }
        return false;
    };
    const auto pick = [&](const POINT& p) {
        // The window of pixels, in world units, and the box round it where
        // the pick asks the stroke grid.
        GR_Box2d pixels;
        pixels.AddPoint(GR_Point2d(p.x - radius, p.y - radius), 1);
        pixels.AddPoint(GR_Point2d(p.x + radius + 1, p.y + radius + 1), 1);
        GR_Box2d window;
        window.AddPoint(scene.ops.DeviceToWorld(GR_Point2d(pixels.minX, pixels.minY)), 1);
        window.AddPoint(scene.ops.DeviceToWorld(GR_Point2d(pixels.maxX, pixels.maxY)), 1);
        const GR_Point2d w = scene.ops.DeviceToWorld(GR_Point2d(p.x + 0.5, p.y + 0.5));
        const double near =
            scene.ops.DeviceLengthToWorld(UT_Point(w.x, w.y), kSelectPickBenchNearPixels) + kSelectPickBenchWidestPen;
        GR_Box2d around = window;
        around.AddPoint(GR_Point2d(window.minX - near, window.minY - near), 1);
        around.AddPoint(GR_Point2d(window.maxX + near, window.maxY + near), 1);
        strokes.clear();
        grid->CollectInBox(around, strokes);
        for (const GR_VectorStroke* s : strokes) {
            GR_BezierPath2d line = s->GetPath();
            for (UT_Point2f& q : line.points)
                q = snapped(q);
            GR_Box2d box = line.GetBounds();
            box.AddPoint(GR_Point2d(box.minX - 0.5, box.minY - 0.5), 1);
            box.AddPoint(GR_Point2d(box.maxX + 0.5, box.maxY + 0.5), 1);
            if (!box.Overlaps(pixels))
                continue;
            cairo_new_path(cr);
            SelectPickBenchAddPath(cr, line);
            if (anyPixel(p, box, false))
                return true;
        }
        for (size_t l = 0; l < scene.drawing->GetLayerCount(); ++l) {
            regions.clear();
            scene.drawing->GetLayer(uint32_t(l))->ContourIndex().CollectInBox(window, regions);
            for (const GR_Contour* c : regions) {
                if (c->IsOuter() || !c->GetFillColor())
                    continue;
                c->GetPath(path);
                for (UT_Point2f& q : path.points)
                    q = device(q);
                cairo_new_path(cr);
                SelectPickBenchAddPath(cr, path);
                cairo_close_path(cr);
                if (anyPixel(p, path.GetBounds(), true))
                    return true;
            }
        }
        return false;
    };
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pick(scene.pointer[k++ % scene.pointer.size()]));
    int found = 0;
    g_SelectPickBenchCairoHits.assign(scene.pointer.size(), false);
    const auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < scene.pointer.size(); ++i) {
        const bool hit = pick(scene.pointer[i]);
        g_SelectPickBenchCairoHits[i] = hit;
        found += hit ? 1 : 0;
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
    g_SelectPickBenchCairoUs = spent.count() / double(scene.pointer.size());
    g_SelectPickBenchCairoFound = found;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Our answers at the same pointers, when our side was filtered out.
    if (g_SelectPickBenchHits.size() != scene.pointer.size()) {
        DT_SelectableObjectManipulator manipulator;
        g_SelectPickBenchHits.clear();
        for (const POINT& p : scene.pointer) {
            g_SelectPickBenchHits.push_back(manipulator.PickAt(p, scene.ops, &scene.access, nullptr) != nullptr);
            manipulator.ReleasePickingCanvas();
        }
    }
    size_t differ = 0;
    for (size_t i = 0; i < scene.pointer.size(); ++i)
        differ += g_SelectPickBenchHits[i] != g_SelectPickBenchCairoHits[i] ? 1 : 0;
    state.counters["differ"] = double(differ);
    if (differ > 0)
        state.SkipWithError("Cairo and the pick found something at different pointers");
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
        std::printf("\nSelect-tool pick: %.3f us per pick (%d of %d found); Cairo on the same candidates: %.3f us "
                    "(%d found); Cairo / pick = %.3f (above 1: we are faster)\n",
                    g_SelectPickBenchPickUs, g_SelectPickBenchFound, kSelectPickBenchPicks, g_SelectPickBenchCairoUs,
                    g_SelectPickBenchCairoFound, g_SelectPickBenchCairoUs / g_SelectPickBenchPickUs);
    }
    if (g_SelectPickBenchRectUs > 0.0)
        std::printf("Rectangle selection (120 x 120 pixels): %.1f us each\n", g_SelectPickBenchRectUs);
    benchmark::Shutdown();
    return 0;
}
