/*
 * Moves the selected drawing, media link, peg, path point or camera by dragging in a view, or
 * nudges it with the arrow keys. At button-down, picking updates the selection and handle index
 * through the OnPick methods. CreateCommand then makes the interactive select command that fits
 * the selection and begins tracking. Each drag maps the mouse either onto the plane through the
 * object's start position or, with the modifier key in view kind 1, into depth, and passes the new
 * position to the command; a camera's handle 0 drags its field of view instead. Button-up ends the
 * command, and arrow keys go through one-off undoable update commands per axis.
 */
#include "Tools/SP_CanvasSelectTool.h"

#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/SP_Cursors.h"
#include "Drawing/SP_CameraDrawingObj.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Interactive/DC_InteractiveSelectCameraCommand.h"
#include "Interactive/DC_InteractiveSelectElementCommand.h"
#include "Interactive/DC_InteractiveSelectPegCommand.h"
#include "Interactive/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "Interactive/DC_InteractiveSelectSplinePointCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_LevelMatrix.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableObject.h"
#include "Project/CAnimationSetObj.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_SceneViewInterface.h"
#include "Tools/SP_ToolContext.h"
#include "Canvas/VS_Canvas.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>

namespace {

// Below the camera the views look through, a drag moves it in the plane of
// its frame rather than in the plane of its eye.
constexpr double kSP_SelectToolViewCameraDepth = 4000.0;
// A depth drag moves ten units per unit of device depth.
constexpr double kSP_SelectToolDepthFactor = 10.0;
// Base nudge in units; OnKeyDown multiplies it by the repeat count, by 0.1 under shift, and by the
// view's zoom.
constexpr double kSP_SelectToolKeyStep = 50.0;
// OnKeyDown relies on these four codes running consecutively from left to up when it indexes its
// move table.
constexpr uint16_t kSP_SelectToolLeft = 123;
constexpr uint16_t kSP_SelectToolRight = 124;
constexpr uint16_t kSP_SelectToolDown = 125;
constexpr uint16_t kSP_SelectToolUp = 126;
// Axes of a nudge, in the change kinds of the element and camera commands;
// the peg command's kinds are two further on.
constexpr int32_t kSP_SelectToolNS = 0;
constexpr int32_t kSP_SelectToolEW = 1;
constexpr int32_t kSP_SelectToolFB = 2;
// A peg's change kind is the nudge axis plus 2, so NS 0 becomes peg kind 2.
constexpr int32_t kSP_SelectToolPegKindOffset = 2;

SP_SelectionMgrObservable& SP_SelectToolSelection() { return SP_SelectionMgrObservable::Instance(); }

// True only when x, y and z are all finite.
bool SP_SelectToolFinite(const UT_Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool SP_SelectToolFinite(const UT_Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}

// The inverse, or false when there is none (a peg scaled to 0 above the
// level): a move through it would store positions that are no numbers.
bool SP_SelectToolInvert(const UT_Matrix4& m, UT_Matrix4& inverse)
{
    // The matrix is checked before inverting and the inverse after it, so a non-finite value at
    // either stage refuses the move.
    return SP_SelectToolFinite(m) && inverse.SetInverse(m) && SP_SelectToolFinite(inverse);
}

UT_Vector3 SP_SelectToolVector(const C3DPoint& p) { return UT_Vector3(p.GetX(), p.GetY(), p.GetZ()); }

bool SP_SelectToolPosition(const C3DPoint& start, const UT_Vector3& a, const UT_Vector3& b, double factor,
                           C3DPoint& position)
{
    const double x = start.GetX() + factor * (double(b.x) - a.x);
    const double y = start.GetY() + factor * (double(b.y) - a.y);
    const double z = start.GetZ() + factor * (double(b.z) - a.z);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    position.Set(x, y, z);
    return true;
}

// Without settings every frame-dependent lookup uses frame 0.
int32_t SP_SelectToolFrame(const SPO_SettingsMgr* settings) { return settings ? settings->GetCurrentFrame() : 0; }

} // namespace

SP_CanvasSelectTool::SP_CanvasSelectTool() : m_cursor(SP_GetArrowCursor()) {}

SP_CanvasSelectTool::~SP_CanvasSelectTool() = default;

NSCursorRef SP_CanvasSelectTool::GetTrackingCursor(SP_ToolContext&, const POINT&) { return m_cursor; }

NSCursorRef SP_CanvasSelectTool::UpdateCursor(SP_ToolContext&, SP_PickableObject* picked)
{
    // The picked object chooses its cursor for this tool, and the result is kept for
    // GetTrackingCursor.
    m_cursor = picked ? picked->CursorFor(this) : SP_GetArrowCursor();
    return m_cursor;
}

// ---- picking ----

void SP_CanvasSelectTool::OnPickHandle(int32_t handle)
{
    m_handleIndex = handle;
    NotifySelectionChanged();
}

void SP_CanvasSelectTool::SelectLevel(AS_DopeSheetLevelObj* level)
{
    // Choosing a whole level clears the handle index before the selection changes, then notifies
    // observers.
    m_handleIndex = -1;
    SP_SelectToolSelection().Select(level);
    NotifySelectionChanged();
}

void SP_CanvasSelectTool::OnPickCameraLevel(AS_CameraLevelObj* camera) { SelectLevel(camera); }
void SP_CanvasSelectTool::OnPickPegLevel(AS_PegLevelObj* peg) { SelectLevel(peg); }
void SP_CanvasSelectTool::OnPickDrawingLevel(AS_BaseLevelElement* element) { SelectLevel(element); }
// A frame tick selects its peg as a whole.
void SP_CanvasSelectTool::OnPickFrameTick(AS_PegLevelObj* peg, int32_t) { OnPickPegLevel(peg); }

void SP_CanvasSelectTool::OnPickSplinePoint(AS_PegLevelObj* peg, int32_t index)
{
    // The path point is selected first; the handle index then becomes the point's index.
    m_handleIndex = -1;
    SP_SelectToolSelection().SelectPathPoint(peg, index);
    OnPickHandle(index);
}

void SP_CanvasSelectTool::OnPickGhost(AS_PegLevelObj*, AS_BaseLevelElement* element)
{
    // The ghost stays set until EndCommand. While set, it is handed to the peg command, joins the
    // peg's matrix in PlaneMatrix, and blocks depth moves.
    m_ghost = element;
    m_handleIndex = -1;
}

void SP_CanvasSelectTool::OnPickNothing()
{
    m_handleIndex = -1;
    // Clicking empty space clears the selection, so the CreateCommand that follows in OnButtonDown
    // makes no command.
    SP_SelectToolSelection().ClearSelection();
}

// ---- cursors ----

NSCursorRef SP_CanvasSelectTool::CursorForHandle(int32_t handle)
{
    // Handle 0, which OnDrag treats as the field-of-view handle when a camera is selected, gets
    // the horizontal resize cursor; every other handle gets the four-way cursor.
    return handle == 0 ? SP_GetSizeWECursor() : SP_GetSizeAllCursor();
}

NSCursorRef SP_CanvasSelectTool::CursorForCameraLevel(AS_CameraLevelObj*) { return GetMoveCursor(); }
NSCursorRef SP_CanvasSelectTool::CursorForPegLevel(AS_PegLevelObj*, int32_t) { return GetMoveCursor(); }
NSCursorRef SP_CanvasSelectTool::CursorForDrawingLevel(AS_BaseLevelElement*) { return GetMoveCursor(); }
NSCursorRef SP_CanvasSelectTool::CursorForLinkLevel(AS_MediaLinkLevelObj*) { return GetMoveCursor(); }
NSCursorRef SP_CanvasSelectTool::CursorForFrameTick(AS_PegLevelObj*, int32_t) { return GetMoveCursor(); }
NSCursorRef SP_CanvasSelectTool::CursorForSplinePoint(AS_PegLevelObj*, int32_t) { return GetMoveCursor(); }

NSCursorRef SP_CanvasSelectTool::GetMoveCursor()
{
    // With m_modifierKey held, the vertical resize cursor signals a depth move, matching the depth
    // flag set at button-down.
    return GetKeyState(m_modifierKey) < 0 ? SP_GetSizeNSCursor() : SP_GetSizeAllCursor();
}

// ---- tracking ----

bool SP_CanvasSelectTool::IsTracking() { return m_command && m_command->IsTracking(); }

// Elements and cameras get a command that follows a forwarded control point when the context is
// marked so; otherwise each gets its own command. Pegs get a path-point command when a path point
// is selected, else a peg command. Any other selection gets no command.
std::unique_ptr<DC_InteractiveSelectCommand> SP_CanvasSelectTool::CreateCommand(const SP_ToolContext& context) const
{
    SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
    AS_DopeSheetLevelObj* level = selection.GetSelectedLevel();
    const bool forwarded = context.GetForwardingMarker() == SP_ToolContext::kControlPointForwarding;
    if (dynamic_cast<AS_BaseLevelElement*>(level) || dynamic_cast<AS_CameraLevelObj*>(level)) {
        if (forwarded)
            return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(m_settings);
        if (dynamic_cast<AS_CameraLevelObj*>(level))
            return std::make_unique<DC_InteractiveSelectCameraCommand>(m_settings);
        return std::make_unique<DC_InteractiveSelectElementCommand>(m_settings);
    }
    if (dynamic_cast<AS_PegLevelObj*>(level)) {
        if (C3DFunctionPoint* point = selection.GetSelectedPathPoint())
            return std::make_unique<DC_InteractiveSelectSplinePointCommand>(m_settings, point);
        // Alt held at creation passes flag 1 to the peg command, along with any ghost.
        return std::make_unique<DC_InteractiveSelectPegCommand>(m_settings, GetKeyState(VK_MENU) < 0 ? 1 : 0,
                                                                m_ghost);
    }
    return nullptr;
}

void SP_CanvasSelectTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double)
{
    m_context = &context;
    const POINT point = points[0];
    // The handle index is reset before picking so that a click hitting no handle leaves -1;
    // PickAndDispatch then updates the selection and index through the OnPick methods.
    m_handleIndex = -1;
    if (SP_ScenePlanningToolManager* manager = context.GetToolManager())
        manager->PickAndDispatch(this, point, 1);
    SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
    // A selected peg part starts no drag.
    if (selection.GetSelectionKind() == SP_SelectionManager::kPegPart)
        return;
    // A drag whose button-up never came has already moved its object: it
    // is recorded as it stands rather than left moved without an undo step.
    if (m_command) {
        std::unique_ptr<DC_InteractiveSelectCommand> old = std::move(m_command);
        if (old->IsTracking())
            old->EndTracking(context);
    }
    // The command is created from the selection as picking left it.
    m_command = CreateCommand(context);
    if (m_command) {
        m_command->SetHandleIndex(m_handleIndex);
        m_command->BeginTracking(context.GetAnimationSet(), selection.GetSelectedLevel());
        m_downPoint = point;
        // A depth move needs the modifier at button-down and no ghost; OnDrag further needs the
        // command's consent and view kind 1.
        m_command->SetDepthMove(GetKeyState(m_modifierKey) < 0 && !m_ghost ? 1 : 0);
    }
    // Flags and point are kept for FinishTracking.
    m_eventFlags = flags;
    m_eventPoint = point;
}

