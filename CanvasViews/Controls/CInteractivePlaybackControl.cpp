/*
 * Interactive playback runs off a timer in the window-side responder, which CreateResponder
 * builds. Start sets m_playing, tells the current mode's tool manager, rewinds when already at the
 * end, and starts the timer at 1/fps. Each OnIdle tick shows the current frame and then advances:
 * drawing mode moves the global current cell and broadcasts to its observers, while scene-planning
 * mode writes m_sceneFrame into the settings manager. Reaching the end either wraps (looping) or
 * calls Stop, which halts the timer and undoes Start's notifications. The Update methods set the
 * enable, check, radio and title state of command items from the same flags.
 */
#include "Controls/CInteractivePlaybackControl.h"

#include "Controls/InteractivePlaybackResponderEntryPoints.h"

#include "Interface/CCmdUI.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Project/CAnimationSetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"

namespace {

// The range of the current cell covers at least two frames.
bool CInteractivePlaybackControlRangeCanPlay()
{
    const AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    // The range counts its end frame. Example: start 10, end 10 is one frame, so play stays
    // disabled.
    return cell.GetRangeEnd().frame - cell.GetRangeStart().frame + 1 >= 2;
}

// Frame + 1 compared as unsigned, so that a negative frame counts as past
// the end.
bool CInteractivePlaybackControlNextWithinScene(const AS_CellIteratorObservable& cell)
{
    // Example: with scene length 10, frame 9 gives 10 ≤ 10 and NextFrame is tried. Frame 10 gives
    // 11, so it is not.
    return uint32_t(cell.GetFrame()) + 1u <= uint32_t(cell.GetSceneLength());
}

} // namespace

// settings may be null. Every scene-planning path checks it, and those paths then do nothing.
CInteractivePlaybackControl::CInteractivePlaybackControl(SPO_SettingsMgr* settings)
    : m_settings(settings)
{
    AS_GetCurrentCell().AddObserver(this);
}

CInteractivePlaybackControl::~CInteractivePlaybackControl()
{
    // Stop runs while still registered, so the timer is halted and the tool manager told before
    // the observer is removed.
    Stop();
    AS_GetCurrentCell().RemoveObserver(this);
}

NSResponder* CInteractivePlaybackControl::CreateResponder() { return InteractivePlaybackResponder_create(this); }

void CInteractivePlaybackControl::BroadcastCell(int32_t kind)
{
    // The -1 field and this control as sender travel with every record.
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{kind, -1}, this);
}

void CInteractivePlaybackControl::ShowSceneFrame(int32_t frame)
{
    if (!m_settings)
        return;
    m_settings->SetCurrentFrame(frame);
    m_settings->NotifyObservers(SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCurrentFrame});
}

void CInteractivePlaybackControl::NotifyToolManager(bool start)
{
    // Other modes get no notice. In scene-planning mode only a manager of the Imp type is told.
    switch (UT_Shell_currentMode()) {
    case kUT_DrawingMode:
        if (DT_DrawingToolManager* manager = DT_DrawingToolManager::GetInstance()) {
            if (start)
                manager->BeginInteractivePlayback(nullptr);
            else
                manager->EndInteractivePlayback(nullptr);
        }
        break;
    case kUT_ScenePlanningMode:
        if (auto* manager = dynamic_cast<SP_ScenePlanningToolManagerImp*>(SP_ScenePlanningToolManager::GetInstance())) {
            if (start)
                manager->OnPlaybackStart();
            else
                manager->OnPlaybackStop();
        }
        break;
    default:
        break;
    }
}

void CInteractivePlaybackControl::PlayStop()
{
    if (m_playing)
        Stop();
    else
        Start();
}

void CInteractivePlaybackControl::UpdatePlayStop(CCmdUI* item)
{
    // Non-menu items always show Start's enable state and keep their title. Menus switch between
    // the stop and play states and retitle accordingly.
    if (!item->IsMenu()) {
        UpdateStart(item);
        return;
    }
    if (m_playing)
        UpdateStop(item);
    else
        UpdateStart(item);
    item->SetLocalizedTitle(m_playing ? "InteractiveStopCommand" : "InteractivePlayCommand");
}

void CInteractivePlaybackControl::UpdatePlayStopToggle(CCmdUI* item)
{
    if (m_playing) {
        UpdateStop(item);
        item->SetLocalizedTitle("InteractiveStopCommand");
    } else {
        UpdateStart(item);
        item->SetLocalizedTitle("InteractivePlayCommand");
    }
    // SetRadio would also enable the item: keep the answer given above.
    const bool enabled = item->IsEnabled();
    item->SetRadio(!m_playing);
    item->Enable(enabled);
}

