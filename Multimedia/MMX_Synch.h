#pragma once

#include "Notifications/NSNotificationCenterRef.h"
#include "Notifications/NSNotificationQueueRef.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// Carries the playback clock's two notifications, "WM_USER_SYNCH_FRAME" and
// "WM_USER_SYNCH_FINISHED", from the clock thread to the main thread, where
// they are posted on this object's own centre (observers register there,
// not on the default centre). The main thread owns the object and its host
// side (the queue and the open connection); the clock thread posts through
// the connection it took in connectToHost.
//
// Posting never waits for the main thread: a busy main thread delays the
// notifications, never the clock. Pending frame notifications coalesce, so
// several reach the observers as one. Once the connection is invalidated
// nothing more is posted, and what was still pending is dropped.
class MMX_Synch {
public:
    using ThreadFunction = void (*)(void* data);

    MMX_Synch();
    // Waits for the clock thread it started; stop (or delete) the engine
    // that runs on it first.
    ~MMX_Synch();
    MMX_Synch(const MMX_Synch&) = delete;
    MMX_Synch& operator=(const MMX_Synch&) = delete;

    const NSNotification& finishNotification() const { return m_finishNotification; }
    const NSNotification& frameNotification() const { return m_frameNotification; }
    NSNotificationCenterRef& notificationCenter() { return m_center; }

    // Main thread: waits for the clock thread started before to end, opens
    // a new connection with a new queue (whatever the last one still held is
    // dropped), then runs `function(data)` on a new clock thread.
    void detachSynchThreadFunction(ThreadFunction function, void* data);

    // Clock thread: takes the open connection for its posts.
    void connectToHost();
    // Clock thread: queues the notification on the main thread through the
    // connection taken, coalesced on its name; nothing when that connection
    // was invalidated or replaced.
    void postNotification(const NSNotification& notification);
    // Clock thread: lets go of its connection.
    void disconnectHost();

    // Main thread: closes the open connection; later posts go nowhere and
    // pending notifications are dropped, also in a post in progress.
    void invalidateConnection();

private:
    void JoinThread();

    NSNotification m_finishNotification;
    NSNotification m_frameNotification;
    NSNotificationCenterRef m_center;
    // Host side: the queue of the open connection; null when none is open.
    std::shared_ptr<NSNotificationQueueRef> m_queue;
    uint64_t m_hostConnection = 0;
    uint64_t m_lastConnection = 0;
    // Clock side: the connection taken by connectToHost, 0 for none.
    uint64_t m_serverConnection = 0;
    // Serialises the posts with the closing of the connection, so that the
    // queue is never destroyed in the middle of a post.
    std::recursive_mutex m_connectionLock;
    std::thread m_thread;
};
