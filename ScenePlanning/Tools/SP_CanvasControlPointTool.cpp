/*
 * Implements the control-point tool of the scene views. A button press first picks under the
 * pointer. It then either starts a command that moves the picked camera or drawing level, hands
 * the gesture to a select tool it creates, or inserts a point where the click hits the selected
 * peg's motion path. The pick callbacks fill m_pickedLevel, m_peg, m_selectedPoint and m_handle,
 * which OnButtonDown reads after PickAndDispatch; drags and the release then go to whichever of
 * command or delegate the press started. The delete keys remove the selected inner path point and
 * select a neighbour, and cursors follow the modifier keys and what lies under the pointer.
 */
#include "Tools/SP_CanvasControlPointTool.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Curves/C3DFunction.h"
#include "Curves/C3DFunctionPoint.h"
#include "Interactive/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Manager/SP_SceneToolFactory.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableObject.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_SceneToolRedraw.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>
#include <limits>

namespace {

// These are the two key codes OnKeyDown accepts for deleting a path point.
constexpr uint16_t kSpControlPointDelete = 51;
constexpr uint16_t kSpControlPointForwardDelete = 117;
// This is the eye's distance along the view axis in the hit tests of the side and top views.
constexpr double kSpControlPointFarEye = 9999999.0;
// This is the step argument passed to Discretize before each hit test.
constexpr double kSpControlPointPathSteps = 40.0;

// Sets the forwarding marker for the length of a scope.
class SpControlPointForwarding {
public:
    // The previous marker is restored on every exit from the scope, so the delegate or command
    // sees kControlPointForwarding only while it is called from here.
    explicit SpControlPointForwarding(SP_ToolContext& context)
        : m_context(context), m_saved(context.GetForwardingMarker())
    {
        context.SetForwardingMarker(SP_ToolContext::kControlPointForwarding);
    }
    ~SpControlPointForwarding() { m_context.SetForwardingMarker(m_saved); }

private:
    SP_ToolContext& m_context;
    int32_t m_saved;
};

// GetKeyState reports a key that is down now as a negative value.
bool SpControlPointHeld(int key) { return GetKeyState(key) < 0; }

bool SpControlPointFinite(const UT_Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns -1 when there is no set or no current scene; the value is passed to the path commands.
int32_t SpControlPointSceneId(CAnimationSetObj* set)
{
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    return scene ? scene->GetSceneId() : -1;
}

} // namespace

// The tracking cursor starts as the shift cursor until a CursorFor method replaces it.
SP_CanvasControlPointTool::SP_CanvasControlPointTool()
    : m_shiftCursor(CursorRegistry_Find(7034)),
      m_optionCursor(CursorRegistry_Find(7036)),
      m_pathPointCursor(CursorRegistry_Find(7035)),
      m_cursor(m_shiftCursor)
{
}

SP_CanvasControlPointTool::~SP_CanvasControlPointTool() = default;

// Returns frame 0 when no settings manager was given.
int32_t SP_CanvasControlPointTool::CurrentFrame() const { return m_settings ? m_settings->GetCurrentFrame() : 0; }

void SP_CanvasControlPointTool::Remember(uint32_t flags, const POINT& point)
{
    m_lastFlags = flags;
    m_lastPoint = point;
}

// Leaving the tool turns a path-point selection back into its peg. Observers are told only when
// that happens.
void SP_CanvasControlPointTool::Deactivate()
{
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    if (selection.GetSelectionKind() != SP_SelectionManager::kPathPoint)
        return;
    selection.Select(selection.GetSelectedLevel());
    NotifySelectionChanged();
}

// The peg and point come from the current selection, not from the pick. OnButtonDown calls this
// with -1 first, so every press starts from the selection.
void SP_CanvasControlPointTool::OnPickHandle(int32_t handle)
{
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    m_peg = selection.GetSelectedPeg();
    m_selectedPoint = selection.GetSelectedPathPoint();
    m_handle = handle;
}

void SP_CanvasControlPointTool::OnPickCameraLevel(AS_CameraLevelObj* camera) { m_pickedLevel = camera; }
void SP_CanvasControlPointTool::OnPickDrawingLevel(AS_BaseLevelElement* element) { m_pickedLevel = element; }

// Picking a peg selects it at once and tells observers, before OnButtonDown decides what to do.
void SP_CanvasControlPointTool::OnPickPegLevel(AS_PegLevelObj* peg)
{
    m_peg = peg;
    SP_SelectionMgrObservable::Instance().Select(peg);
    NotifySelectionChanged();
}

// The selection is set first because OnPickHandle reads the path point back from it.
void SP_CanvasControlPointTool::OnPickSplinePoint(AS_PegLevelObj* peg, int32_t index)
{
    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, index);
    OnPickHandle(index);
}

