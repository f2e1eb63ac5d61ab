/*
 * Rotates the selected level in the scene views through an interactive rotate command chosen by
 * the level's type. EnsureCommand keeps or builds a command that accepts the current selection,
 * and DrawOverlay draws its gadget unless a path point or peg part is selected. A press rebuilds
 * the command, clears its handle and picked level, and asks the tool manager to pick. Tracking
 * then starts if OnPickHandle or OnPickDrawingLevel recorded a handle or a level. Drags rotate
 * toward the pointer, and button-up ends tracking and drops the command.
 */
#include "Tools/SP_CanvasRotateTool.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Interactive/DC_InteractiveRotateElementCommand.h"
#include "Interactive/DC_InteractiveRotatePegCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pickables/SP_PickableObject.h"
#include "Selection/SP_SelectionManager.h"
#include "Tools/SP_SceneToolRedraw.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

namespace {

constexpr uint32_t kSpRotateToolCursorId = 7005;

// Whether the level is the selected one or hangs below it.
bool SpRotateToolUnderSelection(AS_DopeSheetLevelObj* level)
{
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    AS_DopeSheetLevelObj* selected = selection.GetSelectedLevel();
    if (!selected || !level)
        return false;
    if (selected == level)
        return true;
    AS_SPCompositionOrder* order = selection.GetCompositionOrder();
    if (!order)
        return false;
    // Both ids must be found in the composition order; a level missing from it counts as not under
    // the selection.
    const int32_t ancestor = order->FindNode(selected->GetLevelId());
    const int32_t node = order->FindNode(level->GetLevelId());
    return ancestor >= 0 && node >= 0 && order->IsAncestor(ancestor, node) != 0;
}

} // namespace

SP_CanvasRotateTool::SP_CanvasRotateTool() : m_cursor(CursorRegistry_Find(kSpRotateToolCursorId)) {}

SP_CanvasRotateTool::~SP_CanvasRotateTool() = default;

void SP_CanvasRotateTool::Remember(uint32_t flags, const POINT& point)
{
    m_eventFlags = flags;
    m_eventPoint = point;
}

// Tracking state lives in the command, so the tool stops tracking as soon as the command is
// dropped.
bool SP_CanvasRotateTool::IsTracking() { return m_command && m_command->IsTracking(); }

void SP_CanvasRotateTool::FinishTracking()
{
    // Replays the last remembered event as a button-up; OnButtonUp returns at once when nothing is
    // tracking.
    if (m_lastContext)
        OnButtonUp(*m_lastContext, m_eventFlags, &m_eventPoint);
}

void SP_CanvasRotateTool::EnsureCommand()
{
    AS_DopeSheetLevelObj* level = SP_SelectionMgrObservable::Instance().GetSelectedLevel();
    // An existing command is kept while it still accepts the selection, so a handle or pick set on
    // it survives repeated overlay draws.
    if (m_command && m_command->AcceptsLevel(level))
        return;
    // Elements are tested before pegs, and any other level gets the generic rotate command;
    // m_settings goes to whichever is made.
    if (dynamic_cast<AS_BaseLevelElement*>(level))
        m_command = std::make_unique<DC_InteractiveRotateElementCommand>(m_settings);
    else if (dynamic_cast<AS_PegLevelObj*>(level))
        m_command = std::make_unique<DC_InteractiveRotatePegCommand>(m_settings);
    else
        m_command = std::make_unique<DC_InteractiveRotateCommand>(m_settings);
    // A command that refuses the level is dropped, leaving m_command null so later calls skip
    // their work.
    if (!m_command->AcceptsLevel(level)) {
        m_command.reset();
        return;
    }
    // A drag on the body turns it about the centre, as the handle does.
    m_command->SetBodyDragTurns(true);
}

void SP_CanvasRotateTool::DrawOverlay(CGraphicOps& ops)
{
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    // A selected path point or peg part hides the rotate gadget entirely.
    if (selection.GetSelectedPathPointIndex() != -1 || selection.GetSelectedPegPartIndex() != -1)
        return;
    EnsureCommand();
    ops.UpdateMatrices();
    if (!m_command)
        return;
    // The gadget draws only where handles are interactive.
    const int32_t saved = ops.GetHandleInteraction();
    ops.SetHandleInteraction(1);
    m_command->Draw(ops);
    ops.SetHandleInteraction(saved);
}

void SP_CanvasRotateTool::OnPickHandle(int32_t handle)
{
    if (m_command)
        m_command->SetHandleIndex(handle);
}

