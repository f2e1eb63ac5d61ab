/*
 * Records a free line and adds it to the drawing as an invisible stroke. Button down starts a
 * lasso recorder at the point, each drag adds points and shows them, and button up commits,
 * invalidates the canvas list and resets. A non-null recorder is the tool's only state, and it
 * means a gesture is in progress. Commit fits the recorded points into a path and gives it a
 * cutter or boundary line style. In cutter mode it adds the stroke across the drawing's layers; in
 * stroke mode it adds it as a new layer, creating a drawing first if there is none.
 */
#include "Tools/DT_StrokeTool.h"

#include "Recorders/DT_LassoRecorder.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Cursors/CursorRegistry.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <vector>

DT_StrokeTool::DT_StrokeTool(int32_t mode) : m_mode(mode)
{
    m_cursorHandle = CursorRegistry_Find(mode == kCutter ? kCutterCursorId : kStrokeCursorId);
}

DT_StrokeTool::~DT_StrokeTool() { DT_StrokeTool::Reset(); }

void DT_StrokeTool::Reset() { m_recorder.reset(); }

void DT_StrokeTool::OnButtonDown(DT_ToolContext&, uint32_t, const POINT* point, float)
{
    // A recorder left over from an earlier press is dropped, so each press starts a fresh line.
    m_recorder.reset();
    // Without a point the recorder stays null, and the drag and button-up that follow do nothing.
    if (!point)
        return;
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->Begin(*point);
}

void DT_StrokeTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*, int32_t count)
{
    if (!m_recorder)
        return;
    m_recorder->AddPoints(points, count);
    m_recorder->Show(context, DT_RecorderPassNumber(context));
}

void DT_StrokeTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT*)
{
    if (!m_recorder)
        return;
    // Commit may return early without adding anything; the invalidation and Reset below still run,
    // so the tool always stops recording.
    Commit(context);
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
    Reset();
}

void DT_StrokeTool::Commit(DT_ToolContext& context)
{
    CGraphicOps* ops = context.GetOwner();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    // Only a vector context has drawing access, so any other context commits nothing.
    if (!ops || !vector)
        return;
    auto* data = new GR_StrokeData();
    // The line runs from the first to the last recorded point; the lasso is
    // not closed.
    m_recorder->FitPath(*ops, kFitTolerance, data->path);
    // A press released without moving fits to fewer than two points, which makes no line.
    if (data->path.points.size() < 2) {
        delete data;
        return;
    }
    data->lineStyle = GR_LineStyle(m_mode == kCutter ? GR_LineStyle::kCutter : GR_LineStyle::kBoundary, 0, 1.0);
    std::vector<GR_StrokeData*> strokes{data};
    // Refused strokes must not leave a new, empty drawing behind.
    if (DT_CurrentDrawingAccess::RefuseStrokesBeyondRange(strokes))
        return;

    if (m_mode == kCutter) {
        // Nothing to cut without a drawing.
        if (!DT_GetCurrentDrawingObj()) {
            delete data;
            return;
        }
        DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
        access.BeginCommand("Cutter Tool", context.GetManager(), context.GetUndoManager());
        access.AddStrokesAcrossLayers(strokes);
        access.EndCommand();
        return;
    }
    bool existed = false;
    // When a drawing is created here, existed stays false.
    if (!DT_CreateDrawingIfNeeded(context, &existed)) {
        delete data;
        return;
    }
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    // The add is wrapped in a named undoable command only when the drawing already existed before
    // this gesture.
    if (existed)
        access.BeginCommand("Stroke Tool", context.GetManager(), context.GetUndoManager());
    access.AddStrokesAsNewLayer(strokes, nullptr);
    if (existed)
        access.EndCommand();
}

bool DT_StrokeTool::OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }

void DT_StrokeTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef DT_StrokeTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
