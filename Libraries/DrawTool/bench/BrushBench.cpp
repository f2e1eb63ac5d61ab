// Pen-up of the brush: a 300-point stroke 1,500 device pixels long with a
// rising and falling pressure is released over drawings of 100 and of 10,000 strokes, through the tool
// manager on a real project, as the drawing view would send it. Only the
// release is timed (painting the stroke into the raster, tracing, fitting
// the outlines, the named edit, the new layer's merge and contour
// rebuilding). Prints the milliseconds per stroke, the share of a 16.7 ms
// frame and the ratio between the two drawing sizes.
//
// Then the tracing step alone on the raster that pen-up paints, against
// potrace's library on the same pixels. potrace_trace always fits its
// curves, so it is set beside our tracing with the outlines' smoothing and
// bezier fit, and the ratio of those two is printed; our bare tracing is
// shown as a share of our own step. Both must draw the same outline: the
// farthest point of either from the other must stay within a stated bound.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Tool/DT_DrawingView.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Bitmap/BM_PixelMap.h"
#include "Brush/GR_BrushPath.h"
#include "Color/CColorList.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Rect.h"
#include "Tools/DT_BrushTool.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vectorizing/VS_VectorizingCanvasQD.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Project/CAnimationSetObj.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Scene/CDopeSheetObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include "support/DrawToolBenchProject.h"
#include "support/PotraceOutlineDistance.h"

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kBrushBenchFrameMs = 16.7;
constexpr int kBrushBenchPoints = 300;
constexpr int kBrushBenchCrossed = 20;
constexpr int32_t kBrushBenchViewSize = 256;
constexpr double kBrushBenchDeviceLength = 1500.0;
// How far, in raster pixels, our outline of the brush stroke may lie from
// potrace's: the brush fits its outlines to within 4 pixels of the smoothed
// pixel boundary, and potrace's curves follow that boundary within about one.
constexpr double kBrushBenchMaxDistance = 5.0;

// The view paints the live stroke into a small off-screen Cairo canvas:
// the drag is not timed, and each of its events copies the whole bitmap.
class BrushBenchView : public DT_DrawingView {
public:
    BrushBenchView()
    {
        auto* map = new BM_PixelMap<BM_PixelRgba32>(uint32_t(kBrushBenchViewSize), uint32_t(kBrushBenchViewSize));
        canvas.SetBitmap(map, true);
        canvas.SetViewport(0, 0, kBrushBenchViewSize, kBrushBenchViewSize);
        list.SetTarget(nullptr, &canvas);
        ops.SetViewRect(RECT{-1000, -1000, 1000, 1000});
        ops.UpdateViewMatrices();
        // Zoomed so that the 400 units of the stroke span 1,500 device
        // pixels and the largest brush is 90 pixels across.
        ops.SetZoom(ops.GetZoom() * kBrushBenchDeviceLength / 400.0 / ops.GetPixelSize(1.0));
        ops.UpdateViewMatrices();
    }
    CCanvasObjList* GetCanvasObjList() override { return &list; }
    CGraphicOps* GetGraphicOps() override { return &ops; }
    void* GetNSView() override { return nullptr; }
    POINT GetMouseLocation() override { return POINT{0, 0}; }
    RECT GetBounds() override { return RECT{-1000, -1000, 1000, 1000}; }
    void Invalidate() override {}
    void NotifyViewChanged() override {}
    void BeginPlayback() override {}
    void EndPlayback() override {}
    bool ShowsStrokes() override { return false; }

    VS_CoreBitmapCanvas canvas;
    CCanvasObjList list;
    CGraphicOps ops;
};

// 300 device points from x = -200 to x = 200 wobbling around y = 0, and
// their pressures rising to 1 and falling again.
void BrushBenchGesture(const CGraphicOps& ops, std::vector<POINT>& points, std::vector<float>& pressures)
{
    for (int k = 0; k < kBrushBenchPoints; ++k) {
        const double t = double(k) / (kBrushBenchPoints - 1);
        const double x = -200.0 + 400.0 * t;
        const double y = 3.0 * std::sin(k * 0.3);
        const UT_Point device = ops.WorldToDevice(UT_Point(x, y));
        points.push_back(POINT{int32_t(std::lround(device.x)), int32_t(std::lround(device.y))});
        pressures.push_back(float(0.2 + 0.8 * std::sin(M_PI * t)));
    }
}

using BrushBenchProject = DrawToolBenchProject<BrushBenchView>;

std::map<int, size_t> g_BrushBenchLayerStrokes;

