// Pen-up of the pencil: a 300-point gesture crossing 20 strokes is released
// over drawings of 100 and of 10,000 strokes, through the tool manager on a
// real project, as the drawing view would send it. Only the release is timed
// (fitting, the named edit, the new layer's merge and contour rebuilding).
// Prints the milliseconds per stroke, the share of a 16.7 ms frame and the
// ratio between the two drawing sizes: pen-up must not grow with the drawing.
// Two more drawings are measured against the pen-up into 100 strokes: one
// whose layer also holds a curve reaching 8,000,000 units out (far from the
// gesture), its pen-up building the drawing's stroke index as the first
// pen-up after an undo does, and drawings of 100 and 6,000 strokes with
// "merge to top layer" on, where the new stroke joins the layer below; the
// merge into 6,000 is also given against the merge into 100.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Tool/DT_DrawingView.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Geometry/GR_Bezier2d.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include "support/DrawToolBenchProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPenUpBenchFrameMs = 16.7;
constexpr int kPenUpBenchPoints = 300;
constexpr int kPenUpBenchCrossed = 20;

class PenUpBenchView : public DT_DrawingView {
public:
    PenUpBenchView()
    {
        ops.SetViewRect(RECT{-1000, -1000, 1000, 1000});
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

    CCanvasObjList list;
    CGraphicOps ops;
};

// A world polyline of 300 points from x = -200 to x = 200 wobbling around
// y = 0, as device points of the bench view.
std::vector<POINT> PenUpBenchGesture(const CGraphicOps& ops)
{
    std::vector<POINT> points;
    for (int k = 0; k < kPenUpBenchPoints; ++k) {
        const double x = -200.0 + 400.0 * k / (kPenUpBenchPoints - 1);
        const double y = 3.0 * std::sin(k * 0.3);
        const UT_Point device = ops.WorldToDevice(UT_Point(x, y));
        points.push_back(POINT{int32_t(std::lround(device.x)), int32_t(std::lround(device.y))});
    }
    return points;
}

using PenUpBenchProject = DrawToolBenchProject<PenUpBenchView>;

std::map<int, size_t> g_PenUpBenchLayerStrokes;

enum PenUpBenchKind { kPenUpBenchPlain, kPenUpBenchFarCurve, kPenUpBenchMergeToTop };

// A curve from (-8e6, 1e6) to (8e6, 1e6) bulging up to y = 8e6: it never
// comes near the gesture, but its control points span the drawing range.
void PenUpBenchAddFarCurve(GR_VectorDrawingObj& drawing)
{
    GR_Layer* layer = drawing.GetLayer(0);
    GR_StrokeData data;
    GR_Bezier2d curve;
    curve.points[0] = GR_Point2d(-8.0e6, 1.0e6);
    curve.points[1] = GR_Point2d(-8.0e6, 8.0e6);
    curve.points[2] = GR_Point2d(8.0e6, 8.0e6);
    curve.points[3] = GR_Point2d(8.0e6, 1.0e6);
    data.path.AddSegment(curve);
    data.lineStyle = GR_LineStyle(3, 1, 1.0);
    auto* stroke = new GR_VectorStroke(data, layer);
    stroke->homeLayer = layer;
    layer->AddStroke(stroke);
}

void PenUpBenchRun(benchmark::State& state, PenUpBenchKind kind)
{
    const int strokes = int(state.range(0));
    PenUpBenchProject project(strokes, kPenUpBenchCrossed);
    if (kind == kPenUpBenchFarCurve)
        PenUpBenchAddFarCurve(*project.drawing);
    if (kind == kPenUpBenchMergeToTop)
        project.manager->GetOptions().mergeToTopLayer = 1;
    CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
    pen.maxSize = 4;
    pen.colorId = 1;
    project.manager->ActivateTool(kDT_ToolPencil);
    const std::vector<POINT> gesture = PenUpBenchGesture(project.view.ops);
    const float pressure = 1.0f;
    UT_UndoRedoManager& history = *project.set.GetCommandHistory();
    DT_CurrentDrawingAccess& access = project.manager->GetVectorContext()->GetDrawingAccess();
    access.UpdateSpatialIndex();
    // The drawing as the view shows it: its layers' regions traced.
    auto traceRegions = [&project] {
        for (size_t i = 0; i < project.drawing->GetLayerCount(); ++i)
            project.drawing->GetLayer(uint32_t(i))->Contours();
    };
    traceRegions();
    for (auto _ : state) {
        state.PauseTiming();
        project.manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &gesture[0], &pressure, 1, nullptr);
        for (size_t i = 1; i < gesture.size(); ++i)
            project.manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &gesture[i], &pressure, 1, nullptr);
        state.ResumeTiming();
        project.manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &gesture.back(), &pressure, 1, nullptr);
        state.PauseTiming();
        g_PenUpBenchLayerStrokes[strokes * 4 + kind] =
            project.drawing->GetLayer(uint32_t(project.drawing->GetLayerCount() - 1))->GetStrokeCount();
        // Back to the same drawing for the next stroke, with the index as
        // the merge keeps it between strokes. After the far curve the index
        // is left to the pen-up to build, as the first pen-up after an undo,
        // a reopen or a change of cell builds it.
        history.Undo();
        history.ClearRedo();
        // The view draws the drawing the undo gave back, which traces its
        // layers' regions; the next pen-up finds them as drawing left them.
        traceRegions();
        if (kind != kPenUpBenchFarCurve)
            project.manager->GetVectorContext()->GetDrawingAccess().UpdateSpatialIndex();
        state.ResumeTiming();
    }
}

