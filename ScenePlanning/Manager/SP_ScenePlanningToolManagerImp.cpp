/*
 * Keeps one reference-counted manager for the scene-planning tools. It owns a single tool set,
 * holding a tool for each id from select to zoom and one shared tool context, and it sends mouse
 * and key events to the current tool. Holding command and/or space swaps in a temporary tool
 * without changing the regular one. Up to three views (camera, top, side) are tracked, and the
 * current view's layers, graphic ops and view model are fed into the context. The manager also
 * runs tool and display commands, menu validation, undoable flips and path-point deletion, and
 * keeps the camera list widgets in step with the scene's composition order. It listens to
 * selection, dope-sheet and settings updates, and each of these refreshes the lists.
 */
#include "Manager/SP_ScenePlanningToolManagerImp.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "CameraList/CameraListHandler.h"
#include "CameraList/CameraListImp.h"
#include "CameraCommands/DC_SetCurrentCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Cursors/SP_Cursors.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/CCatmullCurve.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Interface/CCmdUI.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Manager/SP_SceneToolFactory.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableObject.h"
#include "Project/CAnimationSetObj.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "Tools/SP_CanvasTool.h"
#include "Tools/SP_SceneViewInterface.h"
#include "Tools/SP_ToolContext.h"
#include "Views/AS_View.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>

namespace {

// The single instance shared by GetInstanceAddRef, GetInstanceImp and ReleaseInstance; the next
// line counts its holders.
SP_ScenePlanningToolManagerImp* g_SP_managerImp = nullptr;
int32_t g_SP_managerUsers = 0;

// The one tool set of the scene views.
constexpr int32_t kSP_ManagerToolSetKey = 4;
// Drags within this squared distance of the button-down point are a click.
constexpr int64_t kSP_ManagerDragThreshold2 = 9;

// Maps a tool command to its tool id and gives 0 for any other command, which OnToolCommand reads
// as "no tool change" and UpdateToolItem compares with the regular tool.
int32_t SP_ManagerToolForCommand(int32_t id)
{
    switch (id) {
    case kSP_CmdSelectTool: return kSP_ToolSelect;
    case kSP_CmdRotateTool: return kSP_ToolRotate;
    case kSP_CmdScaleTool: return kSP_ToolScale;
    case kSP_CmdControlPointTool: return kSP_ToolControlPoint;
    case kSP_CmdGrabberTool: return kSP_ToolGrabber;
    case kSP_CmdMagnifierTool: return kSP_ToolZoom;
    default: return 0;
    }
}

// The first entry holding the level decides: true unless that entry is marked removed. A level
// that is not in the scene gives false.
bool SP_ManagerIsLiveLevel(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj* level)
{
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        if (scene.GetLevelAtEntry(i) == level)
            return !scene.IsLevelRemoved(i);
    }
    return false;
}

// Null when nothing is selected or the selected level is of another kind; the peg lookup below
// works the same way.
AS_BaseLevelElement* SP_ManagerSelectedElement()
{
    return dynamic_cast<AS_BaseLevelElement*>(SP_SelectionMgrObservable::Instance().GetSelectedLevel());
}

AS_PegLevelObj* SP_ManagerSelectedPeg()
{
    return dynamic_cast<AS_PegLevelObj*>(SP_SelectionMgrObservable::Instance().GetSelectedLevel());
}

// Null when there is no peg or the peg has no common data, so callers may pass the result of
// SP_ManagerSelectedPeg directly.
CCatmullCurve* SP_ManagerPath(AS_PegLevelObj* peg)
{
    return peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
}

} // namespace

// ---- lifetime

SP_ScenePlanningToolManagerImp* SP_ScenePlanningToolManagerImp::GetInstanceAddRef(CAnimationSetObj* animationSet,
                                                                                   SPO_SettingsMgr* settings)
{
    // Only the first call uses its arguments to build the instance. Later calls ignore them and
    // just add a holder.
    if (!g_SP_managerImp)
        g_SP_managerImp = new SP_ScenePlanningToolManagerImp(animationSet, settings);
    ++g_SP_managerUsers;
    return g_SP_managerImp;
}

SP_ScenePlanningToolManagerImp* SP_ScenePlanningToolManagerImp::GetInstanceImp() { return g_SP_managerImp; }

// Each call drops one holder, and the instance is deleted only when the count reaches zero. The
// global is cleared before the delete, so the destructor's own reset branch does not run on this
// path. Calls made while there is no instance do nothing.
void SP_ScenePlanningToolManagerImp::ReleaseInstance()
{
    if (!g_SP_managerImp || --g_SP_managerUsers > 0)
        return;
    SP_ScenePlanningToolManagerImp* instance = g_SP_managerImp;
    g_SP_managerImp = nullptr;
    g_SP_managerUsers = 0;
    delete instance;
}