// Builds the matrix that places the selected object's position in the world; mouse moves are
// mapped back through its inverse into the object's own units.
void SP_CanvasSelectTool::PlaneMatrix(UT_Matrix4& matrix) const
{
    SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
    AS_DopeSheetLevelObj* level = selection.GetSelectedLevel();
    const int32_t frame = SP_SelectToolFrame(m_settings);
    const int32_t id = level ? level->GetLevelId() : -1;
    switch (selection.GetSelectionKind()) {
    case SP_SelectionManager::kPeg:
        AS_GetLevelMatrix(matrix, nullptr, frame, id, 0);
        // For a ghost drag, the peg's own matrix at the frame is multiplied in front of its level
        // matrix.
        if (m_ghost) {
            UT_Matrix4 product;
            product.SetProduct(selection.GetSelectedPeg()->GetMatrixAt(frame), matrix);
            matrix = product;
        }
        return;
    case SP_SelectionManager::kCamera: AS_GetLevelMatrix(matrix, nullptr, frame, id, 1); return;
    case SP_SelectionManager::kPathPoint: {
        AS_GetLevelMatrix(matrix, nullptr, frame, id, 0);
        UT_Matrix4 product;
        // A path point lies in the peg's offset space, so the peg's offset matrix is multiplied in
        // front.
        product.SetProduct(selection.GetSelectedPeg()->GetOffsetMatrix(), matrix);
        matrix = product;
        return;
    }
    default:
        // With nothing selected the identity is used.
        if (level)
            AS_GetLevelMatrix(matrix, nullptr, frame, id, 0);
        else
            matrix = UT_Matrix4::Identity();
        return;
    }
}

