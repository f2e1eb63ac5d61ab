/*
 * Declares the plain functions through which a caller drives a CInteractivePlaybackControl and
 * refreshes its command items. Each command has a matching update entry, except idle and the
 * fixed-rate setters, which share a single rate-taking update. Only forward declarations are used,
 * so a file including this header takes in neither the control's class nor CCmdUI. Only cstdint is
 * needed, for the rate argument.
 */
#pragma once

#include <cstdint>

// Forward declarations are enough because every entry takes these types only by pointer.
class CCmdUI;
class CInteractivePlaybackControl;

// Plain entries from the playback responder to its control. Each does
// nothing for a null control; the update entries set the item's state.
void CInteractivePlaybackControl_playStop(CInteractivePlaybackControl* control);
// Play/stop has two update entries; each forwards to its own member, so an item can be bound to
// either.
void CInteractivePlaybackControl_updatePlayStop(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_updatePlayStopToggle(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_start(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateStart(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_stop(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateStop(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_nextFrame(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateNextFrame(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_goToEnd(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateGoToEnd(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_prevFrame(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updatePrevFrame(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_goToStart(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateGoToStart(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_toggleLoop(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateLoop(CInteractivePlaybackControl* control, CCmdUI* item);
void CInteractivePlaybackControl_onIdle(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_setRate1(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_setRate2(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_setRate12(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_setRate24(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_setRate30(CInteractivePlaybackControl* control);
// The rate is handed to the control as given; the entries themselves never check it against the
// fixed rates of the setters.
void CInteractivePlaybackControl_updateRate(CInteractivePlaybackControl* control, CCmdUI* item, int32_t rate);
void CInteractivePlaybackControl_setDocumentRate(CInteractivePlaybackControl* control);
void CInteractivePlaybackControl_updateDocumentRate(CInteractivePlaybackControl* control, CCmdUI* item);