SP_ScenePlanningToolManagerImp::SP_ScenePlanningToolManagerImp(CAnimationSetObj* animationSet,
                                                               SPO_SettingsMgr* settings)
    : m_animationSet(animationSet), m_settings(settings), m_renderData(std::make_unique<AS_DopeSheetRenderData>())
{
    // Cycle slots used by Cycle: 0 select, 1 rotate then scale, 2 control point, 3 zoom then
    // grabber. A preferred id of 0 makes a cycle start at its first entry.
    m_cycles = {ToolCycle{{kSP_ToolSelect}, 0}, ToolCycle{{kSP_ToolRotate, kSP_ToolScale}, 0},
                ToolCycle{{kSP_ToolControlPoint}, 0}, ToolCycle{{kSP_ToolZoom, kSP_ToolGrabber}, 0}};
    SP_SelectionMgrObservable::Instance().AddObserver(this);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->AddObserver(this);
    if (m_settings)
        m_settings->AddObserver(this);
    // The view kind starts at 1 and changes only when a current view with a model is set.
    m_currentViewKind = 1;
    // The tools and context must exist before anything routes events. The camera lists are then
    // filled once from the scene as it is now.
    CreateTools();
    m_lastKey = 0;
    RefreshCameraList();
}

// Unregisters from the same three sources the constructor joined. If the instance is deleted
// directly rather than through ReleaseInstance, the global is reset here.
SP_ScenePlanningToolManagerImp::~SP_ScenePlanningToolManagerImp()
{
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->RemoveObserver(this);
    if (m_settings)
        m_settings->RemoveObserver(this);
    SP_SelectionMgrObservable::Instance().RemoveObserver(this);
    if (g_SP_managerImp == this) {
        g_SP_managerImp = nullptr;
        g_SP_managerUsers = 0;
    }
}

// The factory builds every id from select through zoom inclusive. The cached select, grabber and
// zoom pointers are not owned; the set's map owns the tools. The context gets the animation set,
// its history, the settings and this manager, but no view until SetCurrentView.
void SP_ScenePlanningToolManagerImp::CreateTools()
{
    ToolSet& set = m_toolSets[kSP_ManagerToolSetKey];
    for (int32_t id = kSP_ToolSelect; id <= kSP_ToolZoom; ++id)
        set.tools[id] = SP_CreateSceneTool(id);
    m_selectTool = set.tools[kSP_ToolSelect].get();
    m_grabberTool = set.tools[kSP_ToolGrabber].get();
    m_zoomTool = set.tools[kSP_ToolZoom].get();
    set.context = std::make_unique<SP_ToolContext>();
    set.context->SetAnimationSet(m_animationSet);
    set.context->SetCommandHistory(m_animationSet ? m_animationSet->GetCommandHistory() : nullptr);
    set.context->SetSettingsMgr(m_settings);
    set.context->SetToolManager(this);
    m_context = set.context.get();
    m_currentTool = m_selectTool;
    m_currentTool->SetSettingsMgr(m_settings);
    m_regularToolId = kSP_ToolSelect;
}

NSResponder* SP_ScenePlanningToolManagerImp::CreateResponder()
{
    // The responder's class lives on the window side.
    const SP_ResponderMaker maker = SP_GetResponderMaker();
    // Null when no responder maker has been registered.
    return maker ? maker(this) : nullptr;
}

SP_CanvasTool* SP_ScenePlanningToolManagerImp::GetTool(int32_t id) const
{
    // Uses find rather than operator[] so that a lookup never inserts a set or tool. An unknown id
    // gives null.
    const auto set = m_toolSets.find(kSP_ManagerToolSetKey);
    if (set == m_toolSets.end())
        return nullptr;
    const auto tool = set->second.tools.find(id);
    return tool == set->second.tools.end() ? nullptr : tool->second.get();
}

CDopeSheetObj* SP_ScenePlanningToolManagerImp::GetCurrentScene() const
{
    return m_animationSet ? m_animationSet->GetCurrentScene() : nullptr;
}

// ---- tools

void SP_ScenePlanningToolManagerImp::SetTool(int32_t id)
{
    // An unknown id changes nothing, not even an active temporary tool.
    SP_CanvasTool* tool = GetTool(id);
    if (!tool)
        return;
    // Any drag in progress is finished on the old tool before it is deactivated.
    AbortTracking();
    m_currentTool->Deactivate();
    // An explicit choice becomes the regular tool and ends any temporary swap.
    m_regularToolId = id;
    m_temporaryTool = 0;
    m_currentTool = tool;
    m_context = m_toolSets[kSP_ManagerToolSetKey].context.get();
    m_currentTool->SetSettingsMgr(m_settings);
    m_currentTool->Activate();
    RefreshViews();
}

void SP_ScenePlanningToolManagerImp::AbortTracking()
{
    if (m_currentTool)
        m_currentTool->FinishTracking();
}

