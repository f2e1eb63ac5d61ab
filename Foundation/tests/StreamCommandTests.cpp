/*
 * Tests UT_StreamCommand, which keeps a stored object as a byte snapshot in a memory file and
 * writes that snapshot back into an object on request. RestoreShape takes its snapshot on
 * construction. On Execute it first snapshots the current state as its inverse and then restores
 * the old state, and UT_UndoRedoManager gets redo from undo this way. The tests cover the memory
 * cost reported for a snapshot, repeated restores that pass on the archive's context and mode, a
 * restore into the wrong class, and a full undo and redo.
 */
#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Commands/UT_StreamCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Files/CMemFile.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

class SnapshotShape;
class SnapshotOther;
// The class ids are specialized before the classes are defined, so the CPersistentType
// registrations in RegisterFixtures can find them.
template <> struct DB_ClassId<SnapshotShape> {
    static constexpr uint16_t value = 9101;
};
template <> struct DB_ClassId<SnapshotOther> {
    static constexpr uint16_t value = 9102;
};

// A stored object with a number, a name and a bulk of bytes, which also notes
// the archive's context and mode it was last read with.
class SnapshotShape : public CPersistentObjBase {
public:
    int32_t number = 0;
    UT_String name;
    std::string bulk;
    void* contextSeen = nullptr;
    int32_t modeSeen = -1;

    void Load(DB_Archive& archive) override
    {
        archive >> number >> name >> bulk;
        contextSeen = archive.GetContext();
        modeSeen = archive.GetMode();
    }
    void Save(DB_Archive& archive) const override { archive << number << name << bulk; }
};

class SnapshotOther : public CPersistentObjBase {
public:
    void Load(DB_Archive& archive) override {}
    void Save(DB_Archive& archive) const override {}
};

namespace {

void RegisterFixtures()
{
    // Function-local statics register each type once per process, even though SetUp calls this
    // before every test.
    static const CPersistentType<SnapshotShape> shape("SnapshotShape");
    static const CPersistentType<SnapshotOther> other("SnapshotOther");
}

// Undoing puts the shape back as it was when the edit began; the inverse
// keeps the state it replaces, so redo works the same way.
class RestoreShape : public UT_StreamCommand {
public:
    RestoreShape(SnapshotShape& target, void* context)
        : UT_StreamCommand(context), m_target(target), m_context(context)
    {
        StoreObject(target);
    }
    std::unique_ptr<UT_Command> Execute() override
    {
        // The inverse is built before the restore so that it captures the state being replaced. If
        // the two steps were swapped, redo would restore the old state again.
        auto inverse = std::make_unique<RestoreShape>(m_target, m_context);
        RestoreObject(m_target);
        return inverse;
    }
    uint32_t SnapshotLength() const { return GetSnapshot().GetLength(); }

private:
    SnapshotShape& m_target;
    void* m_context;
};

class StreamCommandTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }
};

TEST_F(StreamCommandTest, CostsTheSnapshotLengthPlus32)
{
    SnapshotShape shape;
    RestoreShape empty(shape, nullptr);
    // A fresh command with nothing stored: only the overhead.
    struct Bare : UT_StreamCommand {
        std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    } bare;
    EXPECT_EQ(bare.GetMemoryCost(), 32u);

    EXPECT_EQ(empty.GetMemoryCost(), empty.SnapshotLength() + 32);
    // This lower bound holds even for an empty shape. The 5000-byte bulk below must add at least
    // those 5000 bytes to it.
    EXPECT_GE(empty.SnapshotLength(), 2u + 4 + 4 + 4);

    shape.bulk.assign(5000, 'x');
    RestoreShape big(shape, nullptr);
    EXPECT_GE(big.SnapshotLength(), 2u + 4 + 4 + 4 + 5000);
    EXPECT_EQ(big.GetMemoryCost(), big.SnapshotLength() + 32);
}

TEST_F(StreamCommandTest, RestoresTheStoredStateAgainAndAgain)
{
    SnapshotShape shape;
    shape.number = 42;
    shape.name = "Eyebrow é";
    // The string is built with an explicit length so that its zero bytes stay part of the bulk.
    shape.bulk = std::string("\0\1\2", 3);
    int document = 0;
    RestoreShape command(shape, &document);

    std::unique_ptr<CPersistentObjBase> copy = command.RestoreNewObject();
    auto* restored = dynamic_cast<SnapshotShape*>(copy.get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->number, 42);
    EXPECT_STREQ(restored->name.c_str(), "Eyebrow é");
    EXPECT_EQ(restored->bulk, shape.bulk);
    // The context given to the command's constructor is handed on to the archive that reads the
    // snapshot back.
    EXPECT_EQ(restored->contextSeen, &document);
    EXPECT_EQ(restored->modeSeen, DB_Archive::kModeTransfer);

    // Each pass rewinds, so the same object is read every time.
    for (int pass = 0; pass < 2; ++pass) {
        SnapshotShape target;
        EXPECT_TRUE(command.RestoreObject(target));
        EXPECT_EQ(target.number, 42);
        EXPECT_STREQ(target.name.c_str(), "Eyebrow é");
    }
}

TEST_F(StreamCommandTest, RestoringIntoAnotherClassFailsAndKeepsTheSnapshot)
{
    SnapshotShape shape;
    shape.number = 7;
    RestoreShape command(shape, nullptr);
    const uint32_t cost = command.GetMemoryCost();
    SnapshotOther other;
    // A target of a different class makes RestoreObject throw, and the snapshot it holds stays the
    // same size.
    EXPECT_THROW(command.RestoreObject(other), DB_Exception);
    // The memory file is still the command's own.
    EXPECT_EQ(command.GetMemoryCost(), cost);
}

TEST_F(StreamCommandTest, UndoAndRedoThroughTheHistory)
{
    FakeShell shell;
    UT_UndoRedoManager history;
    SnapshotShape shape;
    shape.number = 1;
    shape.name = "before";

    // Made while the shape still holds 1 and "before", so the command snapshots that state before
    // the edit happens.
    auto inverse = std::make_unique<RestoreShape>(shape, nullptr);
    const uint32_t cost = inverse->GetMemoryCost();
    shape.number = 2;
    shape.name = "after";
    history.AddUndo(std::move(inverse), "Move Camera");
    // The history's cost account grows by exactly the cost the command reported.
    EXPECT_EQ(history.GetCostAccount(), cost);

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(shape.number, 1);
    EXPECT_STREQ(shape.name.c_str(), "before");
    // Undo ran the command, whose Execute returned an inverse holding 2 and "after"; Redo runs
    // that inverse.
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(shape.number, 2);
    EXPECT_STREQ(shape.name.c_str(), "after");
}

} // namespace
