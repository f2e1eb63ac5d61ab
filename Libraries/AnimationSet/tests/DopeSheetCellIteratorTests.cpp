// Drawing queries of cell iterators over a scene with drawing columns, a
// sound column, and positions outside both.

#include "support/DrawingLevelTestSupport.h"
#include "support/SceneTestSupport.h"

#include "Cells/AS_DopeSheetCellIterator.h"

#include <gtest/gtest.h>

namespace {

// Every cell reference found must carry this scene id.
constexpr int32_t kSceneId = 7;

class DopeSheetCellIteratorTests : public ::testing::Test {
protected:
    // Column 0 is Pencil, "A A B B . C C" with frame 4 empty; column 1 is a sound column; column 2
    // is Ink, ". . . D". The levels are released to AddLevel, and pencil and ink are kept to
    // inspect the levels afterwards.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        scene = NewScene(kSceneId);
        pencil = MakeLevel("A A B B . C C", "Pencil", scene->NewLevelId()).release();
        scene->AddLevel(pencil);
        scene->AddLevel(new FxSoundLevel(scene->NewLevelId(), new AS_CommonSoundLevel("Voice")));
        ink = MakeLevel(". . . D", "Ink", scene->NewLevelId()).release();
        scene->AddLevel(ink);
        order = scene->GetDSCompositionOrder();
    }

