/*
 * Keeps one drawing tool manager for the process and routes mouse, key, cell, pen and dope sheet
 * events to the current tool of the context that matches the current level's kind. BuildContexts
 * makes the vector, bitmap, sound and media contexts once, with their tools; the non-vector
 * contexts get only zoom and grabber tools. ActivateTool picks the context from the current cell's
 * level, ends the previous tool and restores the vector tool remembered while a non-vector level
 * was current. Held modifier keys and the space bar put a temporary tool in front of the chosen
 * one until they change. The shared vector selection is dropped on each drawing change and read
 * back from its cache by SyncSelection before tools see an event.
 */
#include "Manager/DT_DrawingToolManager.h"

#include "Cursor/DT_CursorIds.h"
#include "Manager/DT_ToolFactory.h"
#include "Selection/DT_ShowStroke.h"
#include "Tool/CDrawTool.h"
#include "Tool/DT_DrawingView.h"

#include "Archive/DB_Archive.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cursors/CursorRegistry.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawing/GR_DrawingObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Shell/UT_ShellHooks.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>

namespace {

// The one manager that Acquire, GetInstance and Release share; null before the first Acquire and
// after the last Release.
DT_DrawingToolManager* g_DT_managerInstance = nullptr;
// Acquire calls not yet matched by Release; the instance is deleted when this falls to 0.
int32_t g_DT_managerUseCount = 0;
// Read only when Acquire creates the manager, which keeps its own copy; a null factory leaves
// every tool slot null.
DT_ToolFactory* g_DT_toolFactory = nullptr;
// Null makes CreateResponder return null.
DT_ResponderMaker g_DT_responderMaker = nullptr;
// The vector tool chosen before a non-vector level became current; one value
// for the whole process, 0 when none is remembered.
int32_t g_DT_rememberedVectorToolId = 0;

// The order in which the vector context's tools are made.
constexpr int32_t kDT_VectorToolOrder[] = {2, 5, 6, 3, 4, 7, 8, 1, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// GetKeyState sets the high bit of its result, making it negative, while the key is down.
bool DT_ManagerKeyDown(int keyCode) { return GetKeyState(keyCode) < 0; }

} // namespace

// A later call does not reach a manager that already exists, since the constructor stored the
// factory it was given.
void DT_SetToolFactory(DT_ToolFactory* factory) { g_DT_toolFactory = factory; }

DT_ToolFactory* DT_GetToolFactory() { return g_DT_toolFactory; }

void DT_SetResponderMaker(DT_ResponderMaker maker) { g_DT_responderMaker = maker; }

// Every change the vector access announces drops the selection, keeping its
// stored form to be read back before the next event.
class DT_DrawingToolManager::DT_DrawingChangeListener : public DT_CurrentDrawingAccess::DT_Listener {
public:
    explicit DT_DrawingChangeListener(DT_DrawingToolManager* manager) : m_manager(manager) {}
    // Clears with store=true so the selection keeps its stored form for SyncSelection, and drops
    // the overlay so DrawShowStrokes rebuilds it from the changed drawing.
    void OnChange(GR_VectorDrawingObj*, GR_Layer*, int) override
    {
        m_manager->ClearSelection(true);
        m_manager->DropShowStroke();
    }

private:
    // Not owned; the manager owns this listener and detaches it in its destructor.
    DT_DrawingToolManager* m_manager;
};

// The first call creates the manager with the current animation set and the factory set at that
// moment; every call, the first included, adds one use that Release must match.
DT_DrawingToolManager* DT_DrawingToolManager::Acquire()
{
    if (!g_DT_managerInstance)
        g_DT_managerInstance = new DT_DrawingToolManager(gCurrentAnimationSet, g_DT_toolFactory);
    ++g_DT_managerUseCount;
    return g_DT_managerInstance;
}

DT_DrawingToolManager* DT_DrawingToolManager::GetInstance() { return g_DT_managerInstance; }

// A Release with no use left is ignored; otherwise the instance is deleted only when the last use
// goes.
void DT_DrawingToolManager::Release()
{
    if (g_DT_managerUseCount <= 0 || --g_DT_managerUseCount > 0)
        return;
    DT_DrawingToolManager* instance = g_DT_managerInstance;
    // Cleared before the delete, so the destructor's own reset of the globals is skipped on this
    // path.
    g_DT_managerInstance = nullptr;
    delete instance;
}

// Falls back to the scene-planning manager only while no drawing manager exists; the cast yields
// null when that one is missing or is not a DT_ToolManager.
DT_ToolManager* DT_GetActiveToolManager()
{
    if (g_DT_managerInstance)
        return g_DT_managerInstance;
    // The scene-planning manager is also a tool manager of the views; the
    // scene-planning model cannot name that base, so it is found by a cross
    // cast.
    return dynamic_cast<DT_ToolManager*>(SP_ScenePlanningToolManager::GetInstance());
}

// False, with no hook called, when there is no manager or no current tool.
bool DT_CurrentToolQuery()
{
    return g_DT_managerInstance && g_DT_managerInstance->GetCurrentTool() &&
           g_DT_managerInstance->GetCurrentTool()->QueryHook();
}

// Observers are registered first, the contexts built, and then the brush is activated before the
// temporary tools and the lock list are made.
DT_DrawingToolManager::DT_DrawingToolManager(CAnimationSetObj* animationSet, DT_ToolFactory* factory)
    : m_options(std::make_unique<DT_ToolOptions>()), m_animationSet(animationSet), m_factory(factory),
      m_changeListener(std::make_unique<DT_DrawingChangeListener>(this))
{
    // Each cycle lists tool ids in stepping order with a remembered member, 0 until ActivateTool
    // picks one of its ids; RunCycle uses both.
    m_cycles = {
        {{1, 5, 16}, 0},
        {{6, 18, 3, 4, 2}, 0},
        {{10, 11, 12, 13, 14, 19, 15}, 0},
        {{17, 9}, 0},
        {{7, 8}, 0},
    };
    // Each observer added here is removed in the destructor; the dope sheet proxy only when the
    // animation set has one.
    AS_GetCurrentCell().AddObserver(this);
    GR_PenStyleObservable::Instance().AddObserver(this);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->AddObserver(this);
    // Must come before ActivateCurrentTool, which looks up the context for the current level's
    // kind.
    BuildContexts();
    m_currentToolId = kDT_ToolBrush;
    // With no current context, DropOtherToolSelection in the first ActivateTool returns at once.
    m_currentContext = nullptr;
    ActivateCurrentTool();
    if (m_factory) {
        m_rotateTool.reset(m_factory->CreateTemporaryTool(DT_TemporaryTool::kRotate));
        m_handTool.reset(m_factory->CreateTemporaryTool(DT_TemporaryTool::kHand));
        m_zoomTool.reset(m_factory->CreateTemporaryTool(DT_TemporaryTool::kZoom));
    }
    // Only these vector-context tools keep working on a locked drawing; slots the factory left
    // null are skipped, and IsLockAllowed compares by pointer.
    for (int32_t id : {kDT_ToolSelect, kDT_ToolZoom, kDT_ToolPickColor, kDT_ToolGrabber}) {
        if (CDrawTool* tool = m_contexts[DT_ToolContext::kVector].tools[id])
            m_lockAllowedTools.push_back(tool);
    }
    // Pushes the current drawing's lock state into the context chosen by activation.
    UpdateDrawingLocked();
    m_temporaryActive = false;
}

// Detaches from every observable and from the vector access while the contexts still exist, then
// frees each holder's tools before its context.
DT_DrawingToolManager::~DT_DrawingToolManager()
{
    AS_GetCurrentCell().RemoveObserver(this);
    GR_PenStyleObservable::Instance().RemoveObserver(this);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->RemoveObserver(this);
    if (DT_VectorToolContext* vector = GetVectorContext())
        vector->GetAccessAsIs().RemoveListener(m_changeListener.get());
    for (ContextHolder& holder : m_contexts) {
        for (auto& [id, tool] : holder.tools)
            delete tool;
        holder.tools.clear();
        holder.context.reset();
    }
    // Covers a delete that bypassed Release: GetInstance stops returning the freed manager and the
    // next Acquire starts again at one use.
    if (g_DT_managerInstance == this) {
        g_DT_managerInstance = nullptr;
        g_DT_managerUseCount = 0;
    }
}

// The vector tools share m_selection with the vector context, whose drawing access also feeds the
// change listener; every context gets the animation set's command history.
void DT_DrawingToolManager::BuildContexts()
{
    // Null when there is no animation set; every context then gets a null undo manager.
    UT_UndoRedoManager* history = m_animationSet ? m_animationSet->GetCommandHistory() : nullptr;
    ContextHolder& vector = m_contexts[DT_ToolContext::kVector];
    // The array fixes only the order of creation; slots are keyed by tool id.
    for (int32_t id : kDT_VectorToolOrder)
        vector.tools[id] = m_factory ? m_factory->CreateTool(DT_ToolContext::kVector, id, &m_selection) : nullptr;
    auto vectorContext = std::make_unique<DT_VectorToolContext>(this, m_options.get(), &m_selection);
    vectorContext->SetUndoManager(history);
    vectorContext->GetAccessAsIs().AddListener(m_changeListener.get());
    vector.context = std::move(vectorContext);

    for (int32_t kind : {DT_ToolContext::kBitmap, DT_ToolContext::kSound, DT_ToolContext::kMedia}) {
        ContextHolder& holder = m_contexts[size_t(kind)];
        // Every id from 1 to kDT_ToolCount gets a slot, null for any tool other than zoom and
        // grabber, so a lookup of those in these contexts yields null.
        for (int32_t id = 1; id <= kDT_ToolCount; ++id) {
            const bool viewTool = id == kDT_ToolZoom || id == kDT_ToolGrabber;
            holder.tools[id] = viewTool && m_factory ? m_factory->CreateTool(kind, id, nullptr) : nullptr;
        }
        if (kind == DT_ToolContext::kBitmap)
            holder.context = std::make_unique<DT_BitmapToolContext>(this, m_options.get());
        else if (kind == DT_ToolContext::kSound)
            holder.context = std::make_unique<DT_SoundToolContext>(this, m_options.get());
        else
            holder.context = std::make_unique<DT_MediaToolContext>(this, m_options.get());
        holder.context->SetUndoManager(history);
    }
}

// Built contexts get the view's canvas object list and graphic ops, or null for both when the view
// is null.
void DT_DrawingToolManager::SetView(DT_DrawingView* view)
{
    m_view = view;
    for (ContextHolder& holder : m_contexts) {
        if (!holder.context)
            continue;
        holder.context->SetCanvasObjects(view ? view->GetCanvasObjList() : nullptr);
        holder.context->SetOwner(view ? view->GetGraphicOps() : nullptr);
    }
}

// Null for a kind outside the holder array and for a holder without a context.
DT_ToolContext* DT_DrawingToolManager::GetContext(int32_t kind) const
{
    return kind >= 0 && kind < int32_t(m_contexts.size()) ? m_contexts[size_t(kind)].context.get() : nullptr;
}

DT_VectorToolContext* DT_DrawingToolManager::GetVectorContext() const
{
    // Relies on BuildContexts having put a DT_VectorToolContext in the vector slot.
    return static_cast<DT_VectorToolContext*>(GetContext(DT_ToolContext::kVector));
}

// Null for a kind outside the holders or one whose context was never built.
CDrawTool* DT_DrawingToolManager::LookupTool(int32_t kind, int32_t id)
{
    if (kind < 0 || kind >= int32_t(m_contexts.size()) || !m_contexts[size_t(kind)].context)
        return nullptr;
    return m_contexts[size_t(kind)].tools[id];
}

// Null for a tool the factory did not make, including every one when there was no factory.
CDrawTool* DT_DrawingToolManager::GetTemporaryTool(DT_TemporaryTool which) const
{
    switch (which) {
    case DT_TemporaryTool::kRotate:
        return m_rotateTool.get();
    case DT_TemporaryTool::kZoom:
        return m_zoomTool.get();
    case DT_TemporaryTool::kHand:
        return m_handTool.get();
    }
    return nullptr;
}

// Tested in this order; a null level fails every dynamic_cast and gives kNone.
int32_t DT_DrawingToolManager::GetContextKind() const
{
    const AS_DopeSheetLevelObj* level = AS_GetCurrentCell().GetLevel();
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return DT_ToolContext::kVector;
    if (dynamic_cast<const AS_BitmapLevelObj*>(level))
        return DT_ToolContext::kBitmap;
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return DT_ToolContext::kSound;
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return DT_ToolContext::kMedia;
    return DT_ToolContext::kNone;
}

// Clears the current tool's own selection unless that tool is the vector select tool; repaints
// only when something was cleared.
void DT_DrawingToolManager::DropOtherToolSelection()
{
    if (!m_currentTool || !m_currentContext || m_currentTool == LookupTool(DT_ToolContext::kVector, kDT_ToolSelect))
        return;
    if (m_currentTool->HasSelection()) {
        m_currentTool->ClearSelection(*m_currentContext);
        InvalidateView();
    }
}

void DT_DrawingToolManager::ActivateTool(int32_t id)
{
    // Ignored while a button is held, so a drag never changes tool midway.
    if (m_buttonHeld)
        return;
    m_temporaryActive = false;
    // Runs before the new tool is chosen, so the old tool and context are the ones cleared and
    // ended.
    DropOtherToolSelection();
    EndTool();
    const int32_t kind = GetContextKind();
    if (kind == DT_ToolContext::kVector) {
        m_currentContext = GetContext(kind);
        // The remembered vector tool wins once over the id asked for. Example: brush current, a
        // bitmap level becomes current, so brush is remembered and zoom taken; back on a vector
        // level, ActivateTool(kDT_ToolZoom) yields the brush and the memory clears.
        if (g_DT_rememberedVectorToolId != 0) {
            m_currentToolId = g_DT_rememberedVectorToolId;
            g_DT_rememberedVectorToolId = 0;
        } else {
            m_currentToolId = id;
        }
        m_currentTool = LookupTool(kind, m_currentToolId);
    } else if (kind != DT_ToolContext::kNone) {
        // Only the first switch away records, so moving from a bitmap to a sound level keeps the
        // vector tool rather than zoom.
        if (g_DT_rememberedVectorToolId == 0)
            g_DT_rememberedVectorToolId = m_currentToolId;
        m_currentContext = GetContext(kind);
        m_currentToolId = kDT_ToolZoom;
        m_currentTool = LookupTool(kind, kDT_ToolZoom);
    } else {
        // A level of no known kind leaves no tool, and events then reach nothing.
        m_currentContext = nullptr;
        m_currentTool = nullptr;
    }
    UpdateDrawingLocked();
    if (!m_currentTool || !m_currentContext)
        return;
    // The context takes the global pen before the tool activates and copies its settings from it.
    m_currentContext->GetPenStyle() = GR_PenStyleObservable::Instance().currentPen;
    m_currentTool->OnActivate(*m_currentContext);
    m_currentTool->CopySettings(*m_currentContext);
    // Each cycle holding the new id remembers it; an id in no cycle changes nothing.
    for (Cycle& cycle : m_cycles) {
        if (std::find(cycle.ids.begin(), cycle.ids.end(), m_currentToolId) != cycle.ids.end())
            cycle.remembered = m_currentToolId;
    }
}

void DT_DrawingToolManager::ActivateCurrentTool()
{
    ActivateTool(m_currentToolId);
    UpdateDrawingLocked();
}

// Clears the shared selection without caching it, resets the current tool and, while a temporary
// tool is in front, also the chosen tool beneath it.
void DT_DrawingToolManager::EndTool()
{
    ClearSelection(false);
    if (!m_currentTool)
        return;
    m_currentTool->Reset();
    if (m_temporaryActive && m_currentContext) {
        if (CDrawTool* chosen = LookupTool(m_currentContext->GetKind(), m_currentToolId))
            chosen->Reset();
    }
    m_cursorTracker.ForgetShown();
    // OnCellIteratorUpdate sets this hold and decides on repainting itself.
    if (m_holdInvalidation)
        return;
    if (m_currentContext && m_currentContext->GetCanvasObjects())
        m_currentContext->GetCanvasObjects()->Invalidate();
}

// A query with a side effect: the result is also written into the current context. No current dope
// sheet drawing counts as unlocked.
bool DT_DrawingToolManager::IsDrawingLocked()
{
    const AS_DopeSheetDrawingObj* drawing = DT_GetCurrentDopeSheetDrawing();
    const bool locked = drawing && drawing->IsLocked();
    if (m_currentContext)
        m_currentContext->SetDrawingLocked(locked);
    return locked;
}

void DT_DrawingToolManager::UpdateDrawingLocked() { IsDrawingLocked(); }

// Linear search over the tools listed in the constructor.
bool DT_DrawingToolManager::IsLockAllowed(const CDrawTool* tool) const
{
    return std::find(m_lockAllowedTools.begin(), m_lockAllowedTools.end(), tool) != m_lockAllowedTools.end();
}

void DT_DrawingToolManager::InvalidateView()
{
    if (m_view && !m_holdInvalidation)
        m_view->Invalidate();
}

// Used around cell moves to decide whether the tool layer needs repainting.
bool DT_DrawingToolManager::ToolLayerShowsAnything() const
{
    if (!m_selection.IsEmpty())
        return true;
    return m_currentTool && (m_currentTool->HasSelection() || m_currentTool->DrawsFeedback());
}

bool DT_DrawingToolManager::OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures,
                                         int32_t count, void*)
{
    // Kept set until button up or double click, so ActivateTool and temporary tool changes wait
    // for the drag to end.
    if (kind == kDT_MouseDown || kind == kDT_MouseDrag)
        m_buttonHeld = true;
    bool handled = false;
    // When locked and the tool is not lock-allowed, the event goes unhandled, yet the held flag
    // above is still tracked.
    if (m_currentTool && m_currentContext && (IsLockAllowed(m_currentTool) || !IsDrawingLocked())) {
        CGraphicOps* ops = m_currentContext->GetOwner();
        CCanvasObjList* list = m_currentContext->GetCanvasObjects();
        // The context's canvas is made current for the tool call; the previous one is put back
        // afterwards.
        VS_Canvas* previous = ops && list ? ops->SetCanvas(list->GetCanvas()) : nullptr;
        SyncSelection();
        DT_ToolContext& context = *m_currentContext;
        switch (kind) {
        case kDT_MouseDown:
            // Button down gets only the first pressure, 1.0 when none are given.
            m_currentTool->OnButtonDown(context, flags, points, pressures ? pressures[0] : 1.0f);
            break;
        case kDT_MouseUp:
            m_currentTool->OnButtonUp(context, flags, points);
            break;
        case kDT_MouseDrag:
            m_currentTool->OnDrag(context, flags, points, pressures, count);
            break;
        case kDT_MouseDoubleClick:
            m_currentTool->OnDoubleClick(context, flags, points);
            break;
        case kDT_MouseEvent4:
            m_currentTool->OnButtonEvent4(context, flags, points);
            break;
        default:
            break;
        }
        if (kind == kDT_MouseDown || kind == kDT_MouseUp || kind == kDT_MouseDrag) {
            // The event may have switched tools; the cursor is the present one's.
            if (m_currentTool && m_currentContext)
                m_cursorTracker.SetCursor(m_currentTool->UpdateCursorObject(*m_currentContext, points));
        }
        if (ops && list)
            ops->SetCanvas(previous);
        handled = true;
    }
    // Modifier changes were ignored during the drag, so the temporary tool is re-evaluated on
    // release.
    if (kind == kDT_MouseUp || kind == kDT_MouseDoubleClick) {
        m_buttonHeld = false;
        UpdateTemporaryTool();
    }
    return handled;
}

