#pragma once

#include "MainLoop/MainLoop.h"

#include <deque>

// A main loop that tests drain by hand: RunPending runs posted tasks, then
// idle tasks once nothing else waits.
class TestMainLoop : public MainLoop {
public:
    void Post(std::function<void()> task) override { m_tasks.push_back(std::move(task)); }
    void PostWhenIdle(std::function<void()> task) override { m_idle.push_back(std::move(task)); }

    // Runs until both queues are empty; returns the number of tasks run.
    int RunPending();

private:
    std::deque<std::function<void()>> m_tasks;
    std::deque<std::function<void()>> m_idle;
};
