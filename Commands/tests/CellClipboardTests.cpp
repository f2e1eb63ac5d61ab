/*
 * Tests how copied cells are written to the pasteboard and read back. For each test the fixture
 * installs a memory pasteboard as the general one, puts the previous pasteboard back afterwards,
 * and adds a third drawing level c beside the support's a and b. The tests compare header words
 * byte by byte, parse payloads back, check that the reader uses up exactly what was written, and
 * restore snapshots around levels deleted after the copy.
 */
#include "support/CommandTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Cells/DD_DragSequence.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "Files/CMemFile.h"
#include "Pasteboard/DD_GeneralPasteboard.h"
#include "Pasteboard/DD_MemoryPasteboard.h"

#include <cstring>

namespace {

// Little-endian words, as the archive writes them.
Bytes Words(std::initializer_list<int32_t> words)
{
    // Each word is split low byte first, so 1 becomes 01 00 00 00.
    Bytes bytes;
    for (int32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift));
    }
    return bytes;
}

// Input shorter than count is returned whole, so a short payload fails the comparison instead of
// being read past its end.
Bytes Prefix(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.begin() + std::min(count, bytes.size())); }

class CellClipboardTests : public CommandFixture {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The replaced pasteboard is kept so that TearDown can reinstall it.
        previous = DD_SetGeneralPasteboard(&pasteboard);
        c = AddDrawingLevel("8 8 9 9 9", "Brush");
    }
    void TearDown() override { DD_SetGeneralPasteboard(previous); }

    int32_t IdOf(const AS_DopeSheetLevelObj* level) const { return level->GetLevelId(); }

    DD_MemoryPasteboard pasteboard;
    DD_Pasteboard* previous = nullptr;
    AS_VectorGraphicLevelObj* c = nullptr;
};

TEST_F(CellClipboardTests, ACopiedCellIsOneColumnOfOneFrame)
{
    EXPECT_FALSE(DC_ClipboardUtils_hasType(DC_ClipboardUtils_dopeObjectType()));
    DC_CopyCommand copy(&set, 1, Cell(2, 1), 0, scene->GetSceneId());
    EXPECT_EQ(copy.Execute(), nullptr);
    const auto bytes = DC_ClipboardUtils_dataForType("Zarvonix Technologies Dope Object");
    ASSERT_TRUE(bytes);
    // Six words, the last being the id of level b, which holds the copied cell.
    EXPECT_EQ(Prefix(*bytes, 24), Words({1, 1, 1, kAS_VectorKind, 1, IdOf(b)}));

    DC_CellRangePayload payload;
    ASSERT_TRUE(DC_ParseCellRangePayload(*bytes, payload));
    ASSERT_EQ(payload.columns.size(), 1u);
    EXPECT_EQ(dynamic_cast<DD_DragSequence&>(*payload.columns[0]).GetCount(), 1);
    EXPECT_TRUE(History().IsUndoEmpty()) << "copying is no edit";
}

TEST_F(CellClipboardTests, ARangeIsWrittenColumnByColumnFromItsFirstLevel)
{
    ASSERT_TRUE(DC_CopyCommand::CopyToPasteboard(Range({1, 0}, {4, 2})));
    const auto bytes = DC_ClipboardUtils_dataForType(DC_ClipboardUtils_dopeObjectType());
    ASSERT_TRUE(bytes);
    // After the count 3 come three level ids, one per column of the range, in the order a, b, c.
    EXPECT_EQ(Prefix(*bytes, 40), Words({3, 4, 3, 0, 0, 0, 3, IdOf(a), IdOf(b), IdOf(c)}));
    DC_CellRangePayload payload;
    ASSERT_TRUE(DC_ParseCellRangePayload(*bytes, payload));
    ASSERT_EQ(payload.columns.size(), 3u);
    for (const auto& column : payload.columns)
        EXPECT_EQ(dynamic_cast<DD_DragSequence&>(*column).GetCount(), 4);
    // Only what was written goes on the pasteboard: no growth tail.
    CMemFile file(1024);
    file.SetBytes(bytes->data(), static_cast<uint32_t>(bytes->size()), 0);
    DB_Archive archive(&file, DB_Archive::kModeTransfer);
    DC_ReadCellRangePayload(archive);
    // Nothing left over means the reader consumed exactly the bytes the copy wrote.
    EXPECT_EQ(archive.GetRemaining(), 0u);
    archive.DetachFile();
}

TEST_F(CellClipboardTests, TheSnapshotHeaderHoldsTheCornersAndTheLevelIds)
{
    std::unique_ptr<CMemFile> single = DC_WriteCellSnapshot(Cell(3, 1));
    ASSERT_TRUE(single);
    // Unlike the copy header, the snapshot opens with the two corners, so a single cell at (3,1)
    // writes 3, 1 twice before the counts and b's id.
    EXPECT_EQ(Prefix(DC_MemFileBytes(*single), 32), Words({3, 1, 3, 1, 1, 1, 1, IdOf(b)}));

    std::unique_ptr<CMemFile> range = DC_WriteCellSnapshot(Range({1, 0}, {2, 2}));
    ASSERT_TRUE(range);
    EXPECT_EQ(Prefix(DC_MemFileBytes(*range), 40), Words({1, 0, 2, 2, 3, 2, 3, IdOf(a), IdOf(b), IdOf(c)}));
}

TEST_F(CellClipboardTests, RestoringASnapshotSkipsALevelDeletedSince)
{
    const std::string pictureA = Picture(*a);
    const std::string pictureC = Picture(*c);
    std::unique_ptr<CMemFile> snapshot = DC_WriteCellSnapshot(Range({1, 0}, {2, 2}));
    // After the snapshot, cells of a and c are deleted and b is removed, so the restore must
    // rebuild a and c and pass over the missing b.
    a->DeleteCells(1, 2);
    c->DeleteCells(1, 2);
    scene->RemoveLevel(b->GetLevelId(), 1);

    DB_Archive archive(snapshot.get(), DB_Archive::kModeTransfer);
    AS_DopeSheetCellIterator cells = Cell(0, 0);
    DC_CellSnapshotHeader header;
    DC_ReadCellSnapshotHeader(archive, cells, header);
    // Reading the header moves the iterator to the snapshot's first corner, away from the (0,0) it
    // was given.
    EXPECT_EQ(cells.GetCell(), (AS_CellPos{1, 0}));
    DC_RestoreCellSnapshot(cells, archive, header, 1);
    archive.DetachFile();
    EXPECT_EQ(Picture(*a), pictureA);
    EXPECT_EQ(Picture(*c), pictureC);
}

TEST_F(CellClipboardTests, TheProjectAsksForTheCellsType)
{
    EXPECT_EQ(CAnimationSetObj::GetCellsClipboardType(), "Zarvonix Technologies Cells Object");
    EXPECT_FALSE(CAnimationSetObj::ClipboardHasCells());
    ASSERT_TRUE(DC_CopyCommand::CopyToPasteboard(Cell(0, 0)));
    EXPECT_FALSE(CAnimationSetObj::ClipboardHasCells()) << "copied cells go under the dope-object type";
    DC_ClipboardUtils_declareType(DC_ClipboardUtils_cellsObjectType());
    EXPECT_TRUE(CAnimationSetObj::ClipboardHasCells());
    EXPECT_FALSE(DC_ClipboardUtils_hasType(DC_ClipboardUtils_dopeObjectType())) << "declaring empties the pasteboard";
}

} // namespace