// The arrow for no tool or for a locked drawing the tool may not touch; null for a tool without a
// context.
NSCursorRef DT_DrawingToolManager::GetCursor(const POINT& point)
{
    if (!m_currentTool)
        return CursorRegistry_Find(kDT_CursorArrow);
    if (!IsLockAllowed(m_currentTool) && IsDrawingLocked())
        return CursorRegistry_Find(kDT_CursorArrow);
    if (!m_currentContext)
        return nullptr;
    m_cursorTracker.SetCursor(m_currentTool->UpdateCursorObject(*m_currentContext, &point));
    return m_cursorTracker.GetCursorHandle();
}

// Rules are tried in order and the first match wins. Example: Command+Control picks zoom even with
// space held; Command alone picks select unless contour editing or perspective is chosen. True
// only when a tool was put in front or taken away.
bool DT_DrawingToolManager::UpdateTemporaryTool()
{
    if (m_buttonHeld || !m_currentContext)
        return false;
    const bool option = DT_ManagerKeyDown(VK_MENU);
    const bool command = DT_ManagerKeyDown(VK_COMMAND);
    const bool control = DT_ManagerKeyDown(VK_CONTROL);
    const bool shift = DT_ManagerKeyDown(VK_SHIFT);
    const bool space = m_spaceHeld;
    const int32_t cur = m_currentToolId;
    const int32_t kind = GetContextKind();

    CDrawTool* chosen = nullptr;
    bool any = true;
    if (control && shift && !option && !space && (cur == kDT_ToolPaint || cur == kDT_ToolPaintUnpainted))
        chosen = LookupTool(kind, kDT_ToolUnpaint);
    else if (command && control)
        chosen = m_zoomTool.get();
    else if (option && command && !space && !control)
        chosen = m_rotateTool.get();
    else if (space && !option && !control && !command)
        chosen = m_handTool.get();
    else if (command && cur != kDT_ToolContourEditing && cur != kDT_ToolPerspective)
        chosen = LookupTool(kind, kDT_ToolSelect);
    else if (option && (cur == kDT_ToolBrush || cur == kDT_ToolPencil || cur == kDT_ToolPaint))
        chosen = LookupTool(kind, kDT_ToolPickColor);
    else
        any = false;

    // No rule matches while a temporary tool is in front: it ends and the chosen id is activated
    // again.
    if (!any && m_temporaryActive) {
        EndTool();
        ActivateTool(m_currentToolId);
        if (!m_currentContext)
            return false;
        InvalidateView();
        m_temporaryActive = false;
    } else if (any) {
        // No change when the tool is missing in this kind, such as select in a context that holds
        // only zoom and grabber, or is already current.
        if (!chosen || !m_currentContext || chosen == m_currentTool)
            return false;
        // m_currentToolId keeps the chosen id, which is what the tool returns to.
        m_currentTool = chosen;
        m_temporaryActive = true;
        chosen->OnActivate(*m_currentContext);
        chosen->CopySettings(*m_currentContext);
        InvalidateView();
    } else {
        return false;
    }
    if (m_view) {
        const POINT p = m_view->GetMouseLocation();
        const RECT bounds = m_view->GetBounds();
        // Right and bottom edges are exclusive; outside the view the cursor is left as it is.
        if (p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom)
            GetCursor(p);
    }
    return true;
}

