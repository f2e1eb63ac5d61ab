/*
 * Tests NSNotificationCenterRef, which calls matching observers synchronously, and
 * NSNotificationQueueRef, which holds notifications and hands them to a center later through a
 * main loop. Observers match on name and sender, with an empty name or null sender matching any,
 * and may be added or removed while a post is running. The queue delivers PostNow at once,
 * PostASAP before PostWhenIdle on the loop's next run, and coalesces by name, sender or both.
 * Posts from other threads are gathered and drained once on the thread running the loop.
 * TestMainLoop stands in for the loop, and RunPending returns how many tasks it ran.
 */
#include "Notifications/NSNotificationQueueRef.h"

#include "TestMainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Queue = NSNotificationQueueRef;

// Records the names (and user info "n" when present) of what it receives.
struct Recorder {
    // Each entry is the handler's tag, the notification name and, when user info holds "n", a '#'
    // and that integer.
    std::vector<std::string> seen;
    // The returned handler captures this, so the Recorder must outlive every post that can reach
    // it.
    NSNotificationCenterRef::Handler Handler(const std::string& tag = {})
    {
        return [this, tag](const NSNotification& n) {
            std::string entry = tag + n.name;
            if (const auto it = n.userInfo.find("n"); it != n.userInfo.end()) {
                entry += '#';
                entry += std::to_string(*it->second.AsInteger());
            }
            seen.push_back(entry);
        };
    }
};

// Only the addresses of these two are used, as distinct sender identities.
int a, b; // two senders

TEST(NotificationCenter, MatchesByNameAndSender)
{
    NSNotificationCenterRef center;
    Recorder r;
    center.addObserver(nullptr, r.Handler("any:"));
    center.addObserver(nullptr, r.Handler("name:"), "X");
    center.addObserver(nullptr, r.Handler("sender:"), {}, &a);
    center.addObserver(nullptr, r.Handler("both:"), "X", &a);
    // Posting X from a reaches all four; X from b misses the sender-bound ones; Y from a reaches
    // "any" and "sender"; Y with no sender reaches only "any".
    center.postNotificationName("X", &a);
    center.postNotificationName("X", &b);
    center.postNotificationName("Y", &a);
    center.postNotificationName("Y");
    EXPECT_EQ(r.seen, (std::vector<std::string>{"any:X", "name:X", "sender:X", "both:X", "any:X", "name:X", "any:Y",
                                                "sender:Y", "any:Y"}));
}

TEST(NotificationCenter, CarriesUserInfo)
{
    NSNotificationCenterRef center;
    PlistValue::Dictionary got;
    center.addObserver(nullptr, [&](const NSNotification& n) { got = n.userInfo; }, "X");
    center.postNotificationName("X", nullptr, {{"Key", "Value"}});
    EXPECT_EQ(got, (PlistValue::Dictionary{{"Key", "Value"}}));
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalled)
{
    NSNotificationCenterRef center;
    Recorder r;
    NSNotificationCenterRef::ObserverId second = 0;
    // The first handler removes the second observer before it would be called in the same post,
    // and it stays removed for the second post, so nothing is recorded.
    center.addObserver(nullptr, [&](const NSNotification&) { center.removeObserver(second); }, "X");
    second = center.addObserver(nullptr, r.Handler("second:"), "X");
    center.postNotificationName("X");
    center.postNotificationName("X");
    EXPECT_TRUE(r.seen.empty());
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndAddOthers)
{
    NSNotificationCenterRef center;
    Recorder r;
    NSNotificationCenterRef::ObserverId self = 0;
    self = center.addObserver(nullptr, [&](const NSNotification& n) {
        r.Handler("once:")(n);
        center.removeObserver(self);
        center.addObserver(nullptr, r.Handler("added:"), "X");
    }, "X");
    center.addObserver(nullptr, r.Handler("after:"), "X");
    center.postNotificationName("X");
    center.postNotificationName("X");
    // The one added during the first post is called from the second on.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"once:X", "after:X", "after:X", "added:X"}));
}

