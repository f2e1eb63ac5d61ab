#pragma once

#include "Notifications/NSNotificationCenterRef.h"

#include <memory>

class MainLoop;

// A queue in front of a notification centre that delays and merges posts.
class NSNotificationQueueRef {
public:
    enum PostingStyle {
        PostWhenIdle, // when the main loop has nothing else to do
        PostASAP,     // after the current event
        PostNow,      // at once (after coalescing)
    };
    // Which queued notifications a new one replaces: those with the same
    // name, the same sender, or (both bits) the same name and sender.
    enum Coalescing : unsigned {
        NoCoalescing = 0,
        CoalescingOnName = 1,
        CoalescingOnSender = 2,
    };

    // Posts to `center`, scheduling through `loop` (null: the loop installed
    // when a notification is queued, see MainLoop_current).
    explicit NSNotificationQueueRef(NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter(),
                                    MainLoop* loop = nullptr);
    // Pending notifications are dropped.
    ~NSNotificationQueueRef();
    NSNotificationQueueRef(const NSNotificationQueueRef&) = delete;
    NSNotificationQueueRef& operator=(const NSNotificationQueueRef&) = delete;

    // The program's queue, in front of the default centre.
    static NSNotificationQueueRef& defaultQueue();

    // Queues `notification` after removing the queued notifications it
    // coalesces with (in either style), so one post carries the latest
    // user info. With no main loop at all, it is posted at once.
    void enqueueNotification(NSNotification notification, PostingStyle style,
                             unsigned coalesceMask = CoalescingOnName | CoalescingOnSender);

    // Removes the queued notifications that match `notification` under
    // `coalesceMask` (NoCoalescing removes nothing).
    void dequeueNotificationsMatching(const NSNotification& notification, unsigned coalesceMask);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
