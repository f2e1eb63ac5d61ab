/*
 * Gives the playback clock a flat set of functions: each handle is an MMX_SynchEngine pointer
 * behind an opaque type, cast back and forwarded to the engine method of the same purpose, while
 * the MMX_Synch functions create and delete the notification object and hand out its parts.
 */
#include "MMX_SynchEntryPoints.h"

#include "MMX_Synch.h"
#include "MMX_SynchEngine.h"

namespace {

MMX_SynchEngine* MMX_SynchEntryPointsEngine(MMX_SynchEngineRef engine)
{
    // A handle must come from MMX_SynchEngine_Create and not yet be deleted; the cast itself
    // checks nothing.
    return reinterpret_cast<MMX_SynchEngine*>(engine);
}

} // namespace

MMX_SynchEngineRef MMX_SynchEngine_Create()
{
    return reinterpret_cast<MMX_SynchEngineRef>(new MMX_SynchEngine);
}

void MMX_SynchEngine_Delete(MMX_SynchEngineRef engine)
{
    delete MMX_SynchEntryPointsEngine(engine);
}

bool MMX_SynchEngine_IsRunning(MMX_SynchEngineRef engine)
{
    // Short-circuits, so a null handle reads as not running instead of being dereferenced.
    return engine && MMX_SynchEntryPointsEngine(engine)->IsRunning();
}

void MMX_SynchEngine_Run(MMX_SynchEngineRef engine, MMX_SynchInfo* info)
{
    if (engine)
        MMX_SynchEntryPointsEngine(engine)->Run(info);
}

void MMX_SynchEngine_Stop(MMX_SynchEngineRef engine, bool)
{
    if (engine)
        MMX_SynchEntryPointsEngine(engine)->Stop();
}

bool MMX_SynchEngine_GetStatus(MMX_SynchEngineRef engine, MMX_SynchStatus* status)
{
    return engine && MMX_SynchEntryPointsEngine(engine)->GetStatus(status);
}

void MMX_SynchEngine_SetTimeSource(MMX_SynchEngineRef engine, MMX_SynchTimeSource* source)
{
    if (engine)
        MMX_SynchEntryPointsEngine(engine)->SetTimeSource(source);
}

MMX_Synch* MMX_Synch_Create() { return new MMX_Synch; }

void MMX_ReleaseObject(MMX_Synch* synch) { delete synch; }

const NSNotification* MMX_Synch_FinishNotification(MMX_Synch* synch)
{
    return synch ? &synch->finishNotification() : nullptr;
}

const NSNotification* MMX_Synch_FrameNotification(MMX_Synch* synch)
{
    return synch ? &synch->frameNotification() : nullptr;
}

NSNotificationCenterRef* MMX_Synch_NotificationCenter(MMX_Synch* synch)
{
    return synch ? &synch->notificationCenter() : nullptr;
}
