/*
 * Scales the selected drawing element or peg, either by dragging handles on a frame drawn around
 * it or by key presses recorded as undoable update commands. DrawOverlay builds the frame in the
 * level's own units with ComputeFrame and draws it through LevelMatrix; in a picking pass it tags
 * each handle with its index and screen angle, which UpdateCursor and OnPickHandle then use.
 * OnButtonDown makes an interactive scale command for the selection and lets picking set its
 * handle. It starts tracking only when the handle is usable and the level's matrix inverts. OnDrag
 * turns each mouse point into local coordinates and hands new scales or a new pivot to the
 * command, and OnButtonUp ends the command and drops it. m_level, m_handle, the start scales and
 * the pivot snapshot are the state these calls share between a button-down and its button-up.
 */
#include "Tools/SP_CanvasScaleTool.h"

#include "Canvas/VS_Canvas.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Cursors/SP_Cursors.h"
#include "Curves/C3DFunction.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionBase.h"
#include "Project/CAnimationSetObj.h"
#include "Levels/AS_BaseLevelElement.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "ElementCommands/DC_UpdateElementProportionalScaling.h"
#include "Handles/SP_Handles.h"
#include "Interactive/DC_HandleDrawing.h"
#include "Interactive/DC_InteractiveScaleElementCommand.h"
#include "Interactive/DC_InteractiveScalePegCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_LevelMatrix.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Pickables/SP_PickableHandle.h"
#include "Drawing/SP_DrawingObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_SceneToolRedraw.h"
#include "Tools/SP_ToolContext.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>

namespace {

// Smallest magnitude a dragged scale may take; SpScaleToolHold lifts anything smaller up to it.
constexpr double kSpScaleToolMinimum = 0.001;
// Each key press multiplies a scale by 1.3 or divides it by 1.3, so a grow followed by a shrink
// returns to the starting value, up to rounding.
constexpr double kSpScaleToolKeyFactor = 1.3;
// Smallest side of the handle frame, in level units. Elements narrower than 500 are widened to it,
// and a peg's frame is always 500 by 500 from its pivot.
constexpr int32_t kSpScaleToolMinFrame = 500;

// Keeps the sign of a scale but raises its magnitude to at least kSpScaleToolMinimum, so a dragged
// scale never reaches zero. For example, 0.0004 becomes 0.001 and -0.0002 becomes -0.001.
double SpScaleToolHold(double s)
{
    if (std::abs(s) < kSpScaleToolMinimum || std::isnan(s))
        return s > 0.0 ? kSpScaleToolMinimum : -kSpScaleToolMinimum;
    return s;
}

// Zero counts as positive here, so the follower axis in ComputeScales stays positive when its own
// raw scale is 0.
double SpScaleToolSign(double s) { return s < 0.0 ? -1.0 : 1.0; }

// True only when all sixteen entries are finite. DrawOverlay, OnButtonDown and LocalPoint refuse
// any inverse that fails this test.
bool SpScaleToolFinite(const UT_Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}

// A square handle (or, in a picking pass, its pick colour) in local units.
void SpScaleToolSquare(CGraphicOps& ops, VS_Canvas& canvas, const UT_Rect& r, float z)
{
    // Render mode 0 draws a white square with a black outline. Any other mode is a picking pass,
    // where the square is filled as a plain strip so that its whole area takes the pick colour.
    static const uint8_t kBlack[4] = {0, 0, 0, 255};
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    if (ops.GetRenderMode() == 0) {
        SP_DrawRect(ops, canvas, r, 1, kWhite, 1, kBlack, z);
        return;
    }
    // The vertex order x0y0, x1y0, x0y1, x1y1 is the zigzag a triangle strip needs to cover the
    // rectangle with two triangles.
    canvas.BeginTriangleStrip();
    canvas.Vertex(UT_Vector3(r.x0, r.y0, z));
    canvas.Vertex(UT_Vector3(r.x1, r.y0, z));
    canvas.Vertex(UT_Vector3(r.x0, r.y1, z));
    canvas.Vertex(UT_Vector3(r.x1, r.y1, z));
    canvas.End();
}

// Whether a peg that places the level (or the level itself) is scaled to
// nothing at the frame: its matrix is then only kept invertible by a
// stand-in scale, and a drag would record values made up from it.
bool SpScaleToolCollapsed(AS_DopeSheetLevelObj* level, int32_t frame)
{
    // A level that is not a peg never counts as collapsed. A peg counts when either of its scales
    // at the frame is zero or not finite.
    auto collapsed = [frame](AS_DopeSheetLevelObj* l) {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(l);
        if (!peg)
            return false;
        const double h = peg->GetScaleXAt(frame), v = peg->GetScaleYAt(frame);
        return !(std::isfinite(h) && std::isfinite(v)) || h == 0.0 || v == 0.0;
    };
    if (collapsed(level))
        return true;
    // Walks the composition tree from the level's node up through every parent and tests each one.
    // With no order or no level, node stays -1 and the walk is skipped.
    AS_SPCompositionOrder* order = SP_SelectionMgrObservable::Instance().GetCompositionOrder();
    int32_t node = order && level ? order->FindNode(level->GetLevelId()) : -1;
    while (order && node >= 0) {
        node = order->GetParentNode(node);
        if (node >= 0 && collapsed(order->GetNodeLevel(node)))
            return true;
    }
    return false;
}

} // namespace