// Command plus space gives zoom, command alone gives select, and space alone gives grabber;
// nothing is changed while a tool is tracking. GetKeyState below 0 means the key is down. A
// temporary swap skips Deactivate/Activate and leaves m_regularToolId alone. With no key held, an
// active swap is undone through SetTool. Returns true only when the tool changed.
bool SP_ScenePlanningToolManagerImp::UpdateTemporaryTool()
{
    if (m_currentTool->IsTracking())
        return false;
    const bool space = IsSpaceHeld();
    const bool command = GetKeyState(VK_COMMAND) < 0;
    SP_CanvasTool* wanted = nullptr;
    if (command)
        wanted = space ? m_zoomTool : m_selectTool;
    else if (space)
        wanted = m_grabberTool;
    if (!wanted) {
        if (!m_temporaryTool)
            return false;
        SetTool(m_regularToolId);
        return true;
    }
    // If the regular tool is already the wanted one, for example select plus command, no swap is
    // recorded, so releasing the key later does not call SetTool.
    if (wanted == m_currentTool)
        return false;
    m_currentTool = wanted;
    m_temporaryTool = 1;
    m_currentTool->SetSettingsMgr(m_settings);
    RefreshViews();
    if (m_context && m_currentView)
        m_currentView->RefreshSceneCursor();
    return true;
}

// Moves to the tool after the regular one within the cycle, wrapping at the end. Example for
// {rotate, scale}: rotate goes to scale, and scale goes to (1+1)%2 = 0, which is rotate. If the
// regular tool is not in the cycle, such as select, the preferred id is used, or else the first
// entry. The index must be 0–3.
void SP_ScenePlanningToolManagerImp::Cycle(size_t index)
{
    const ToolCycle& cycle = m_cycles[index];
    int32_t next = cycle.preferredId != 0 ? cycle.preferredId : cycle.toolIds.front();
    for (size_t p = 0; p < cycle.toolIds.size(); ++p) {
        if (cycle.toolIds[p] == m_regularToolId) {
            next = cycle.toolIds[(p + 1) % cycle.toolIds.size()];
            break;
        }
    }
    SetTool(next);
}

void SP_ScenePlanningToolManagerImp::CycleSelectTools() { Cycle(0); }
void SP_ScenePlanningToolManagerImp::CycleTransformTools() { Cycle(1); }
void SP_ScenePlanningToolManagerImp::CycleMotionTools() { Cycle(2); }
void SP_ScenePlanningToolManagerImp::CycleViewTools() { Cycle(3); }

// ---- events

bool SP_ScenePlanningToolManagerImp::OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points,
                                                  const float* pressures, int32_t count, void*)
{
    // The temporary tool is re-evaluated on every event, so key changes made between events take
    // effect before the tool sees this one.
    UpdateTemporaryTool();
    // An event without points only redraws.
    if (!points || count <= 0) {
        RefreshViews();
        return true;
    }
    // Only the last point of the batch is measured, and int64 keeps the squares from overflowing.
    // Example: an offset of (2,2) gives 8 and stays a click, while (3,1) gives 10 and starts the
    // drag. The flag then stays set until the next button-down.
    if (!m_dragStarted && kind == kDrag) {
        const int64_t dx = int64_t(points[count - 1].x) - m_buttonDownX;
        const int64_t dy = int64_t(points[count - 1].y) - m_buttonDownY;
        if (dx * dx + dy * dy > kSP_ManagerDragThreshold2)
            m_dragStarted = 1;
    }
    // m_context is set in CreateTools and is never cleared, so it can be dereferenced here.
    SP_ToolContext& context = *m_context;
    switch (kind) {
    case kButtonDown:
        m_buttonDownX = points[0].x;
        m_buttonDownY = points[0].y;
        m_dragStarted = 0;
        // Only the first point's pressure is passed, with 1.0 when there are no pressures.
        m_currentTool->OnButtonDown(context, flags, points, pressures ? double(pressures[0]) : 1.0);
        break;
    case kButtonUp:
        m_currentTool->OnButtonUp(context, flags, points);
        // Tracking has just ended, so a key pressed or released during the drag now picks or drops
        // the temporary tool.
        UpdateTemporaryTool();
        break;
    case kDrag:
        // Moves within the threshold never reach the tool.
        if (m_dragStarted)
            m_currentTool->OnDrag(context, flags, points, pressures, count);
        break;
    case kDoubleClick: m_currentTool->OnDoubleClick(context, flags, points); break;
    case kOtherMouse: m_currentTool->OnOtherMouseEvent(context, flags, points); break;
    default: break;
    }
    RefreshViews();
    return true;
}

bool SP_ScenePlanningToolManagerImp::OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    // The base manager sees the key first. The temporary tool is updated before the tool gets the
    // key, so a key that changes the tool is handled by the new one.
    DT_ToolManager::OnKeyDown(keyCode, repeatCount, modifierFlags);
    m_lastKey = keyCode;
    UpdateTemporaryTool();
    // Returns false when the tool took the key, which also redraws, and true otherwise.
    if (m_currentTool->OnKeyDown(*m_context, keyCode, repeatCount, modifierFlags) != 0) {
        RefreshViews();
        return false;
    }
    return true;
}