void BM_BrushPenUp(benchmark::State& state)
{
    const int strokes = int(state.range(0));
    BrushBenchProject project(strokes, kBrushBenchCrossed);
    CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
    pen.minSize = 3;
    pen.maxSize = 12;
    pen.smooth = 2;
    pen.colorId = 7;
    project.manager->ActivateTool(kDT_ToolBrush);
    std::vector<POINT> gesture;
    std::vector<float> pressures;
    BrushBenchGesture(project.view.ops, gesture, pressures);
    UT_UndoRedoManager& history = *project.set.GetCommandHistory();
    project.manager->GetVectorContext()->GetDrawingAccess().UpdateSpatialIndex();
    for (auto _ : state) {
        state.PauseTiming();
        project.manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &gesture[0], &pressures[0], 1, nullptr);
        for (size_t i = 1; i < gesture.size(); ++i)
            project.manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &gesture[i], &pressures[i], 1, nullptr);
        state.ResumeTiming();
        project.manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &gesture.back(), nullptr, 1, nullptr);
        state.PauseTiming();
        g_BrushBenchLayerStrokes[strokes] =
            project.drawing->GetLayer(uint32_t(project.drawing->GetLayerCount() - 1))->GetStrokeCount();
        history.Undo();
        history.ClearRedo();
        project.manager->GetVectorContext()->GetDrawingAccess().UpdateSpatialIndex();
        state.ResumeTiming();
    }
}

// The bench stroke painted into the brushes' raster exactly as pen-up
// paints it, and the same pixels in potrace's one-bit form.
struct BrushBenchRaster {
    BrushBenchRaster()
    {
        BrushBenchView view;
        std::vector<POINT> points;
        std::vector<float> pressures;
        BrushBenchGesture(view.ops, points, pressures);
        GR_BrushPath stroke;
        stroke.SetWidthRange(3, 12);
        for (size_t i = 0; i < points.size(); ++i)
            stroke.AddPoint(view.ops, points[i], pressures[i]);
        stroke.Smooth(2, 2);
        rect = stroke.GetDeviceBounds(view.ops).GetEnclosingIntRect();
        DT_BrushTool::ComputeRasterMatrices(rect, toRaster, fromRaster);
        canvas.AttachToBitmap(DT_BrushTool::kRasterSize, DT_BrushTool::kRasterSize, 8);
        canvas.SetBrushMatrix(toRaster);
        ops = canvas.PrepareGraphicOps(view.ops);
        ops.SetColorTransform(&colors);
        ops.GetColorRGBA(7);
        if (canvas.BeginDrawing(nullptr, 1)) {
            stroke.Render(ops);
            canvas.EndDrawing(0);
        }
        map = dynamic_cast<BM_PixelMap<BM_PixelGray8>*>(canvas.GetBitmap());
        const int w = rect.right + 1, h = rect.bottom + 1;
        const int bits = int(8 * sizeof(potrace_word));
        words.assign(size_t((w + bits - 1) / bits) * size_t(h), 0);
        bitmap = potrace_bitmap_t{w, h, (w + bits - 1) / bits, words.data()};
        for (int y = 0; y < h && map; ++y)
            for (int x = 0; x < w; ++x)
                if (*map->GetPixelAddress(uint32_t(x), uint32_t(y)) != 0) {
                    words[size_t(y) * size_t(bitmap.dy) + size_t(x / bits)] |= potrace_word(1) << (bits - 1 - x % bits);
                    ++painted;
                }
    }

    VS_VectorizingCanvasQD canvas;
    CGraphicOps ops;
    CColorList colors;
    RECT rect{};
    UT_Matrix4 toRaster;
    UT_Matrix4 fromRaster;
    BM_PixelMap<BM_PixelGray8>* map = nullptr;
    BM_PixelMap<BM_Pixel2> marks{uint32_t(DT_BrushTool::kRasterSize), uint32_t(DT_BrushTool::kRasterSize)};
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
    size_t painted = 0;
};

BrushBenchRaster& BrushBenchSharedRaster()
{
    static BrushBenchRaster raster;
    return raster;
}

void BrushBenchFree(std::vector<GR_StrokeData*>& strokes)
{
    for (GR_StrokeData* s : strokes)
        delete s;
    strokes.clear();
}

void BM_BrushTrace(benchmark::State& state)
{
    BrushBenchRaster& r = BrushBenchSharedRaster();
    const bool fit = state.range(0) != 0;
    const int32_t region[4] = {0, 0, r.rect.right, r.rect.bottom};
    std::vector<GR_StrokeData*> traced;
    std::vector<GR_StrokeData*> outlines;
    for (auto _ : state) {
        GR_Bitmap2Vector<BM_PixelGray8> tracer(r.map, &r.marks, region);
        tracer.Vectorize(traced, r.colors);
        if (fit)
            DT_BrushTool::ConvertOutlines(outlines, traced, r.fromRaster, r.ops);
        // Freed within the timing, as potrace's side frees its answer.
        BrushBenchFree(traced);
        BrushBenchFree(outlines);
    }
    state.counters["pixels"] = double(r.painted);
}