// m_parentMatrix starts with all sixteen entries zero; DrawOverlay overwrites it before reading
// it.
SP_CanvasScaleTool::SP_CanvasScaleTool() : m_parentMatrix(), m_cursor(SP_GetArrowCursor())
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_parentMatrix(r, c) = 0.0f;
}

SP_CanvasScaleTool::~SP_CanvasScaleTool() = default;

// Without a settings object every frame-dependent step works at frame 0.
int32_t SP_CanvasScaleTool::CurrentFrame() const { return m_settings ? m_settings->GetCurrentFrame() : 0; }

// Stores the last event's flags and point, which FinishTracking replays as a button-up.
void SP_CanvasScaleTool::Remember(uint32_t flags, const POINT& point)
{
    m_eventFlags = flags;
    m_eventPoint = point;
}

bool SP_CanvasScaleTool::IsTracking() { return m_command && m_command->IsTracking(); }

void SP_CanvasScaleTool::FinishTracking()
{
    // Ends a drag whose button-up never arrived by replaying the last remembered event through
    // OnButtonUp. It does nothing until a button-down or drag has stored a context.
    if (m_lastContext)
        OnButtonUp(*m_lastContext, m_eventFlags, &m_eventPoint);
}

// m_cursor is set by UpdateHandleCursor during a drag and reset to the arrow at button-up.
NSCursorRef SP_CanvasScaleTool::GetTrackingCursor(SP_ToolContext&, const POINT&) { return m_cursor; }

NSCursorRef SP_CanvasScaleTool::CursorForAngle(double degrees)
{
    // A NaN angle yields the plain arrow instead of an oriented resize cursor.
    if (std::isnan(degrees))
        return SP_GetArrowCursor();
    return SP_GetResizeCursorForAngle(degrees);
}

NSCursorRef SP_CanvasScaleTool::UpdateCursor(SP_ToolContext&, SP_PickableObject* picked)
{
    auto* handle = dynamic_cast<SP_PickableHandle*>(picked);
    if (!handle)
        return SP_GetArrowCursor();
    const int32_t index = handle->GetHandleIndex();
    // Handles 0 to 2 carry the screen angle set in DrawOverlay's picking pass, so their cursor
    // lines up with the edge or diagonal as drawn. Handle 3, the pivot, shows the four-way cursor.
    if (index >= 0 && index <= 2)
        return CursorForAngle(handle->GetScreenAngle());
    if (index == 3)
        return SP_GetSizeAllCursor();
    return SP_GetArrowCursor();
}

// Reached during PickAndDispatch in OnButtonDown. Passing the index to the command is what
// OnButtonDown later reads back through GetHandle.
void SP_CanvasScaleTool::OnPickHandle(int32_t handle)
{
    m_handle = handle;
    if (m_command)
        m_command->SetHandleIndex(handle);
}

// Elements have a single scale pair, while pegs are read at the given frame. Any other level
// reports 1 and 1.
void SP_CanvasScaleTool::GetScales(AS_DopeSheetLevelObj* level, int32_t frame, double& horizontal, double& vertical)
{
    horizontal = vertical = 1.0;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        horizontal = element->GetScaleEW();
        vertical = element->GetScaleNS();
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        horizontal = peg->GetScaleXAt(frame);
        vertical = peg->GetScaleYAt(frame);
    }
}

