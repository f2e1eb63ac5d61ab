/*
 * Checks that the persistent-type registry and the class id table kDB_ClassIdTable agree. One test
 * checks the table alone for duplicates and a fixed count. Another walks every possible 16-bit id
 * in a separate process. The rest create objects through the registry by id and check that lookups
 * by object and by stored name return the registered id, including for a class whose stored base
 * is its second base.
 */
#include "support/ArchiveFixtures.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_ClassIds.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

TEST(PersistentTypeRegistry, IdTableHasEveryClassOnceAndLeavesTheFreeIdsOpen)
{
    std::set<uint16_t> ids;
    std::set<std::string> classes, names;
    for (const DB_ClassIdEntry& entry : kDB_ClassIdTable) {
        // insert returns false for an id, class or stored name already seen, and rows without a
        // stored name skip the name check.
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        EXPECT_TRUE(classes.insert(entry.className).second) << entry.className;
        if (entry.persistentName) {
            EXPECT_TRUE(names.insert(entry.persistentName).second) << entry.persistentName;
        }
    }
    // The ids 14, 100 and 102 belong to no row, and the process-level test below also requires
    // that nothing is registered under them.
    EXPECT_EQ(ids.size(), 60u);
    for (uint16_t free : {14, 100, 102})
        EXPECT_EQ(ids.count(free), 0u) << free;
    EXPECT_EQ(DB_ClassId<CDopeSheetObj>::value, 2);
    EXPECT_EQ(DB_ClassId<DD_DragLevel>::value, 62);
    EXPECT_EQ(DB_ClassId<BM_ZVXBitmap>::value, 401);
}

// The registry never shrinks and the other tests of the program add their
// fixtures to it, so the check runs in a fresh process of its own (the
// thread-safe death-test style starts the program again for it).
static int RegistryTestsMismatchesWithTheTable()
{
    Foundation_RegisterPersistentTypes();
    Foundation_RegisterPersistentTypes(); // a second call changes nothing
    RegisterArchiveFixtures();
    int mismatches = 0;
    // The counter is 32-bit because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // never end. Unregistered ids and the two fixture classes are skipped.
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        if (!CPersistentTypeBase::FindById(static_cast<uint16_t>(id)) || id == DB_ClassId<FxLeaf>::value ||
            id == DB_ClassId<FxNode>::value)
            continue;
        const DB_ClassIdEntry* row = nullptr;
        // A linear scan of the table for this id; the first test shows the ids are unique, so at
        // most one row matches.
        for (const DB_ClassIdEntry& entry : kDB_ClassIdTable)
            if (entry.id == id)
                row = &entry;
        if (!row) {
            std::cerr << "id " << id << " is registered but not in the table\n";
            ++mismatches;
        } else if (row->persistentName &&
                   CPersistentTypeBase::FindIdByPersistentName(UT_String(row->persistentName)) != id) {
            std::cerr << "id " << id << " is not found by its name " << row->persistentName << "\n";
            ++mismatches;
        }
    }
    for (uint16_t free : {14, 100, 102}) {
        if (CPersistentTypeBase::FindById(free)) {
            std::cerr << "free id " << free << " is registered\n";
            ++mismatches;
        }
    }
    // The code treats a nonzero result as found, so a nonzero id here means the class name was
    // accepted as a stored name.
    if (CPersistentTypeBase::FindIdByPersistentName(UT_String("AS_MediaLinkLevelObj"))) {
        std::cerr << "a class name is registered as a stored name\n";
        ++mismatches;
    }
    return mismatches;
}

TEST(PersistentTypeRegistry, EveryRegisteredClassMatchesTheTable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only when nothing mismatched. The empty pattern accepts any stderr, so the
    // printed lines serve only to locate a mismatch.
    EXPECT_EXIT(std::exit(RegistryTestsMismatchesWithTheTable() == 0 ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(PersistentTypeRegistry, CreatesByIdFindsIdsByObjectAndName)
{
    RegisterArchiveFixtures();
    const CPersistentTypeBase* type = CPersistentTypeBase::FindById(DB_ClassId<FxNode>::value);
    ASSERT_NE(type, nullptr);
    std::unique_ptr<CPersistentObjBase> object(type->CreateObject());
    auto* node = dynamic_cast<FxNode*>(object.get());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->label.IsEmpty());
    EXPECT_EQ(CPersistentTypeBase::FindIdByObject(*object), DB_ClassId<FxNode>::value);
    EXPECT_EQ(CPersistentTypeBase::FindIdByPersistentName(UT_String("FxLeaf")), DB_ClassId<FxLeaf>::value);

    // A registration of a known id or name keeps the first one.
    static const CPersistentType<FxLeaf> again("FxNode");
    EXPECT_EQ(CPersistentTypeBase::FindIdByPersistentName(UT_String("FxNode")), DB_ClassId<FxNode>::value);
}

namespace {

// A stored class whose first base is not the stored base.
struct Colours {
    virtual ~Colours() = default;
    int count = 3;
};
int g_destroyed = 0;
// The stored base is not the first base here, so a pointer to it need not equal the object's
// address. Creation and deletion through it must adjust the pointer and reach ~SecondBase.
class SecondBase : public Colours, public CPersistentObjBase {
public:
    ~SecondBase() override { ++g_destroyed; }
    void Load(DB_Archive&) override {}
    void Save(DB_Archive&) const override {}
};

} // namespace

// The id is specialized before CPersistentType<SecondBase> is instantiated in the test below.
template <> struct DB_ClassId<SecondBase> { static constexpr uint16_t value = 903; };

TEST(PersistentTypeRegistry, CreatedObjectIsDeletedWholeThroughItsStoredBase)
{
    static const CPersistentType<SecondBase> type("SecondBase");
    CPersistentObjBase* object = CPersistentTypeBase::FindById(903)->CreateObject();
    // Reading count through a cast back to SecondBase shows that the stored-base pointer was
    // adjusted to the whole object.
    EXPECT_EQ(dynamic_cast<SecondBase*>(object)->count, 3);
    const int destroyed = g_destroyed;
    delete object;
    EXPECT_EQ(g_destroyed, destroyed + 1);
}
