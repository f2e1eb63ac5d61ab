// Pen-up of the pencil: a 300-point gesture crossing 20 strokes is released
// over drawings of 100 and of 10,000 strokes, through the tool manager on a
// real project, as the drawing view would send it. Only the release is timed
// (fitting, the named edit, the new layer's merge and contour rebuilding).
// Prints the milliseconds per stroke, the share of a 16.7 ms frame and the
// ratio between the two drawing sizes: pen-up must not grow with the drawing.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Tool/DT_DrawingView.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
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

void BM_PenUp(benchmark::State& state)
{
    const int strokes = int(state.range(0));
    PenUpBenchProject project(strokes, kPenUpBenchCrossed);
    CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
    pen.maxSize = 4;
    pen.colorId = 1;
    project.manager->ActivateTool(kDT_ToolPencil);
    const std::vector<POINT> gesture = PenUpBenchGesture(project.view.ops);
    const float pressure = 1.0f;
    UT_UndoRedoManager& history = *project.set.GetCommandHistory();
    DT_CurrentDrawingAccess& access = project.manager->GetVectorContext()->GetDrawingAccess();
    access.UpdateSpatialIndex();
    for (auto _ : state) {
        state.PauseTiming();
        project.manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &gesture[0], &pressure, 1, nullptr);
        for (size_t i = 1; i < gesture.size(); ++i)
            project.manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &gesture[i], &pressure, 1, nullptr);
        state.ResumeTiming();
        project.manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &gesture.back(), &pressure, 1, nullptr);
        state.PauseTiming();
        g_PenUpBenchLayerStrokes[strokes] =
            project.drawing->GetLayer(uint32_t(project.drawing->GetLayerCount() - 1))->GetStrokeCount();
        // Back to the same drawing for the next stroke, with the index as
        // the merge keeps it between strokes.
        history.Undo();
        history.ClearRedo();
        project.manager->GetVectorContext()->GetDrawingAccess().UpdateSpatialIndex();
        state.ResumeTiming();
    }
}

class PenUpBenchReporter : public benchmark::ConsoleReporter {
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
    benchmark::RegisterBenchmark("PenUp", BM_PenUp)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
    PenUpBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.ms["PenUp/100"];
    const double large = reporter.ms["PenUp/10000"];
    std::printf("\nPen-up of a %d-point pencil stroke crossing %d strokes:\n", kPenUpBenchPoints, kPenUpBenchCrossed);
    std::printf("  drawing of 100 strokes:    %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                small, small / kPenUpBenchFrameMs, kPenUpBenchFrameMs, g_PenUpBenchLayerStrokes[100]);
    std::printf("  drawing of 10,000 strokes: %.3f ms per stroke, %.3f of a %.1f ms frame (new layer: %zu strokes)\n",
                large, large / kPenUpBenchFrameMs, kPenUpBenchFrameMs, g_PenUpBenchLayerStrokes[10000]);
    std::printf("  10,000 / 100 = %.3f\n", small > 0 ? large / small : 0.0);
    benchmark::Shutdown();
    return 0;
}