// A peg without shared data is treated as free, not proportional.
bool SP_CanvasScaleTool::KeepsProportions(AS_DopeSheetLevelObj* level)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        return element->GetKeepProportions() != 0;
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
        return peg->GetSharedData() && peg->GetSharedData()->GetProportionalScaling() != 0;
    return false;
}

// The level's own transform is applied before the parent placement; a level of any other kind gets
// the parent placement alone.
UT_Matrix4 SP_CanvasScaleTool::LevelMatrix(AS_DopeSheetLevelObj* level, int32_t frame, const UT_Matrix4& parent)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        return element->GetTransform() * parent;
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
        return peg->GetMatrixAt(frame) * parent;
    return parent;
}

bool SP_CanvasScaleTool::ComputeFrame(AS_DopeSheetLevelObj* level, int32_t frame, Frame& out)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        const RECT r = element->GetBoundsAt(frame);
        out.x0 = r.left;
        out.y0 = r.top;
        // Widens a side shorter than kSpScaleToolMinFrame from its left or top edge. For example,
        // bounds spanning 0 to 120 become 0 to 500, so the handles on a tiny element stay apart.
        out.x1 = r.right - r.left < kSpScaleToolMinFrame ? r.left + kSpScaleToolMinFrame : r.right;
        out.y1 = r.bottom - r.top < kSpScaleToolMinFrame ? r.top + kSpScaleToolMinFrame : r.bottom;
        // The pivot is an offset from the element's position.
        const UT_Vector3 world(element->GetPositionEW() + element->GetScalingPivotEW(),
                               element->GetPositionNS() + element->GetScalingPivotNS(), element->GetPositionFB());
        UT_Matrix4 inverse;
        UT_Vector3 local(0, 0, 0);
        // The pivot is kept in the element's local units. If the transform has no inverse, the
        // pivot stays at the local origin.
        if (inverse.SetInverse(element->GetTransform()))
            local = inverse.TransformPoint(world);
        out.pivot = C3DPoint(local.x, local.y, 0.0);
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        // With the peg's pivot type off, the frame is anchored at the local origin instead of at
        // the interpolated position.
        const bool pivotType = peg->GetSharedData() && peg->GetSharedData()->GetPivotType() != 0;
        const C3DPoint p = pivotType ? peg->GetInterpolatedPositionAt(frame) : C3DPoint(0, 0, 0);
        out.x0 = p.GetX();
        // A peg's frame runs 500 right and 500 up from the pivot, which sits at (x0, y1). The far
        // edges chosen below are therefore x1 and y0.
        out.y0 = p.GetY() + kSpScaleToolMinFrame;
        out.x1 = p.GetX() + kSpScaleToolMinFrame;
        out.y1 = p.GetY();
        out.pivot = C3DPoint(p.GetX(), p.GetY(), 0.0);
    } else {
        return false;
    }
    const double px = out.pivot.GetX(), py = out.pivot.GetY();
    // Picks the edge farther from the pivot. With x0 at 0, x1 at 500 and pivot x at 100, |100-0| =
    // 100 is at most 400, so xFar is 500. Ties go to x1 and to y0.
    out.xFar = std::abs(px - out.x0) <= std::abs(px - out.x1) ? out.x1 : out.x0;
    out.yFar = std::abs(py - out.y1) <= std::abs(py - out.y0) ? out.y0 : out.y1;
    return true;
}