bool SP_CanvasControlPointTool::IsTracking() { return m_delegate && m_delegate->IsTracking(); }

// Replays the last known flags and point as a release, so an interrupted gesture still ends its
// command or delegate.
void SP_CanvasControlPointTool::FinishTracking()
{
    if (m_lastContext)
        OnButtonUp(*m_lastContext, m_lastFlags, &m_lastPoint);
}

// m_pegMatrix places the path's local points: the peg's own offset, then its parents' matrix at
// the current frame. This requires a non-null m_peg.
void SP_CanvasControlPointTool::ComputeMatrices(CGraphicOps& ops)
{
    const int32_t frame = CurrentFrame();
    m_pegMatrix = UT_Matrix4::Translation(UT_Vector3(m_peg->GetOffsetEW(), m_peg->GetOffsetNS(), m_peg->GetOffsetFB())) *
                  AS_PegLevelObj::GetParentMatrix(frame, m_peg);
    ops.UpdateMatrices();
}

// A fresh select tool is made for each gesture. If the factory returns none, the press is dropped
// and later drags find no delegate.
void SP_CanvasControlPointTool::Delegate(SP_ToolContext& context, uint32_t flags, const POINT& point, double pressure)
{
    m_delegate = SP_CreateSceneTool(kSP_ToolSelect);
    if (!m_delegate)
        return;
    m_delegate->SetSettingsMgr(m_settings);
    SpControlPointForwarding forwarding(context);
    m_delegate->OnButtonDown(context, flags, &point, pressure);
}

// The command starts with the marker set and, if VK_MENU is held, in depth mode. m_buttonDown
// anchors every later drag delta.
void SP_CanvasControlPointTool::StartCommand(SP_ToolContext& context, const POINT& point)
{
    m_command = std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(m_settings);
    SpControlPointForwarding forwarding(context);
    m_command->SetHandleIndex(m_handle);
    m_command->BeginTracking(context.GetAnimationSet(), m_pickedLevel);
    m_command->SetDepthMove(SpControlPointHeld(VK_MENU) ? 1 : 0);
    m_buttonDown = point;
}

void SP_CanvasControlPointTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points,
                                             double pressure)
{
    // The context is kept so FinishTracking can replay a release.
    m_lastContext = &context;
    const POINT point = points ? points[0] : POINT{0, 0};
    Remember(flags, point);
    // Pick state is reset before PickAndDispatch, so only the callbacks of this press decide the
    // branches below.
    OnPickHandle(-1);
    m_pickedLevel = nullptr;
    m_selectedPoint = nullptr;
    if (context.GetToolManager())
        context.GetToolManager()->PickAndDispatch(this, point, 1);
    CGraphicOps* ops = context.GetGraphicOps();
    const int32_t viewKind = ops ? ops->GetViewKind() : 0;
    AS_View* view = context.GetViewModel();
    // In the camera view, the view's own camera cannot be dragged and counts as no pick.
    if (m_pickedLevel && viewKind == 1 && view && m_pickedLevel == view->GetCamera())
        m_pickedLevel = nullptr;
    // A picked level takes priority. Without one, a press with no peg goes to the select delegate.
    if (m_pickedLevel) {
        StartCommand(context, point);
        return;
    }
    if (!m_peg) {
        Delegate(context, flags, point, pressure);
        return;
    }
    m_viewModel = view;
    if (!ops)
        return;
    ComputeMatrices(*ops);
    // This branch handles a click on a selected path point. With Shift held on a time-locked
    // point, the current frame jumps to peg start plus point time (start 10, time 5 gives frame
    // 15) and observers are told. The select tool then takes the drag.
    if (m_selectedPoint) {
        m_delegate.reset();
        if (SpControlPointHeld(VK_SHIFT) && m_selectedPoint->IsLockedInTime() && m_settings) {
            m_settings->SetCurrentFrame(int32_t(m_peg->GetStartFrame() + m_selectedPoint->GetTime()));
            m_settings->NotifyObservers(SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCurrentFrame});
        }
        Delegate(context, flags, point, pressure);
        return;
    }
    // A click that misses the path does nothing more, and this press has no delegate.
    PathHit hit;
    if (!HitTestPath(*ops, viewKind, view, point, hit))
        return;
    AS_CommonPegLevel* shared = m_peg->GetSharedData();
    int32_t index = -1;
    // With VK_MENU held, a key is inserted at the hit's rounded frame unless one already exists
    // there. With Shift held, a non-key point is inserted at the exact hit frame. Example: a hit
    // at frame 12.4 is tested as 12, and with peg start 100 the command gets 112.
    if (SpControlPointHeld(VK_MENU)) {
        const double g = std::floor(hit.frame + 0.5);
        if (shared && shared->GetPath()->FindPointAtTime(g) < 0)
            index = InsertPathPoint(context, hit.point, g + m_peg->GetStartFrame(), true);
    } else if (SpControlPointHeld(VK_SHIFT)) {
        index = InsertPathPoint(context, hit.point, hit.frame + m_peg->GetStartFrame(), false);
    }
    // Without a modifier the index stays -1 and the selection is left untouched.
    if (index >= 0) {
        SP_SelectionMgrObservable::Instance().SelectPathPoint(m_peg, index);
        NotifySelectionChanged();
    }
}

