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
    // Pending notifications are dropped, also those of a post in progress
    // that have not reached the centre yet.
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

    // The one call that other threads may make: queues `notification` for a
    // post on the main thread as soon as it handles events again, inside
    // modal dialogs and tracking loops too, after removing what the threads
    // queued before that it coalesces with. It never waits for the main
    // thread. The main loop is the one given at construction, else the one
    // installed; with none nothing can carry it across, and it is dropped.
    // The queue must outlive the call: callers serialise its destruction
    // with their posts.
    void enqueueNotificationFromAnyThread(NSNotification notification, unsigned coalesceMask = CoalescingOnName);

    // Removes the queued notifications that match `notification` under
    // `coalesceMask` (NoCoalescing removes nothing), those queued from other
    // threads included.
    void dequeueNotificationsMatching(const NSNotification& notification, unsigned coalesceMask);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
