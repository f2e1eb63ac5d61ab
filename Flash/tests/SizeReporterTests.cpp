// The export's size report: where reported bits are counted and the order
// the report is printed in.

#include "Export/FL_SizeReporter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// Item 0 exists from construction as the "other" item, and parent 0 makes an item top-level rather
// than a child of it, so item 0 keeps only its own 16 bits. A report adds to the item, each of its
// ancestors and the total: 40 at the level and 8 at the frame give the frame and the scene 48, and
// with the 16 the total is 64. Depth counts from a top-level item at 1 to the level at 3.
TEST(SizeReporter, BitsCountForTheItemItsAncestorsAndTheTotal)
{
    FL_SizeReporter report;
    ASSERT_EQ(report.GetItemCount(), 1u);
    EXPECT_EQ(report.GetItem(0).name.str(), UT_String::Localized("FL_ItemOther").str());
    const int scene = report.AddItem("Scene 1", 0);
    const int frame = report.AddItem("Frame 1", scene);
    const int level = report.AddItem("Level A", frame);
    report.Report(0, 16);
    report.Report(level, 40);
    report.Report(frame, 8);
    EXPECT_EQ(report.GetItem(0).bits, 16u);
    EXPECT_EQ(report.GetItem(level).bits, 40u);
    EXPECT_EQ(report.GetItem(frame).bits, 48u);
    EXPECT_EQ(report.GetItem(scene).bits, 48u);
    EXPECT_EQ(report.GetTotalBits(), 64u);
    EXPECT_EQ(report.GetDepth(scene), 1);
    EXPECT_EQ(report.GetDepth(level), 3);
}

TEST(SizeReporter, CountsPastFourGigabitsDoNotWrap)
{
    FL_SizeReporter report;
    const int scene = report.AddItem("Scene 1", 0);
    const int frame = report.AddItem("Frame 1", scene);
    // Three reports of INT_MAX make about 6.4 billion bits, beyond 32-bit unsigned range.
    for (int i = 0; i < 3; ++i)
        report.Report(frame, INT_MAX);
    // The expected sum is worked out in 64 bits so the comparison itself does not wrap.
    const uint64_t expected = 3ull * uint64_t(INT_MAX);
    EXPECT_EQ(report.GetTotalBits(), expected);
    EXPECT_EQ(report.GetItem(scene).bits, expected);
    EXPECT_EQ(report.GetItem(frame).bits, expected);
}

TEST(SizeReporter, WhilePinnedEverythingCountsForThePinnedItem)
{
    FL_SizeReporter report;
    const int scene = report.AddItem("Scene 1", 0);
    const int media = report.AddItem("Movie", scene);
    // While an item is pinned, AddItem adds nothing and returns the pinned index, whatever parent
    // it is given, so the count stays at other, scene and media.
    report.PinItem(media);
    EXPECT_EQ(report.AddItem("inner frame", media), media);
    EXPECT_EQ(report.AddItem("other scene", 0), media);
    EXPECT_EQ(report.GetItemCount(), 3u);
    report.UnpinItem();
    // After UnpinItem, items are added again, taking the next index, 3.
    EXPECT_EQ(report.AddItem("Scene 2", 0), 3);
}

TEST(SizeReporter, SortWalksTheTreeWithTheOtherItemLast)
{
    FL_SizeReporter report;
    const int s1 = report.AddItem("s1", 0);
    const int s2 = report.AddItem("s2", 0);
    const int s1f1 = report.AddItem("s1f1", s1);
    const int s2f1 = report.AddItem("s2f1", s2);
    const int s1f2 = report.AddItem("s1f2", s1);
    report.AddItem("s1f1l", s1f1);
    report.Report(s1f2, 10);
    report.Report(s2f1, 7);
    report.Report(0, 1);
    // Sort lays the items out depth first, each parent before its children in the order they were
    // added, moves the other item last and renumbers the parents: s1f1 points to index 0 and s2f1
    // to index 4. Bits stay with their items: s1 has s1f2's 10, s2 has 7 and other has 1, 18 in
    // all.
    report.Sort();
    std::vector<std::string> names;
    std::vector<int> depths;
    std::vector<uint64_t> bits;
    for (int i = 0; i < int(report.GetItemCount()); ++i) {
        names.push_back(report.GetItem(i).name.str());
        depths.push_back(report.GetDepth(i));
        bits.push_back(report.GetItem(i).bits);
    }
    const std::string other = UT_String::Localized("FL_ItemOther").str();
    EXPECT_EQ(names, (std::vector<std::string>{"s1", "s1f1", "s1f1l", "s1f2", "s2", "s2f1", other}));
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 2, 1, 2, 1})) << "the first scene's children keep their parent";
    EXPECT_EQ(bits, (std::vector<uint64_t>{10, 0, 0, 10, 7, 7, 1}));
    EXPECT_EQ(report.GetItem(1).parent, 0);
    EXPECT_EQ(report.GetItem(5).parent, 4);
    EXPECT_EQ(report.GetTotalBits(), 18u);
}