// A release that changes the temporary tool ends here unhandled; on a locked drawing only the zoom
// id gets keys.
bool DT_DrawingToolManager::OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    DT_ToolManager::OnKeyUp(keyCode, repeatCount, modifierFlags);
    if (UpdateTemporaryTool())
        return false;
    if (!m_currentTool || !m_currentContext)
        return false;
    if (IsDrawingLocked() && m_currentToolId != kDT_ToolZoom)
        return false;
    SyncSelection();
    return m_currentTool->OnKeyUp(*m_currentContext, keyCode, repeatCount, modifierFlags);
}

// A temporary tool change counts as handled; otherwise the tool comes first, then arrow keys move
// the current cell while no button is held.
bool DT_DrawingToolManager::OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    DT_ToolManager::OnKeyDown(keyCode, repeatCount, modifierFlags);
    if (UpdateTemporaryTool())
        return true;
    if (m_currentTool && m_currentContext && (!IsDrawingLocked() || m_currentToolId == kDT_ToolZoom)) {
        SyncSelection();
        if (m_currentTool->OnKeyDown(*m_currentContext, keyCode, repeatCount, modifierFlags))
            return true;
    }
    if (m_buttonHeld)
        return false;
    // A modifier key going down arrives with repeat count 0 and its own key
    // code, which may equal an arrow's; it never moves the cell.
    if (repeatCount == 0)
        return false;
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    int32_t moved = 0;
    switch (keyCode) {
    case kDT_KeyUpArrow:
        moved = cell.PrevFrameUnbounded();
        break;
    case kDT_KeyDownArrow:
        moved = cell.NextFrameUnbounded();
        break;
    case kDT_KeyLeftArrow:
        moved = cell.PrevLevelUnbounded();
        break;
    case kDT_KeyRightArrow:
        moved = cell.NextLevelUnbounded();
        break;
    default:
        return false;
    }
    // The manager observes this cell too, so the broadcast reaches its OnCellIteratorUpdate.
    if (moved) {
        cell.ClearRange();
        cell.Broadcast(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kCellMoved, -1}, nullptr);
    }
    // An arrow key counts as handled even when the cell could not move.
    return true;
}

