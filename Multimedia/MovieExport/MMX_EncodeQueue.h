#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs a movie writer's conversion and encoding on a thread of its own, one
// job after another in the order they came, so that the next frame renders
// while the last one encodes. Each job answers 0 or an error; the first
// error is kept, and the jobs after it are dropped. At most `depth` jobs
// wait: a caller that runs ahead waits for room, so the frames held stay few.
class MMX_EncodeQueue {
public:
    explicit MMX_EncodeQueue(std::size_t depth = 2) : m_depth(depth) {}
    ~MMX_EncodeQueue() { Stop(); }
    MMX_EncodeQueue(const MMX_EncodeQueue&) = delete;
    MMX_EncodeQueue& operator=(const MMX_EncodeQueue&) = delete;

    // The first error so far (0 for none); the job is not taken after one.
    int Push(std::function<int()> job);
    // Waits until every job has run; the first error of them all, or 0.
    int Drain();
    // Waits for the job under way, drops the others and ends the thread.
    void Stop();

private:
    void Run();

    const std::size_t m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<int()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    int m_error = 0;
    std::thread m_thread;
};