TEST(NotificationCenter, RemovesByOwnerNameAndSender)
{
    NSNotificationCenterRef center;
    Recorder r;
    int owner = 0;
    center.addObserver(&owner, r.Handler("x:"), "X");
    center.addObserver(&owner, r.Handler("y:"), "Y");
    center.addObserver(&owner, r.Handler("ya:"), "Y", &a);
    center.addObserver(nullptr, r.Handler("other:"), "X");
    // Removing by owner, name and sender drops only "ya"; "y" has no sender filter and still sees
    // Y from a.
    center.removeObserver(&owner, "Y", &a);
    center.postNotificationName("Y", &a);
    // Removing by owner and name drops "x", leaving "other" for X; removing by owner alone then
    // drops "y", so the last Y reaches no one.
    center.removeObserver(&owner, "X");
    center.postNotificationName("X");
    center.removeObserver(&owner);
    center.postNotificationName("Y");
    EXPECT_EQ(r.seen, (std::vector<std::string>{"y:Y", "other:X"}));
}

TEST(NotificationCenter, NestedPostsReachEveryone)
{
    NSNotificationCenterRef center;
    Recorder r;
    center.addObserver(nullptr, [&](const NSNotification&) { center.postNotificationName("Inner"); }, "Outer");
    center.addObserver(nullptr, r.Handler());
    center.postNotificationName("Outer");
    // The inner post is delivered in full inside the first observer of Outer, before the catch-all
    // observer gets Outer, hence Inner comes first.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"Inner", "Outer"}));
}

class NotificationQueueTest : public ::testing::Test {
protected:
    // A negative n leaves user info empty, so the Recorder adds no '#' suffix.
    NSNotification Note(std::string name, const void* sender = nullptr, int n = -1)
    {
        NSNotification note{std::move(name), sender, {}};
        if (n >= 0)
            note.userInfo["n"] = n;
        return note;
    }
    // Declaration order matters: the loop and center are built before the queue that takes them
    // and destroyed after it.
    TestMainLoop m_loop;
    NSNotificationCenterRef m_center;
    Queue m_queue{m_center, &m_loop};
    Recorder m_r;
};

TEST_F(NotificationQueueTest, ThreeCoalescedEnqueuesDeliverOne)
{
    m_center.addObserver(nullptr, m_r.Handler());
    for (int i = 0; i < 3; ++i)
        m_queue.enqueueNotification(Note("Changed", &a, i), Queue::PostWhenIdle);
    EXPECT_TRUE(m_r.seen.empty());
    m_loop.RunPending();
    EXPECT_EQ(m_r.seen, (std::vector<std::string>{"Changed#2"}));
}

TEST_F(NotificationQueueTest, CoalescingMasks)
{
    m_center.addObserver(nullptr, m_r.Handler());
    struct Case {
        unsigned mask;
        std::vector<std::string> expected;
    };
    // A coalescing enqueue drops earlier matches and places the new one at the end: by name, X#0
    // and X#1 go and X#3 follows Y#2; by sender, b's X#1 and Y#2 go; by both, only X#1 goes, as it
    // matches X#3 on name and sender.
    const Case cases[] = {
        {Queue::NoCoalescing, {"X#0", "X#1", "Y#2", "X#3"}},
        {Queue::CoalescingOnName, {"Y#2", "X#3"}},
        {Queue::CoalescingOnSender, {"X#0", "X#3"}},
        {Queue::CoalescingOnName | Queue::CoalescingOnSender, {"X#0", "Y#2", "X#3"}},
    };
    for (const Case& c : cases) {
        m_r.seen.clear();
        m_queue.enqueueNotification(Note("X", &a, 0), Queue::PostASAP, c.mask);
        m_queue.enqueueNotification(Note("X", &b, 1), Queue::PostASAP, c.mask);
        m_queue.enqueueNotification(Note("Y", &b, 2), Queue::PostASAP, c.mask);
        m_queue.enqueueNotification(Note("X", &b, 3), Queue::PostASAP, c.mask);
        m_loop.RunPending();
        EXPECT_EQ(m_r.seen, c.expected) << "mask " << c.mask;
    }
}

