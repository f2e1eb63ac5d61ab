/*
 * Selection and manipulation tool driven by press, drag and release. A press either picks an
 * object, changing the selection and starting a move, scale, rotate or handle drag in the
 * manipulator, or starts a rectangle or lasso recorder on empty canvas. Drag events and the
 * release act on the context saved at press. A committed change builds transformed copies of the
 * selection, adds them in new layers above their sources and selects those layers. Arrow keys take
 * the same copy path as a translation. The manipulator's mode word is the only gesture state
 * besides the recorder and the overlay flag.
 */
#include "Tools/CSelectTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manipulators/DT_AddCopiesAboveSources.h"
#include "Manipulators/DT_ClearSelectionPaint.h"
#include "Recorders/DT_LassoRecorder.h"
#include "Recorders/DT_RectRecorder.h"
#include "Selection/DT_DrawingSelection.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/UT_Matrix4.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>
#include <cstdlib>

namespace {

// GetKeyState sets the sign bit while the key is down, so a negative value means held.
bool CSelectToolKeyDown(int key) { return GetKeyState(key) < 0; }

// Null when the context is not a vector context; callers then skip anything that needs drawing
// access.
DT_VectorToolContext* CSelectToolVector(DT_ToolContext& context)
{
    return dynamic_cast<DT_VectorToolContext*>(&context);
}

// The view transformation with its matrices ready.
CGraphicOps CSelectToolOps(DT_ToolContext& context)
{
    // Works on a copy of the owner's transformation (or a default one), so updating matrices here
    // never touches the owner.
    CGraphicOps ops = context.GetOwner() ? *context.GetOwner() : CGraphicOps();
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    return ops;
}

void CSelectToolCacheSelection(DT_ToolContext& context)
{
    if (DT_VectorToolContext* vector = CSelectToolVector(context))
        if (DT_Selection* shared = vector->GetSelection())
            shared->CacheForClipboard();
}

// True for v strictly within 4 of a, e.g. a = 100 accepts 97 to 103.
bool CSelectToolNear(int32_t v, int32_t a) { return a - 4 < v && v < a + 4; }

} // namespace

CSelectTool::CSelectTool(DT_DrawingSelection* selection) : m_selection(selection) {}

CSelectTool::~CSelectTool()
{
    // The manager is going away with its contexts: nobody to tell.
    m_gestureContext = nullptr;
    // With the gesture context cleared, Reset sends no pen notification and EndOverlay only drops
    // the flag.
    Reset();
}

bool CSelectTool::HasMovedBeyondClick(const POINT& a, const POINT& b)
{
    // Example: (10,10) and (12,13) differ by 3 in y, so this is a drag, not a click.
    return std::abs(a.x - b.x) > 2 || std::abs(a.y - b.y) > 2;
}

bool CSelectTool::HasSelection() { return m_selection && !m_selection->IsEmpty(); }

void CSelectTool::EndOverlay(DT_ToolContext* context)
{
    // The flag makes this idempotent; it is cleared even when no context or list is given.
    if (!m_overlayOpen)
        return;
    m_overlayOpen = false;
    if (context && context->GetCanvasObjects())
        context->GetCanvasObjects()->EndOverlay();
}

void CSelectTool::Reset()
{
    m_manipulator.Reset();
    // Notified with the context of the last gesture; m_gestureContext itself is kept.
    if (m_gestureContext)
        NotifyPenStyleObservers(*m_gestureContext);
    m_recorder.reset();
    // A gesture cut short leaves nothing behind: no open overlay, no state
    // that a later drag or nudge would take for a gesture in progress.
    EndOverlay(m_gestureContext);
    m_manipulator.SetMode(Mode::kIdle);
}

void CSelectTool::OnActivate(DT_ToolContext& context)
{
    if (DT_VectorToolContext* vector = CSelectToolVector(context)) {
        DT_Selection* shared = vector->GetSelection();
        // An empty shared selection is refilled from the clipboard cache when the tool becomes
        // active.
        if (shared && shared->IsEmpty())
            shared->RestoreFromCache(&context);
    }
    NotifyPenStyleObservers(context);
}

bool CSelectTool::LoadState(DB_Archive&, DT_ToolContext& context)
{
    // The archive is not read; the pen editors are refreshed and loading always reports success.
    NotifyPenStyleObservers(context);
    return true;
}

bool CSelectTool::OnKeyUp(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }

// ---- the gesture ----

void CSelectTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    if (!point || !m_selection || !context.GetOwner())
        return;
    // OnDrag and OnButtonUp ignore their own context argument and use this one.
    m_gestureContext = &context;
    m_buttonDownPoint = *point;
    // Ends any overlay left from an earlier gesture before a new one can begin.
    EndOverlay(&context);
    const bool shift = CSelectToolKeyDown(VK_SHIFT);
    CCanvasObjList* list = context.GetCanvasObjects();
    const CGraphicOps ops = CSelectToolOps(context);
    DT_VectorToolContext* vector = CSelectToolVector(context);

    GR_ManipulableObj* picked = m_manipulator.PickAt(*point, context, m_selection);
    if (picked) {
        if (DT_DrawingSelection::IsSelectable(picked)) {
            bool changed = false;
            // Clicking an already selected object without shift keeps the whole selection, so the
            // drag moves all of it; with shift it is removed.
            if (m_selection->Contains(picked)) {
                if (shift)
                    changed = m_selection->Remove(picked);
            } else {
                // An unselected object replaces the selection, or joins it when shift is held.
                if (!shift)
                    m_selection->Clear();
                m_selection->Add(vector ? &vector->GetDrawingAccess() : nullptr, picked);
                changed = true;
            }
            // The clipboard cache follows every selection change.
            if (changed)
                CSelectToolCacheSelection(context);
        } else {
            // A picked object that is not selectable goes to BeginHandleDrag instead of the
            // selection.
            m_manipulator.BeginHandleDrag(picked);
        }
        m_manipulator.BeginDrag(*point, list, ops, m_selection);
        // The overlay counts as open only when there is a canvas list to hold it.
        m_overlayOpen = list != nullptr;
        // On a locked drawing the selection change stands but the mode goes idle, so no drag or
        // commit follows.
        if (context.IsDrawingLocked()) {
            m_manipulator.SetMode(Mode::kIdle);
            EndOverlay(&context);
        }
    } else {
        // Empty canvas: Alt records a lasso, otherwise a rectangle.
        m_manipulator.SetMode(Mode::kOutline);
        if (CSelectToolKeyDown(VK_MENU))
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        if (list) {
            list->BeginOverlay();
            m_overlayOpen = true;
        }
        m_recorder->Begin(*point);
    }
    // Runs after every pick, whichever branch was taken.
    m_manipulator.ReleasePickingCanvas();
}

void CSelectTool::OnDrag(DT_ToolContext&, uint32_t flags, const POINT* points, const float*, int32_t count)
{
    if (!m_gestureContext || !points || count <= 0)
        return;
    DT_ToolContext& context = *m_gestureContext;
    const uint32_t mode = m_manipulator.GetMode();
    if (mode == Mode::kOutline && m_recorder) {
        m_recorder->AddPoints(points, count);
        m_recorder->Show(context, DT_RecorderPassNumber(context));
        return;
    }
    // The mode range from kMove to kRotate relies on the order of the Mode values; only the last
    // point of the batch is used.
    if (mode >= Mode::kMove && mode <= Mode::kRotate && !context.IsDrawingLocked())
        m_manipulator.Drag(points[count - 1], context.GetCanvasObjects(), CSelectToolOps(context), m_selection, flags);
}