void DT_DrawingToolManager::BeginInteractivePlayback(void*)
{
    if (m_view)
        m_view->BeginPlayback();
    // Playback forces the zoom tool and flags zoom-only until EndInteractivePlayback.
    ActivateTool(kDT_ToolZoom);
    m_zoomOnly = true;
}

void DT_DrawingToolManager::EndInteractivePlayback(void*)
{
    if (m_view)
        m_view->EndPlayback();
    m_zoomOnly = false;
}

NSResponder* DT_DrawingToolManager::CreateResponder()
{
    // The responder's class lives on the window side.
    return g_DT_responderMaker ? g_DT_responderMaker(this) : nullptr;
}

// Syncs first so a cached selection counts; no edit target counts as empty.
bool DT_DrawingToolManager::SelectionIsEmpty()
{
    SyncSelection();
    DT_ToolContext* context = nullptr;
    CDrawTool* target = GetEditTarget(&context);
    return !target || !target->HasSelection();
}

// The current tool when it handles edit commands itself; otherwise the select tool of the level's
// kind, null in contexts without one. The context out-parameter may be null.
CDrawTool* DT_DrawingToolManager::GetEditTarget(DT_ToolContext** context)
{
    if (m_currentTool && m_currentContext && m_currentTool->HandlesEditCommands()) {
        if (context)
            *context = m_currentContext;
        return m_currentTool;
    }
    const int32_t kind = GetContextKind();
    if (context)
        *context = GetContext(kind);
    return LookupTool(kind, kDT_ToolSelect);
}