void BM_PenUp(benchmark::State& state) { PenUpBenchRun(state, kPenUpBenchPlain); }
void BM_PenUpAfterFarCurve(benchmark::State& state) { PenUpBenchRun(state, kPenUpBenchFarCurve); }
void BM_PenUpMergeToTop(benchmark::State& state) { PenUpBenchRun(state, kPenUpBenchMergeToTop); }

class PenUpBenchReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            ms[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PenUp", BM_PenUp)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PenUpAfterFarCurve", BM_PenUpAfterFarCurve)->Arg(100)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PenUpMergeToTop", BM_PenUpMergeToTop)->Arg(100)->Arg(6000)->Unit(benchmark::kMillisecond);
    PenUpBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.ms["PenUp/100"];
    const double large = reporter.ms["PenUp/10000"];
    const double far = reporter.ms["PenUpAfterFarCurve/100"];
    const double merged = reporter.ms["PenUpMergeToTop/6000"];
    const double mergedSmall = reporter.ms["PenUpMergeToTop/100"];
    auto ratio = [small](double ms) { return small > 0 ? ms / small : 0.0; };
    std::printf("\nPen-up of a %d-point pencil stroke crossing %d strokes:\n", kPenUpBenchPoints, kPenUpBenchCrossed);
    std::printf("  drawing of 100 strokes:    %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                small, small / kPenUpBenchFrameMs, kPenUpBenchFrameMs, g_PenUpBenchLayerStrokes[100 * 4]);
    std::printf("  drawing of 10,000 strokes: %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                large, large / kPenUpBenchFrameMs, kPenUpBenchFrameMs, g_PenUpBenchLayerStrokes[10000 * 4]);
    std::printf("  10,000 / 100 = %.3f\n", ratio(large));
    std::printf("  100 strokes and a curve out to 8e6: %.3f ms, / 100 strokes = %.3f\n", far, ratio(far));
    std::printf("  merge to top layer into 6,000 strokes: %.3f ms (top layer: %zu strokes), / 100 strokes = %.3f\n",
                merged, g_PenUpBenchLayerStrokes[6000 * 4 + kPenUpBenchMergeToTop], ratio(merged));
    std::printf("  merge to top layer into 100 strokes: %.3f ms; into 6,000 / into 100 = %.3f\n", mergedSmall,
                mergedSmall > 0 ? merged / mergedSmall : 0.0);
    benchmark::Shutdown();
    return 0;
}
