// The tests assign holders to themselves and to holders of the same object,
// paths where GCC cannot see that the count stays above zero.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

#include "Memory/OB_Observable.h"
#include "Memory/UT_CountedPtr.h"
#include "Memory/UT_SharePtr.h"

#include <gtest/gtest.h>

namespace {

int g_deleted = 0;

// Counts its deletions in g_deleted, so the tests can see exactly when a holder gives up the last
// share.
class Shared : public UT_ShareBase {
public:
    ~Shared() override { ++g_deleted; }
    void Load(DB_Archive&) override {}
    void Save(DB_Archive&) const override {}
};

class Counted {
public:
    virtual ~Counted() { ++g_deleted; }
    // UT_CountedPtr keeps its count in this member of the object itself, and the tests below read
    // it directly.
    int32_t m_shareCount = 0;
};

class SharedPointerTest : public ::testing::Test {
protected:
    // g_deleted is a global shared by every test here, so it is zeroed before each one.
    void SetUp() override { g_deleted = 0; }
};

} // namespace

TEST_F(SharedPointerTest, LastShareDeletesTheObject)
{
    auto* object = new Shared;
    {
        UT_SharePtr<Shared> a(object);
        {
            UT_SharePtr<Shared> b(a);
            EXPECT_EQ(object->GetShareCount(), 2);
        }
        EXPECT_EQ(object->GetShareCount(), 1);
        EXPECT_EQ(g_deleted, 0);
        // Self-assignment must leave the count at 1; dropping the share before taking it again
        // would delete the object while it is still held.
        a = a;
        EXPECT_EQ(object->GetShareCount(), 1);
    }
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(SharedPointerTest, AssignmentReleasesTheOldObjectAndSharesTheNew)
{
    auto* x = new Shared;
    auto* y = new Shared;
    UT_SharePtr<Shared> a(x), b(y);
    a = b;
    EXPECT_EQ(g_deleted, 1) << "X had no other holder";
    EXPECT_EQ(y->GetShareCount(), 2);
    // Empty holders can be copied and assigned among themselves without touching any count.
    UT_SharePtr<Shared> none, alsoNone(none);
    none = alsoNone;
    // Assigning an empty holder releases a's share of y, which leaves b as its only holder.
    a = none;
    EXPECT_EQ(y->GetShareCount(), 1);
}

TEST_F(SharedPointerTest, UnheldObjectStaysWithItsCreator)
{
    Shared local;
    EXPECT_EQ(local.GetShareCount(), 0);
}

TEST_F(SharedPointerTest, CountedPointerAssignmentKeepsCountsRight)
{
    auto* x = new Counted;
    auto* y = new Counted;
    {
        // At this point x is held by a and c (count 2), and y is held by b (count 1).
        UT_CountedPtr<Counted> a(x), b(y), c(a);
        EXPECT_EQ(x->m_shareCount, 2);
        EXPECT_TRUE(a == c);
        EXPECT_TRUE(a != b);
        EXPECT_TRUE(a != UT_CountedPtr<Counted>());

        a = a; // self
        EXPECT_EQ(x->m_shareCount, 2);
        a = c; // two holders of one object
        EXPECT_EQ(x->m_shareCount, 2);
        EXPECT_EQ(g_deleted, 0);

        // c = b moves x to 1 and y to 2. Then a = b drops x to 0, which deletes it, and y reaches
        // 3.
        c = b;
        a = b;
        EXPECT_EQ(g_deleted, 1) << "X lost its last holder";
        EXPECT_EQ(y->m_shareCount, 3);
        a = UT_CountedPtr<Counted>();
        EXPECT_EQ(a.Get(), nullptr);
        EXPECT_EQ(y->m_shareCount, 2);
    }
    // Leaving the scope releases b and c, the last two holders of y, so y is the second deletion.
    EXPECT_EQ(g_deleted, 2);
}

namespace {

struct Watcher {
    void Changed(int) { ++calls; }
    int calls = 0;
};

class Watched : public OB_Observable<Watcher, int, &Watcher::Changed> {
public:
    // m_observers is reachable from the derived class, so the test can register a watcher without
    // going through any other path.
    void Add(Watcher* w) { m_observers.push_back(w); }
};

} // namespace

TEST_F(SharedPointerTest, DestroyingAnObservableLeavesObserversAliveAndUntold)
{
    Watcher watcher;
    {
        auto* watched = new Watched;
        watched->Add(&watcher);
        // Deleting through the observable base is the case under test. The watcher outlives it and
        // receives no Changed call.
        delete static_cast<OB_Observable<Watcher, int, &Watcher::Changed>*>(watched);
    }
    EXPECT_EQ(watcher.calls, 0);
}