// Reads the cache back only into an empty selection, so a live one is never overwritten.
void DT_DrawingToolManager::SyncSelection()
{
    if (m_selection.IsEmpty() && m_selection.HasCache()) {
        if (DT_VectorToolContext* vector = GetVectorContext())
            m_selection.RestoreFromCache(vector);
    }
}

// store=true caches before clearing, as the change listener needs; false discards, as EndTool
// does. An empty selection leaves the cache untouched.
void DT_DrawingToolManager::ClearSelection(bool store)
{
    if (m_selection.IsEmpty())
        return;
    if (store)
        m_selection.CacheForClipboard();
    m_selection.Clear();
}

bool DT_DrawingToolManager::WantsImmediateRedraw() { return m_view && m_view->ShowsStrokes(); }

// The shared selection is drawn only when the tool does not handle edit commands itself; its own
// feedback follows.
void DT_DrawingToolManager::DrawToolLayer(CGraphicOps& ops)
{
    if (!m_currentTool)
        return;
    SyncSelection();
    if (!m_currentTool->HandlesEditCommands())
        m_selection.GetDrawingSelection().Draw(ops);
    m_currentTool->DrawFeedback(ops);
    m_cursorTracker.ForgetShown();
}

// The overlay is built on the first draw after a drop and reused until DropShowStroke.
void DT_DrawingToolManager::DrawShowStrokes(CGraphicOps& ops)
{
    if (!WantsImmediateRedraw())
        return;
    if (!m_showStroke) {
        m_showStroke = std::make_unique<DT_ShowStroke>();
        m_showStroke->Rebuild(&ops);
    }
    m_showStroke->Draw(ops, 1, 1);
}