// Maps the mouse movement since button-down onto a plane at the start position's depth. Both
// device points are unprojected at that depth, brought into the object's units by the inverse, and
// their difference is added to the start position.
bool SP_CanvasSelectTool::PlanePosition(SP_ToolContext& context, const POINT& last, C3DPoint& position) const
{
    CGraphicOps* ops = context.GetGraphicOps();
    if (!ops)
        return false;
    const C3DPoint& start = m_command->GetStartPosition();
    UT_Matrix4 m, inverse;
    PlaneMatrix(m);
    if (!SP_SelectToolInvert(m, inverse))
        return false;
    const UT_Vector3 world = m.TransformPoint(SP_SelectToolVector(start));
    UT_Vector3 reference(0.0f, 0.0f, world.z);
    SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
    if (selection.GetSelectionKind() == SP_SelectionManager::kCamera) {
        SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
        if (manager && manager->GetRenderData().GetViewCamera() == selection.GetSelectedCamera())
            reference.z = float(world.z - kSP_SelectToolViewCameraDepth);
    }
    const float depth = ops->TransformToDevice(reference).z;
    UT_Vector3 s(float(m_downPoint.x), float(m_downPoint.y), depth);
    UT_Vector3 e(float(last.x), float(last.y), depth);
    // Shift snaps the drag direction to the nearest multiple of 45 degrees and keeps its length. A
    // drag of dx 10, dy 3 is about 16.7 degrees, rounds to 0, and so ends about 10.44 to the right
    // of the start, level with it.
    if (GetKeyState(VK_SHIFT) < 0) {
        const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
        double angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) * 57.29577951308232;
        angle = std::floor(angle / 45.0 + 0.5) * 45.0 * 0.017453292519943295;
        const double r = std::sqrt(dx * dx + dy * dy);
        e.x = float(s.x + r * std::cos(angle));
        e.y = float(s.y + r * std::sin(angle));
    }
    const UT_Vector3 a = inverse.TransformPoint(ops->TransformToWorld(s));
    const UT_Vector3 b = inverse.TransformPoint(ops->TransformToWorld(e));
    if (!SP_SelectToolFinite(a) || !SP_SelectToolFinite(b))
        return false;
    return SP_SelectToolPosition(start, a, b, 1.0, position);
}