TEST_F(NotificationQueueTest, AsapComesBeforeIdleAndNowAtOnce)
{
    m_center.addObserver(nullptr, m_r.Handler());
    m_queue.enqueueNotification(Note("Idle"), Queue::PostWhenIdle);
    m_queue.enqueueNotification(Note("Soon"), Queue::PostASAP);
    m_queue.enqueueNotification(Note("Pending"), Queue::PostASAP);
    m_queue.enqueueNotification(Note("Pending"), Queue::PostNow);
    // PostNow delivers immediately and drops the queued "Pending" it coalesces with; on the loop
    // run ASAP comes before idle.
    EXPECT_EQ(m_r.seen, (std::vector<std::string>{"Pending"}));
    m_loop.RunPending();
    // The queued "Pending" was coalesced into the one posted at once.
    EXPECT_EQ(m_r.seen, (std::vector<std::string>{"Pending", "Soon", "Idle"}));
}

TEST_F(NotificationQueueTest, DequeueRemovesMatches)
{
    m_center.addObserver(nullptr, m_r.Handler());
    m_queue.enqueueNotification(Note("X", &a), Queue::PostWhenIdle);
    m_queue.enqueueNotification(Note("X", &b), Queue::PostASAP, Queue::NoCoalescing);
    // Matching on sender only removes the b notification, so the one delivered is a's PostWhenIdle
    // one.
    m_queue.dequeueNotificationsMatching(Note("X", &b), Queue::CoalescingOnSender);
    m_loop.RunPending();
    EXPECT_EQ(m_r.seen, (std::vector<std::string>{"X"}));
}

TEST_F(NotificationQueueTest, HandlersThatQueueAgainWaitForTheNextRound)
{
    int rounds = 0;
    m_center.addObserver(nullptr, [&](const NSNotification&) {
        if (++rounds < 5)
            m_queue.enqueueNotification(Note("Again"), Queue::PostASAP);
    });
    m_queue.enqueueNotification(Note("Again"), Queue::PostASAP);
    // The first enqueue plus four re-enqueues from the handler give five rounds, each run as a
    // separate task rather than inside the drain that enqueued it.
    EXPECT_EQ(m_loop.RunPending(), 5);
    EXPECT_EQ(rounds, 5);
}

TEST_F(NotificationQueueTest, ObserversRemovedBeforeDeliveryAreNotCalled)
{
    const auto id = m_center.addObserver(nullptr, m_r.Handler());
    m_queue.enqueueNotification(Note("X"), Queue::PostWhenIdle);
    // Observers are looked up at delivery time, not at enqueue time.
    m_center.removeObserver(id);
    m_loop.RunPending();
    EXPECT_TRUE(m_r.seen.empty());
}

TEST(NotificationQueue, ADestroyedQueuePostsNothing)
{
    TestMainLoop loop;
    NSNotificationCenterRef center;
    Recorder r;
    center.addObserver(nullptr, r.Handler());
    {
        Queue queue(center, &loop);
        queue.enqueueNotification({"X", nullptr, {}}, Queue::PostWhenIdle);
    }
    // The queue's destruction left its scheduled task with nothing to post.
    loop.RunPending();
    EXPECT_TRUE(r.seen.empty());
}

TEST(NotificationQueue, UsesTheInstalledLoopOrPostsAtOnce)
{
    NSNotificationCenterRef center;
    Recorder r;
    center.addObserver(nullptr, r.Handler());
    Queue queue(center);
    // With no loop installed and none given, the queue posts at once; once a loop is installed,
    // later enqueues wait for it, so the loop is looked up per enqueue. The loop is uninstalled at
    // the end so later tests do not see a destroyed one.
    MainLoop_install(nullptr);
    queue.enqueueNotification({"NoLoop", nullptr, {}}, Queue::PostWhenIdle);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"NoLoop"}));
    TestMainLoop loop;
    MainLoop_install(&loop);
    queue.enqueueNotification({"Loop", nullptr, {}}, Queue::PostWhenIdle);
    EXPECT_EQ(r.seen.size(), 1u);
    loop.RunPending();
    EXPECT_EQ(r.seen.back(), "Loop");
    MainLoop_install(nullptr);
}

