#include "TestMainLoop.h"

int TestMainLoop::RunPending()
{
    int ran = 0;
    for (;;) {
        std::deque<std::function<void()>>& queue = !m_tasks.empty() ? m_tasks : m_idle;
        if (queue.empty())
            return ran;
        std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        task();
        ++ran;
    }
}
