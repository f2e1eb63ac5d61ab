// Cell iterators: ranges, moves, and staying valid while levels change.

#include "support/SceneTestSupport.h"

#include "Cells/AS_CommonCellIteratorOb.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a new scene holding three timed levels added in the order A, B, C, and
// keeps that scene's composition order for building iterators. Level A, the first added, is the
// one created with 10, and the whole-scene ends checked below sit at first coordinate 10.
class CellIteratorTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = NewScene(1);
        scene->AddLevel(new FxTimedLevel(scene->NewLevelId(), "A", 10));
        scene->AddLevel(new FxTimedLevel(scene->NewLevelId(), "B", 4));
        scene->AddLevel(new FxTimedLevel(scene->NewLevelId(), "C", 6));
        order = scene->GetDSCompositionOrder();
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
    // A raw pointer fetched from the scene in SetUp; only the scene is held by a unique_ptr here.
    AS_CompositionOrder* order = nullptr;
};

TEST_F(CellIteratorTests, AnEmptyRangeCoversTheWholeScene)
{
    // Equal start and end cells make an empty range, which the iterator widens to the whole scene:
    // from {0,0} to {10,2}. The given cell {3,1} still becomes the current one.
    AS_CellIterator whole(scene.get(), order, {3, 1}, {3, 1});
    EXPECT_EQ(whole.IsDefaultRange(), 1);
    EXPECT_EQ(whole.GetRangeStart(), (AS_CellPos{0, 0}));
    EXPECT_EQ(whole.GetRangeEnd(), (AS_CellPos{10, 2})); // the first free row
    EXPECT_EQ(whole.GetCell(), (AS_CellPos{3, 1}));

    // Distinct corners are kept as given and the iterator starts on the range start. Column 0
    // resolves to level A, whose key is 2001 in this scene.
    AS_CellIterator part(scene.get(), order, {1, 0}, {2, 1});
    EXPECT_EQ(part.IsDefaultRange(), 0);
    EXPECT_EQ(part.GetCell(), (AS_CellPos{1, 0}));
    EXPECT_EQ(part.GetLevelKey(), 2001);
    EXPECT_EQ(part.GetLevelName(), UT_String("A"));
    // Column -1 names no level, so the key reads -1 and the name reads "NoLevel" rather than
    // failing.
    part.SetCell(0, -1);
    EXPECT_EQ(part.GetLevelKey(), -1);
    EXPECT_EQ(part.GetLevelName(), UT_String("NoLevel"));
}

