#pragma once

#include <functional>

// The program's main loop as the engine sees it. The shell installs the Qt
// implementation; tests install a plain one that they drain by hand.
class MainLoop {
public:
    virtual ~MainLoop() = default;
    // Runs `task` on the main thread after the current event.
    virtual void Post(std::function<void()> task) = 0;
    // Runs `task` when the loop has nothing else to do.
    virtual void PostWhenIdle(std::function<void()> task) = 0;
};

// The installed loop, or null before the shell (or a test) installs one.
MainLoop* MainLoop_current();
void MainLoop_install(MainLoop* loop);