void CSelectTool::OnButtonUp(DT_ToolContext&, uint32_t flags, const POINT* point)
{
    if (!m_gestureContext)
        return;
    DT_ToolContext& context = *m_gestureContext;
    // A missing point falls back to the press point, which counts as no movement.
    const POINT at = point ? *point : m_buttonDownPoint;
    if (DT_GetCurrentDrawingObj()) {
        const uint32_t mode = m_manipulator.GetMode();
        if (mode == Mode::kOutline && m_recorder)
            SelectOutline(context, at);
        else if (mode != Mode::kIdle && HasMovedBeyondClick(m_buttonDownPoint, at))
            CommitManipulation(context, flags, at);
    }
    // A click that moved nothing still began an overlay.
    if (m_overlayOpen && m_manipulator.GetMode() >= Mode::kMove && m_manipulator.GetMode() <= Mode::kRotate) {
        // Ends the drag overlay that BeginDrag opened when CommitManipulation did not run.
        m_manipulator.EndDrag(context.GetCanvasObjects());
        m_overlayOpen = false;
    }
    EndOverlay(&context);
    m_manipulator.SetMode(Mode::kIdle);
    m_recorder.reset();
    NotifyPenStyleObservers(context);
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

void CSelectTool::SelectOutline(DT_ToolContext& context, const POINT& point)
{
    // The recorder and overlay are ended before the selection changes, so the outline is gone from
    // the view.
    m_recorder->End(point);
    EndOverlay(&context);
    DT_VectorToolContext* vector = CSelectToolVector(context);
    if (!vector)
        return;
    const CGraphicOps ops = CSelectToolOps(context);
    GR_BezierPath2d outline;
    m_recorder->ToWorldPolyline(ops, outline);
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    DT_CurrentDrawingAccess::QueryStrokeSet strokes;
    access.FindStrokesInPath(outline, strokes);
    // Shift adds the enclosed strokes to the selection; otherwise they replace it.
    if (!CSelectToolKeyDown(VK_SHIFT))
        m_selection->Clear();
    m_selection->SelectStrokes(&access, strokes);
    CSelectToolCacheSelection(context);
}

void CSelectTool::CommitManipulation(DT_ToolContext& context, uint32_t flags, const POINT&)
{
    bool copy = false;
    // A move released with the command flag, outside a temporary tool, becomes a copy, so the
    // sources keep their paint.
    if (!DT_IsTemporaryToolActive(context) && (flags & kDT_MouseCommand) &&
        m_manipulator.GetMode() == Mode::kMove) {
        m_manipulator.SetMode(Mode::kCopy);
        copy = true;
    }
    DT_VectorToolContext* vector = CSelectToolVector(context);
    if (!vector)
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    bool opened = false;
    // A command is opened only for a non-empty selection on an unlocked drawing; EndCommand is
    // matched through opened.
    if (!m_selection->IsEmpty() && !context.IsDrawingLocked()) {
        access.BeginCommand(m_manipulator.GetCommandName(), context.GetManager(), context.GetUndoManager());
        opened = true;
    }
    // The drag overlay ends before copies are built.
    m_manipulator.EndDrag(context.GetCanvasObjects());
    m_overlayOpen = false;
    LayerStrokeMap copies;
    m_manipulator.BuildTransformedCopies(*m_selection, copies);
    // Refused, the selection stays where it was, sources and all.
    DT_SelectionManipulator::RefuseCopiesBeyondRange(copies);
    if (!copies.empty())
        PutCopiesBack(context, access, copies, !copy, true);
    if (opened)
        access.EndCommand();
}

void CSelectTool::PutCopiesBack(DT_ToolContext& context, DT_CurrentDrawingAccess& access, LayerStrokeMap& copies,
                                bool move, bool dropDisplayLists)
{
    // Adding the copies drops the live selection; the sources are kept here.
    DT_DrawingSelection sources;
    // Copied before DT_AddCopiesAboveSources because adding drops the live selection.
    sources.CopyFrom(*m_selection);
    const std::vector<GR_Layer*> added = DT_AddCopiesAboveSources(access, copies);
    if (move) {
        // The paint of the sources is cleared as one edit.
        access.BeginEdit(1);
        DT_ClearSelectionPaint(access, sources);
        access.EndEdit();
    }
    m_selection->Clear();
    if (dropDisplayLists) {
        if (GR_VectorDrawingObj* drawing = access.GetDrawing()) {
            // Cached display lists are dropped for every layer with a non-zero id, not just the
            // new ones.
            for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
                if (const uint32_t id = drawing->GetLayer(uint32_t(i))->GetId())
                    VS_CanvasObjManager::Instance().RemoveOwner(int32_t(id));
        }
    }
    SelectNewLayers(added, context);
}

void CSelectTool::SelectNewLayers(const std::vector<GR_Layer*>& layers, DT_ToolContext& context)
{
    DT_VectorToolContext* vector = CSelectToolVector(context);
    // Access stays null for a non-vector context; SelectLayer receives it as is.
    DT_CurrentDrawingAccess* access = vector ? &vector->GetDrawingAccess() : nullptr;
    for (GR_Layer* layer : layers)
        m_selection->SelectLayer(access, layer);
    CSelectToolCacheSelection(context);
}

// ---- keys ----

bool CSelectTool::OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t)
{
    // A modifier key going down arrives with repeat count 0 and may carry
    // an arrow's code; only a real key press nudges.
    if (repeatCount <= 0)
        return false;
    double dx = 0.0, dy = 0.0;
    switch (keyCode) {
    case kDT_KeyLeftArrow:
        dx = -1.0;
        break;
    case kDT_KeyRightArrow:
        dx = 1.0;
        break;
    case kDT_KeyDownArrow:
        // Down arrow gives negative y: world y grows upwards.
        dy = -1.0;
        break;
    case kDT_KeyUpArrow:
        dy = 1.0;
        break;
    default:
        return false;
    }
    // Nudging needs a selection and no gesture in progress.
    if (!HasSelection() || m_manipulator.GetMode() != Mode::kIdle)
        return false;
    DT_VectorToolContext* vector = CSelectToolVector(context);
    if (!vector)
        return false;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    bool opened = false;
    if (!context.IsDrawingLocked()) {
        access.BeginCommand(m_manipulator.GetCommandName(), context.GetManager(), context.GetUndoManager());
        opened = true;
    }
    const CGraphicOps ops = CSelectToolOps(context);
    const double step = CSelectToolKeyDown(VK_SHIFT) ? 0.1 : 1.0;
    // Example: repeat count 1, zoom 2, no shift gives 50 / 2 = 25 world units; with shift, 2.5.
    const double distance = double(repeatCount) * kNudgeStep * step / ops.GetZoom();
    // The arrows move along the screen, whatever the view's turn.
    UT_Matrix4 m;
    m.SetTranslation(distance * dx, distance * dy, 0.0);
    m.RotateZ(ops.GetRotation() * 3.141592653589793 / 180.0);
    const UT_Vector3 t = m.GetTranslation();
    m_manipulator.SetTranslation(double(t.x), double(t.y));
    LayerStrokeMap copies;
    m_manipulator.BuildTransformedCopies(*m_selection, copies);
    DT_SelectionManipulator::RefuseCopiesBeyondRange(copies);
    // A nudge always moves (move = true) and keeps display lists; it reports the key as handled
    // even when the copies were refused.
    if (!copies.empty())
        PutCopiesBack(context, access, copies, true, false);
    if (opened)
        access.EndCommand();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
    return true;
}