// Our fitted outlines of the raster, as pen-up makes them, against
// potrace's; -1 when potrace failed.
double BrushBenchOutlineDistance(size_t& ours, size_t& theirs)
{
    BrushBenchRaster& r = BrushBenchSharedRaster();
    const int32_t region[4] = {0, 0, r.rect.right, r.rect.bottom};
    std::vector<GR_StrokeData*> traced;
    std::vector<GR_StrokeData*> outlines;
    {
        GR_Bitmap2Vector<BM_PixelGray8> tracer(r.map, &r.marks, region);
        tracer.Vectorize(traced, r.colors);
    }
    DT_BrushTool::ConvertOutlines(outlines, traced, r.fromRaster, r.ops);
    std::vector<bench_outline::Sample> ourSamples;
    for (const GR_StrokeData* s : outlines)
        bench_outline::AddPath(ourSamples, s->path, [&](const UT_Point2f& p) {
            // Back from the world to the raster; our tracer puts pixel
            // centres on whole numbers, potrace pixel corners.
            const GR_Point2d device = r.ops.WorldToDevice(GR_Point2d(p.x, p.y));
            const UT_Vector3 raster = r.toRaster.TransformPoint(UT_Vector3(device.x, device.y, 0.0));
            return bench_outline::Sample{raster.x + 0.5, raster.y + 0.5};
        });
    ours = outlines.size();
    BrushBenchFree(outlines);
    BrushBenchFree(traced);
    potrace_param_t* param = potrace_param_default();
    param->turdsize = 0;
    potrace_state_t* potraced = potrace_trace(param, &r.bitmap);
    double distance = -1.0;
    if (potraced && potraced->status == POTRACE_STATUS_OK) {
        theirs = bench_outline::PotraceCurveCount(potraced->plist);
        distance = bench_outline::HausdorffDistance(ourSamples, bench_outline::PotraceSamples(potraced->plist));
    }
    potrace_state_free(potraced);
    potrace_param_free(param);
    return distance;
}

double g_BrushBenchDistance = -1.0;
size_t g_BrushBenchOutlines = 0;
size_t g_BrushBenchPotraceOutlines = 0;

void BM_Potrace(benchmark::State& state)
{
    BrushBenchRaster& r = BrushBenchSharedRaster();
    if (g_BrushBenchDistance < 0.0)
        g_BrushBenchDistance = BrushBenchOutlineDistance(g_BrushBenchOutlines, g_BrushBenchPotraceOutlines);
    if (!(g_BrushBenchDistance >= 0.0 && g_BrushBenchDistance <= kBrushBenchMaxDistance)) {
        state.SkipWithError("our outline of the brush stroke and potrace's differ by more than the bound");
        return;
    }
    potrace_param_t* param = potrace_param_default();
    param->turdsize = 0;
    for (auto _ : state) {
        potrace_state_t* traced = potrace_trace(param, &r.bitmap);
        const bool ok = traced && traced->status == POTRACE_STATUS_OK;
        potrace_state_free(traced);
        if (!ok) {
            state.SkipWithError("potrace failed");
            break;
        }
    }
    potrace_param_free(param);
}

class BrushBenchReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BrushPenUp", BM_BrushPenUp)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushTrace", BM_BrushTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Potrace", BM_Potrace)->Unit(benchmark::kMillisecond);
    BrushBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.ms["BrushPenUp/100"];
    const double large = reporter.ms["BrushPenUp/10000"];
    std::printf("\nPen-up of a %d-point brush stroke %.0f pixels long over %d strokes:\n", kBrushBenchPoints,
                kBrushBenchDeviceLength, kBrushBenchCrossed);
    std::printf("  drawing of 100 strokes:    %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                small, small / kBrushBenchFrameMs, kBrushBenchFrameMs, g_BrushBenchLayerStrokes[100]);
    std::printf("  drawing of 10,000 strokes: %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                large, large / kBrushBenchFrameMs, kBrushBenchFrameMs, g_BrushBenchLayerStrokes[10000]);
    std::printf("  10,000 / 100 = %.3f\n", small > 0 ? large / small : 0.0);
    const double trace = reporter.ms["BrushTrace/0"];
    const double traceFit = reporter.ms["BrushTrace/1"];
    const double potrace = reporter.ms["Potrace"];
    std::printf("\nTracing its raster (%d x %d pixels):\n", int(BrushBenchSharedRaster().rect.right),
                int(BrushBenchSharedRaster().rect.bottom));
    std::printf("  tracing with smoothing and fit %.3f ms (of which tracing %.3f ms), potrace_trace %.3f ms\n",
                traceFit, trace, potrace);
    std::printf("  potrace / tracing with fit = %.2f (above 1: we are faster)\n",
                traceFit > 0 ? potrace / traceFit : 0.0);
    std::printf("  outlines %zu, potrace's %zu; farthest apart %.2f pixels (bound %.1f): %s\n", g_BrushBenchOutlines,
                g_BrushBenchPotraceOutlines, g_BrushBenchDistance, kBrushBenchMaxDistance,
                g_BrushBenchDistance >= 0.0 && g_BrushBenchDistance <= kBrushBenchMaxDistance ? "same" : "DIFFERENT");
    benchmark::Shutdown();
    return 0;
}