bool SP_ScenePlanningToolManagerImp::OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    DT_ToolManager::OnKeyUp(keyCode, repeatCount, modifierFlags);
    // Any key-up clears the last key, whichever key was released.
    m_lastKey = 0;
    UpdateTemporaryTool();
    RefreshViews();
    return true;
}

NSCursorRef SP_ScenePlanningToolManagerImp::GetCursor(const POINT& point)
{
    // Falls back to the arrow cursor until a view is current.
    if (!m_currentView || !m_currentTool || !m_context)
        return SP_GetArrowCursor();
    if (m_currentTool->IsTracking())
        return m_currentTool->GetTrackingCursor(*m_context, point);
    // Outside tracking, the tool picks a cursor for whatever lies under the point, picked in mode
    // 1, or for null when nothing is there.
    return m_currentTool->UpdateCursor(*m_context, m_currentView->PickSceneObject(point, 1));
}

// False when there is no current view.
bool SP_ScenePlanningToolManagerImp::GetMouseLocationInCurrentView(POINT& point)
{
    return m_currentView && m_currentView->GetSceneMouseLocation(point);
}

// The picked object dispatches to the tool, or the tool is told nothing was hit; with no current
// view this counts as nothing hit. The selection-changed call follows in both cases.
void SP_ScenePlanningToolManagerImp::PickAndDispatch(SP_CanvasTool* tool, const POINT& point, int32_t mode)
{
    if (!tool)
        return;
    SP_PickableObject* picked = m_currentView ? m_currentView->PickSceneObject(point, mode) : nullptr;
    if (picked)
        picked->DispatchPick(tool);
    else
        tool->OnPickNothing();
    tool->NotifySelectionChanged();
}

void SP_ScenePlanningToolManagerImp::BroadcastSelection()
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    // Sends 0 with the current selection kind to every selection observer.
    selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
}

// ---- views

SP_SceneViewInterface* SP_ScenePlanningToolManagerImp::ViewAt(int32_t slot) const
{
    // Slot 0 is the camera view, 1 is the top view, and any other value is the side view.
    switch (slot) {
    case 0: return m_cameraView;
    case 1: return m_topView;
    default: return m_sideView;
    }
}

// Setting a new view in a slot does not make it current. Only clearing a slot that held the
// current view moves the current view elsewhere, and the slot is cleared first so it cannot be
// chosen again.
void SP_ScenePlanningToolManagerImp::SetView(SP_SceneViewInterface*& slot, SP_SceneViewInterface* view)
{
    SP_SceneViewInterface* old = slot;
    slot = view;
    if (!view && old)
        ReplaceCurrentView(old);
}

void SP_ScenePlanningToolManagerImp::SetCameraView(SP_SceneViewInterface* view) { SetView(m_cameraView, view); }
void SP_ScenePlanningToolManagerImp::SetTopView(SP_SceneViewInterface* view) { SetView(m_topView, view); }
void SP_ScenePlanningToolManagerImp::SetSideView(SP_SceneViewInterface* view) { SetView(m_sideView, view); }

// Acts only when the removed view is the current one. It takes the first present view in the order
// camera, side, top, and null if none is left.
void SP_ScenePlanningToolManagerImp::ReplaceCurrentView(SP_SceneViewInterface* removed)
{
    if (!m_currentView || removed != m_currentView)
        return;
    SP_SceneViewInterface* next = nullptr;
    for (SP_SceneViewInterface* candidate : {m_cameraView, m_sideView, m_topView}) {
        if (candidate && candidate != removed) {
            next = candidate;
            break;
        }
    }
    SetCurrentView(next);
}

void SP_ScenePlanningToolManagerImp::SetCurrentView(SP_SceneViewInterface* view)
{
    if (view == m_currentView)
        return;
    // Responders leave the old view before the new view inserts its own, so only one view holds
    // them at a time.
    if (m_currentView)
        m_currentView->RemoveSceneResponders();
    m_currentView = view;
    if (!view) {
        // The view that went may be destroyed next: nothing of it is kept.
        m_context->SetCanvasObjList(nullptr);
        m_context->SetGraphicOps(nullptr);
        m_context->SetViewModel(nullptr);
        return;
    }
    AS_View* model = view->GetSceneViewModel();
    // A view without a model keeps the previous view kind and sets a null view model in the
    // context.
    if (model)
        m_currentViewKind = model->GetViewKind();
    m_context->SetCanvasObjList(view->GetSceneLayers());
    m_context->SetGraphicOps(view->GetSceneGraphicOps());
    m_context->SetViewModel(model);
    view->InsertSceneResponders();
}

// Every attached view is redrawn, not just the current one, because tools may change what all of
// them show.
void SP_ScenePlanningToolManagerImp::RefreshViews()
{
    for (SP_SceneViewInterface* view : {m_cameraView, m_topView, m_sideView}) {
        if (view)
            view->RedisplayScene();
    }
}

void SP_ScenePlanningToolManagerImp::ResetViewZoom()
{
    if (m_currentView)
        m_currentView->ResetSceneZoom();
}