// Turns a local mouse point into new scales: its offset from the pivot, times the current scale,
// divided by the pivot-to-far-edge distance. With xFar - px = 500, currentH 2 and a local x 300
// past the pivot, dx is 600 and sx is 1.2.
void SP_CanvasScaleTool::ComputeScales(const Frame& frame, const C3DPoint& local, int32_t handle, double currentH,
                                       double currentV, double startH, double startV, bool constrainedByShift,
                                       bool keepsProportions, double& horizontal, double& vertical)
{
    const double px = frame.pivot.GetX(), py = frame.pivot.GetY();
    const double dx = (local.GetX() - px) * currentH;
    const double dy = (local.GetY() - py) * currentV;
    // A pivot lying on the far edge gives a raw scale of 0, which the hold at the end then lifts
    // to magnitude 0.001.
    const double sx = frame.xFar == px ? 0.0 : dx / (frame.xFar - px);
    const double sy = frame.yFar == py ? 0.0 : dy / (frame.yFar - py);
    horizontal = currentH;
    vertical = currentV;
    // Shift or the level's proportional flag makes both axes move together, whichever handle is
    // held.
    const bool constrained = constrainedByShift || keepsProportions;
    if (constrained) {
        // With proportions kept the ratio is forced to 1:1; shift alone keeps the ratio of the
        // scales at button-down.
        const double a = keepsProportions ? 1.0 : std::abs(startH);
        const double b = keepsProportions ? 1.0 : std::abs(startV);
        // The axis that is larger relative to its share of the ratio leads, and the other follows
        // with its own sign. With start scales 2 and 1, sx 3 and sy 1 compare as 3*1 > 1*2, so
        // horizontal becomes 3 and vertical becomes 1*3*1/2 = 1.5, still 2:1.
        if (std::abs(sx) * b > std::abs(sy) * a) {
            horizontal = sx;
            // A zero start scale would be a divisor, so the follower then takes its raw value
            // instead.
            vertical = a != 0.0 ? SpScaleToolSign(sy) * std::abs(sx) * b / a : sy;
        } else {
            vertical = sy;
            horizontal = b != 0.0 ? SpScaleToolSign(sx) * std::abs(sy) * a / b : sx;
        }
    } else if (handle == 0) {
        // Handle 0 sits on the far horizontal edge and changes only the vertical scale; handle 1,
        // on the far vertical edge, changes only the horizontal scale.
        vertical = sy;
    } else if (handle == 1) {
        horizontal = sx;
    } else {
        // The corner handle changes both axes independently.
        horizontal = sx;
        vertical = sy;
    }
    // Both results pass through the hold, so neither axis reaches the command as exactly zero.
    horizontal = SpScaleToolHold(horizontal);
    vertical = SpScaleToolHold(vertical);
}

// Projects two points of the handle's axis to the device and returns the negated arctangent of
// their slope in degrees; a device step of dx 10, dy -10 gives 45. Handle 0 measures along the
// frame's vertical side, handle 1 along its horizontal side, and any other along the
// pivot-to-far-corner diagonal.
double SP_CanvasScaleTool::HandleScreenAngle(CGraphicOps& ops, const UT_Matrix4& t, const Frame& f, int32_t handle)
{
    const double z = f.pivot.GetZ();
    UT_Vector3 a, b;
    if (handle == 0) {
        a = UT_Vector3(f.x0, f.y0, z), b = UT_Vector3(f.x0, f.y1, z);
    } else if (handle == 1) {
        a = UT_Vector3(f.x1, f.y0, z), b = UT_Vector3(f.x0, f.y0, z);
    } else {
        a = UT_Vector3(f.pivot.GetX(), f.pivot.GetY(), z), b = UT_Vector3(f.xFar, f.yFar, z);
    }
    const UT_Vector3 da = ops.TransformToDevice(t.TransformPoint(a));
    const UT_Vector3 db = ops.TransformToDevice(t.TransformPoint(b));
    const double dx = db.x - da.x, dy = db.y - da.y;
    // A vertical line on the device would divide by zero, so it is reported as 90 degrees.
    if (dx == 0.0)
        return 90.0;
    return -std::atan(dy / dx) * 180.0 / 3.1416;
}

