// Drawing levels: the exposure operations (insert, overwrite, delete,
// re-time), drawing names, copying and pasting runs of cells with the paste
// name map, clones, and the stored form of the level.

#include "support/DrawingLevelTestSupport.h"

#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

namespace {

class DrawingLevelTests : public ::testing::Test {
protected:
    // Every test here runs after RegisterDrawingFixtures, so each case builds its levels and
    // archives against the same registered fixtures.
    void SetUp() override { RegisterDrawingFixtures(); }
};

TEST_F(DrawingLevelTests, InsertCells)
{
    // Pictures hold one token per cell, with "." for an empty cell. `insert` picks inserting over
    // overwriting `count` cells at `frame`. `newDrawings` asks for a fresh drawing in each touched
    // cell, named on from the largest number, as "1 7" giving 8, 9 and 10.
    struct Case {
        const char* before;
        int32_t frame;
        bool insert;
        int32_t count;
        bool newDrawings;
        const char* after;
    };
    // Traced: inserting 2 at frame 1 of "1 2 3" pushes 2 and 3 to frames 3 and 4. Overwriting 5
    // cells from frame 2 of "1 2 3 4" grows the level to seven cells. An empty level with two new
    // drawings reads "1 2".
    const Case cases[] = {
        {"1 2 3", 1, true, 2, false, "1 . . 2 3"},
        {"1 2 3", 3, true, 1, false, "1 2 3 ."},
        // Beyond the end one extra empty cell is left after the inserted ones.
        {"1 2", 4, true, 1, false, "1 2 . . . ."},
        {"1 2 3 4", 1, false, 2, false, "1 . . 4"},
        {"1 2 3 4", 2, false, 5, false, "1 2 . . . . ."},
        {"1 2", 4, false, 1, false, "1 2 . . ."},
        {"1 7", 0, true, 3, true, "8 9 10 1 7"},
        // The overwritten drawing stays in the table and keeps its number.
        {"1 2 3", 1, false, 1, true, "1 4 3"},
        {"", 0, true, 2, true, "1 2"},
        {"x", 0, false, 1, true, "1"},
        {"1 2", 1, true, 0, false, "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " @" + std::to_string(c.frame));
        auto level = MakeLevel(c.before);
        const size_t drawingsBefore = level->GetSharedData()->GetDrawings().size();
        level->InsertCells(c.frame, c.insert, c.count, c.newDrawings);
        EXPECT_EQ(Picture(*level), c.after);
        // The drawing table grows by exactly `count` only when new drawings are made, and
        // overwriting drops nothing from it: "1 2 3" overwritten at frame 1 goes from three
        // drawings to four.
        EXPECT_EQ(level->GetSharedData()->GetDrawings().size(), drawingsBefore + (c.newDrawings ? c.count : 0));
    }
}

TEST_F(DrawingLevelTests, DeleteAndClearCells)
{
    // `clear` selects ClearCells, which leaves empty cells in place, over DeleteCells, which moves
    // later cells up.
    struct Case {
        const char* before;
        bool clear;
        int32_t frame;
        int32_t count;
        const char* after;
    };
    // A count past the end is clipped: deleting 10 from frame 2 of four cells leaves "1 2". A
    // frame at or past the end, or a zero count, changes nothing. Clearing keeps the length.
    const Case cases[] = {
        {"1 2 3 4", false, 2, 10, "1 2"},
        {"1 2 3 4", false, 1, 1, "1 3 4"},
        {"1 2 3 4", false, 4, 1, "1 2 3 4"},
        {"1 2 3 4", false, 0, 0, "1 2 3 4"},
        {"1 2 3 4", true, 2, 10, "1 2 . ."},
        {"1 2 3 4", true, 0, 1, ". 2 3 4"},
        {"1 2 3 4", true, 4, 1, "1 2 3 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.clear ? " clear @" : " delete @") + std::to_string(c.frame));
        auto level = MakeLevel(c.before);
        if (c.clear)
            level->ClearCells(c.frame, c.count);
        else
            level->DeleteCells(c.frame, c.count);
        EXPECT_EQ(Picture(*level), c.after);
    }
}

TEST_F(DrawingLevelTests, ChangeTiming)
{
    // `hold` is the new length each run in the selected cells gets. `first` and `end` are the
    // frame range ChangeTiming reports back, -1 for both when the frame lies past the end.
    struct Case {
        const char* before;
        int32_t frame, count, hold;
        const char* after;
        int32_t first, end;
    };
    // Traced: frame 3 of "A A A A B B" lies in the A run that starts at 0, so that run shrinks to
    // 2 and 0..2 is reported. A hold of 0 removes the run. In ". A A" the empty run stays one cell
    // while the A run grows to three.
    const Case cases[] = {
        {"A A A A B B", 3, 1, 2, "A A B B", 0, 2},
        {"A B", 0, 2, 4, "A A A A B B B B", 0, 8},
        {"A B", 0, 1, 4, "A A A A B", 0, 4},
        {"A A . B", 0, 4, 1, "A . B", 0, 3},
        {". A A", 0, 2, 3, ". A A A", 0, 4},
        {"A A B B", 1, 1, 0, "B B", 0, 0},
        {"A A A", 1, 1, 3, "A A A", 0, 3},
        {"A", 3, 1, 2, "A", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " @" + std::to_string(c.frame) + " hold " + std::to_string(c.hold));
        auto level = MakeLevel(c.before);
        level->SetCellNote(0, "kept");
        // Both outputs start at 99, so every case, the -1 one included, shows that ChangeTiming
        // writes both of them.
        int32_t first = 99, end = 99;
        level->ChangeTiming(c.frame, c.count, c.hold, first, end);
        EXPECT_EQ(Picture(*level), c.after);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
    }

    // Held cells take the run's key with an empty note.
    auto level = MakeLevel("A");
    level->SetCellNote(0, "n");
    int32_t first = 0, end = 0;
    level->ChangeTiming(0, 1, 3, first, end);
    EXPECT_EQ(level->GetCellKey(2), level->GetCellKey(0));
    EXPECT_STREQ(level->GetCellNote(0).c_str(), "n");
    EXPECT_STREQ(level->GetCellNote(2).c_str(), "");
}

TEST_F(DrawingLevelTests, NextDrawingName)
{
    struct Case {
        const char* names;
        const char* next;
    };
    // The next name is one past the largest name read as a number. "12b" reads as 12, giving 13,
    // and "007" reads as 7. Names with no leading digits, or negative ones, count as nothing, so
    // the result is "1". The largest 32-bit value still steps to 2147483648 with no wraparound.
    const Case cases[] = {
        {"", "1"},
        {"1 7", "8"},
        {"abc x", "1"},
        {"12b 3", "13"},
        {"-4", "1"},
        {"007", "8"},
        {"2147483647", "2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        auto level = MakeLevel(c.names);
        EXPECT_STREQ(level->NextDrawingName().c_str(), c.next);
    }
}

TEST_F(DrawingLevelTests, CellQueriesAndExtension)
{
    auto level = MakeLevel("1 2 3");
    // Reads past the end give -1, a null drawing or an empty string. Setting a key at frame 5 of
    // three cells pads frames 3 and 4 with empty cells.
    EXPECT_EQ(level->GetCellKey(5), -1);
    level->SetCellKey(level->GetCellKey(0), 5);
    EXPECT_EQ(Picture(*level), "1 2 3 . . 1");
    EXPECT_EQ(level->GetDrawingAt(9), nullptr);
    EXPECT_STREQ(level->GetCellNote(9).c_str(), "");
    EXPECT_STREQ(level->GetCellFileName(3).c_str(), "");
    // The cell file name joins the level name and the drawing name with a hyphen: frame 1 of the
    // default level gives "Pencil-2".
    EXPECT_STREQ(level->GetCellFileName(1).c_str(), "Pencil-2");

    auto spans = MakeLevel(". A . B .");
    // Trailing empty cells do not count: ". A . B ." spans frames 1 to 3, so both the span and the
    // length are 3.
    EXPECT_EQ(spans->GetExposedSpan(), 3);
    EXPECT_EQ(spans->GetLength(), 3);
    EXPECT_EQ(spans->GetFirstExposedFrame(), 1);
    // The arguments act as an inclusive first and last frame. (2,2) is just the empty frame 2, and
    // (0,1) reaches A. (3,1) has its last frame before its first and reports empty.
    EXPECT_TRUE(spans->IsRangeEmpty(2, 2));
    EXPECT_FALSE(spans->IsRangeEmpty(0, 1));
    EXPECT_TRUE(spans->IsRangeEmpty(3, 1));
    auto empty = MakeLevel(". .");
    // A level with no exposed cell reports its cell count, 2, as the first exposed frame and 0 as
    // the last.
    EXPECT_EQ(empty->GetFirstExposedFrame(), 2);
    EXPECT_EQ(empty->GetLastExposedFrame(), 0);
    EXPECT_EQ(empty->GetExposedSpan(), 0);

    auto runs = MakeLevel("A A B . . A");
    std::vector<int32_t> lengths;
    // Empty cells form runs of their own, and frames 6 to 10, past the end, add nothing: "A A B .
    // . A" gives 2, 1, 2, 1.
    runs->GetRunLengths(0, 10, lengths);
    EXPECT_EQ(lengths, (std::vector<int32_t>{2, 1, 2, 1}));
    EXPECT_EQ(runs->GetCellRunLength(1), 2);
}

TEST_F(DrawingLevelTests, RemoveAndRestoreADrawing)
{
    auto level = MakeLevel("1 2 1");
    const int32_t key = level->GetCellKey(0);
    // The drawing leaves the table, but frames 0 and 2 keep its key, so both read empty. Restoring
    // under that same key brings both back, with the new content 5, as modified and with no file.
    level->RemoveDrawingAt(0);
    // Gone from the table although frame 2 still held its key.
    EXPECT_EQ(Picture(*level), ". 2 .");
    EXPECT_EQ(level->GetCellKey(2), key);

    level->RestoreDrawingAt(0, key, "1", new FxVectorDrawing(5));
    EXPECT_EQ(Picture(*level), "1 2 1");
    EXPECT_EQ(ContentValue(level->GetDrawingAt(2)), 5);
    EXPECT_TRUE(level->GetDrawingAt(0)->IsModified());
    EXPECT_FALSE(level->GetDrawingAt(0)->HasFile());
}

TEST_F(DrawingLevelTests, CloneWithCellsSharesDrawingsAndCopiesPlacement)
{
    auto level = MakeLevel("1 . 2");
    level->SetNote("note");
    level->SetAngle(30);
    level->SetAuxiliaryPointEW(4);
    level->SetStartFrame(6);
    // The clone copies the cells, note, angle and start frame, but its auxiliary point comes back
    // as 0. It shares the drawings, so content set through the original shows in the clone. A
    // clone made without cells has none.
    std::unique_ptr<AS_ClonableBase> base(level->Clone(2002, true));
    auto* clone = dynamic_cast<AS_VectorGraphicLevelObj*>(base.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(Picture(*clone), "1 . 2");
    EXPECT_STREQ(clone->GetNote().c_str(), "note");
    EXPECT_EQ(clone->GetAngle(), 30.0);
    EXPECT_EQ(clone->GetStartFrame(), 6);
    EXPECT_EQ(clone->GetAuxiliaryPointEW(), 0.0);
    EXPECT_STREQ(clone->GetDisplayName().c_str(), "Pencil(1)");

    level->GetDrawingAt(0)->SetDrawing(new FxVectorDrawing(3));
    EXPECT_EQ(ContentValue(clone->GetDrawingAt(0)), 3);

    std::unique_ptr<AS_ClonableBase> bare(level->Clone(2003, false));
    EXPECT_EQ(Picture(static_cast<AS_DrawingLevelObj&>(*bare)), "");
}

TEST_F(DrawingLevelTests, StoredFormRoundTrip)
{
    auto level = MakeLevel("1 . 2 2");
    level->SetCellNote(2, "hold");
    level->SetAngle(12);
    auto archive = NewArchive(DB_Archive::kModeFile);
    // The round trip uses file mode. After reading, each drawing's creator is the read level's
    // shared data.
    archive->WriteObject(level.get());
    const Bytes bytes = WrittenBytes(*archive);

    auto reader = ArchiveOver(bytes, DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
    std::unique_ptr<CPersistentObjBase> object(reader->ReadNewObject());
    auto* read = dynamic_cast<AS_VectorGraphicLevelObj*>(object.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(Picture(*read), "1 . 2 2");
    EXPECT_STREQ(read->GetCellNote(2).c_str(), "hold");
    EXPECT_EQ(read->GetAngle(), 12.0);
    EXPECT_EQ(read->GetKind(), kAS_VectorKind);
    EXPECT_EQ(read->GetDrawingAt(0)->GetCreator(), read->GetSharedData());
}

// ---- copy and paste ----

// Copies `count` cells of a source whose drawings 3 and 5 carry content.
std::unique_ptr<DD_DragSequence> CopyOf(const char* picture, int32_t frame, int32_t count)
{
    // Each source drawing gets content equal to its name times 100, so "3" holds 300. Each cell's
    // note is "n" followed by its frame. CopyCells' result is cast to the sequence type here.
    auto source = MakeLevel(picture, "Src");
    for (const auto& [key, drawing] : source->GetSharedData()->GetDrawings())
        const_cast<AS_DopeSheetDrawingObj&>(drawing).SetDrawing(
            new FxVectorDrawing(std::atoi(drawing.GetName().c_str()) * 100));
    for (int32_t f = 0; f < source->GetCellCount(); ++f)
        source->SetCellNote(f, UT_String::Formatted("n%d", f));
    return std::unique_ptr<DD_DragSequence>(static_cast<DD_DragSequence*>(source->CopyCells(frame, count)));
}

TEST_F(DrawingLevelTests, CopyingCarriesEachDrawingOnce)
{
    // The sequence has one entry per copied frame, null for empty cells. Drawing 3's data travels
    // only with its first cell, frame 1, and the repeat at frame 3 carries none. Drawing 5, at
    // frame 2, carries its own data. The cell name holds the note.
    auto sequence = CopyOf(". 3 5 3 .", 0, 5);
    ASSERT_EQ(sequence->GetCount(), 5);
    EXPECT_EQ(sequence->GetAt(0), nullptr);
    EXPECT_EQ(sequence->GetAt(4), nullptr);
    const auto* first = dynamic_cast<DD_DragFrame*>(sequence->GetAt(1));
    const auto* again = dynamic_cast<DD_DragFrame*>(sequence->GetAt(3));
    ASSERT_TRUE(first && again);
    EXPECT_STREQ(first->GetDrawingName().c_str(), "3");
    EXPECT_STREQ(first->GetCellName().c_str(), "n1");
    EXPECT_TRUE(dynamic_cast<DD_DragDataStore*>(first->GetData()));
    EXPECT_EQ(again->GetData(), nullptr);
    EXPECT_TRUE(dynamic_cast<DD_DragFrame*>(sequence->GetAt(2))->GetData());
}

TEST_F(DrawingLevelTests, PasteNaming)
{
    struct Case {
        const char* what;
        const char* target;
        const char* copied;
        int32_t frame;
        bool keepNames;
        // Judged by the cases, mode 1 inserts and 2 overwrites. 0 inserts only the drawing cells,
        // so each copied empty entry leaves the target cell at its frame in place.
        int32_t mode;
        const char* after;
    };
    const Case cases[] = {
        {"free names are kept", "1 2", "3 5", 2, false, 1, "1 2 3 5"},
        {"a taken name gets one new number for all its cells", "3 9", "3 3 5", 2, false, 1, "3 9 10 10 5"},
        {"keep names reuses the drawing of that name", "3 9", "3 3 5", 2, true, 1, "3 9 3 3 5"},
        {"insert moves later cells down", "1 2", "3", 1, false, 1, "1 3 2"},
        // Names are found ignoring case: "a" would be the shown "A".
        {"a name taken in another case is renumbered", "A", "a", 1, false, 1, "A 1"},
        {"overwrite replaces shown cells", "1 2 3 4", "3 3", 1, false, 2, "1 5 5 4"},
        {"overwrite past the end extends", "1", "3 5", 2, false, 2, "1 . 3 5"},
        {"an empty entry inserts an empty cell", "1 2", "3 . 5", 1, false, 1, "1 3 . 5 2"},
        {"an empty entry leaves an overwritten cell", "1 2 4", "3 . 5", 0, false, 2, "3 2 5"},
        // The empty entry keeps its frame: the cell there stays between.
        {"other modes insert drawing cells only", "1 2", "3 . 5", 1, false, 0, "1 3 2 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A picture of n one-character tokens has 2n-1 characters, so (size+1)/2 gives n: "3 3 5"
        // has five characters, which gives 3. This holds because every case uses one-character
        // names.
        auto sequence = CopyOf(c.copied, 0, static_cast<int32_t>(std::string(c.copied).size() + 1) / 2);
        auto target = MakeLevel(c.target, "Ink");
        // Each case gets a fresh bank, so no name mapping from an earlier case carries over.
        DD_SharedCellsBank bank(2001, "Ink", "Ink");
        EXPECT_TRUE(target->PasteCells(c.frame, sequence->GetCount(), sequence.get(), c.keepNames, c.mode, &bank));
        EXPECT_EQ(Picture(*target), c.after);
    }
}

TEST_F(DrawingLevelTests, PastedCellsTakeContentNotesAndTheMapping)
{
    auto sequence = CopyOf("3 3 5", 0, 3);
    auto target = MakeLevel("3 9", "Ink");
    DD_SharedCellsBank bank(2001, "Ink", "Ink");
    target->PasteCells(2, 3, sequence.get(), false, 1, &bank);
    // Frames 2 and 3 take the copied 300 under the new name 10, and frame 4 takes 500 under 5. The
    // target's own drawing 3 keeps no content, reading -1. Frame 3 gets the note of source frame
    // 1. The bank records 3→10 and 5→5.
    EXPECT_EQ(ContentValue(target->GetDrawingAt(2)), 300);
    EXPECT_EQ(ContentValue(target->GetDrawingAt(4)), 500);
    EXPECT_EQ(ContentValue(target->GetDrawingAt(0)), -1);
    EXPECT_STREQ(target->GetCellNote(3).c_str(), "n1");
    EXPECT_STREQ(bank.GetMapping("3").c_str(), "10");
    EXPECT_STREQ(bank.GetMapping("5").c_str(), "5");
    EXPECT_TRUE(target->GetDrawingAt(2)->IsModified());

    // A second run of the same paste reuses the drawing made by the first.
    auto more = CopyOf("3", 0, 1);
    // The same bank maps 3 to 10 again, so the table stays at four drawings: 3, 9, 10 and 5.
    target->PasteCells(5, 1, more.get(), false, 1, &bank);
    EXPECT_EQ(Picture(*target), "3 9 10 10 5 10");
    EXPECT_EQ(target->GetSharedData()->GetDrawings().size(), 4u);

    // A new paste starts a new map and so makes another drawing.
    DD_SharedCellsBank second(2001, "Ink", "Ink");
    target->PasteCells(6, 1, more.get(), false, 1, &second);
    EXPECT_EQ(Picture(*target), "3 9 10 10 5 10 11");
}

TEST_F(DrawingLevelTests, PasteOfASavedAndReloadedPayload)
{
    auto sequence = CopyOf("3 3", 0, 2);
    auto archive = NewArchive(DB_Archive::kModeFile);
    archive->WriteObject(sequence.get());
    auto reader = ArchiveOver(WrittenBytes(*archive), DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
    std::unique_ptr<CPersistentObjBase> read(reader->ReadNewObject());

    auto target = MakeLevel("", "Ink");
    // The payload, saved and read back in file mode, pastes into an empty level with no bank,
    // keeping its names and its content.
    EXPECT_TRUE(target->PasteCells(0, 2, read.get(), false, 1, nullptr));
    EXPECT_EQ(Picture(*target), "3 3");
    EXPECT_EQ(ContentValue(target->GetDrawingAt(1)), 300);
    // Nothing to paste is reported as such.
    EXPECT_FALSE(target->PasteCells(0, 0, read.get(), false, 1, nullptr));
}

TEST_F(DrawingLevelTests, AssignCellDrawingNameDiscardsTheOldContent)
{
    auto level = MakeLevel("1 2");
    level->GetDrawingAt(1)->SetDrawing(new FxVectorDrawing(2));
    // Frame 0 then reads "2", but its drawing reports itself not loaded, even though the drawing
    // at frame 1 was given content first. A frame past the end adds no cells.
    level->AssignCellDrawingName(0, "2");
    EXPECT_EQ(Picture(*level), "2 2");
    EXPECT_FALSE(level->GetDrawingAt(0)->IsLoaded());
    level->AssignCellDrawingName(5, "7");
    EXPECT_EQ(level->GetCellCount(), 2);
}

TEST_F(DrawingLevelTests, LockAndCollectNames)
{
    auto level = MakeLevel("1 . 2");
    level->SetDrawingLocked(0, true);
    // Frame 1 is empty, and locking it is only required not to fail. "unused" is in the table but
    // shown by no cell, so the collected names are only those the cells show.
    level->SetDrawingLocked(1, true);
    EXPECT_TRUE(level->GetDrawingAt(0)->IsLocked());
    level->CreateDrawing("unused");
    std::set<std::string> names;
    level->CollectUsedDrawingNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"1", "2"}));
}

} // namespace