// Runs an add command through the undo history and returns the inserted index. It returns -1 when
// the history, set or shared data is missing, when the command fails, or when the command reports
// no index.
int32_t SP_CanvasControlPointTool::InsertPathPoint(SP_ToolContext& context, const C3DPoint& point, double frame,
                                                   bool key)
{
    UT_UndoRedoManager* history = context.GetCommandHistory();
    CAnimationSetObj* set = context.GetAnimationSet();
    AS_CommonPegLevel* shared = m_peg->GetSharedData();
    if (!history || !set || !shared)
        return -1;
    // The template point carries the position, and the key flag goes both to the point and to the
    // command.
    C3DFunctionPoint templatePoint(false, key);
    templatePoint.SetPosition(point);
    DC_AddSplinePointCommand add(set, m_peg->GetLevelId(), templatePoint, frame, key ? 1 : 0,
                                 SpControlPointSceneId(set));
    if (!history->Execute(add, DC_AddSplinePointCommand::GetTitle().c_str()))
        return -1;
    const int32_t index = add.GetInsertedIndex();
    if (index < 0)
        return -1;
    m_selectedPoint = shared->GetPath()->GetPoint(index);
    return index;
}

// Samples the peg's path and keeps the segment point nearest the eye among segments whose device
// bounds reach within ±4 pixels of the click, projected through m_pegMatrix.
bool SP_CanvasControlPointTool::HitTestPath(CGraphicOps& ops, int32_t viewKind, const AS_View* view,
                                            const POINT& click, PathHit& hit)
{
    AS_CommonPegLevel* shared = m_peg ? m_peg->GetSharedData() : nullptr;
    if (!shared || !shared->GetPath())
        return false;
    shared->GetPath()->Discretize(kSpControlPointPathSteps);
    const std::vector<C3DCurvePoint>& samples = shared->GetPath()->GetDiscretizedCurve().GetPoints();
    const double left = click.x - 4.0, right = click.x + 4.0, top = click.y - 4.0, bottom = click.y + 4.0;
    // The top view is the default: the eye sits high on the y axis looking down. The side view
    // (kind 2) looks along -x, and the camera view looks from the camera along -z.
    UT_Vector3 eye(0, kSpControlPointFarEye, 0), direction(0, -1, 0);
    const AS_CameraLevelObj* camera = view ? view->GetCamera() : nullptr;
    if (viewKind == 2) {
        eye = UT_Vector3(kSpControlPointFarEye, 0, 0), direction = UT_Vector3(-1, 0, 0);
    } else if (viewKind == 1 && camera) {
        eye = UT_Vector3(camera->GetPositionEW(), camera->GetPositionNS(), camera->GetPositionFB());
        direction = UT_Vector3(0, 0, -1);
    }
    // This is the camera's depth relative to the peg's offset. In the camera view, segment parts
    // beyond it (larger z) are cut away.
    const double clipZ = camera ? camera->GetPositionFB() - m_peg->GetOffsetFB() : 0.0;
    bool found = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < samples.size(); ++i) {
        UT_Vector3 a(samples[i - 1].GetX(), samples[i - 1].GetY(), samples[i - 1].GetZ());
        UT_Vector3 b(samples[i].GetX(), samples[i].GetY(), samples[i].GetZ());
        double fa = samples[i - 1].GetTime(), fb = samples[i].GetTime();
        if (viewKind == 1 && camera) {
            const bool aBeyond = a.z > clipZ, bBeyond = b.z > clipZ;
            if (aBeyond && bBeyond)
                continue;
            if (aBeyond != bBeyond) {
                // The segment is cut linearly at clipZ, and the frame is interpolated with the
                // same t. Example: a.z 0, b.z 10 and clipZ 4 give t 0.4.
                const double t = (clipZ - a.z) / (b.z - a.z);
                const UT_Vector3 cut = a + (b - a) * t;
                const double fc = fa + (fb - fa) * t;
                if (aBeyond)
                    a = cut, fa = fc;
                else
                    b = cut, fb = fc;
            }
        }
        const UT_Vector3 da = ops.TransformToDevice(m_pegMatrix.TransformPoint(a));
        const UT_Vector3 db = ops.TransformToDevice(m_pegMatrix.TransformPoint(b));
        if (!SpControlPointFinite(da) || !SpControlPointFinite(db))
            continue;
        // Quick reject: the segment's device bounding box, widened by 1 pixel, must overlap the
        // click box.
        if (std::max(da.x, db.x) + 1.0 < left || std::min(da.x, db.x) - 1.0 > right ||
            std::max(da.y, db.y) + 1.0 < top || std::min(da.y, db.y) - 1.0 > bottom)
            continue;
        const double ex = db.x - da.x, ey = db.y - da.y;
        const double length = std::sqrt(ex * ex + ey * ey);
        if (length == 0.0)
            continue;
        // This is the click's projection parameter on the device segment. Keeping t in (0,1] means
        // a vertex shared by two segments is counted once. Example: segment (0,0)-(10,0) and click
        // (3,2) give t 0.3. The perpendicular distance is bounded only by the box test.
        const double t = ((click.x - da.x) * ex + (click.y - da.y) * ey) / length / length;
        if (!(t > 0.0 && t <= 1.0))
            continue;
        // The t found in device space is applied to the local segment.
        const UT_Vector3 p = a + (b - a) * t;
        const UT_Vector3 world = m_pegMatrix.TransformPoint(p);
        const UT_Vector3 toPoint = world - eye;
        // Points behind the eye along the view direction are skipped.
        if (toPoint.x * direction.x + toPoint.y * direction.y + toPoint.z * direction.z < 0.0)
            continue;
        const double distance = toPoint.Length();
        // Among the hits, the one nearest the eye wins, so overlapping parts of the path resolve
        // to the front one.
        if (distance < nearest) {
            nearest = distance;
            hit.point = C3DPoint(p.x, p.y, p.z);
            hit.frame = fa + (fb - fa) * t;
            found = true;
        }
    }
    return found;
}