void SP_CanvasScaleTool::DrawOverlay(CGraphicOps& ops)
{
    // Handles are drawn only in view kind 1.
    if (ops.GetViewKind() != 1)
        return;
    // m_level is refreshed from the selection on every draw, so the overlay follows the selection
    // even between drags.
    m_level = SP_SelectionMgrObservable::Instance().GetSelectedLevel();
    const int32_t frame = CurrentFrame();
    // No frame is drawn outside the selected level's exposed range.
    if (!m_level || frame < m_level->GetFirstExposedFrame() || frame > m_level->GetLastExposedFrame())
        return;
    Frame f;
    if (!ComputeFrame(m_level, frame, f))
        return;
    // During a drag the command's placement matrix is used, so the frame follows the level as the
    // command moves it; otherwise the placement is read for the selected level.
    if (m_command)
        m_parentMatrix = m_command->GetPlacementMatrix();
    else
        AS_GetSelectedLevelMatrix(m_parentMatrix, frame, m_level);
    const UT_Matrix4 t = LevelMatrix(m_level, frame, m_parentMatrix);
    UT_Matrix4 inverse;
    VS_Canvas* canvas = ops.GetCanvas();
    // Nothing is drawn when the level matrix has no finite inverse, because the handle squares are
    // sized through that inverse.
    if (!canvas || !inverse.SetInverse(t) || !SpScaleToolFinite(inverse))
        return;
    ops.UpdateMatrices();
    static const uint8_t kBlack[4] = {0, 0, 0, 255};
    // A render mode other than 0 is the picking pass: the outline is skipped and each handle is
    // wrapped in a pickable.
    const bool picking = ops.GetRenderMode() != 0;
    const float z = float(f.pivot.GetZ());
    canvas->SetModelViewMatrix(t);
    if (!picking)
        SP_DrawRect(ops, *canvas, UT_Rect(f.x0, f.y0, f.x1, f.y1), 0, nullptr, 1, kBlack, z);
    // Handle positions by index: 0 is the middle of the far horizontal edge, 1 the middle of the
    // far vertical edge, and 2 the far corner.
    const UT_Vector3 handles[3] = {UT_Vector3((f.x0 + f.x1) / 2.0, f.yFar, z),
                                   UT_Vector3(f.xFar, (f.y0 + f.y1) / 2.0, z), UT_Vector3(f.xFar, f.yFar, z)};
    SP_DrawingObj marker;
    marker.SetPicking(picking ? 1 : 0);
    for (int32_t index : {2, 0, 1}) {
        UT_Rect r;
        SP_LocalRectAroundPoint(t, inverse, ops, handles[index], r, 4.0);
        if (picking) {
            canvas->SetModelViewMatrix(t);
            // Each pickable records its handle index and screen angle, which UpdateCursor reads
            // back. The model-view is set again before each pickable begins.
            marker.BeginPickable(ops, new SP_PickableHandle(index, HandleScreenAngle(ops, t, f, index)));
        }
        SpScaleToolSquare(ops, *canvas, r, z);
        if (picking)
            marker.EndPickable(ops);
    }
    // The pivot marker is drawn at the already-transformed pivot, so the model-view is reset to
    // identity first.
    canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    const UT_Vector3 pivot = t.TransformPoint(UT_Vector3(f.pivot.GetX(), f.pivot.GetY(), z));
    // The pivot is picked as handle 3 and borrows the corner handle's angle.
    if (picking)
        marker.BeginPickable(ops, new SP_PickableHandle(3, HandleScreenAngle(ops, t, f, 2)));
    AS_DrawPivotMarker(ops, pivot, 0x969600, 10, picking ? 1 : 0);
    if (picking)
        marker.EndPickable(ops);
}

// Drops the command and the pivot snapshot without ending tracking, so nothing is recorded, then
// redraws the scene.
void SP_CanvasScaleTool::DiscardCommand(SP_ToolContext& context)
{
    m_command.reset();
    m_positionSnapshot.reset();
    m_handle = -1;
    SP_RedrawSceneNow(context);
}