void DT_DrawingToolManager::DropShowStroke() { m_showStroke.reset(); }

void DT_DrawingToolManager::OnCellIteratorUpdate(const AS_CellIteratorObserverData&)
{
    if (m_buttonHeld)
        return;
    // Moving within a held drawing, or between empty cells, changes no
    // picture: a frame drawn for it costs the whole window's composition on
    // screen. The tool is made anew all the same; its layer changes only
    // when it showed something or another tool takes over.
    const bool toolShown = ToolLayerShowsAnything();
    // Captured before reactivation so the test below can see a tool change.
    const CDrawTool* before = m_currentTool;
    DropShowStroke();
    // Stops EndTool and InvalidateView from repainting during reactivation.
    m_holdInvalidation = true;
    ActivateCurrentTool();
    m_holdInvalidation = false;
    // Repaints when the tool layer showed something before or after, the tool changed, or the view
    // is missing or does not show the current cell.
    if (toolShown || m_currentTool != before || ToolLayerShowsAnything() || !m_view || !m_view->ShowsCurrentCell())
        InvalidateView();
}

// Applies the pen to the selection only when the tool has one and the update asks for it, then
// marks the drawing modified and repaints.
void DT_DrawingToolManager::OnPenStyleChanged(const OB_PenStyleUpdateData& data)
{
    if (!m_currentTool || !m_currentContext)
        return;
    const CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
    m_currentContext->GetPenStyle() = pen;
    m_currentTool->CopySettings(*m_currentContext);
    if (m_currentTool->HasSelection() && data.applyToSelection) {
        m_currentTool->ApplyPenStyle(*m_currentContext, pen, data);
        if (GR_DrawingObj* drawing = DT_GetCurrentDrawingObj())
            drawing->SetModified();
        if (m_currentContext->GetCanvasObjects())
            m_currentContext->GetCanvasObjects()->Invalidate();
    }
}