TEST_F(NotificationQueueTest, PostsFromOtherThreadsArriveOnTheMainThreadCoalescedByName)
{
    std::vector<std::thread::id> threads;
    m_center.addObserver(nullptr, [&](const NSNotification& n) {
        m_r.Handler()(n);
        threads.push_back(std::this_thread::get_id());
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([this, t] {
            for (int i = 0; i < 500; ++i)
                m_queue.enqueueNotificationFromAnyThread(Note("Frame", &a + (t % 2), t * 1000 + i));
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    std::thread([this] { m_queue.enqueueNotificationFromAnyThread(Note("Finish")); }).join();
    EXPECT_TRUE(m_r.seen.empty());
    EXPECT_TRUE(m_loop.WaitForPostFromThread(std::chrono::milliseconds(0)));
    // One drain was scheduled for all of them; names coalesce whoever sent.
    EXPECT_EQ(m_loop.RunPending(), 1);
    ASSERT_EQ(m_r.seen.size(), 2u);
    // The latest one, whichever thread posted it last.
    EXPECT_TRUE(m_r.seen[0].starts_with("Frame#") && m_r.seen[0].ends_with("499")) << m_r.seen[0];
    EXPECT_EQ(m_r.seen[1], "Finish");
    // Both deliveries ran on the thread calling RunPending, not on the posting threads.
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
    // The next post schedules a new drain.
    std::thread([this] { m_queue.enqueueNotificationFromAnyThread(Note("Frame", nullptr, 7)); }).join();
    m_loop.RunPending();
    EXPECT_EQ(m_r.seen.back(), "Frame#7");
}

TEST_F(NotificationQueueTest, ThreadPostsCanBeDequeued)
{
    m_center.addObserver(nullptr, m_r.Handler());
    std::thread([this] {
        m_queue.enqueueNotificationFromAnyThread(Note("Frame"));
        m_queue.enqueueNotificationFromAnyThread(Note("Finish"));
    }).join();
    // Thread posts still waiting for their drain can be removed from the main thread before it
    // runs.
    m_queue.dequeueNotificationsMatching(Note("Frame"), Queue::CoalescingOnName);
    m_loop.RunPending();
    EXPECT_EQ(m_r.seen, (std::vector<std::string>{"Finish"}));
}

TEST(NotificationQueue, ADestroyedQueueDropsThreadPostsAlsoInTheMiddleOfADelivery)
{
    struct Case {
        const char* what;
        bool destroyInHandler;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"before the loop runs", false, {}},
        {"by the first handler", true, {"First"}},
    };
    // In both cases the thread posts First and Second; destroying the queue before the loop runs
    // drops both, and destroying it from the first handler drops Second mid-drain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMainLoop loop;
        NSNotificationCenterRef center;
        Recorder r;
        auto queue = std::make_unique<Queue>(center, &loop);
        // The handler resets the queue through its captured unique_ptr while the queue is
        // delivering.
        center.addObserver(nullptr, [&](const NSNotification& n) {
            r.Handler()(n);
            if (c.destroyInHandler)
                queue.reset();
        });
        std::thread([&] {
            queue->enqueueNotificationFromAnyThread({"First", nullptr, {}});
            queue->enqueueNotificationFromAnyThread({"Second", nullptr, {}});
        }).join();
        if (!c.destroyInHandler)
            queue.reset();
        loop.RunPending();
        EXPECT_EQ(r.seen, c.expected);
    }
}

TEST(NotificationQueue, WithoutAMainLoopThreadPostsAreDroppedNotPostedOnTheirThread)
{
    NSNotificationCenterRef center;
    Recorder r;
    center.addObserver(nullptr, r.Handler());
    Queue queue(center);
    MainLoop_install(nullptr);
    // With no loop installed the thread's post is dropped rather than delivered on the posting
    // thread.
    std::thread([&] { queue.enqueueNotificationFromAnyThread({"X", nullptr, {}}); }).join();
    EXPECT_TRUE(r.seen.empty());
}

} // namespace