void SP_ScenePlanningToolManagerImp::ResetViewCenter()
{
    if (m_currentView)
        m_currentView->CenterSceneView();
}

// Each attached view is told, whichever view is current; stopping below works the same way.
void SP_ScenePlanningToolManagerImp::OnPlaybackStart()
{
    for (SP_SceneViewInterface* view : {m_cameraView, m_topView, m_sideView}) {
        if (view)
            view->OnScenePlaybackStart();
    }
}

void SP_ScenePlanningToolManagerImp::OnPlaybackStop()
{
    for (SP_SceneViewInterface* view : {m_cameraView, m_topView, m_sideView}) {
        if (view)
            view->OnScenePlaybackStop();
    }
}

// ---- commands

int32_t SP_ScenePlanningToolManagerImp::GetOption(int32_t id) const
{
    // 0 without settings or for any id that is not one of the five display options.
    if (!m_settings)
        return 0;
    switch (id) {
    case kSP_CmdShowPegs: return m_settings->GetShowPegs();
    case kSP_CmdShowElementArms: return m_settings->GetShowElementArms();
    case kSP_CmdShowPivotPath: return m_settings->GetShowPivotPath();
    case kSP_CmdShowPegGhosts: return m_settings->GetShowPegGhosts();
    case kSP_CmdShowFrames: return m_settings->GetShowFrames();
    default: return 0;
    }
}

void SP_ScenePlanningToolManagerImp::ToggleOption(int32_t id)
{
    if (!m_settings)
        return;
    // Flips the low bit, so 0 and 1 swap. An unknown id reads 0 and then matches no setter.
    const int32_t value = GetOption(id) ^ 1;
    switch (id) {
    case kSP_CmdShowPegs: m_settings->SetShowPegs(value); break;
    case kSP_CmdShowElementArms: m_settings->SetShowElementArms(value); break;
    case kSP_CmdShowPivotPath: m_settings->SetShowPivotPath(value); break;
    case kSP_CmdShowPegGhosts: m_settings->SetShowPegGhosts(value); break;
    case kSP_CmdShowFrames: m_settings->SetShowFrames(value); break;
    default: break;
    }
}

void SP_ScenePlanningToolManagerImp::OnToolCommand(int32_t id)
{
    // Any id outside this range, including a tool command, is dropped before the switch and before
    // the tool lookup below.
    if (id < kSP_CmdShowPegs || id > kSP_CmdSnapToCamera)
        return;
    switch (id) {
    case kSP_CmdShowPegs:
    case kSP_CmdShowElementArms:
    case kSP_CmdShowPivotPath:
    // Only these four options are toggled here; frames are toggled through ToggleShowFrames. The
    // redraw happens at the end of this method.
    case kSP_CmdShowPegGhosts: ToggleOption(id); break;
    case kSP_CmdSelectCamera:
        if (CDopeSheetObj* scene = GetCurrentScene()) {
            SP_SelectionMgrObservable::Instance().Select(scene->GetCameraLevel());
            BroadcastSelection();
        }
        break;
    case kSP_CmdSwitchViews:
        if (m_currentView)
            m_currentView->SwitchSceneViews();
        break;
    case kSP_CmdCenterView:
        if (m_currentView)
            m_currentView->CenterSceneView();
        break;
    case kSP_CmdSnapToCamera:
        if (m_currentView)
            m_currentView->SnapSceneToCamera();
        break;
    default: break;
    }
    // The three view commands post a level-display update with this manager as sender.
    if (id == kSP_CmdSwitchViews || id == kSP_CmdCenterView || id == kSP_CmdSnapToCamera) {
        if (AS_DopeSheetNotifProxy* notifier = m_animationSet ? m_animationSet->GetDopeSheetNotifProxy() : nullptr) {
            AS_DopeSheetUpdateData data;
            data.kind = AS_DopeSheetUpdateData::kLevelDisplay;
            notifier->Notify(data, this);
        }
    }
    // The tool switch comes after the command's own work. UpdateTemporaryTool then lets a held key
    // override the new regular tool at once.
    if (const int32_t tool = SP_ManagerToolForCommand(id))
        SetTool(tool);
    UpdateTemporaryTool();
    RefreshViews();
}

void SP_ScenePlanningToolManagerImp::ToggleShowFrames()
{
    ToggleOption(kSP_CmdShowFrames);
    RefreshViews();
}

// Negates the element's scale on one axis through an undoable command: 1.5 becomes -1.5, and
// flipping again gives 1.5. The kind chooses the NS or EW scale both for the value read and for
// the command. It does nothing without a selected element, a scene or the context's history.
void SP_ScenePlanningToolManagerImp::Flip(int32_t kind, const char* title)
{
    AS_BaseLevelElement* element = SP_ManagerSelectedElement();
    CDopeSheetObj* scene = GetCurrentScene();
    UT_UndoRedoManager* history = m_context ? m_context->GetCommandHistory() : nullptr;
    if (!element || !scene || !history)
        return;
    DC_ElementChangeData data;
    data.value = -(kind == DC_UpdateElementCommand::kScaleNS ? element->GetScaleNS() : element->GetScaleEW());
    const int32_t sceneId = scene->GetSceneId();
    DC_UpdateElementCommand command(m_context->GetAnimationSet(), element->GetLevelId(), kind, data, sceneId);
    history->Execute(command, title);
}

