#pragma once

#include "MainLoop/MainLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// A main loop that tests drain by hand: RunPending runs posted tasks, then
// idle tasks once nothing else waits. Other threads may post through
// PostFromAnyThread; their tasks also run in RunPending, on the test's
// thread.
class TestMainLoop : public MainLoop {
public:
    void Post(std::function<void()> task) override { m_tasks.push_back(std::move(task)); }
    void PostWhenIdle(std::function<void()> task) override { m_idle.push_back(std::move(task)); }
    void PostFromAnyThread(std::function<void()> task) override;

    // Runs until both queues are empty; returns the number of tasks run.
    int RunPending();

    // Waits until another thread has posted a task that RunPending has not
    // taken yet, at most `timeout`; answers whether one waits.
    bool WaitForPostFromThread(std::chrono::milliseconds timeout);

private:
    bool TakePostsFromThreads();

    std::deque<std::function<void()>> m_tasks;
    std::deque<std::function<void()>> m_idle;
    std::mutex m_threadMutex;
    std::condition_variable m_threadPosted;
    std::deque<std::function<void()>> m_fromThreads;
};