void SP_CanvasScaleTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double)
{
    m_lastContext = &context;
    const POINT point = points ? points[0] : POINT{0, 0};
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    AS_DopeSheetLevelObj* selected = selection.GetSelectedLevel();
    // A leftover command that never began tracking is dropped here.
    if (m_command && !m_command->IsTracking())
        m_command.reset();
    m_level = selected;
    m_handle = -1;
    // The command for the current selection is made before picking, so that OnPickHandle can hand
    // it the picked handle.
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(selected))
        m_command = std::make_unique<DC_InteractiveScaleElementCommand>(m_settings, element);
    else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(selected))
        m_command = std::make_unique<DC_InteractiveScalePegCommand>(m_settings, peg);
    else
        m_command.reset();
    if (m_command)
        m_command->SetHandleIndex(-1);
    // Picking runs only in view kind 1. In other views the command keeps handle -1 and no drag
    // starts.
    CGraphicOps* ops = context.GetGraphicOps();
    if (ops && ops->GetViewKind() == 1 && context.GetToolManager())
        context.GetToolManager()->PickAndDispatch(this, point, 1);
    // A selection that is neither an element nor a peg makes no command; only the event is
    // remembered.
    if (!m_command) {
        Remember(flags, point);
        return;
    }
    // If picking changed the selection, the command was made for the old level and is discarded.
    if (m_command->GetLevel() != selection.GetSelectedLevel()) {
        DiscardCommand(context);
        return;
    }
    // A click that hits no handle leaves -1, and no drag starts.
    if (m_command->GetHandle() == -1) {
        Remember(flags, point);
        return;
    }
    auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level);
    const int32_t frame = CurrentFrame();
    // A peg's pivot handle can be dragged only when its pivot type is set; a peg without shared
    // data can never have it dragged.
    if (peg && m_command->GetHandle() == 3 && !(peg->GetSharedData() && peg->GetSharedData()->GetPivotType())) {
        DiscardCommand(context);
        return;
    }
    // A level whose placement cannot be inverted (a peg above it scaled to
    // nothing) cannot follow the mouse: no drag starts, nothing is recorded.
    UT_Matrix4 parent, inverse;
    AS_GetSelectedLevelMatrix(parent, frame, m_level);
    if (SpScaleToolCollapsed(m_level, frame) || !inverse.SetInverse(LevelMatrix(m_level, frame, parent)) ||
        !SpScaleToolFinite(inverse)) {
        DiscardCommand(context);
        return;
    }
    // From here the drag is live. The start scales fix the ratio that shift keeps, and the pivot
    // is saved so DragPivot can measure against it.
    m_command->BeginTracking(context.GetAnimationSet(), m_level);
    GetScales(m_level, frame, m_startH, m_startV);
    // An element keeps its scaling pivot value; a peg keeps a clone of its whole pivot path, which
    // DragPivot swaps in and out.
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_level))
        m_pivot = element->GetScalingPivot();
    else if (peg && peg->GetSharedData())
        m_positionSnapshot.reset(peg->GetSharedData()->GetPivotPath()->Clone(1));
    SP_RedrawSceneNow(context);
    UpdateHandleCursor(context);
    Remember(flags, point);
}

void SP_CanvasScaleTool::UpdateHandleCursor(SP_ToolContext& context)
{
    if (!m_command)
        return;
    if (m_handle == 3) {
        m_cursor = SP_GetSizeAllCursor();
        return;
    }
    // Holding shift turns an edge drag into a corner drag. Once the handle is 2 it stays 2 for the
    // rest of the drag, in the command as well.
    if (GetKeyState(VK_SHIFT) < 0 || m_handle == 2)
        m_handle = 2;
    m_command->SetHandleIndex(m_handle);
    const int32_t frame = CurrentFrame();
    Frame f;
    CGraphicOps* ops = context.GetGraphicOps();
    // Without graphics ops or a frame the cursor falls back to the arrow.
    if (!ops || !ComputeFrame(m_level, frame, f)) {
        m_cursor = SP_GetArrowCursor();
        return;
    }
    const UT_Matrix4 t = LevelMatrix(m_level, frame, m_command->GetPlacementMatrix());
    m_cursor = CursorForAngle(HandleScreenAngle(*ops, t, f, m_handle));
}

bool SP_CanvasScaleTool::LocalPoint(CGraphicOps& ops, const POINT& point, int32_t frame, C3DPoint& out)
{
    const UT_Matrix4 t = LevelMatrix(m_level, frame, m_command->GetPlacementMatrix());
    UT_Matrix4 inverse;
    if (!inverse.SetInverse(t) || !SpScaleToolFinite(inverse))
        return false;
    // The device depth of the level's origin becomes the depth of the mouse point, so the point is
    // unprojected onto the plane through that origin.
    const UT_Vector3 origin = ops.TransformToDevice(t.TransformPoint(UT_Vector3(0, 0, 0)));
    const UT_Vector3 world = ops.TransformToWorld(UT_Vector3(point.x, point.y, origin.z));
    const UT_Vector3 local = inverse.TransformPoint(world);
    // A point that comes out non-finite is refused, so it never becomes a scale or a pivot.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
        return false;
    out = C3DPoint(local.x, local.y, local.z);
    return true;
}

void SP_CanvasScaleTool::DragScale(SP_ToolContext& context, const POINT& point, int32_t frame)
{
    CGraphicOps& ops = *context.GetGraphicOps();
    C3DPoint local;
    Frame f;
    if (!ComputeFrame(m_level, frame, f) || !LocalPoint(ops, point, frame, local))
        return;
    double h = 1.0, v = 1.0, horizontal = 1.0, vertical = 1.0;
    // Current scales are read again at each move, after the previous ScaleTo, while the start
    // scales stay those of button-down.
    GetScales(m_level, frame, h, v);
    // Shift is sampled on every drag event, so pressing or releasing it mid-drag switches the rule
    // at once.
    ComputeScales(f, local, m_handle, h, v, m_startH, m_startV, GetKeyState(VK_SHIFT) < 0, KeepsProportions(m_level),
                  horizontal, vertical);
    m_command->ScaleTo(horizontal, vertical, frame);
    SP_RedrawSceneNow(context);
    UpdateHandleCursor(context);
}