void SP_CanvasControlPointTool::DragCommand(SP_ToolContext& context, const POINT& point)
{
    CGraphicOps* ops = context.GetGraphicOps();
    if (!ops || !m_command || !m_pickedLevel)
        return;
    ops->UpdateMatrices();
    const C3DPoint& r = m_command->GetStartPosition();
    const UT_Matrix4 m = AS_PegLevelObj::GetParentMatrix(CurrentFrame(), m_pickedLevel);
    UT_Matrix4 inverse;
    // Under a peg scaled to nothing the pointer has no place in the level's
    // space: the level stays where it is rather than taking a position that
    // is no number.
    if (!inverse.SetInverse(m))
        return;
    UT_Vector3 delta;
    // A depth drag happens only when the command's depth flag is set, the command can move in
    // depth, and the view is the camera view. Vertical travel divided by the pixel scale (0 taken
    // as 1) becomes a z step, mapped by the inverse matrix's linear part and multiplied by 10.
    // Example: 30 pixels at scale 2 gives dz 15, so 150 before mapping.
    if (m_command->GetDepthMove() && m_command->CanMoveInDepth() && ops->GetViewKind() == 1) {
        const double scale = ops->GetPixelScale().x != 0.0 ? ops->GetPixelScale().x : 1.0;
        const double dz = (point.y - m_buttonDown.y) / scale;
        delta = (inverse.TransformPoint(UT_Vector3(0, 0, dz)) - inverse.TransformPoint(UT_Vector3(0, 0, 0))) * 10.0;
    } else {
        // For a planar drag, both pointer positions are unprojected at the screen depth of the
        // level's start position, then taken into the parent's space. The level therefore moves in
        // the plane facing the view at its own depth.
        const UT_Vector3 at = ops->TransformToDevice(m.TransformPoint(UT_Vector3(r.GetX(), r.GetY(), r.GetZ())));
        const UT_Vector3 a = ops->TransformToWorld(UT_Vector3(m_buttonDown.x, m_buttonDown.y, at.z));
        const UT_Vector3 b = ops->TransformToWorld(UT_Vector3(point.x, point.y, at.z));
        delta = inverse.TransformPoint(b) - inverse.TransformPoint(a);
    }
    if (!SpControlPointFinite(delta))
        return;
    // The move is relative to the start position, so each drag step restates the whole offset
    // instead of accumulating it.
    m_command->MoveTo(C3DPoint(r.GetX() + delta.x, r.GetY() + delta.y, r.GetZ() + delta.z));
    SP_RedrawSceneNow(context);
}

