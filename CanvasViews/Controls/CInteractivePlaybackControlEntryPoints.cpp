/*
 * Forwards each plain playback command to the member of CInteractivePlaybackControl with the
 * matching name, so a caller holding only a pointer can drive the control. Command entries check
 * only the control. Update entries also need a non-null item, and if either pointer is null the
 * item is left as it was. No entry keeps state of its own, and no entry orders or combines calls:
 * each does exactly one forward. So the order in which commands reach the control is the caller's
 * order.
 */
#include "Controls/CInteractivePlaybackControlEntryPoints.h"

#include "Controls/CInteractivePlaybackControl.h"

void CInteractivePlaybackControl_playStop(CInteractivePlaybackControl* control)
{
    if (control)
        control->PlayStop();
}

void CInteractivePlaybackControl_start(CInteractivePlaybackControl* control)
{
    if (control)
        control->Start();
}

void CInteractivePlaybackControl_stop(CInteractivePlaybackControl* control)
{
    if (control)
        control->Stop();
}

void CInteractivePlaybackControl_nextFrame(CInteractivePlaybackControl* control)
{
    if (control)
        control->NextFrame();
}

void CInteractivePlaybackControl_goToEnd(CInteractivePlaybackControl* control)
{
    if (control)
        control->GoToEnd();
}

void CInteractivePlaybackControl_prevFrame(CInteractivePlaybackControl* control)
{
    if (control)
        control->PrevFrame();
}

void CInteractivePlaybackControl_goToStart(CInteractivePlaybackControl* control)
{
    if (control)
        control->GoToStart();
}

void CInteractivePlaybackControl_toggleLoop(CInteractivePlaybackControl* control)
{
    if (control)
        control->ToggleLoop();
}

// OnIdle is forwarded with the same null check as the commands; how often it runs is up to the
// caller, since nothing here schedules it.
void CInteractivePlaybackControl_onIdle(CInteractivePlaybackControl* control)
{
    if (control)
        control->OnIdle();
}

// The fixed-rate setters take no argument: the rate a caller gets is chosen by which entry it
// calls, each mapping to its own member.
void CInteractivePlaybackControl_setRate1(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetRate1();
}

void CInteractivePlaybackControl_setRate2(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetRate2();
}

void CInteractivePlaybackControl_setRate12(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetRate12();
}

void CInteractivePlaybackControl_setRate24(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetRate24();
}

void CInteractivePlaybackControl_setRate30(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetRate30();
}

// Unlike the fixed-rate entries this one names no rate; which rate results is left entirely to
// SetDocumentRate.
void CInteractivePlaybackControl_setDocumentRate(CInteractivePlaybackControl* control)
{
    if (control)
        control->SetDocumentRate();
}

// From here on a null item is skipped along with a null control, so the update members are only
// ever called with an item to set.
void CInteractivePlaybackControl_updatePlayStop(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdatePlayStop(item);
}

void CInteractivePlaybackControl_updatePlayStopToggle(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdatePlayStopToggle(item);
}

void CInteractivePlaybackControl_updateStart(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateStart(item);
}

void CInteractivePlaybackControl_updateStop(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateStop(item);
}

void CInteractivePlaybackControl_updateNextFrame(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateNextFrame(item);
}

void CInteractivePlaybackControl_updateGoToEnd(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateGoToEnd(item);
}

void CInteractivePlaybackControl_updatePrevFrame(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdatePrevFrame(item);
}

void CInteractivePlaybackControl_updateGoToStart(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateGoToStart(item);
}

void CInteractivePlaybackControl_updateLoop(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateLoop(item);
}

void CInteractivePlaybackControl_updateDocumentRate(CInteractivePlaybackControl* control, CCmdUI* item)
{
    if (control && item)
        control->UpdateDocumentRate(item);
}

// The one entry that carries a value: rate goes to UpdateRate unchecked and unchanged, so one
// entry can serve items for several rates.
void CInteractivePlaybackControl_updateRate(CInteractivePlaybackControl* control, CCmdUI* item, int32_t rate)
{
    if (control && item)
        control->UpdateRate(item, rate);
}
