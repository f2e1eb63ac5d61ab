/*
 * A bounded queue served by one worker thread. Push starts the worker on first use and blocks
 * while `m_depth` jobs wait. Run pops jobs under the mutex but runs each unlocked. Drain waits for
 * an empty queue and no running job. Stop clears, joins and resets the error, so a later Push
 * starts afresh.
 */
#include "MovieExport/MMX_EncodeQueue.h"

int MMX_EncodeQueue::Push(std::function<int()> job)
{
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        m_stopping = false;
        m_thread = std::thread(&MMX_EncodeQueue::Run, this);
    }
    // Wakes on room or on an error, so a caller never blocks behind a failed job.
    m_changed.wait(lock, [this] { return m_error != 0 || m_jobs.size() < m_depth; });
    if (m_error == 0) {
        m_jobs.push_back(std::move(job));
        m_changed.notify_all();
    }
    return m_error;
}

int MMX_EncodeQueue::Drain()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    return m_error;
}

void MMX_EncodeQueue::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    m_error = 0;
}

void MMX_EncodeQueue::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        std::function<int()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Covers the job already popped, so Drain does not return while it still runs.
        m_busy = true;
        lock.unlock();
        const int error = job();
        lock.lock();
        m_busy = false;
        if (error != 0 && m_error == 0) {
            m_error = error;
            m_jobs.clear();
        }
        m_changed.notify_all();
    }
}