void SP_ScenePlanningToolManagerImp::FlipVertical() { Flip(DC_UpdateElementCommand::kScaleNS, "Flip Vertical"); }

void SP_ScenePlanningToolManagerImp::FlipHorizontal()
{
    Flip(DC_UpdateElementCommand::kScaleEW, "Flip Horizontal");
}

// Deletes the selected path point through an undoable command and then selects the neighbour
// nearer in time.
void SP_ScenePlanningToolManagerImp::DeleteSelectedPathPoint()
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    AS_PegLevelObj* peg = SP_ManagerSelectedPeg();
    CCatmullCurve* path = SP_ManagerPath(peg);
    CDopeSheetObj* scene = GetCurrentScene();
    UT_UndoRedoManager* history = m_animationSet ? m_animationSet->GetCommandHistory() : nullptr;
    const int32_t i = selection.GetSelectedPathPointIndex();
    if (selection.GetSelectionKind() != SP_SelectionManager::kPathPoint || !path || !scene || !history)
        return;
    const int32_t n = static_cast<int32_t>(path->GetPoints().size());
    // The first and last points are kept. Example: with n = 5, only indices 1 to 3 can be deleted.
    if (i <= 0 || i >= n - 1)
        return;
    // peg is non-null here because a path was found through it. Times are moved into scene frames
    // by the peg's start frame.
    const double offset = peg->GetStartFrame();
    const double t = path->GetPoint(i)->GetTime() + offset;
    const int32_t pegId = peg->GetLevelId();
    // The selection is cleared before the command runs, so it never points at the deleted point.
    selection.ClearSelection();
    const int32_t sceneId = scene->GetSceneId();
    DC_DeleteSplinePointCommand command(m_animationSet, pegId, static_cast<int16_t>(i), sceneId);
    history->Execute(command, DC_DeleteSplinePointCommand::GetTitle().c_str());
    // The peg is found again: the command reaches it by id.
    peg = dynamic_cast<AS_PegLevelObj*>(scene->FindLevel(pegId));
    path = SP_ManagerPath(peg);
    // After deletion, i holds the point that followed. Example with times 10, 20 and 24: deleting
    // 20 gives |20−10| = 10 against |20−24| = 4, so index i (time 24) is selected. A tie selects
    // i−1.
    if (path && i < static_cast<int32_t>(path->GetPoints().size())) {
        const double previous = path->GetPoint(i - 1)->GetTime() + offset;
        const double following = path->GetPoint(i)->GetTime() + offset;
        selection.SelectPathPoint(peg, std::fabs(t - previous) > std::fabs(t - following) ? i : i - 1);
    }
    BroadcastSelection();
}

// ---- menu validation

bool SP_ScenePlanningToolManagerImp::UpdateOptionItem(CCmdUI& item)
{
    const int tag = item.GetTag();
    // Handles the frames option and the range from pegs to peg ghosts. Any other tag returns false
    // so the next handler in the chain can try it.
    if (tag != kSP_CmdShowFrames && (tag < kSP_CmdShowPegs || tag > kSP_CmdShowPegGhosts))
        return false;
    item.SetCheck(GetOption(tag) != 0);
    return true;
}

bool SP_ScenePlanningToolManagerImp::UpdateToolItem(CCmdUI& item)
{
    const int tag = item.GetTag();
    if (tag < kSP_CmdSelectTool || tag > kSP_CmdControlPointTool)
        return false;
    // The radio follows the regular tool, so a temporary swap does not move it.
    item.SetRadio(m_regularToolId == SP_ManagerToolForCommand(tag));
    const bool element = SP_ManagerSelectedElement() != nullptr;
    const bool peg = SP_ManagerSelectedPeg() != nullptr;
    // These rules are the same ones SelectionUpdate uses to fall back to the select tool.
    switch (tag) {
    case kSP_CmdRotateTool:
    case kSP_CmdScaleTool: item.Enable(element || peg); break;
    case kSP_CmdControlPointTool: item.Enable(peg); break;
    default: item.Enable(true); break;
    }
    return true;
}

bool SP_ScenePlanningToolManagerImp::UpdateViewToolItem(CCmdUI& item)
{
    // The grabber and magnifier items only get their radio state; the tool group is always
    // enabled.
    switch (item.GetTag()) {
    case kSP_CmdGrabberTool: item.SetRadio(m_regularToolId == kSP_ToolGrabber); return true;
    case kSP_CmdMagnifierTool: item.SetRadio(m_regularToolId == kSP_ToolZoom); return true;
    case kSP_CmdViewToolGroup: item.Enable(true); return true;
    default: return false;
    }
}

