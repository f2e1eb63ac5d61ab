#pragma once

#include "MMX_SynchInfo.h"
#include "MMX_SynchStatus.h"

struct NSNotification;
class MMX_SynchTimeSource;
class NSNotificationCenterRef;

// The plain entry points of the playback clock, for the playback window and
// the sound-level editor. Each does nothing, or answers false or null, for
// a null handle or object.
struct __MMX_SynchEngineOpaqueTupe;
using MMX_SynchEngineRef = __MMX_SynchEngineOpaqueTupe*;

MMX_SynchEngineRef MMX_SynchEngine_Create();
void MMX_SynchEngine_Delete(MMX_SynchEngineRef engine);
bool MMX_SynchEngine_IsRunning(MMX_SynchEngineRef engine);
void MMX_SynchEngine_Run(MMX_SynchEngineRef engine, MMX_SynchInfo* info);
// `wait` is not used: Stop always waits for the clock thread.
void MMX_SynchEngine_Stop(MMX_SynchEngineRef engine, bool wait);
bool MMX_SynchEngine_GetStatus(MMX_SynchEngineRef engine, MMX_SynchStatus* status);
// Where the clock's time comes from (MMX_SynchEngine::SetTimeSource; null:
// the steady clock); not while it runs.
void MMX_SynchEngine_SetTimeSource(MMX_SynchEngineRef engine, MMX_SynchTimeSource* source);

MMX_Synch* MMX_Synch_Create();
// Deletes the object; delete the engine that ran on it first.
void MMX_ReleaseObject(MMX_Synch* synch);
const NSNotification* MMX_Synch_FinishNotification(MMX_Synch* synch);
const NSNotification* MMX_Synch_FrameNotification(MMX_Synch* synch);
NSNotificationCenterRef* MMX_Synch_NotificationCenter(MMX_Synch* synch);
