/*
 * These tests cover a media-link level's runs: each covers frames [first, end) and shows the media
 * from frame offset on. Pieces flattens the runs into (first, end, offset) tuples so a whole
 * layout can be compared at once. The fixture makes a level filed with one manager. Link attaches
 * a new FxLengthMedia, built with 50, for a path, and returns how many frames the run got. The
 * tests trace linking, labels, deleting, inserting, copying and pasting, moving the start frame,
 * and saving through the manager.
 */
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Project/AS_MediaManager.h"
#include "Store/DD_DragDataStore.h"
#include "support/LevelTestSupport.h"
#include "support/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// first, end, offset
using Piece = std::tuple<uint32_t, uint32_t, uint32_t>;

std::vector<Piece> Pieces(const AS_MediaLinkLevelObj& level)
{
    std::vector<Piece> pieces;
    for (const DD_MediaLinkSegment& run : level.GetRuns())
        pieces.emplace_back(run.first, run.end, run.offset);
    return pieces;
}

class MediaLinkLevelTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        RegisterMediaFixtures();
        m_level.reset(AS_CreateMediaLinkLevel(UT_String("Link"), 3001));
        m_level->SetMediaManager(&m_manager);
    }

    int32_t Link(AS_MediaLinkLevelObj& level, int32_t first, int32_t end, const char* path = "/m/walk.zvx")
    {
        return level.LinkMediaObject(new FxLengthMedia(UT_String(path), 50), first, end);
    }

    AS_MediaManager m_manager;
    std::unique_ptr<AS_MediaLinkLevelObj> m_level;
};

TEST_F(MediaLinkLevelTests, LinkingStopsAtTheNextRun)
{
    ASSERT_EQ(Link(*m_level, 30, 35), 5);
    // With no end given, the run stops where the run at 30 begins, so it covers 10 to 30: 20
    // frames.
    EXPECT_EQ(Link(*m_level, 10, -1), 20);
    // Frame 12 already lies inside a run, so nothing is linked.
    EXPECT_EQ(Link(*m_level, 12, -1), 0);
    // Media built with 0 frames links nothing.
    EXPECT_EQ(m_level->LinkMediaObject(new FxLengthMedia(UT_String("/m/empty.mov"), 0), 50, -1), 0);
    EXPECT_EQ(Pieces(*m_level), (std::vector<Piece>{{10, 30, 0}, {30, 35, 0}}));
    // One media object for both runs.
    EXPECT_EQ(m_manager.GetMedia().size(), 1u);
    // Frames 10 through 34 are exposed: 20 + 5 = 25.
    EXPECT_EQ(m_level->GetExposedSpan(), 25);
}

TEST_F(MediaLinkLevelTests, RunLabels)
{
    ASSERT_EQ(Link(*m_level, 10, 30), 20);
    // Frames 7 to 12 are removed and the gap is kept. The run loses its first three frames, 10 to
    // 12, so it starts at 13 with offset 3.
    m_level->DeleteCells(7, 6, true); // [13, 30) offset 3
    ASSERT_EQ(Pieces(*m_level), (std::vector<Piece>{{13, 30, 3}}));
    UT_String label;
    struct Case {
        int32_t frame;
        bool found;
        const char* label;
    } cases[] = {{13, true, "walk.zvx"}, {14, true, "| 5"}, {17, true, "| 8"}, {30, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_level->GetRunLabelAt(c.frame, label), c.found) << c.frame;
        EXPECT_EQ(label, c.label) << c.frame;
    }
}

