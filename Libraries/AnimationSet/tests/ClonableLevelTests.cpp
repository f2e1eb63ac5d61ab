// Levels over shared data: clone numbers and display names, renaming through
// the shared name, clone tests, and clones written to and read from one
// archive as clones.

#include "support/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ClonableLevelTests : public ::testing::Test {
protected:
    // The fixture types are registered before every test; FindById and ReadNewObject below look
    // them up by tag.
    void SetUp() override { RegisterFixtures(); }
};

TEST_F(ClonableLevelTests, CloneNumbersAndDisplayNames)
{
    // The level takes the shared data, which counts one user. A lone level shows the plain shared
    // name without a clone number.
    auto* shared = new AS_CommonSoundLevel("Pencil");
    auto level = std::make_unique<FxSoundLevel>(2001, shared);
    EXPECT_EQ(level->GetCloneIndex(), 0);
    EXPECT_EQ(shared->GetShareCount(), 1);
    EXPECT_STREQ(level->GetDisplayName().c_str(), "Pencil");
    EXPECT_TRUE(level->IsUnshared());

    // Cloning adds a second user and gives the clone the next clone number, 1. While shared, both
    // names carry their number in parentheses.
    std::unique_ptr<AS_ClonableBase> clone(level->Clone(2002, true));
    ASSERT_TRUE(clone);
    EXPECT_EQ(shared->GetShareCount(), 2);
    EXPECT_STREQ(level->GetDisplayName().c_str(), "Pencil(0)");
    EXPECT_STREQ(clone->GetDisplayName().c_str(), "Pencil(1)");
    EXPECT_FALSE(level->IsUnshared());

    // Destroying the clone drops the count back to 1, and the remaining level shows its plain name
    // again.
    clone.reset();
    EXPECT_EQ(shared->GetShareCount(), 1);
    EXPECT_STREQ(level->GetDisplayName().c_str(), "Pencil");

    // Numbers are not reused.
    std::unique_ptr<AS_ClonableBase> next(level->Clone(2003, true));
    // The last number handed out was 1, so this clone gets 2 even though 1 is free again.
    EXPECT_STREQ(next->GetDisplayName().c_str(), "Pencil(2)");
}

TEST_F(ClonableLevelTests, RenamingOneCloneRenamesBoth)
{
    FxSoundLevel level(2001, new AS_CommonSoundLevel("Tree"));
    level.SetNote("a note");
    std::unique_ptr<AS_ClonableBase> clone(level.Clone(2002, true));
    // The name lives in the shared data, so renaming the clone renames the original. The note set
    // before cloning is visible on the clone as well.
    clone->SetName("Bush");
    EXPECT_STREQ(level.GetName().c_str(), "Bush");
    EXPECT_STREQ(clone->GetNote().c_str(), "a note");
}

TEST_F(ClonableLevelTests, SharesDataWith)
{
    FxSoundLevel sound(2001, new AS_CommonSoundLevel("S"));
    FxSoundLevel otherSound(2002, new AS_CommonSoundLevel("S"));
    FxDrawingLevel drawing(2003, new AS_CommonVectorDrawingLevel("D"));
    // SharesDataWith compares the shared objects, not names: otherSound has an equal name "S" but
    // data of its own. A level of another kind, or null, never matches.
    std::unique_ptr<AS_ClonableBase> clone(sound.Clone(2004, false));

    EXPECT_TRUE(sound.SharesDataWith(clone.get()));
    EXPECT_TRUE(clone->IsCloneOf(&sound));
    EXPECT_FALSE(sound.SharesDataWith(&otherSound));
    EXPECT_FALSE(sound.SharesDataWith(&drawing));
    EXPECT_FALSE(drawing.SharesDataWith(&sound));
    EXPECT_FALSE(sound.SharesDataWith(nullptr));
}

TEST_F(ClonableLevelTests, AttachSharedDataOfOnlyWithoutData)
{
    auto* a = new AS_CommonSoundLevel("A");
    auto* b = new AS_CommonSoundLevel("B");
    FxSoundLevel first(2001, a);
    FxSoundLevel second(2002, b);
    // A level that already has shared data keeps it: second still points at b, and a gains no
    // user.
    second.AttachSharedDataOf(&first);
    EXPECT_EQ(second.GetSharedData(), b);
    EXPECT_EQ(a->GetShareCount(), 1);

    FxSoundLevel empty;
    FxDrawingLevel otherKind(2003, new AS_CommonVectorDrawingLevel("D"));
    // Attaching from a level of another kind leaves the level without data; attaching from the
    // same kind links it to a. Attaching adds a user but keeps the level's own clone number, here
    // 0.
    empty.AttachSharedDataOf(&otherKind);
    EXPECT_EQ(empty.GetSharedData(), nullptr);
    empty.AttachSharedDataOf(&first);
    EXPECT_EQ(empty.GetSharedData(), a);
    EXPECT_EQ(a->GetShareCount(), 2);
    EXPECT_EQ(empty.GetCloneIndex(), 0);
}