void CInteractivePlaybackControl::Start()
{
    // The guard keeps a second Start from notifying the tool manager twice or starting a second
    // timer.
    if (m_playing)
        return;
    m_playing = 1;
    NotifyToolManager(true);
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        AS_CellIteratorObservable& cell = AS_GetCurrentCell();
        // Playback never starts on the final frame. Example: range 0..23 at frame 23 rewinds to
        // the range's first frame before the first tick.
        if (cell.GetFrame() >= cell.GetSceneLength() || cell.GetFrame() >= cell.GetRangeEnd().frame)
            cell.GoToFirstFrame();
        BroadcastCell(kShowFrame);
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        m_sceneFrame = m_settings->GetCurrentFrame();
        // Scene playback restarts from the start frame when the current frame lies outside [start,
        // end). Example: start 0, end 48, current 48 gives 0.
        if (m_sceneFrame >= m_settings->GetEndFrame() || m_sceneFrame < m_settings->GetStartFrame())
            m_sceneFrame = m_settings->GetStartFrame();
    }
    // Example: 24 fps gives an interval of about 0.0417 s.
    InteractivePlaybackResponder_startTimer(GetResponder(), 1.0f / float(m_framesPerSecond));
}

void CInteractivePlaybackControl::UpdateStart(CCmdUI* item)
{
    item->Enable(!m_playing && CInteractivePlaybackControlRangeCanPlay());
}

void CInteractivePlaybackControl::Stop()
{
    if (!m_playing)
        return;
    // The flag is cleared first, so a nested Stop returns at once.
    m_playing = 0;
    NSResponder* responder = GetResponder();
    InteractivePlaybackResponder_stopTimer(responder);
    InteractivePlaybackResponder_requestUpdate(responder);
    if (UT_Shell_currentMode() == kUT_DrawingMode)
        BroadcastCell(kStopped);
    NotifyToolManager(false);
}

void CInteractivePlaybackControl::UpdateStop(CCmdUI* item) { item->Enable(m_playing != 0); }

bool CInteractivePlaybackControl::CanStep(bool forward) const
{
    if (m_playing)
        return false;
    int32_t current = 0, start = 0, end = 0;
    switch (UT_Shell_currentMode()) {
    case kUT_DrawingMode: {
        const AS_CellIteratorObservable& cell = AS_GetCurrentCell();
        current = cell.GetFrame();
        start = cell.GetRangeStart().frame;
        end = cell.GetRangeEnd().frame;
        break;
    }
    case kUT_ScenePlanningMode:
        if (!m_settings)
            return false;
        current = m_settings->GetCurrentFrame();
        start = m_settings->GetStartFrame();
        end = m_settings->GetEndFrame();
        break;
    default:
        return false;
    }
    // Playing disables stepping both ways. With looping and a range longer than one frame, steps
    // are always allowed. Example: start 0, end 10, current 10, no loop: forward is false,
    // backward is true.
    const bool wraps = m_loop && end > start;
    return (forward ? current < end : current > start) || wraps;
}

void CInteractivePlaybackControl::NextFrame()
{
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        AS_CellIteratorObservable& cell = AS_GetCurrentCell();
        // The cell wraps to its first frame only when looping. Either way kStepped is broadcast.
        const bool moved = CInteractivePlaybackControlNextWithinScene(cell) && cell.NextFrame();
        if (!moved && m_loop)
            cell.GoToFirstFrame();
        BroadcastCell(kStepped);
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        const int32_t current = m_settings->GetCurrentFrame();
        // Scene planning clamps at the end frame, looping or not.
        ShowSceneFrame(current < m_settings->GetEndFrame() ? current + 1 : current);
    }
}

void CInteractivePlaybackControl::UpdateNextFrame(CCmdUI* item) { item->Enable(CanStep(true)); }

void CInteractivePlaybackControl::GoToEnd()
{
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        AS_CellIteratorObservable& cell = AS_GetCurrentCell();
        // A default range goes to the scene's end, otherwise to the range's last frame. PrevFrame
        // wraps the same way.
        if (cell.IsDefaultRange())
            cell.GoToSceneEnd();
        else
            cell.GoToLastFrame();
        BroadcastCell(kStepped);
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        ShowSceneFrame(m_settings->GetEndFrame());
    }
}

void CInteractivePlaybackControl::UpdateGoToEnd(CCmdUI* item) { UpdateNextFrame(item); }