// A depth drag uses only vertical mouse movement. dy divided by the cached pixel factor becomes a
// z offset, the inverse level matrix maps it from the origin into the object's units, and the
// result times 10 is added to the start. For example, dy 20 with factor 2 gives an offset of 10
// before scaling.
bool SP_CanvasSelectTool::DepthPosition(SP_ToolContext& context, const POINT& last, C3DPoint& position) const
{
    const CGraphicOps* ops = context.GetGraphicOps();
    const double f = ops ? ops->GetCachedPixelFactor() : 0.0;
    // A zero or non-finite pixel factor cannot serve as a divisor, so no move happens.
    if (f == 0.0 || !std::isfinite(f))
        return false;
    AS_DopeSheetLevelObj* level = SP_SelectToolSelection().GetSelectedLevel();
    UT_Matrix4 m, inverse;
    if (level)
        AS_GetLevelMatrix(m, nullptr, SP_SelectToolFrame(m_settings), level->GetLevelId(), 0);
    else
        m = UT_Matrix4::Identity();
    if (!SP_SelectToolInvert(m, inverse))
        return false;
    const double dy = double(last.y) - m_downPoint.y;
    const UT_Vector3 a = inverse.TransformPoint(UT_Vector3(0.0f, 0.0f, 0.0f));
    const UT_Vector3 b = inverse.TransformPoint(UT_Vector3(0.0f, 0.0f, float(dy / f)));
    return SP_SelectToolPosition(m_command->GetStartPosition(), a, b, kSP_SelectToolDepthFactor, position);
}