void SP_CanvasControlPointTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                                       int32_t count)
{
    m_lastContext = &context;
    if (!points || count <= 0)
        return;
    // Only the last of the coalesced points is used.
    const POINT point = points[count - 1];
    if (!m_pickedLevel) {
        if (m_delegate) {
            SpControlPointForwarding forwarding(context);
            m_delegate->OnDrag(context, flags, &point, nullptr, 1);
        }
    } else {
        DragCommand(context, point);
    }
    // The point is remembered after the drag so FinishTracking releases at the latest point.
    Remember(flags, point);
}

void SP_CanvasControlPointTool::OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points)
{
    if (points)
        Remember(flags, points[0]);
    // Only the active party is ended: the command is finished and dropped, or else the delegate
    // gets the release at m_lastPoint and is dropped.
    if (m_command) {
        m_command->EndTracking(context);
        m_command.reset();
    } else if (m_delegate) {
        SpControlPointForwarding forwarding(context);
        m_delegate->OnButtonUp(context, flags, &m_lastPoint);
        m_delegate.reset();
    }
}

// Returns 1 when the key was handled and 0 to pass it on. Only the two delete codes with a path
// point selected are handled.
int32_t SP_CanvasControlPointTool::OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t, uint32_t)
{
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    if (keyCode != kSpControlPointDelete && keyCode != kSpControlPointForwardDelete)
        return 0;
    if (selection.GetSelectionKind() != SP_SelectionManager::kPathPoint || !selection.GetSelectedPathPoint())
        return 0;
    m_peg = selection.GetSelectedPeg();
    m_selectedPoint = selection.GetSelectedPathPoint();
    DeleteSelectedPoint(context);
    return 1;
}

void SP_CanvasControlPointTool::DeleteSelectedPoint(SP_ToolContext& context)
{
    AS_CommonPegLevel* shared = m_peg ? m_peg->GetSharedData() : nullptr;
    UT_UndoRedoManager* history = context.GetCommandHistory();
    CAnimationSetObj* set = context.GetAnimationSet();
    if (!shared || !history || !set)
        return;
    C3DFunction* path = shared->GetPath();
    const int32_t n = int32_t(path->GetPoints().size());
    const int32_t i = SP_SelectionMgrObservable::Instance().GetSelectedPathPointIndex();
    // The first and last points are never deleted, so a path with fewer than three points loses
    // nothing.
    if (i <= 0 || i >= n - 1)
        return;
    // The times are read before the delete, while index i still names the removed point.
    const double start = m_peg->GetStartFrame();
    const double t = path->GetPoint(i)->GetTime() + start;
    const double before = path->GetPoint(i - 1)->GetTime() + start;
    const double after = path->GetPoint(i + 1)->GetTime() + start;
    DC_DeleteSplinePointCommand remove(set, m_peg->GetLevelId(), int16_t(i), SpControlPointSceneId(set));
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    // The selection is cleared before the command runs, so if the command fails or no neighbour
    // exists it stays cleared; observers are told either way.
    selection.ClearSelection();
    history->Execute(remove, DC_DeleteSplinePointCommand::GetTitle().c_str());
    // The nearer neighbour in time is chosen, the earlier one on a tie; after removal the later
    // neighbour sits at index i. Example: times 10, 14 and 20 give |14-10| 4 ≤ 6, so i-1 is
    // chosen.
    const int32_t next = std::abs(t - before) <= std::abs(t - after) ? i - 1 : i;
    const int32_t count = int32_t(path->GetPoints().size());
    if (next >= 0 && next < count) {
        selection.SelectPathPoint(m_peg, next);
        m_selectedPoint = path->GetPoint(next);
    }
    NotifySelectionChanged();
}

