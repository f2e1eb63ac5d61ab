/*
 * Delays notifications for the main loop in two main-thread lists, ASAP and idle, plus a
 * mutex-guarded inbox filled by other threads. Each list has at most one flush task waiting; the
 * task swaps its list out and posts the items to the centre in order. Tasks hold the shared state
 * weakly, and the destructor's dropped flag stops a flush already running. A new notification
 * first removes the queued ones it coalesces with.
 */
#include "Notifications/NSNotificationQueueRef.h"

#include "MainLoop/MainLoop.h"

#include <deque>
#include <mutex>

struct NSNotificationQueueRef::State {
    NSNotificationCenterRef* center;
    MainLoop* loop;
    std::deque<NSNotification> asap;
    std::deque<NSNotification> idle;
    // One flush task of each kind waits in the loop at most.
    bool asapScheduled = false;
    bool idleScheduled = false;
    // Set by the queue's destructor: a flush in progress stops posting.
    bool dropped = false;

    // What other threads queued; the main thread takes it all at once.
    std::mutex inboxMutex;
    std::deque<NSNotification> inbox;
    bool inboxScheduled = false;
};

namespace {

// With both bits set, name and sender must both match; with one bit, only that field. With mask 1,
// the same name and different senders still coalesce.
bool Coalesces(const NSNotification& queued, const NSNotification& n, unsigned mask)
{
    if (mask == NSNotificationQueueRef::NoCoalescing)
        return false;
    if ((mask & NSNotificationQueueRef::CoalescingOnName) && queued.name != n.name)
        return false;
    if ((mask & NSNotificationQueueRef::CoalescingOnSender) && queued.sender != n.sender)
        return false;
    return true;
}

} // namespace

NSNotificationQueueRef::NSNotificationQueueRef(NSNotificationCenterRef& center, MainLoop* loop)
    : m_state(std::make_shared<State>())
{
    m_state->center = &center;
    m_state->loop = loop;
}

NSNotificationQueueRef::~NSNotificationQueueRef()
{
    // Only a flag: a running flush holds the state strongly through its lock, and the flag stops
    // it from posting further.
    m_state->dropped = true;
}

NSNotificationQueueRef& NSNotificationQueueRef::defaultQueue()
{
    static NSNotificationQueueRef queue;
    return queue;
}

void NSNotificationQueueRef::dequeueNotificationsMatching(const NSNotification& notification, unsigned coalesceMask)
{
    const auto matches = [&](const NSNotification& q) { return Coalesces(q, notification, coalesceMask); };
    // The main-thread lists are touched without the lock; only the inbox is shared with other
    // threads.
    for (std::deque<NSNotification>* list : {&m_state->asap, &m_state->idle})
        std::erase_if(*list, matches);
    const std::lock_guard lock(m_state->inboxMutex);
    std::erase_if(m_state->inbox, matches);
}

void NSNotificationQueueRef::enqueueNotificationFromAnyThread(NSNotification notification, unsigned coalesceMask)
{
    // A loop given at construction wins; otherwise the one installed at the time of the call is
    // used.
    MainLoop* loop = m_state->loop ? m_state->loop : MainLoop_current();
    if (!loop)
        return;
    {
        const std::lock_guard lock(m_state->inboxMutex);
        std::erase_if(m_state->inbox,
                      [&](const NSNotification& q) { return Coalesces(q, notification, coalesceMask); });
        m_state->inbox.push_back(std::move(notification));
        // A task already waiting will take this notification as well, so only the first enqueue
        // after a drain posts a task.
        if (m_state->inboxScheduled)
            return;
        m_state->inboxScheduled = true;
    }
    std::weak_ptr<State> weak = m_state;
    loop->PostFromAnyThread([weak] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        std::deque<NSNotification> pending;
        {
            const std::lock_guard lock(state->inboxMutex);
            // Swapping under the lock and posting outside it lets other threads keep queueing.
            // Because the flag is cleared here, what they add schedules a new task.
            pending.swap(state->inbox);
            state->inboxScheduled = false;
        }
        for (const NSNotification& n : pending) {
            if (state->dropped)
                return;
            state->center->postNotification(n);
        }
    });
}

void NSNotificationQueueRef::enqueueNotification(NSNotification notification, PostingStyle style,
                                                 unsigned coalesceMask)
{
    // Coalescing happens for PostNow as well, so an immediate post also cancels the matching ones
    // still queued.
    dequeueNotificationsMatching(notification, coalesceMask);
    MainLoop* loop = m_state->loop ? m_state->loop : MainLoop_current();
    // Without a loop nothing could run a deferred flush, so every style is posted at once.
    if (style == PostNow || !loop) {
        m_state->center->postNotification(notification);
        return;
    }
    const bool asap = style == PostASAP;
    (asap ? m_state->asap : m_state->idle).push_back(std::move(notification));
    bool& scheduled = asap ? m_state->asapScheduled : m_state->idleScheduled;
    if (scheduled)
        return;
    scheduled = true;
    // The task holds the state weakly: a queue destroyed before the loop
    // runs it leaves nothing to post.
    std::weak_ptr<State> weak = m_state;
    auto flush = [weak, asap] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        (asap ? state->asapScheduled : state->idleScheduled) = false;
        std::deque<NSNotification> pending;
        pending.swap(asap ? state->asap : state->idle);
        // Handlers may queue more; those wait for the next flush, which
        // their enqueue schedules, so this loop always ends.
        for (const NSNotification& n : pending) {
            if (state->dropped)
                return;
            state->center->postNotification(n);
        }
    };
    // ASAP flushes run after the current event through Post; idle flushes wait for PostWhenIdle.
    if (asap)
        loop->Post(std::move(flush));
    else
        loop->PostWhenIdle(std::move(flush));
}