void CInteractivePlaybackControl::PrevFrame()
{
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        AS_CellIteratorObservable& cell = AS_GetCurrentCell();
        if (!cell.PrevFrame() && m_loop) {
            if (cell.IsDefaultRange())
                cell.GoToSceneEnd();
            else
                cell.GoToLastFrame();
        }
        BroadcastCell(kStepped);
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        const int32_t current = m_settings->GetCurrentFrame();
        ShowSceneFrame(current > m_settings->GetStartFrame() ? current - 1 : current);
    }
}

void CInteractivePlaybackControl::UpdatePrevFrame(CCmdUI* item) { item->Enable(CanStep(false)); }

void CInteractivePlaybackControl::GoToStart()
{
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        AS_GetCurrentCell().GoToFirstFrame();
        BroadcastCell(kStepped);
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        ShowSceneFrame(m_settings->GetStartFrame());
    }
}

void CInteractivePlaybackControl::UpdateGoToStart(CCmdUI* item) { UpdatePrevFrame(item); }

void CInteractivePlaybackControl::ToggleLoop() { m_loop = m_loop ? 0 : 1; }

void CInteractivePlaybackControl::UpdateLoop(CCmdUI* item)
{
    item->SetRadio(m_loop != 0);
    item->Enable(true);
}

void CInteractivePlaybackControl::OnIdle()
{
    // The frame is shown before advancing, so each tick displays the frame reached on the previous
    // one. Example: scene range 0..3 without looping shows 0, 1, 2, 3, then Stop.
    if (!m_playing)
        return;
    const int32_t mode = UT_Shell_currentMode();
    if (mode == kUT_DrawingMode) {
        BroadcastCell(kShowFrame);
        AdvanceDrawingFrame();
    } else if (mode == kUT_ScenePlanningMode && m_settings) {
        ShowSceneFrame(m_sceneFrame);
        AdvanceSceneFrame();
    }
}

void CInteractivePlaybackControl::AdvanceDrawingFrame()
{
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    // In the loop-off case this ends playback from inside the tick.
    const bool moved = CInteractivePlaybackControlNextWithinScene(cell) && cell.NextFrame();
    if (moved)
        return;
    if (m_loop)
        cell.GoToFirstFrame();
    else
        Stop();
}

void CInteractivePlaybackControl::AdvanceSceneFrame()
{
    // This counts on from the settings' current frame, which ShowSceneFrame has just set to
    // m_sceneFrame. m_settings is non-null here because OnIdle checks it.
    int32_t next = m_settings->GetCurrentFrame() + 1;
    if (next > m_settings->GetEndFrame()) {
        if (!m_loop) {
            Stop();
            return;
        }
        next = m_settings->GetStartFrame();
    }
    // Takes effect as the frame shown on the next tick.
    m_sceneFrame = next;
}

void CInteractivePlaybackControl::SetRate(int32_t rate)
{
    // A running timer is restarted at once. Otherwise the rate is used at the next Start.
    m_framesPerSecond = rate;
    SetFrameRate();
}

void CInteractivePlaybackControl::SetFrameRate()
{
    NSResponder* responder = GetResponder();
    if (!InteractivePlaybackResponder_isTimerRunning(responder))
        return;
    InteractivePlaybackResponder_stopTimer(responder);
    InteractivePlaybackResponder_startTimer(responder, 1.0f / float(m_framesPerSecond));
}

void CInteractivePlaybackControl::SetDocumentRate()
{
    CAnimationSetObj* set = CAnimationSetObj_GetCurrent();
    // With no current animation set, the rate stays unchanged.
    if (!set)
        return;
    SetRate(set->GetFrameRate());
}

void CInteractivePlaybackControl::UpdateRate(CCmdUI* item, int32_t rate)
{
    item->SetCheck(m_framesPerSecond == rate);
    item->Enable(true);
}

void CInteractivePlaybackControl::UpdateDocumentRate(CCmdUI* item)
{
    // With no current set, the check is left untouched while the item is still enabled.
    if (CAnimationSetObj* set = CAnimationSetObj_GetCurrent())
        item->SetCheck(m_framesPerSecond == set->GetFrameRate());
    item->Enable(true);
}

void CInteractivePlaybackControl::OnCellIteratorUpdate(const AS_CellIteratorObserverData&)
{
    // When another object moves the cell, playback halts here without Stop's kStopped broadcast or
    // update request. The tool manager is told of a stop on every call, even when nothing was
    // playing.
    if (UT_Shell_currentMode() == kUT_DrawingMode && m_playing) {
        m_playing = 0;
        InteractivePlaybackResponder_stopTimer(GetResponder());
    }
    NotifyToolManager(false);
}