    // An iterator over the whole scene with the default range, placed on one cell.
    AS_DopeSheetCellIterator At(int32_t frame, int32_t column) const
    {
        AS_DopeSheetCellIterator it(scene.get(), order);
        it.SetCell(frame, column);
        return it;
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
    AS_CompositionOrder* order = nullptr;
    AS_VectorGraphicLevelObj* pencil = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
};

// Gives "null" for no drawing, so results compare directly with the table's strings.
std::string NameOf(const AS_DopeSheetDrawingObj* drawing) { return drawing ? drawing->GetName().str() : "null"; }

TEST_F(DopeSheetCellIteratorTests, QueriesOfTheCurrentCell)
{
    ASSERT_EQ(order->GetCount(), 3);
    struct Case {
        AS_CellPos cell;
        const char* drawing; // "null" for none
        const char* cellName;
    };
    // Empty cells and frames before or past a level's cells give no drawing and an empty name. The
    // sound column and the columns outside, 3 and -1, give "NoLevel".
    const Case cases[] = {
        {{0, 0}, "A", "Pencil-A"},  {{3, 0}, "B", "Pencil-B"},    {{4, 0}, "null", ""},
        {{20, 0}, "null", ""},      {{-1, 0}, "null", ""},        {{0, 1}, "null", "NoLevel"},
        {{3, 2}, "D", "Ink-D"},     {{0, 2}, "null", ""},         {{0, 3}, "null", "NoLevel"},
        {{0, -1}, "null", "NoLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.cell.frame << "," << c.cell.level);
        const AS_DopeSheetCellIterator it = At(c.cell.frame, c.cell.level);
        EXPECT_EQ(NameOf(it.GetDrawing()), c.drawing);
        EXPECT_EQ(it.GetCellName().str(), c.cellName);
        EXPECT_EQ(it.HasDrawing(), it.GetDrawing() ? 1 : 0); // whole scene: the current cell only

        // The reference is prefilled with -5 so the test can tell whether GetCellRef wrote to it.
        AS_CellRef ref{-5, -5, -5};
        const int32_t found = it.GetCellRef(ref);
        EXPECT_EQ(found, it.GetDrawing() ? 1 : 0);
        if (!found) {
            EXPECT_EQ(ref.drawingKey, -5); // left alone
            continue;
        }
        EXPECT_EQ(ref.sceneId, kSceneId);
        EXPECT_EQ(ref.levelId, it.GetLevelKey());
        // The reference must lead back through the scene to the same drawing.
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene->FindLevel(ref.levelId));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(NameOf(level->GetDrawingByKey(ref.drawingKey)), c.drawing);
    }
}

TEST_F(DopeSheetCellIteratorTests, HasDrawingWalksAChosenRangeFromTheCurrentCell)
{
    struct Case {
        AS_CellPos start, end, current;
        int32_t expected;
    };
    // HasDrawing searches from the current cell up to the range end, and the range start plays no
    // part.
    const Case cases[] = {
        {{1, 1}, {3, 2}, {1, 1}, 1}, // from the sound column into Ink's frame 3
        {{1, 1}, {2, 2}, {1, 1}, 0}, // Ink is empty up to frame 2
        {{0, 0}, {4, 1}, {4, 0}, 0}, // Pencil's empty frame 4, then the sound column
        {{0, 0}, {5, 0}, {4, 0}, 1}, // Pencil's frame 5
        {{0, 0}, {6, 2}, {2, 2}, 1}, // starts in Ink on its empty frames
        {{0, 0}, {1, 0}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        AS_DopeSheetCellIterator it;
        it.Set(scene.get(), order, c.start, c.end, c.current);
        EXPECT_EQ(it.HasDrawing(), c.expected) << "from " << c.current.frame << "," << c.current.level;
        EXPECT_EQ(it.GetCell(), c.current); // the walk is on a copy
    }
    // A whole-scene range looks at the current cell only, though later
    // cells have drawings.
    EXPECT_EQ(At(4, 0).HasDrawing(), 0);
}

TEST_F(DopeSheetCellIteratorTests, DrawingChangesSkipEmptyCellsAndLandOnARunStart)
{
    struct Case {
        int32_t from;
        int32_t (AS_DopeSheetCellIterator::*move)();
        int32_t result;
        int32_t to;
    };
    // From 0, next lands on 2, the start of the B run. From the empty frame 4, next lands on 5.
    // From 5 there is no later run, so it fails and stays put. Backward from inside the C run (6,
    // 5) or from the empty frame 4, prev lands on 2; from 20 it lands on 5.
    const auto next = &AS_DopeSheetCellIterator::NextDrawingChange;
    const auto prev = &AS_DopeSheetCellIterator::PrevDrawingChange;
    // Pencil: A A B B . C C
    const Case cases[] = {
        {0, next, 1, 2}, {2, next, 1, 5}, {4, next, 1, 5}, {5, next, 0, 5}, {20, next, 0, 20},
        {6, prev, 1, 2}, {5, prev, 1, 2}, {4, prev, 1, 2}, {3, prev, 1, 0}, {1, prev, 0, 1},
        {20, prev, 1, 5}, {-1, prev, 0, -1},
    };
    for (const Case& c : cases) {
        AS_DopeSheetCellIterator it = At(c.from, 0);
        EXPECT_EQ((it.*c.move)(), c.result) << "from " << c.from;
        EXPECT_EQ(it.GetFrame(), c.to) << "from " << c.from;
    }

    // The range end bounds the forward search; the range start does not bound
    // the backward one.
    AS_DopeSheetCellIterator ranged;
    // Range end 4 hides the C run at 5, so the forward search fails while the backward one still
    // reaches frame 0.
    ranged.Set(scene.get(), order, {2, 0}, {4, 0}, {2, 0});
    EXPECT_EQ(ranged.NextDrawingChange(), 0);
    EXPECT_EQ(ranged.PrevDrawingChange(), 1);
    EXPECT_EQ(ranged.GetFrame(), 0);

    // On the sound column and an outside column, both searches fail and the frame stays 0.
    for (AS_CellPos other : {AS_CellPos{0, 1}, AS_CellPos{0, 3}}) {
        AS_DopeSheetCellIterator it = At(other.frame, other.level);
        EXPECT_EQ(it.NextDrawingChange(), 0);
        EXPECT_EQ(it.PrevDrawingChange(), 0);
        EXPECT_EQ(it.GetFrame(), 0);
    }
}

TEST_F(DopeSheetCellIteratorTests, MakeDrawingFillsTheCurrentCell)
{
    // Frame 4 is Pencil's empty cell, and the new drawing there is named "1".
    AS_DopeSheetCellIterator it = At(4, 0);
    AS_DopeSheetDrawingObj* made = it.MakeDrawing();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, it.GetDrawing());
    EXPECT_EQ(Picture(*pencil), "A A B B 1 C C");

    // Beyond the cells the level grows to the frame.
    it.SetCell(9, 0);
    EXPECT_EQ(NameOf(it.MakeDrawing()), "2");
    EXPECT_EQ(Picture(*pencil), "A A B B 1 C C . . 2");

    // The sound column, an outside column and a negative frame all give null and leave both levels
    // untouched.
    for (AS_CellPos other : {AS_CellPos{0, 1}, AS_CellPos{0, 3}, AS_CellPos{-1, 0}}) {
        it.SetCell(other.frame, other.level);
        EXPECT_EQ(it.MakeDrawing(), nullptr);
    }
    EXPECT_EQ(Picture(*pencil), "A A B B 1 C C . . 2");
    EXPECT_EQ(Picture(*ink), ". . . D");
}

TEST_F(DopeSheetCellIteratorTests, BuiltFromAPlainIterator)
{
    // The converted iterator keeps the plain one's explicit range, so it is not the default range,
    // and its current cell is the range start, Pencil's "A" at frame 0.
    const AS_CellIterator plain(scene.get(), order, {0, 0}, {3, 2});
    AS_DopeSheetCellIterator it(plain);
    EXPECT_EQ(it.GetRangeEnd(), (AS_CellPos{3, 2}));
    EXPECT_EQ(it.IsDefaultRange(), 0);
    EXPECT_EQ(NameOf(it.GetDrawing()), "A");
}

} // namespace