void SP_CanvasRotateTool::OnPickDrawingLevel(AS_BaseLevelElement* element)
{
    if (m_command && m_command->SetPickedLevel(element))
        m_pickedLevel = element;
}

void SP_CanvasRotateTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double)
{
    m_lastContext = &context;
    const POINT point = points ? points[0] : POINT{0, 0};
    // The command is always rebuilt on press, so handle and pick state from the previous gesture
    // cannot leak into this one.
    m_command.reset();
    EnsureCommand();
    m_buttonDown = point;
    if (m_command) {
        m_command->SetHandleIndex(-1);
        m_pickedLevel = nullptr;
        m_command->SetPickedLevel(nullptr);
    }
    CGraphicOps* ops = context.GetGraphicOps();
    // Picking runs only in view kind 1; elsewhere no handle or level is recorded, so the press
    // starts no rotation.
    if (ops && ops->GetViewKind() == 1 && context.GetToolManager())
        context.GetToolManager()->PickAndDispatch(this, point, 1);
    if (m_command) {
        AS_DopeSheetLevelObj* selected = SP_SelectionMgrObservable::Instance().GetSelectedLevel();
        // A command whose level is no longer the selected one is dropped, and the scene is redrawn
        // without its gadget.
        if (m_command->GetLevel() != selected) {
            m_command.reset();
            SP_RedrawSceneNow(context);
            return;
        }
        // A handle press starts tracking directly; a body press also hands the command the press
        // position.
        if (m_command->GetHandle() != -1) {
            m_command->BeginTracking(context.GetAnimationSet(), m_command->GetLevel());
            SP_RedrawSceneNow(context);
        } else if (m_pickedLevel) {
            m_command->BeginTracking(context.GetAnimationSet(), m_command->GetLevel());
            m_command->SetMouseDown(point.x, point.y);
            SP_RedrawSceneNow(context);
        }
    }
    Remember(flags, point);
}

void SP_CanvasRotateTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                                 int32_t count)
{
    m_lastContext = &context;
    if (!points || count <= 0)
        return;
    // Only the last coalesced point drives the rotation.
    const POINT point = points[count - 1];
    CGraphicOps* ops = context.GetGraphicOps();
    if (IsTracking() && ops) {
        // The pointer is lifted to world space at the centre's depth: the centre is taken to
        // device space for its z, then the pointer's x and y with that z go back to world.
        const UT_Vector3 centre = ops->TransformToDevice(m_command->GetCentre(*ops));
        const UT_Vector3 world = ops->TransformToWorld(UT_Vector3(point.x, point.y, centre.z));
        // GetKeyState returns a negative value while Shift is held, and that is passed to RotateTo
        // as its flag.
        m_command->RotateTo(*ops, world, GetKeyState(VK_SHIFT) < 0);
        SP_RedrawSceneNow(context);
    }
    Remember(flags, point);
}

void SP_CanvasRotateTool::OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points)
{
    // The point is remembered even when nothing is tracking, so FinishTracking replays the latest
    // position.
    if (points)
        Remember(flags, points[0]);
    if (!IsTracking())
        return;
    // EndTracking runs before the command is released; afterwards IsTracking is false, so a second
    // button-up returns early.
    m_command->EndTracking(context);
    m_command.reset();
    m_pickedLevel = nullptr;
}

NSCursorRef SP_CanvasRotateTool::GetTrackingCursor(SP_ToolContext&, const POINT&)
{
    // Handle 0 gets the move cursor; any other state gets the tool's own cursor.
    if (m_command && m_command->GetHandle() == 0)
        return SP_GetSizeAllCursor();
    return m_cursor;
}

NSCursorRef SP_CanvasRotateTool::UpdateCursor(SP_ToolContext&, SP_PickableObject* picked)
{
    if (!picked)
        return SP_GetArrowCursor();
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked))
        return handle->GetHandleIndex() % 2 != 0 ? m_cursor : SP_GetSizeAllCursor();
    if (auto* level = dynamic_cast<SP_PickableLevelObj*>(picked))
        return SpRotateToolUnderSelection(level->GetLevel()) ? picked->CursorFor(this) : SP_GetArrowCursor();
    return picked->CursorFor(this);
}

NSCursorRef SP_CanvasRotateTool::CursorForDrawingLevel(AS_BaseLevelElement*) { return SP_GetSizeAllCursor(); }
NSCursorRef SP_CanvasRotateTool::CursorForLinkLevel(AS_MediaLinkLevelObj*) { return SP_GetSizeAllCursor(); }
