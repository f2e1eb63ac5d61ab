// Damaged stored forms of drawing levels, drawing references and their drag
// payloads: each ends in a DB_Exception or a level that still works, never
// in a crash, a leak or an allocation sized by a stored count.

#include "support/DrawingLevelTestSupport.h"

#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

class DrawingLevelHostileTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawingFixtures(); }
};

Bytes SavedLevelBytes(int32_t mode)
{
    auto level = MakeLevel("1 . 2 2", "Pencil");
    level->SetCellNote(1, "note");
    level->SetAngle(30);
    if (mode != DB_Archive::kModeFile)
        level->GetDrawingAt(0)->SetDrawing(new FxVectorDrawing(3));
    auto archive = NewArchive(mode);
    archive->WriteObject(level.get());
    return WrittenBytes(*archive);
}

std::string ReadLevel(const Bytes& bytes, int32_t mode)
{
    return DBMessage([&] {
        auto archive = ArchiveOver(bytes, DB_Archive::kCurrentVersion, mode);
        std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        // Whatever was read must answer the level's queries safely.
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(object.get())) {
            for (int32_t frame = -1; frame <= level->GetCellCount(); ++frame) {
                level->GetDrawingAt(frame);
                level->GetCellRunLength(frame);
            }
            level->GetExposedSpan();
            level->GetTransform();
        }
    });
}

// The offset of the cell count: right after the shared data.
size_t CellCountOffset(const Bytes& bytes)
{
    // The cells section ends with the 4 cells, the kind and the 81-byte
    // record; counted back from the end.
    size_t cells = 0;
    for (const char* note : {"", "note", "", ""})
        cells += 4 + 4 + std::string(note).size();
    return bytes.size() - 81 - 4 - cells - 4;
}

TEST_F(DrawingLevelHostileTests, CellCountsBeyondTheDataAreRefused)
{
    for (int32_t mode : {DB_Archive::kModeFile, DB_Archive::kModeTransfer}) {
        SCOPED_TRACE(mode);
        Bytes bytes = SavedLevelBytes(mode);
        EXPECT_EQ(ReadLevel(bytes, mode), "(no exception)");
        const size_t at = CellCountOffset(bytes);
        ASSERT_EQ(bytes[at], 4);
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 1000u}) {
            Bytes damaged = bytes;
            std::memcpy(&damaged[at], &count, 4);
            EXPECT_NE(ReadLevel(damaged, mode), "(no exception)") << count;
        }
    }
}

TEST_F(DrawingLevelHostileTests, SharedDataOfTheOtherKindIsRefused)
{
    Bytes bytes = SavedLevelBytes(DB_Archive::kModeFile);
    // Level tag, id, empty note, clone index, first-occurrence flag, then the
    // shared data's tag: vector shared data becomes bitmap shared data.
    const size_t tag = 2 + 4 + 4 + 4 + 2;
    ASSERT_EQ(bytes[tag], DB_ClassId<AS_CommonVectorDrawingLevel>::value);
    bytes[tag] = DB_ClassId<AS_CommonBitmapDrawingLevel>::value;
    EXPECT_EQ(ReadLevel(bytes, DB_Archive::kModeFile), Expected("DB_UNEXPECTED_DATA"));

    // Nor does a level without shared data take the other kind's.
    auto vector = MakeLevel("1");
    std::unique_ptr<AS_BitmapLevelObj> bitmap(AS_CreateBitmapLevel("B", 2002));
    auto archive = NewArchive();
    vector->SaveWithoutShared(*archive);
    AS_VectorGraphicLevelObj bare;
    bare.LoadWithoutShared(*ArchiveOver(WrittenBytes(*archive)));
    bare.AttachSharedDataOf(bitmap.get());
    EXPECT_EQ(bare.GetSharedData(), nullptr);
    EXPECT_EQ(Picture(bare), ".");
    bare.AttachSharedDataOf(vector.get());
    EXPECT_EQ(Picture(bare), "1");
}

TEST_F(DrawingLevelHostileTests, EveryTruncationIsRefused)
{
    for (int32_t mode : {DB_Archive::kModeFile, DB_Archive::kModeTransfer}) {
        const Bytes bytes = SavedLevelBytes(mode);
        for (size_t size = 0; size < bytes.size(); ++size)
            EXPECT_NE(ReadLevel(Bytes(bytes.begin(), bytes.begin() + size), mode), "(no exception)") << size;
    }
}