NSCursorRef SP_CanvasControlPointTool::GetTrackingCursor(SP_ToolContext&, const POINT&) { return m_cursor; }

// With no pick, the arrow becomes the tracking cursor. A non-peg level shows the arrow, without
// storing it, when it is the camera view's own camera or has no peg above it in the order.
// Everything else asks the pickable, which calls back one of the CursorFor methods.
NSCursorRef SP_CanvasControlPointTool::UpdateCursor(SP_ToolContext& context, SP_PickableObject* picked)
{
    if (!picked) {
        m_cursor = SP_GetArrowCursor();
        return m_cursor;
    }
    auto* levelPick = dynamic_cast<SP_PickableLevelObj*>(picked);
    AS_DopeSheetLevelObj* level = levelPick ? levelPick->GetLevel() : nullptr;
    if (level && !dynamic_cast<AS_PegLevelObj*>(level)) {
        AS_View* view = context.GetViewModel();
        CGraphicOps* ops = context.GetGraphicOps();
        if (view && ops && ops->GetViewKind() == 1 && level == view->GetCamera())
            return SP_GetArrowCursor();
        AS_SPCompositionOrder* order = SP_SelectionMgrObservable::Instance().GetCompositionOrder();
        int32_t node = order ? order->FindNode(level->GetLevelId()) : -1;
        bool pegAbove = false;
        // Walks up the parent nodes until a peg is found or the root is passed.
        while (order && node >= 0 && !pegAbove) {
            node = order->GetParentNode(node);
            pegAbove = node >= 0 && dynamic_cast<AS_PegLevelObj*>(order->GetNodeLevel(node)) != nullptr;
        }
        if (!pegAbove)
            return SP_GetArrowCursor();
    }
    return picked->CursorFor(this);
}

// Handles, link levels and frame ticks show the plain arrow and leave the tracking cursor
// unchanged.
NSCursorRef SP_CanvasControlPointTool::CursorForHandle(int32_t) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasControlPointTool::CursorForLinkLevel(AS_MediaLinkLevelObj*) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasControlPointTool::CursorForFrameTick(AS_PegLevelObj*, int32_t) { return SP_GetArrowCursor(); }

NSCursorRef SP_CanvasControlPointTool::CursorForCameraLevel(AS_CameraLevelObj*)
{
    // With VK_MENU held (the depth move) this shows the vertical resize cursor, otherwise the
    // move-all cursor. The cursor is stored so GetTrackingCursor keeps it during the drag.
    m_cursor = SpControlPointHeld(VK_MENU) ? SP_GetSizeNSCursor() : SP_GetSizeAllCursor();
    return m_cursor;
}

NSCursorRef SP_CanvasControlPointTool::CursorForDrawingLevel(AS_BaseLevelElement*)
{
    m_cursor = SpControlPointHeld(VK_MENU) ? SP_GetSizeNSCursor() : SP_GetSizeAllCursor();
    return m_cursor;
}

NSCursorRef SP_CanvasControlPointTool::CursorForSplinePoint(AS_PegLevelObj*, int32_t)
{
    m_cursor = SpControlPointHeld(VK_MENU) ? SP_GetSizeNSCursor() : SP_GetSizeAllCursor();
    return m_cursor;
}

// Follows the peg branch of OnButtonDown: VK_MENU inserts a key, Shift inserts a point, and with
// neither held the arrow shows.
NSCursorRef SP_CanvasControlPointTool::CursorForPegLevel(AS_PegLevelObj*, int32_t)
{
    if (SpControlPointHeld(VK_MENU))
        m_cursor = m_optionCursor;
    else if (SpControlPointHeld(VK_SHIFT))
        m_cursor = m_shiftCursor;
    else
        m_cursor = SP_GetArrowCursor();
    return m_cursor;
}
