// Where the cells of the drag under way stand after drops inserted cells.

#include "Drop/DD_DraggedCells.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Span = DD_DraggedCells::Span;

// DD_DraggedCells keeps its drag in static state, so each test ends the drag and leaves none
// behind for the next.
class DraggedCellsTests : public ::testing::Test {
protected:
    void TearDown() override { DD_DraggedCells::End(); }
};

TEST_F(DraggedCellsTests, InsertionsMoveTheCellsAtOrBelowThem)
{
    const struct {
        const char* what;
        int32_t scene, level, frame, count;
        std::vector<Span> spans;
    } cases[] = {
        {"above", 1, 7, 2, 3, {{7, 8, 10}, {8, 5, 7}}},
        {"at the first dragged frame", 1, 7, 5, 2, {{7, 7, 9}, {8, 5, 7}}},
        {"between dragged frames", 1, 7, 6, 4, {{7, 5, 5}, {7, 10, 11}, {8, 5, 7}}},
        {"below", 1, 7, 8, 3, {{7, 5, 7}, {8, 5, 7}}},
        {"another level", 1, 9, 0, 3, {{7, 5, 7}, {8, 5, 7}}},
        {"another scene", 2, 7, 0, 3, {{7, 5, 7}, {8, 5, 7}}},
        {"nothing inserted", 1, 7, 0, 0, {{7, 5, 7}, {8, 5, 7}}},
        {"past the last frame", 1, 7, 0, INT32_MAX, {{7, INT32_MAX, INT32_MAX}, {8, 5, 7}}},
    };
    // Each span is {level, first frame, last frame}. Inserting 4 frames at 6 splits {7,5,7} into
    // 5..5 and 10..11, because 6 and 7 move down by 4. A count of INT32_MAX pushes the frames to
    // INT32_MAX and no further.
    for (const auto& c : cases) {
        DD_DraggedCells::Begin(1, {{7, 5, 7}, {8, 5, 7}});
        DD_DraggedCells::NoteInserted(c.scene, c.level, c.frame, c.count);
        EXPECT_EQ(DD_DraggedCells::GetSpans(), c.spans) << c.what;
    }
}

TEST_F(DraggedCellsTests, OnlyADragUnderWayIsMoved)
{
    DD_DraggedCells::Begin(4, {{7, 5, 7}});
    EXPECT_TRUE(DD_DraggedCells::IsActive());
    EXPECT_EQ(DD_DraggedCells::GetSceneId(), 4);
    DD_DraggedCells::End();
    // After End, notices of inserted cells change nothing and the spans are gone.
    DD_DraggedCells::NoteInserted(4, 7, 0, 3);
    EXPECT_FALSE(DD_DraggedCells::IsActive());
    EXPECT_TRUE(DD_DraggedCells::GetSpans().empty());
}

} // namespace