// Moves the pivot to the mouse point, measured in the level's local space as it stood at
// button-down rather than after earlier pivot moves in the same drag.
void SP_CanvasScaleTool::DragPivot(SP_ToolContext& context, const POINT& point, int32_t frame)
{
    CGraphicOps& ops = *context.GetGraphicOps();
    double h = 1.0, v = 1.0;
    GetScales(m_level, frame, h, v);
    C3DPoint local;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_level)) {
        // Restoring the saved pivot first makes LocalPoint measure against the button-down
        // placement; the new pivot then goes to the command.
        element->SetScalingPivot(m_pivot);
        if (!LocalPoint(ops, point, frame, local))
            return;
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level)) {
        AS_CommonPegLevel* shared = peg->GetSharedData();
        if (!shared || !m_positionSnapshot)
            return;
        // The live pivot path is cloned and the snapshot copied in, both for measuring and for
        // reading m_pivot. The live path is then copied back, so the peg is left as the command
        // had it.
        std::unique_ptr<C3DFunction> live(shared->GetPivotPath()->Clone(1));
        shared->GetPivotPath()->CopyFrom(*m_positionSnapshot);
        const bool ok = LocalPoint(ops, point, frame, local);
        m_pivot = peg->GetInterpolatedPositionAt(frame);
        shared->GetPivotPath()->CopyFrom(*live);
        if (!ok)
            return;
    }
    // The local offset is scaled by the current scale about the saved pivot. With pivot x 100,
    // local x 150 and h 2, the new x is 200.
    const double x = (local.GetX() - m_pivot.GetX()) * h + m_pivot.GetX();
    const double y = (local.GetY() - m_pivot.GetY()) * v + m_pivot.GetY();
    const float xy[2] = {float(x), float(y)};
    // Pegs take the pivot at the current frame; elements pass frame 0.
    m_command->MovePivotTo(xy, dynamic_cast<AS_PegLevelObj*>(m_level) ? frame : 0);
    SP_RedrawSceneNow(context);
}

void SP_CanvasScaleTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                                int32_t count)
{
    m_lastContext = &context;
    // An empty batch is ignored; otherwise only its last point is used.
    if (!points || count <= 0)
        return;
    const POINT point = points[count - 1];
    if (IsTracking() && context.GetGraphicOps()) {
        // Matrices are refreshed first, so the mouse is mapped through the view as it stands now.
        context.GetGraphicOps()->UpdateMatrices();
        const int32_t frame = CurrentFrame();
        // Handles 0 to 2 change the scales and handle 3 moves the pivot; any other index moves
        // nothing but is still remembered.
        if (m_handle >= 0 && m_handle <= 2)
            DragScale(context, point, frame);
        else if (m_handle == 3)
            DragPivot(context, point, frame);
    }
    Remember(flags, point);
}

void SP_CanvasScaleTool::OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points)
{
    // The up point is remembered even when no drag is tracking.
    if (points)
        Remember(flags, points[0]);
    if (!IsTracking())
        return;
    // EndTracking records the drag. The command, snapshot and handle are then cleared so the next
    // button-down starts fresh.
    m_command->EndTracking(context);
    m_command.reset();
    m_positionSnapshot.reset();
    m_handle = -1;
    m_cursor = SP_GetArrowCursor();
}

int32_t SP_CanvasScaleTool::OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t, uint32_t)
{
    // Only key codes 123 to 126 are handled; any other key returns 0.
    if (keyCode < 123 || keyCode > 126)
        return 0;
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Selection kind 1 routes to the element path and kind 2 to the peg path. Other kinds, or a
    // missing object, return 0.
    if (selection.GetSelectionKind() == 1)
        if (AS_BaseLevelElement* element = selection.GetSelectedElement())
            return ScaleElementByKey(context, element, keyCode, shift);
    if (selection.GetSelectionKind() == 2)
        if (AS_PegLevelObj* peg = selection.GetSelectedPeg())
            return ScalePegByKey(context, peg, keyCode, shift);
    return 0;
}