// Last in the validation chain: it claims and enables any item.
bool SP_ScenePlanningToolManagerImp::EnableItem(CCmdUI& item)
{
    item.Enable(true);
    return true;
}

bool SP_ScenePlanningToolManagerImp::UpdateDeletePathPoint(CCmdUI& item)
{
    const SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    const CCatmullCurve* path = SP_ManagerPath(SP_ManagerSelectedPeg());
    const int32_t i = selection.GetSelectedPathPointIndex();
    const int32_t n = path ? static_cast<int32_t>(path->GetPoints().size()) : 0;
    // Uses the same interior-point rule as DeleteSelectedPathPoint. Without a path, n is 0 and the
    // item is disabled.
    item.Enable(selection.GetSelectionKind() == SP_SelectionManager::kPathPoint && i > 0 && i < n - 1);
    return true;
}

bool SP_ScenePlanningToolManagerImp::UpdateFlip(CCmdUI& item)
{
    item.Enable(SP_ManagerSelectedElement() != nullptr);
    return true;
}

bool SP_ScenePlanningToolManagerImp::UpdateFlipVertical(CCmdUI& item) { return UpdateFlip(item); }
bool SP_ScenePlanningToolManagerImp::UpdateFlipHorizontal(CCmdUI& item) { return UpdateFlip(item); }

// ---- camera lists

SP_ScenePlanningToolManagerImp::CameraListState SP_ScenePlanningToolManagerImp::ReadCameraListState() const
{
    // The list set is always read. Without a scene or composition order, the state has no current
    // camera and no cameras.
    CameraListState state;
    state.lists = CameraListHandler::GetInstance()->GetLists();
    CDopeSheetObj* scene = GetCurrentScene();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order)
        return state;
    state.current = scene->GetCameraLevel();
    const int32_t count = order->GetCount();
    // Cameras are listed in composition order, each with its pointer, level id and name.
    // OnCameraListChoice later maps a list index back into this vector.
    for (int32_t position = 0; position < count; ++position) {
        const AS_DopeSheetLevelObj* level = order->GetLevelAt(position);
        if (dynamic_cast<const AS_CameraLevelObj*>(level))
            state.cameras.push_back(ListedCamera{level, level->GetLevelId(), level->GetName().str()});
    }
    return state;
}

void SP_ScenePlanningToolManagerImp::FillCameraLists(const CameraListState& state)
{
    CameraListHandler& handler = *CameraListHandler::GetInstance();
    // Every list is cleared and refilled with the same items. Each item carries its camera's level
    // pointer as data, and the current camera's position is selected, or -1.
    handler.ClearAll();
    int32_t selected = -1;
    for (size_t i = 0; i < state.cameras.size(); ++i) {
        const ListedCamera& camera = state.cameras[i];
        const int index = handler.AddItemToAll(UT_String(camera.name));
        handler.SetDataInAll(index, const_cast<AS_DopeSheetLevelObj*>(camera.level));
        if (camera.level == state.current)
            selected = static_cast<int32_t>(i);
    }
    // A scene whose camera is not listed selects nothing.
    handler.SelectInAll(selected);
    // Counts the real refills.
    ++m_cameraListFills;
}

void SP_ScenePlanningToolManagerImp::RefreshCameraList()
{
    CameraListState state = ReadCameraListState();
    // The lists are refilled only before the first fill or when the freshly read state differs
    // from the one last filled, so the frequent calls from observers cost a read and a compare.
    if (m_listsFilled && state == m_listed)
        return;
    FillCameraLists(state);
    m_listed = std::move(state);
    m_listsFilled = true;
}

void SP_ScenePlanningToolManagerImp::UpdateCameraLists()
{
    // Forces a refill even when the state has not changed.
    m_listsFilled = false;
    RefreshCameraList();
}

void SP_ScenePlanningToolManagerImp::OnCameraListSelection()
{
    // Takes the choice from the handler's current list.
    OnCameraListChoice(CameraListHandler::GetInstance()->GetCurrent());
}

void SP_ScenePlanningToolManagerImp::OnCameraListChoice(CameraListImp* list)
{
    CDopeSheetObj* scene = GetCurrentScene();
    UT_UndoRedoManager* history = m_animationSet ? m_animationSet->GetCommandHistory() : nullptr;
    // Needs a list, a scene and the animation set's history.
    if (!list || !scene || !history)
        return;
    const int32_t index = list->SelectedIndex();
    // The item is found again by its level id: the pointer a list carries
    // may be older than the scene's levels.
    if (index < 0 || index >= static_cast<int32_t>(m_listed.cameras.size()))
        return;
    AS_DopeSheetLevelObj* chosen = scene->FindLevel(m_listed.cameras[size_t(index)].levelId);
    // The choice must still be a camera and a live level of the scene.
    if (!dynamic_cast<AS_CameraLevelObj*>(chosen) || !SP_ManagerIsLiveLevel(*scene, chosen))
        return;
    AS_DopeSheetLevelObj* current = scene->GetCameraLevel();
    // A command runs only when the camera actually changes, with -1 as the old id if the scene had
    // none. All lists are reselected in either case so they agree.
    if (chosen != current) {
        const int32_t sceneId = scene->GetSceneId();
        DC_SetCurrentCameraCommand command(m_animationSet, sceneId, current ? current->GetLevelId() : -1,
                                           chosen->GetLevelId());
        history->Execute(command, DC_SetCurrentCameraCommand::GetTitle().c_str());
    }
    CameraListHandler::GetInstance()->SelectInAll(index);
}

