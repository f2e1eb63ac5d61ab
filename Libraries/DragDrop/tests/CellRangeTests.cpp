// The five words every drop receiver answers and every cell command reads.

#include "Drop/DS_CellRange.h"

#include <gtest/gtest.h>

namespace {

struct Words {
    int32_t copy, move, link, mode, removal;
};

void ExpectWords(const DS_CellRange& range, Words w, const char* what)
{
    EXPECT_EQ(range.copy, w.copy) << what;
    EXPECT_EQ(range.move, w.move) << what;
    EXPECT_EQ(range.link, w.link) << what;
    EXPECT_EQ(range.mode, w.mode) << what;
    EXPECT_EQ(range.removal, w.removal) << what;
}

TEST(CellRangeTests, ResetKeepsTheRemovalAndTheMakersSetOneOperation)
{
    DS_CellRange fresh;
    fresh.Reset(5);
    ExpectWords(fresh, {0, 0, 0, 5, 1}, "default then Reset(5)");

    // A value that deletes and closes the gap keeps doing so after a Reset.
    DS_CellRange closing(1, 1, 1);
    closing.removal = 0;
    closing.Reset(2);
    ExpectWords(closing, {0, 0, 0, 2, 0}, "Reset on a closing removal");

    ExpectWords(DS_CellRange::MakeCopy(), {1, 0, 0, 1, 1}, "MakeCopy");
    ExpectWords(DS_CellRange::MakeMove(), {0, 1, 0, 1, 1}, "MakeMove");

    // Set restores placement and removal, so a drag source reads "nothing
    // moved" from Set(0, 0, 0).
    DS_CellRange reused = closing;
    reused.Set(0, 0, 0);
    EXPECT_EQ(reused, DS_CellRange());
}

} // namespace