// One update may match several groups; they run in order: end tool, sync, reactivate, drop
// overlay, push lock, repaint.
void DT_DrawingToolManager::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    using D = AS_DopeSheetUpdateData;
    const int32_t reason = data.reason;
    if (reason == D::kDrawingClearedOrRemoved || reason == D::kCellsRemoved || reason == D::kCellsCut ||
        reason == D::kCellsCreated)
        EndTool();
    if (reason == D::kDrawingRestored && m_currentContext &&
        m_currentTool == LookupTool(DT_ToolContext::kVector, kDT_ToolSelect) && m_currentTool)
        SyncSelection();
    // These changes can alter the current level's kind, so the tool is chosen again.
    if (reason == D::kLevelsRemoved || reason == D::kLevelAdded || reason == D::kLevelContentChanged ||
        reason == D::kSceneSwitched || data.kind == D::kLevelDisplay) {
        DropOtherToolSelection();
        ActivateCurrentTool();
    }
    if (reason == D::kDrawingClearedOrRemoved || reason == D::kCellsRemoved || reason == D::kCellsCut ||
        reason == D::kCellsCreated || reason == D::kDrawingRestored || reason == D::kLevelsRemoved ||
        reason == D::kLevelContentChanged || reason == D::kSceneSwitched)
        DropShowStroke();
    UpdateDrawingLocked();
    InvalidateView();
}

