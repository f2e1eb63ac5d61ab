#pragma once

#include "MainLoop/MainLoop.h"

// The Qt event loop behind the engine's main-loop interface.
class QtMainLoop : public MainLoop {
public:
    void Post(std::function<void()> task) override;
    void PostWhenIdle(std::function<void()> task) override;
    void PostFromAnyThread(std::function<void()> task) override;
};
