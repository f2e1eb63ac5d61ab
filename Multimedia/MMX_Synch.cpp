/*
 * Each detachSynchThreadFunction opens a new numbered connection; the clock thread copies that
 * number in connectToHost, and postNotification goes through only while its copy still equals the
 * open one and a queue exists. Invalidation zeroes the open number and drops the queue under the
 * same recursive lock, so a post either finishes first or finds nothing.
 */
#include "MMX_Synch.h"

#include "MainLoop/MainLoop.h"

MMX_Synch::MMX_Synch()
{
    m_finishNotification.name = "WM_USER_SYNCH_FINISHED";
    m_frameNotification.name = "WM_USER_SYNCH_FRAME";
}

MMX_Synch::~MMX_Synch()
{
    JoinThread();
    const std::lock_guard lock(m_connectionLock);
    m_queue.reset();
}

void MMX_Synch::JoinThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void MMX_Synch::detachSynchThreadFunction(ThreadFunction function, void* data)
{
    // A looping playback starts again from the finish notification, while
    // the thread that posted it may still be on its way out.
    JoinThread();
    {
        const std::lock_guard lock(m_connectionLock);
        m_queue = std::make_shared<NSNotificationQueueRef>(m_center, MainLoop_current());
        // Connection numbers only rise, so a clock thread left from an earlier run never matches
        // the new connection.
        m_hostConnection = ++m_lastConnection;
    }
    m_thread = std::thread(function, data);
}

void MMX_Synch::connectToHost()
{
    const std::lock_guard lock(m_connectionLock);
    m_serverConnection = m_hostConnection;
}

void MMX_Synch::postNotification(const NSNotification& notification)
{
    const std::lock_guard lock(m_connectionLock);
    if (m_serverConnection == 0 || m_serverConnection != m_hostConnection || !m_queue)
        return;
    m_queue->enqueueNotificationFromAnyThread(notification, NSNotificationQueueRef::CoalescingOnName);
}

void MMX_Synch::disconnectHost()
{
    const std::lock_guard lock(m_connectionLock);
    m_serverConnection = 0;
}

void MMX_Synch::invalidateConnection()
{
    const std::lock_guard lock(m_connectionLock);
    m_hostConnection = 0;
    m_queue.reset();
}
