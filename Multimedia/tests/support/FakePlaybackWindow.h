#pragma once

// A playback window for the playback object's tests: installed as the
// window hooks for its lifetime, it observes the clock as the real window
// does (frames go to the playback object, a finish stops the sounds), counts
// what the object asked of it and runs the test's body as its modal run.

#include "MMX_Synch.h"
#include "MMX_SynchStatus.h"
#include "Playback/MMX_PlaybackCtrlEntryPoints.h"
#include "Playback/MMX_PlaybackWindowHooks.h"

#include <functional>
#include <vector>

class FakePlaybackWindow {
public:
    FakePlaybackWindow()
    {
        MMX_PlaybackWindowHooks hooks;
        hooks.create = [this](MMX_PlaybackCtrlRef handle, bool hasSound) -> void* {
            ++creates;
            this->handle = handle;
            this->hasSound = hasSound;
            return refuseCreate ? nullptr : this;
        };
        hooks.release = [this](void*) { ++releases; };
        hooks.registerWith = [this](void*, MMX_Synch* synch) {
            ++registrations;
            NSNotificationCenterRef& center = synch->notificationCenter();
            center.addObserver(this, [this](const NSNotification&) {
                if (!stopped)
                    MMX_PlaybackCtrl_onFrame(this->handle);
            }, synch->frameNotification().name);
            center.addObserver(this, [this](const NSNotification&) {
                MMX_PlaybackCtrl_onFinish(this->handle);
                ++finishes;
                if (onFinish)
                    onFinish();
            }, synch->finishNotification().name);
        };
        hooks.unregisterFrom = [this](void*, MMX_Synch* synch) {
            ++unregistrations;
            synch->notificationCenter().removeObserver(this);
        };
        hooks.update = [this](void*, const MMX_SynchStatus* status) {
            shown.push_back(*status);
            if (onUpdate)
                onUpdate(*status);
        };
        hooks.run = [this](void*) {
            ++runs;
            if (onRun)
                onRun();
        };
        MMX_SetPlaybackWindowHooks(std::move(hooks));
    }
    ~FakePlaybackWindow() { MMX_SetPlaybackWindowHooks({}); }
    FakePlaybackWindow(const FakePlaybackWindow&) = delete;
    FakePlaybackWindow& operator=(const FakePlaybackWindow&) = delete;

    MMX_PlaybackCtrlRef handle = nullptr;
    bool hasSound = false;
    bool refuseCreate = false;
    bool stopped = false;
    int creates = 0;
    int releases = 0;
    int registrations = 0;
    int unregistrations = 0;
    int runs = 0;
    int finishes = 0;
    std::vector<MMX_SynchStatus> shown;
    std::function<void()> onRun;
    std::function<void()> onFinish;
    std::function<void(const MMX_SynchStatus&)> onUpdate;
};
