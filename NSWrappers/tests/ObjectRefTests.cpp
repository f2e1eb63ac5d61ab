/*
 * Tests the retain counts and autorelease pools of NSObject references. Autoreleased objects are
 * released when the innermost pool open on their thread is released; without a pool an installed
 * main loop releases them on its next run. Counted records each destruction so the tests can see
 * exactly when an object dies.
 */
#include "Objects/NSObjectRef.h"

#include "TestMainLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts its own destruction.
class Counted : public NSObject {
public:
    explicit Counted(int* deaths)
        : m_deaths(deaths)
    {
    }

protected:
    // The destructor is protected so a Counted can end only through release, not through delete.
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(ObjectRefTest, PoolsNestAndReleaseWhatWasAutoreleasedIntoThem)
{
    int deaths = 0;
    NSAutoreleasePoolRef outer = NSAutoreleasePoolRef_create();
    NSObjectRef_autorelease(new Counted(&deaths));
    NSAutoreleasePoolRef inner = NSAutoreleasePoolRef_create();
    NSObjectRef kept = NSObjectRef_retain(NSObjectRef_autorelease(new Counted(&deaths)));
    // Autorelease leaves the count at 1 and retain raises it to 2; releasing the inner pool gives
    // back the autoreleased one, leaving 1 and no death.
    EXPECT_EQ(NSObjectRef_retainCount(kept), 2);
    NSObjectRef_release(inner);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(NSObjectRef_retainCount(kept), 1);
    NSObjectRef_release(outer);
    // The outer pool held only the first object, so exactly one dies here; the retained one dies
    // on its own release.
    EXPECT_EQ(deaths, 1);
    NSObjectRef_release(kept);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(NSObjectRef_retainCount(nullptr), 0);
}

TEST(ObjectRefTest, WithoutAPoolTheMainLoopReleasesOnItsNextTurn)
{
    TestMainLoop loop;
    MainLoop* previous = MainLoop_current();
    MainLoop_install(&loop);
    int deaths = 0;
    NSObjectRef_autorelease(new Counted(&deaths));
    EXPECT_EQ(deaths, 0);
    loop.RunPending();
    EXPECT_EQ(deaths, 1);
    // The previously installed loop is restored so other tests keep their state.
    MainLoop_install(previous);
}

TEST(ObjectRefTest, AWorkerThreadKeepsItsOwnPools)
{
    int deaths = 0;
    NSAutoreleasePoolRef mainPool = NSAutoreleasePoolRef_create();
    std::thread worker([&deaths] {
        NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
        NSObjectRef_autorelease(new Counted(&deaths));
        NSObjectRef_release(pool);
    });
    worker.join();
    // The worker's object went to the worker's own pool and died when that pool was released, not
    // into the main thread's pool still open.
    EXPECT_EQ(deaths, 1);
    NSObjectRef_release(mainPool);
}

} // namespace