// Writes the selection, the tool id as int32_t and the tool's own state; RestoreToolState reads
// them in the same order.
bool DT_DrawingToolManager::SaveToolState(DB_Archive& archive)
{
    SyncSelection();
    m_selection.Save(archive);
    archive << int32_t(m_currentToolId);
    if (m_currentTool)
        m_currentTool->SaveState(archive);
    return true;
}

// The tool state is read only when the saved id names the current tool in the current kind; the
// selection is then cached for the clipboard.
bool DT_DrawingToolManager::RestoreToolState(DB_Archive& archive)
{
    if (!m_currentContext)
        return false;
    m_selection.Load(m_currentContext, archive);
    int32_t id = 0;
    archive >> id;
    if (m_currentTool && m_currentTool == LookupTool(m_currentContext->GetKind(), id))
        m_currentTool->LoadState(archive, *m_currentContext);
    m_selection.CacheForClipboard();
    return true;
}

// index must name one of the cycles. Steps to the next id, wrapping: in {7, 8} with 8 current, (1
// + 1) % 2 = 0 gives 7. A current id outside the cycle gives its remembered id, or its first.
void DT_DrawingToolManager::RunCycle(int32_t index)
{
    Cycle& cycle = m_cycles[size_t(index)];
    const auto it = std::find(cycle.ids.begin(), cycle.ids.end(), m_currentToolId);
    int32_t next = 0;
    if (it != cycle.ids.end())
        next = cycle.ids[size_t((it - cycle.ids.begin() + 1) % long(cycle.ids.size()))];
    else
        next = cycle.remembered != 0 ? cycle.remembered : cycle.ids.front();
    ActivateTool(next);
}
