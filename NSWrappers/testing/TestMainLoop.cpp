/*
 * A hand-driven main loop for tests. Other threads append to m_fromThreads under a mutex and wake
 * a waiter. Each round of RunPending first moves those tasks into m_tasks, then runs one task, and
 * takes idle tasks only when no ordinary task is left.
 */
#include "TestMainLoop.h"

void TestMainLoop::PostFromAnyThread(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_threadMutex);
        m_fromThreads.push_back(std::move(task));
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    m_threadPosted.notify_all();
}

bool TestMainLoop::TakePostsFromThreads()
{
    const std::lock_guard lock(m_threadMutex);
    if (m_fromThreads.empty())
        return false;
    for (std::function<void()>& task : m_fromThreads)
        m_tasks.push_back(std::move(task));
    m_fromThreads.clear();
    return true;
}

bool TestMainLoop::WaitForPostFromThread(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_threadMutex);
    return m_threadPosted.wait_for(lock, timeout, [this] { return !m_fromThreads.empty(); });
}

int TestMainLoop::RunPending()
{
    int ran = 0;
    for (;;) {
        TakePostsFromThreads();
        // Thread posts are taken each round, so a task they add runs before any waiting idle task.
        std::deque<std::function<void()>>& queue = !m_tasks.empty() ? m_tasks : m_idle;
        if (queue.empty())
            return ran;
        // Moved out and popped before the call, so the task can post to the same queue safely.
        std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        task();
        ++ran;
    }
}