TEST_F(CellIteratorTests, MovesStopAtTheRange)
{
    // The range covers frames 2 to 4 in columns 0 and 1, while the scene itself reaches frame 10
    // and column 2, so bounded and unbounded moves can be told apart.
    AS_CellIterator it(scene.get(), order, {2, 0}, {4, 1});
    using Move = int32_t (AS_CellIterator::*)();
    struct Step {
        Move move;
        int32_t result;
        AS_CellPos after;
    };
    // Bounded moves return 0 and stay put at the range edge. The Unbounded ones step past it, for
    // example to frame 5 or column 2, but still return 0 at the scene edge. NextColumn from {5,0}
    // lands on {2,1}, the range's first frame. PrevColumnFromEnd from {2,2} lands on {4,1}, the
    // range's last frame. GoToSceneEnd keeps the column and jumps to frame 10.
    const Step steps[] = {
        {&AS_CellIterator::PrevFrame, 0, {2, 0}},          {&AS_CellIterator::NextFrame, 1, {3, 0}},
        {&AS_CellIterator::GoToLastFrame, 1, {4, 0}},      {&AS_CellIterator::NextFrame, 0, {4, 0}},
        {&AS_CellIterator::GoToLastFrame, 0, {4, 0}},      {&AS_CellIterator::NextFrameUnbounded, 1, {5, 0}},
        {&AS_CellIterator::NextColumn, 1, {2, 1}},         {&AS_CellIterator::NextLevel, 0, {2, 1}},
        {&AS_CellIterator::NextLevelUnbounded, 1, {2, 2}}, {&AS_CellIterator::NextLevelUnbounded, 0, {2, 2}},
        {&AS_CellIterator::PrevColumnFromEnd, 1, {4, 1}},  {&AS_CellIterator::PrevColumn, 1, {2, 0}},
        {&AS_CellIterator::PrevColumn, 0, {2, 0}},         {&AS_CellIterator::GoToRangeEnd, 1, {4, 1}},
        {&AS_CellIterator::GoToSceneEnd, 1, {10, 1}},      {&AS_CellIterator::GoToFirstFrame, 1, {2, 1}},
        {&AS_CellIterator::PrevFrameUnbounded, 1, {1, 1}}, {&AS_CellIterator::GoToRangeStart, 1, {2, 0}},
        {&AS_CellIterator::PrevLevelUnbounded, 0, {2, 0}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Calls the move through the member-function pointer; the step index in the message shows
        // which table entry failed.
        EXPECT_EQ((it.*steps[i].move)(), steps[i].result) << "step " << i;
        EXPECT_EQ(it.GetCell(), steps[i].after) << "step " << i;
    }
    // A default-constructed iterator has no scene, and GoToSceneEnd reports 0 instead of moving.
    AS_CellIterator none;
    EXPECT_EQ(none.GoToSceneEnd(), 0);
}

TEST_F(CellIteratorTests, WalkingARangeVisitsEveryCellColumnByColumn)
{
    AS_CellIterator it(scene.get(), order, {1, 0}, {2, 1});
    it.GoToRangeStart();
    std::vector<AS_CellPos> visited{it.GetCell()};
    // NextFrame is tried first, and NextColumn only when the column's frames are used up.
    // NextColumn resets to the range's first frame, so the walk goes column by column. It ends
    // when both moves return 0.
    while (it.NextFrame() || it.NextColumn())
        visited.push_back(it.GetCell());
    EXPECT_EQ(visited, (std::vector<AS_CellPos>{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
}

TEST_F(CellIteratorTests, RemovingTheLastShownLevelRevalidatesTheCurrentCell)
{
    // The observing iterator reacts to dope sheet updates passed to OnDopeSheetUpdate.
    AS_CommonCellIteratorOb it(scene.get(), order, {1, 1}, {3, 2});
    // The current cell is put in column 2, the column that level C (key 2003) fills before it is
    // removed.
    it.SetCell(5, 2);
    scene->RemoveLevel(2003, 0);
    AS_DopeSheetUpdateData record;
    record.kind = AS_DopeSheetUpdateData::kCells;
    it.OnDopeSheetUpdate(record); // other kinds are ignored
    EXPECT_EQ(it.GetCell(), (AS_CellPos{5, 2}));
    record.kind = AS_DopeSheetUpdateData::kLevels;
    // A level update pulls the current column back to the last one left (2 becomes 1) and resets
    // the range to the whole, now smaller, scene.
    it.OnDopeSheetUpdate(record);
    EXPECT_EQ(it.GetCell(), (AS_CellPos{5, 1}));
    EXPECT_EQ(it.IsDefaultRange(), 1);
    EXPECT_EQ(it.GetRangeEnd(), (AS_CellPos{10, 1}));
}

TEST_F(CellIteratorTests, SetWholeSceneKeepsTheFlag)
{
    AS_CellIterator it(scene.get(), order, {1, 1}, {3, 2});
    // With 0 the cell goes to the scene end {10,2}; with 1 it goes to the scene start {0,0}.
    // Either way the default-range flag is left as the constructor set it.
    it.SetWholeScene(0);
    EXPECT_EQ(it.GetCell(), (AS_CellPos{10, 2}));
    EXPECT_EQ(it.IsDefaultRange(), 0);
    it.SetWholeScene(1);
    EXPECT_EQ(it.GetCell(), (AS_CellPos{0, 0}));
    EXPECT_EQ(it.IsInRange(), 1);
}

} // namespace