// The camera's matrix is set on the canvas so its drawing object can turn the mouse point into a
// field of view from the current one. A non-finite result is ignored, and only a camera command
// takes the value.
void SP_CanvasSelectTool::ChangeFieldOfView(SP_ToolContext& context, const POINT& last)
{
    AS_CameraLevelObj* camera = SP_SelectToolSelection().GetSelectedCamera();
    CGraphicOps* ops = context.GetGraphicOps();
    if (!camera || !ops)
        return;
    const int32_t frame = SP_SelectToolFrame(m_settings);
    UT_Matrix4 m;
    AS_GetLevelMatrix(m, nullptr, frame, camera->GetLevelId(), 1);
    if (VS_Canvas* canvas = ops->GetCanvas())
        canvas->SetModelViewMatrix(m);
    const double fov0 = camera->GetFieldOfViewAt(frame);
    const double fov = camera->GetDrawingObject()->FovFromHandlePosition(*ops, fov0, UT_Point(last.x, last.y));
    if (!std::isfinite(fov))
        return;
    if (auto* cameraCommand = dynamic_cast<DC_InteractiveSelectCameraCommand*>(m_command.get()))
        cameraCommand->SetFieldOfView(fov);
}

void SP_CanvasSelectTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                                 int32_t count)
{
    // An empty batch is ignored; otherwise only its last point counts.
    if (count <= 0)
        return;
    m_context = &context;
    const POINT last = points[count - 1];
    if (m_command) {
        SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
        const CGraphicOps* ops = context.GetGraphicOps();
        const int32_t viewKind = ops ? ops->GetViewKind() : 0;
        // A camera's handle 0 drags the field of view, except when the event is forwarded from a
        // control point; then nothing moves.
        if (selection.GetSelectionKind() == SP_SelectionManager::kCamera && m_handleIndex == 0) {
            if (context.GetForwardingMarker() != SP_ToolContext::kControlPointForwarding)
                ChangeFieldOfView(context, last);
        } else {
            C3DPoint position;
            // A depth move needs the button-down flag, the command's consent and view kind 1;
            // otherwise the move stays in the plane. A refused position leaves the command where
            // it was.
            const bool depth = m_command->GetDepthMove() && m_command->AllowsDepthMove() && viewKind == 1;
            if (depth ? DepthPosition(context, last, position) : PlanePosition(context, last, position))
                m_command->TrackTo(position);
        }
        // The canvas layers are invalidated after every drag event that has a command, whether or
        // not a position was accepted.
        if (CCanvasObjList* layers = context.GetCanvasObjList())
            layers->Invalidate();
    }
    m_eventFlags = flags;
    m_eventPoint = last;
}

void SP_CanvasSelectTool::EndCommand(SP_ToolContext& context, uint32_t, const POINT&)
{
    // The command is moved out before EndTracking, so m_command is already empty and IsTracking
    // reports false while it records.
    std::unique_ptr<DC_InteractiveSelectCommand> command = std::move(m_command);
    command->EndTracking(context);
    // A ghost lasts for one drag only.
    m_ghost = nullptr;
    m_cursor = SP_GetArrowCursor();
}

void SP_CanvasSelectTool::OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points)
{
    m_context = &context;
    // With no command there is nothing to record, and points is read only when a command exists.
    if (m_command)
        EndCommand(context, flags, points[0]);
}

void SP_CanvasSelectTool::FinishTracking()
{
    // Replays the last button-down or drag event as a button-up, ending a drag whose button-up
    // never arrived.
    if (m_command && m_context)
        OnButtonUp(*m_context, m_eventFlags, &m_eventPoint);
}

// ---- keys ----