TEST_F(MediaLinkLevelTests, DeletionTable)
{
    struct Case {
        int32_t frame, count;
        bool keepGap;
        // Each case starts from [0, 10) and [12, 40). For {5, 10, false}, frames 5 to 14 go. The
        // second run loses 12 to 14, so its offset is 3, and it moves back 10 to [5, 30). With the
        // gap kept it stays at [15, 40).
        std::vector<Piece> result;
    } cases[] = {
        {5, 10, false, {{0, 5, 0}, {5, 30, 3}}},
        {5, 10, true, {{0, 5, 0}, {15, 40, 3}}},
        {2, 3, false, {{0, 2, 0}, {2, 7, 5}, {9, 37, 0}}},
        {0, 40, false, {}},
        // The runs meet but do not continue each other's media frames.
        {10, 2, false, {{0, 10, 0}, {10, 38, 0}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(UT_String("L"), 1));
        level->SetMediaManager(&m_manager);
        ASSERT_EQ(Link(*level, 0, 10), 10);
        ASSERT_EQ(Link(*level, 12, 40), 28);
        level->DeleteCells(c.frame, c.count, c.keepGap);
        EXPECT_EQ(Pieces(*level), c.result) << c.frame << " " << c.count << " " << c.keepGap;
    }
}

TEST_F(MediaLinkLevelTests, InsertionSplitsAndPastingMerges)
{
    ASSERT_EQ(Link(*m_level, 10, 30), 20);
    // Inserting 5 frames at 20 splits [10, 30) into [10, 20) and [25, 35). The second piece keeps
    // its place in the media with offset 10.
    m_level->InsertCells(20, true, 5, false);
    ASSERT_EQ(Pieces(*m_level), (std::vector<Piece>{{10, 20, 0}, {25, 35, 10}}));

    std::unique_ptr<CPersistentObjBase> payload(m_level->CopyCells(25, 10));
    std::unique_ptr<AS_MediaLinkLevelObj> other(AS_CreateMediaLinkLevel(UT_String("Other"), 3002));
    other->SetMediaManager(&m_manager);
    ASSERT_EQ(Link(*other, 10, 20), 10);
    struct Case {
        int32_t mode;
        std::vector<Piece> result;
    } cases[] = {{2, {{10, 30, 0}}}, {1, {{10, 30, 0}, {30, 40, 0}}}};
    // The pasted piece starts at media frame 10, exactly where the other level's run [10, 20)
    // stops. Both use the manager's one media for the path, so they join into [10, 30).
    ASSERT_TRUE(other->PasteCells(20, 10, payload.get(), false, cases[0].mode, nullptr));
    EXPECT_EQ(Pieces(*other), cases[0].result);

    // The run that ends exactly at the copied range counts, but empty.
    std::unique_ptr<CPersistentObjBase> edge(m_level->CopyCells(20, 5));
    // Rewind comes before the read so that the first value written, the run count, is read.
    auto* store = static_cast<DD_DragDataStore*>(edge.get());
    store->Rewind();
    uint32_t count = 0;
    store->GetArchive() >> count;
    EXPECT_EQ(count, 1u);
}

TEST_F(MediaLinkLevelTests, StartFrameMovesEveryRun)
{
    ASSERT_EQ(Link(*m_level, 10, 20), 10);
    ASSERT_EQ(Link(*m_level, 30, 40), 10);
    struct Case {
        double start;
        std::vector<Piece> result;
    } cases[] = {{100, {{100, 110, 0}, {120, 130, 0}}}, {5.9, {{5, 15, 0}, {25, 35, 0}}}};
    for (const Case& c : cases) {
        m_level->SetStartFrame(c.start);
        EXPECT_EQ(Pieces(*m_level), c.result) << c.start;
    }
}

TEST_F(MediaLinkLevelTests, StoredRunsShareTheManagersMedia)
{
    ASSERT_EQ(Link(*m_level, 10, 20), 10);
    ASSERT_EQ(Link(*m_level, 30, 40, "/m/rain.mov"), 10);
    auto archive = NewArchive(DB_Archive::kModeFile);
    // The manager is saved before the level and read back in the same order, and the new manager
    // is set on the level only after loading.
    m_manager.Save(*archive);
    m_level->Save(*archive);
    auto reader = ArchiveOver(WrittenBytes(*archive), DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
    AS_MediaManager manager;
    manager.Load(*reader);
    AS_MediaLinkLevelObj level;
    level.Load(*reader);
    level.SetMediaManager(&manager);
    EXPECT_EQ(Pieces(level), Pieces(*m_level));
    ASSERT_EQ(manager.GetMedia().size(), 2u);
    // The loaded run holds the very media object the loaded manager holds, not a copy of it.
    EXPECT_EQ(level.GetRuns()[0].media.Get(), manager.GetMedia()[0].Get());
    EXPECT_EQ(level.GetRuns()[1].GetDisplayName(), "rain.mov");
}

} // namespace