TEST_F(ClonableLevelTests, KindsWithoutCloneAddNothing)
{
    // The camera kind reports that it can clone and duplicate, yet both calls return null.
    FxCameraLevel camera(2001, new AS_CommonCameraLevel());
    EXPECT_EQ(camera.Clone(2002, true), nullptr);
    EXPECT_EQ(camera.Duplicate("Camera 2", 2002, true), nullptr);
    EXPECT_TRUE(camera.CanClone());
    EXPECT_TRUE(camera.CanDuplicate());
    EXPECT_EQ(camera.GetKind(), kAS_CameraKind);
}

TEST_F(ClonableLevelTests, LevelWithoutSharedDataAnswersSafely)
{
    // A default-constructed level has no shared data. Its name queries return empty strings,
    // SetName has no effect, and SharesDataWith is false even against itself.
    FxSoundLevel level;
    EXPECT_STREQ(level.GetName().c_str(), "");
    EXPECT_STREQ(level.GetDisplayName().c_str(), "");
    EXPECT_TRUE(level.IsUnshared());
    level.SetName("ignored");
    EXPECT_FALSE(level.SharesDataWith(&level));
    // Nothing to write for the shared part: fail rather than leave a hole.
    auto archive = NewArchive();
    EXPECT_THROW(level.Save(*archive), DB_Exception);
}

TEST_F(ClonableLevelTests, ClonesAreWrittenOnceAndReadBackAsClones)
{
    FxSoundLevel level(2001, new AS_CommonSoundLevel("Tree"));
    level.SetNote("n");
    level.extra = 7;
    // The clone is made before writing so that both records refer to one shared object.
    std::unique_ptr<AS_ClonableBase> clone(level.Clone(2002, true));

    auto archive = NewArchive();
    archive->WriteObject(&level);
    archive->WriteObject(clone.get());
    const Bytes bytes = WrittenBytes(*archive);

    // Level: tag, id, note, clone number, flag 1, the shared object's tag and
    // body, the level's own field. Clone: tag, id, note, clone number, flag 0
    // and the object number, its own field.
    const Bytes expected =
        ByteWriter()
            .u16(950).u32(2001).str("n").u32(0)
            .u16(1).u16(15).str("Tree").u32(1).u32(2)
            .u32(7)
            .u16(950).u32(2002).str("n").u32(1)
            .u16(0).u32(1)
            .u32(0)
            .bytes;
    // The second record refers back to object number 1 rather than writing "Tree" again.
    EXPECT_EQ(bytes, expected);

    auto reader = ArchiveOver(bytes);
    // Reading both records back links the second level to the shared object read with the first.
    // The count is 2 and the last clone number is 1, so the next clone would get 2.
    std::unique_ptr<CPersistentObjBase> readLevel(reader->ReadNewObject());
    std::unique_ptr<CPersistentObjBase> readClone(reader->ReadNewObject());
    auto* first = dynamic_cast<FxSoundLevel*>(readLevel.get());
    auto* second = dynamic_cast<FxSoundLevel*>(readClone.get());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->SharesDataWith(second));
    EXPECT_EQ(first->GetSharedData()->GetShareCount(), 2);
    EXPECT_EQ(first->GetSharedData()->GetLastCloneIndex(), 1);
    EXPECT_STREQ(second->GetDisplayName().c_str(), "Tree(1)");
    // The level's own field and the note survive the round trip alongside the shared part.
    EXPECT_EQ(first->extra, 7);
    EXPECT_STREQ(second->GetNote().c_str(), "n");
}

TEST_F(ClonableLevelTests, RemovedCloneComesBackWithoutSharedThenReattaches)
{
    FxSoundLevel level(2001, new AS_CommonSoundLevel("Tree"));
    std::unique_ptr<AS_ClonableBase> clone(level.Clone(2002, true));
    static_cast<FxSoundLevel*>(clone.get())->extra = 5;

    auto archive = NewArchive();
    // This writes only id, note, clone number and the level's own field, with no type tag and no
    // shared object, as the expected bytes show.
    clone->SaveWithoutShared(*archive);
    EXPECT_EQ(WrittenBytes(*archive), ByteWriter().u32(2002).str("").u32(1).u32(5).bytes);
    // Destroying the clone releases its use of the shared data, leaving the original as the only
    // user.
    clone.reset();
    EXPECT_EQ(level.GetSharedData()->GetShareCount(), 1);

    FxSoundLevel restored;
    auto reader = ArchiveOver(WrittenBytes(*archive));
    // Loading restores id, clone number and own field but no shared data. The later attach keeps
    // the loaded clone number 1, so the name becomes "Tree(1)".
    restored.LoadWithoutShared(*reader);
    EXPECT_EQ(restored.GetLevelId(), 2002);
    EXPECT_EQ(restored.extra, 5);
    EXPECT_EQ(restored.GetSharedData(), nullptr);
    restored.AttachSharedDataOf(&level);
    EXPECT_EQ(restored.GetCloneIndex(), 1);
    EXPECT_STREQ(restored.GetDisplayName().c_str(), "Tree(1)");
}

TEST_F(ClonableLevelTests, CreatedLevelTouchesNoSharedData)
{
    // Creating a level through the type registry by tag gives an empty level with no shared data
    // and clone number 0.
    std::unique_ptr<CPersistentObjBase> made(CPersistentTypeBase::FindById(950)->CreateObject());
    auto* level = dynamic_cast<FxSoundLevel*>(made.get());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetSharedData(), nullptr);
    EXPECT_EQ(level->GetCloneIndex(), 0);
}

} // namespace