// ---- drawing, cursor, pen ----

void CSelectTool::DrawFeedback(CGraphicOps& ops) { m_manipulator.Draw(ops, m_selection); }

NSCursorRef CSelectTool::HandleZoneCursor(DT_ToolContext& context, const POINT& point)
{
    RECT b;
    if (!m_manipulator.GetHandleBox(m_selection, CSelectToolOps(context), b))
        return nullptr;
    // Hit-testing uses the point one pixel higher.
    const int32_t x = point.x, y = point.y - 1;
    const int32_t midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    uint32_t id = 0;
    // Opposite corners share an id: top-left and bottom-right one, top-right and bottom-left
    // another; left and right edge middles share one, top and bottom middles another.
    if (CSelectToolNear(x, b.left)) {
        id = CSelectToolNear(y, b.top) ? 32642 : CSelectToolNear(y, midY) ? 32644 : CSelectToolNear(y, b.bottom) ? 32643 : 0;
    } else if (CSelectToolNear(x, midX)) {
        id = CSelectToolNear(y, b.top) || CSelectToolNear(y, b.bottom) ? 32645 : 0;
    } else if (CSelectToolNear(x, b.right)) {
        id = CSelectToolNear(y, b.top) ? 32643 : CSelectToolNear(y, midY) ? 32644 : CSelectToolNear(y, b.bottom) ? 32642 : 0;
    } else if (b.right + 16 < x && x < b.right + 24) {
        id = CSelectToolNear(y, midY) ? kCursorRotate : 0;
    }
    if (id == 0)
        return nullptr;
    if (NSCursorRef cursor = CursorRegistry_Find(id)) {
        // Kept for GetCursor while a scale or rotate is under way.
        m_cachedCursor = cursor;
        return cursor;
    }
    return nullptr;
}

NSCursorRef CSelectTool::GetCursor(DT_ToolContext& context, const POINT* point)
{
    if (context.IsDrawingLocked())
        return CursorRegistry_Find(kCursorLocked);
    const uint32_t mode = m_manipulator.GetMode();
    if (mode == Mode::kMove) {
        if (DT_IsTemporaryToolActive(context))
            return CursorRegistry_Find(kCursorMove);
        // Holding command during a move shows the copy cursor, matching the copy that
        // CommitManipulation would make.
        return CursorRegistry_Find(CSelectToolKeyDown(VK_COMMAND) ? kCursorCopy : kCursorMove);
    }
    if (mode == Mode::kScale || mode == Mode::kRotate) {
        // Scale and rotate keep the cursor last found over a handle, or kCursorLocked if none was.
        if (!m_cachedCursor)
            m_cachedCursor = CursorRegistry_Find(kCursorLocked);
        return m_cachedCursor;
    }
    if (point)
        if (NSCursorRef cursor = HandleZoneCursor(context, *point))
            return cursor;
    // With no handle under the point, Alt shows the lasso cursor.
    return CursorRegistry_Find(CSelectToolKeyDown(VK_MENU) ? kCursorLasso : kCursorLocked);
}

void CSelectTool::NotifyPenStyleObservers(DT_ToolContext& context)
{
    GR_PenStyleObservable& pens = GR_PenStyleObservable::Instance();
    const GR_PenStyleObserverInterface* manager = context.GetManager();
    OB_PenStyleUpdateData record;
    // Kind 4 is always sent; its extra is 1 only when no width was sent before it.
    record.extra = 1;
    int width = 0;
    if (m_selection && m_selection->GetPenWidth(width)) {
        pens.currentPen.maxSize = width;
        // Example: minimum 10 and width 6 give minimum 6 and maximum 6; a minimum of 4 stays.
        pens.currentPen.minSize = std::min(pens.currentPen.minSize, int32_t(width));
        record.kind = 1;
        pens.Notify(record, manager);
        record.extra = 0;
    }
    record.kind = 4;
    pens.Notify(record, manager);
}