// ---- observers

void SP_ScenePlanningToolManagerImp::SetViewsCamera(AS_CameraLevelObj* camera)
{
    // Sets the camera on the model of each of the three view slots that has a view and a model,
    // then refreshes the lists and redraws.
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (SP_SceneViewInterface* view = ViewAt(slot)) {
            if (AS_View* model = view->GetSceneViewModel())
                model->SetCamera(camera);
        }
    }
    RefreshCameraList();
    RefreshViews();
}

void SP_ScenePlanningToolManagerImp::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    // A view's camera that goes with a removed level or scene is followed by
    // the view itself, which hears the same records.
    if (data.reason == AS_DopeSheetUpdateData::kCurrentCameraSet) {
        // Only current-camera records that carry a camera level reach the views. Every record
        // refreshes the lists.
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(static_cast<AS_DopeSheetLevelObj*>(data.object)))
            SetViewsCamera(camera);
    }
    RefreshCameraList();
}

void SP_ScenePlanningToolManagerImp::SelectionUpdate(const SP_SelectionMgrObserverData&)
{
    const bool element = SP_ManagerSelectedElement() != nullptr;
    const bool peg = SP_ManagerSelectedPeg() != nullptr;
    // Falls back to the select tool when the selection no longer supports the regular tool.
    // Example: with rotate active and the selection cleared, there is neither element nor peg, so
    // select is chosen through OnToolCommand, which also redraws.
    const bool transform = m_regularToolId == kSP_ToolRotate || m_regularToolId == kSP_ToolScale;
    if ((transform && !element && !peg) || (m_regularToolId == kSP_ToolControlPoint && !peg))
        OnToolCommand(kSP_CmdSelectTool);
    RefreshCameraList();
}

// Settings changes only refresh the camera lists.
void SP_ScenePlanningToolManagerImp::SettingsUpdate(const SPO_SettingsUpdateData&) { RefreshCameraList(); }

// ---- plain entries

void ScenePlanningToolManager_onToolCommand(SP_ScenePlanningToolManagerImp* manager, int32_t id)
{
    // Each plain entry takes a non-null manager and forwards to one method.
    manager->OnToolCommand(id);
}

bool ScenePlanningToolManager_updateUIItem(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item)
{
    // Stops at the first handler that claims the tag. EnableItem always claims, so any item not
    // taken earlier ends up enabled.
    return manager->UpdateOptionItem(item) || manager->UpdateToolItem(item) || manager->UpdateViewToolItem(item) ||
           manager->EnableItem(item);
}

void ScenePlanningToolManager_toggleShowFrames(SP_ScenePlanningToolManagerImp* manager)
{
    manager->ToggleShowFrames();
}
void ScenePlanningToolManager_flipVertical(SP_ScenePlanningToolManagerImp* manager) { manager->FlipVertical(); }
void ScenePlanningToolManager_flipHorizontal(SP_ScenePlanningToolManagerImp* manager) { manager->FlipHorizontal(); }
bool ScenePlanningToolManager_updateFlipVertical(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item)
{
    return manager->UpdateFlipVertical(item);
}
bool ScenePlanningToolManager_updateFlipHorizontal(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item)
{
    return manager->UpdateFlipHorizontal(item);
}
bool ScenePlanningToolManager_updateDeletePathPoint(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item)
{
    return manager->UpdateDeletePathPoint(item);
}
void ScenePlanningToolManager_deletePathPoint(SP_ScenePlanningToolManagerImp* manager)
{
    manager->DeleteSelectedPathPoint();
}
void ScenePlanningToolManager_resetZoom(SP_ScenePlanningToolManagerImp* manager) { manager->ResetViewZoom(); }
void ScenePlanningToolManager_resetCenter(SP_ScenePlanningToolManagerImp* manager) { manager->ResetViewCenter(); }
void ScenePlanningToolManager_cycleSelect(SP_ScenePlanningToolManagerImp* manager) { manager->CycleSelectTools(); }
// Cycles slot 1, rotate then scale.
void ScenePlanningToolManager_cycleRotate(SP_ScenePlanningToolManagerImp* manager)
{
    manager->CycleTransformTools();
}
void ScenePlanningToolManager_cycleMotion(SP_ScenePlanningToolManagerImp* manager) { manager->CycleMotionTools(); }
// Cycles slot 3, zoom then grabber.
void ScenePlanningToolManager_cycleZoom(SP_ScenePlanningToolManagerImp* manager) { manager->CycleViewTools(); }