TEST_F(DrawingLevelHostileTests, RandomDamageEndsInAnExceptionOrAWorkingLevel)
{
    std::mt19937 random(1234);
    for (int32_t mode : {DB_Archive::kModeFile, DB_Archive::kModeTransfer}) {
        const Bytes bytes = SavedLevelBytes(mode);
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = bytes;
            for (int flips = 1 + round % 4; flips > 0; --flips)
                damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            const std::string result = ReadLevel(damaged, mode);
            EXPECT_NE(result, "(other exception)");
        }
    }
}

TEST_F(DrawingLevelHostileTests, DamagedDragPayloadsOfALevelAreRefused)
{
    auto level = MakeLevel("1");
    std::unique_ptr<DD_DragDataStore> store(level->CreateDragData());
    const uint32_t size = store->GetSize();
    Bytes bytes(size);
    store->Rewind();
    store->GetArchive().ReadBytes(bytes.data(), size);
    // Cut inside the header, the note and the element record.
    for (uint32_t cut : {2u, 10u, 30u, 60u}) {
        auto* copy = new uint8_t[cut];
        std::memcpy(copy, bytes.data(), cut);
        DD_DragDataStore damaged(copy, cut);
        EXPECT_NE(DBMessage([&] { delete AS_VectorGraphicLevelObj::CreateFromDragData(damaged, -1); }),
                  "(no exception)")
            << cut;
    }
}

TEST_F(DrawingLevelHostileTests, PastingADamagedDrawingChangesNoCell)
{
    auto* garbage = new DD_DragDataStore();
    garbage->GetArchive() << uint16_t(9999) << uint32_t(7);
    DD_DragSequence sequence;
    sequence.Add(new DD_DragFrame(garbage, true, "3", ""), true);

    auto target = MakeLevel("1 2", "Ink");
    EXPECT_NE(DBMessage([&] { target->PasteCells(0, 1, &sequence, false, 1, nullptr); }), "(no exception)");
    EXPECT_EQ(Picture(*target), "1 2");

    // Data that is no store, and a store holding no drawing: the cell is
    // pasted without content.
    auto* notDrawing = new DD_DragDataStore();
    notDrawing->GetArchive().WriteObject(&sequence);
    DD_DragSequence others;
    others.Add(new DD_DragFrame(new DD_DragSequence(), true, "5", "a"), true);
    others.Add(new DD_DragFrame(notDrawing, true, "6", "b"), true);
    // A sequence shorter than the count pastes empty entries for the rest.
    EXPECT_TRUE(target->PasteCells(0, 3, &others, false, 1, nullptr));
    EXPECT_EQ(Picture(*target), "5 6 . 1 2");
    EXPECT_FALSE(target->GetDrawingAt(1)->IsLoaded());
    EXPECT_STREQ(target->GetCellNote(1).c_str(), "b");
}

TEST_F(DrawingLevelHostileTests, DamagedDrawingReferences)
{
    // A transfer entry whose content tag names no class, and one that is cut.
    const Bytes unknown = ByteWriter().str("").str("1").u32(1002).u8(0).u8(1).u16(9999).bytes;
    const Bytes cut = ByteWriter().str("").str("1").u32(1002).u8(0).bytes;
    for (const Bytes& bytes : {unknown, cut}) {
        AS_DopeSheetDrawingObj drawing;
        EXPECT_NE(DBMessage([&] { drawing.Load(*ArchiveOver(bytes)); }), "(no exception)");
        EXPECT_FALSE(drawing.IsLoaded());
    }
    const Bytes hugeName = ByteWriter().str("").u32(0x7FFFFFF0).bytes;
    AS_DopeSheetDrawingObj drawing;
    EXPECT_EQ(DBMessage([&] { drawing.Load(*ArchiveOver(hugeName)); }), Expected("DB_UNEXPECTED_EOF"));
}

TEST_F(DrawingLevelHostileTests, HugeDrawingBoundsStayDefined)
{
    auto level = MakeLevel("1 2");
    auto* huge = new FxVectorDrawing();
    huge->bounds = UT_Rect(-1e300, std::nan(""), 1e300, 3e9);
    level->GetDrawingAt(0)->SetDrawing(huge);
    const RECT rect = level->GetBoundsAt(0);
    EXPECT_EQ(rect.left, INT32_MIN);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, INT32_MAX);
    EXPECT_EQ(rect.bottom, INT32_MAX);
    level->SetStartFrame(std::nan(""));
    EXPECT_EQ(level->GetStartFrame(), 0);
    level->SetStartFrame(1e12);
    EXPECT_EQ(level->GetStartFrame(), INT32_MAX);
}

} // namespace