int32_t SP_CanvasScaleTool::ScaleElementByKey(SP_ToolContext& context, AS_BaseLevelElement* element, uint16_t key,
                                              bool shift)
{
    UT_UndoRedoManager* history = context.GetCommandHistory();
    CAnimationSetObj* set = context.GetAnimationSet();
    if (!history || !set)
        return 0;
    double h = element->GetScaleEW(), v = element->GetScaleNS();
    // Keys 126 and 125 act on the vertical scale, and 124 and 123 on the horizontal one. Keys 126
    // and 124 grow by 1.3 and the other two shrink by it.
    const bool vertical = key == 126 || key == 125;
    const bool grow = key == 126 || key == 124;
    const double factor = grow ? kSpScaleToolKeyFactor : 1.0 / kSpScaleToolKeyFactor;
    const int32_t sceneId = set->GetCurrentScene() ? set->GetCurrentScene()->GetSceneId() : -1;
    // With proportions kept or shift held, both scales become the vertical scale times the factor,
    // whichever key was pressed. For example, a vertical scale of 2 grown gives 2.6 for both.
    if (element->GetKeepProportions() || shift) {
        v *= factor;
        DC_UpdateElementProportionalScaling both(set, element->GetLevelId(), v, v, sceneId);
        history->Execute(both, "Scale");
        return 1;
    }
    // Otherwise only the key's axis changes, through one update command naming that axis.
    DC_ElementChangeData data;
    if (vertical)
        v *= factor, data.value = v;
    else
        h *= factor, data.value = h;
    DC_UpdateElementCommand one(set, element->GetLevelId(),
                                vertical ? DC_UpdateElementCommand::kScaleNS : DC_UpdateElementCommand::kScaleEW, data,
                                sceneId);
    history->Execute(one, "Scale");
    return 1;
}

int32_t SP_CanvasScaleTool::ScalePegByKey(SP_ToolContext& context, AS_PegLevelObj* peg, uint16_t key, bool shift)
{
    UT_UndoRedoManager* history = context.GetCommandHistory();
    CAnimationSetObj* set = context.GetAnimationSet();
    AS_CommonPegLevel* shared = peg->GetSharedData();
    if (!history || !set || !shared)
        return 0;
    const int32_t frame = CurrentFrame();
    double h = peg->GetScaleXAt(frame), v = peg->GetScaleYAt(frame);
    const bool vertical = key == 126 || key == 125;
    const double factor = (key == 126 || key == 124) ? kSpScaleToolKeyFactor : 1.0 / kSpScaleToolKeyFactor;
    // Shift or the peg's proportional flag copies the changed axis into the other, so the two end
    // equal.
    const bool together = shift || shared->GetProportionalScaling() != 0;
    if (vertical) {
        v *= factor;
        if (together)
            h = v;
    } else {
        h *= factor;
        if (together)
            v = h;
    }
    // A peg scaled to nothing stays so: there is no change to record.
    if (h == peg->GetScaleXAt(frame) && v == peg->GetScaleYAt(frame))
        return 1;
    const int32_t sceneId = set->GetCurrentScene() ? set->GetCurrentScene()->GetSceneId() : -1;
    // Keys are set at the frame relative to the peg's start: frame 30 on a peg starting at 10 is
    // keyed at 20.
    const double relative = frame - peg->GetStartFrame();
    // Both curve commands run inside one group, so the vertical and horizontal keys undo together
    // as the single step Scale Peg.
    history->BeginGroup();
    DC_PegChangeData ns;
    // Each command receives a keyed clone of the curve rather than the peg's own curve.
    ns.curve = shared->GetScaleNSCurve()->Clone(1);
    SP_KeyCurveAt(*ns.curve, relative, v);
    DC_UpdatePegCommand scaleNS(set, peg->GetLevelId(), DC_UpdatePegCommand::kScaleNSCurve, ns, sceneId);
    history->Execute(scaleNS, "Scale");
    DC_PegChangeData ew;
    ew.curve = shared->GetScaleEWCurve()->Clone(1);
    SP_KeyCurveAt(*ew.curve, relative, h);
    DC_UpdatePegCommand scaleEW(set, peg->GetLevelId(), DC_UpdatePegCommand::kScaleEWCurve, ew, sceneId);
    history->Execute(scaleEW, "Scale");
    history->EndGroup("Scale Peg");
    return 1;
}