int32_t SP_CanvasSelectTool::MoveSelected(SP_ToolContext& context, int32_t axis, double step)
{
    // Nudges one axis through an undoable update command; axis indexes the values in NS, EW, FB
    // order, matching the element and camera change kinds.
    SP_SelectionMgrObservable& selection = SP_SelectToolSelection();
    CAnimationSetObj* set = context.GetAnimationSet();
    UT_UndoRedoManager* history = context.GetCommandHistory();
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    // Without a history or scene the key is still reported as handled, returning 1, but nothing
    // moves.
    if (!history || !scene)
        return 1;
    const int32_t sceneId = scene->GetSceneId();
    switch (selection.GetSelectionKind()) {
    case SP_SelectionManager::kDrawing:
    case SP_SelectionManager::kMediaLink: {
        AS_BaseLevelElement* element = selection.GetSelectedElement();
        const double values[3] = {element->GetPositionNS(), element->GetPositionEW(), element->GetPositionFB()};
        DC_ElementChangeData data;
        data.value = values[axis] + step;
        DC_UpdateElementCommand command(set, element->GetLevelId(), axis, data, sceneId);
        history->Execute(command, "Move");
        return 1;
    }
    case SP_SelectionManager::kPeg: {
        AS_PegLevelObj* peg = selection.GetSelectedPeg();
        const double values[3] = {peg->GetOffsetNS(), peg->GetOffsetEW(), peg->GetOffsetFB()};
        DC_PegChangeData data;
        data.value = values[axis] + step;
        DC_UpdatePegCommand command(set, peg->GetLevelId(), axis + kSP_SelectToolPegKindOffset, data, sceneId);
        history->Execute(command, "Move");
        return 1;
    }
    case SP_SelectionManager::kCamera: {
        AS_CameraLevelObj* camera = selection.GetSelectedCamera();
        const double values[3] = {camera->GetPositionNS(), camera->GetPositionEW(), camera->GetPositionFB()};
        DC_CameraChangeData data;
        data.value = values[axis] + step;
        DC_UpdateCameraCommand command(set, camera->GetLevelId(), axis, data, sceneId);
        history->Execute(command, "Move");
        return 1;
    }
    // Other selection kinds return 0, unhandled.
    default: return 0;
    }
}

int32_t SP_CanvasSelectTool::OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t)
{
    // While a command exists every key is swallowed.
    if (m_command)
        return 1;
    const double factor = GetKeyState(VK_SHIFT) < 0 ? 0.1 : 1.0;
    SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
    SP_SceneViewInterface* currentView = manager ? manager->GetCurrentView() : nullptr;
    AS_View* view = currentView ? currentView->GetSceneViewModel() : nullptr;
    if (!view)
        return 0;
    // For example, repeat 2, no shift and zoom 0.5 give a step of 2*50*1*0.5 = 50 units.
    const double step = repeat * kSP_SelectToolKeyStep * factor * view->GetZoom();
    // Only drawing, media link, peg and camera selections are nudged.
    switch (SP_SelectToolSelection().GetSelectionKind()) {
    case SP_SelectionManager::kDrawing:
    case SP_SelectionManager::kMediaLink:
    case SP_SelectionManager::kPeg:
    case SP_SelectionManager::kCamera: break;
    default: return 0;
    }
    const int32_t viewKind = view->GetViewKind();
    // With the modifier held, down moves front-back by +step and up by -step, but only in view
    // kind 1; left, right and other views do nothing.
    if (GetKeyState(m_modifierKey) < 0) {
        if (viewKind != 1)
            return 0;
        if (keyCode == kSP_SelectToolDown)
            return MoveSelected(context, kSP_SelectToolFB, step);
        if (keyCode == kSP_SelectToolUp)
            return MoveSelected(context, kSP_SelectToolFB, -step);
        return 0;
    }
    struct Move {
        int32_t axis;
        double sign;
    };
    // Left, right, down, up for the camera, side and top views.
    static const Move kMoves[3][4] = {
        {{kSP_SelectToolEW, -1}, {kSP_SelectToolEW, 1}, {kSP_SelectToolNS, -1}, {kSP_SelectToolNS, 1}},
        {{kSP_SelectToolFB, 1}, {kSP_SelectToolFB, -1}, {kSP_SelectToolNS, -1}, {kSP_SelectToolNS, 1}},
        {{kSP_SelectToolEW, -1}, {kSP_SelectToolEW, 1}, {kSP_SelectToolFB, 1}, {kSP_SelectToolFB, -1}},
    };
    // Keys outside the arrow range return 0; arrows in a view kind other than 1 to 3 return 1
    // without moving anything.
    if (keyCode < kSP_SelectToolLeft || keyCode > kSP_SelectToolUp)
        return 0;
    if (viewKind < 1 || viewKind > 3)
        return 1;
    // The row is the view kind minus 1 and the column is the key's offset from left. View kind 2
    // with the right key picks FB with sign -1, so the object moves by -step front-back.
    const Move& move = kMoves[viewKind - 1][keyCode - kSP_SelectToolLeft];
    return MoveSelected(context, move.axis, move.sign * step);
}
