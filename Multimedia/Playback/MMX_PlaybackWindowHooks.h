#pragma once

// The playback object (MMX_PlaybackCtrl) runs its window through these
// calls, which the program installs at start-up: the window classes live in
// the application, above every engine library. Tests install a fake window.
// The controller is opaque here; the playback object holds one reference on
// it from `create` to `release`.

#include <functional>

struct __MMX_PlaybackCtrlOpaqueType;
using MMX_PlaybackCtrlRef = __MMX_PlaybackCtrlOpaqueType*;
class MMX_Synch;
struct MMX_SynchStatus;

struct MMX_PlaybackWindowHooks {
    // A new window controller for the playback object (`hasSound`: the
    // sound engine held sounds), holding one reference; null when none can
    // be made.
    std::function<void*(MMX_PlaybackCtrlRef handle, bool hasSound)> create;
    // Gives up the reference `create` gave.
    std::function<void(void* controller)> release;
    // The controller observes / stops observing the clock's frame and
    // finish notifications on the notification object's own centre.
    std::function<void(void* controller, MMX_Synch* synch)> registerWith;
    std::function<void(void* controller, MMX_Synch* synch)> unregisterFrom;
    // Shows the frame of the snapshot and the reports that follow it.
    std::function<void(void* controller, const MMX_SynchStatus* status)> update;
    // Runs the window modally; returns when it has closed.
    std::function<void(void* controller)> run;
};

// Replaces the installed calls (an empty set removes them).
void MMX_SetPlaybackWindowHooks(MMX_PlaybackWindowHooks hooks);
const MMX_PlaybackWindowHooks& MMX_GetPlaybackWindowHooks();
