#pragma once

#include <functional>

// The program's main loop as the engine sees it. The shell installs the Qt
// implementation; tests install a plain one that they drain by hand.
class MainLoop {
public:
    virtual ~MainLoop() = default;
    // Runs `task` on the main thread after the current event. Main thread only.
    virtual void Post(std::function<void()> task) = 0;
    // Runs `task` when the loop has nothing else to do. Main thread only.
    virtual void PostWhenIdle(std::function<void()> task) = 0;
    // Callable from any thread: runs `task` on the main thread as soon as
    // it handles events again, also inside modal dialogs and mouse-tracking
    // loops, so that worker threads can reach the main thread while it is
    // held in a nested loop.
    virtual void PostFromAnyThread(std::function<void()> task) = 0;
};

// The installed loop, or null before the shell (or a test) installs one.
// Readable from any thread; install it before starting threads that post.
MainLoop* MainLoop_current();
void MainLoop_install(MainLoop* loop);
