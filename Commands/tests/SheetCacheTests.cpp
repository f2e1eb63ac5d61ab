// The exposure sheet's cell queue and its drawing thumbnails.

#include "SheetCaches/DS_CellQueue.h"
#include "SheetCaches/DS_ThumbnailCache.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"
#include "Shared/AS_DrawingObjCreator.h"
#include "Images/NSObjectHolder.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Flattens the queue, front to back, into (level, frame) pairs.
std::vector<std::pair<int, int>> SheetCacheTests_Queue(const DS_CellQueue& q)
{
    std::vector<std::pair<int, int>> out;
    for (const DS_QueuedCell& c : q.GetQueue())
        out.push_back({c.levelId, c.frame});
    return out;
}

TEST(CellQueue, KnownAndUnknownCellsQueueDifferently)
{
    DS_CellQueue q;
    // Unknown cells are appended but stay unknown; with only-if-clear they
    // are not queued at all.
    q.Queue(7, 1, 0, 1);
    q.Queue(7, 2, 1, 0);
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{7, 1}}));
    // A cell never given a flag reads -1, even while it is queued.
    EXPECT_EQ(q.GetFlag(7, 1), -1);

    q.SetFlag(3, 4, 0);
    q.Queue(3, 4, 0, 0);
    q.Queue(3, 4, 0, 1);
    q.Queue(3, 4, 1, 1); // flagged: only-if-clear refuses
    // Queued twice, (3, 4) ends up at both ends of the queue, and queueing sets its flag to 1.
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{3, 4}, {7, 1}, {3, 4}}));
    EXPECT_EQ(q.GetFlag(3, 4), 1);

    q.Done(3, 4);
    // Done drops every queue entry for the cell but leaves its flag at 1.
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_EQ(q.GetFlag(3, 4), 1);

    DS_QueuedCell out{99, 99};
    q.Clear();
    // On an empty queue, Front gives 0 and leaves out untouched, so both fields stay 99.
    EXPECT_EQ(q.Front(out), 0);
    EXPECT_EQ(out.frame, 99);
    EXPECT_EQ(out.levelId, 99);
}

TEST(CellQueue, FlagsFollowQueueingAndUnqueueing)
{
    DS_CellQueue q;
    // Known cells come back in level, then frame order.
    q.SetFlag(2, 9, 0);
    q.SetFlag(1, 5, 0);
    q.SetFlag(2, 3, 1);
    q.SetFlag(1, 8, 0);
    q.QueueUnflagged();
    // QueueUnflagged takes only the flag-0 cells, sorted by level then frame; (2, 3), flagged 1,
    // is skipped.
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{1, 5}, {1, 8}, {2, 9}}));
    EXPECT_EQ(q.GetFlag(1, 5), 1);

    q.Queue(1, 5, 0, 0);
    q.Unqueue(DS_QueuedCell{5, 1});
    // DS_QueuedCell{5, 1} names level 1, frame 5, as the result shows; only the earlier of the two
    // entries goes, yet the flag drops to 0.
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{1, 8}, {2, 9}, {1, 5}}));
    EXPECT_EQ(q.GetFlag(1, 5), 0);

    q.UnqueueLevel(1);
    EXPECT_EQ(SheetCacheTests_Queue(q), (std::vector<std::pair<int, int>>{{2, 9}}));
    // UnqueueLevel drops the level's entries without clearing their flags, unlike Unqueue.
    EXPECT_EQ(q.GetFlag(1, 8), 1);

    q.Queue(6, 6, 0, 0); // unknown: queued, not known
    q.ClearQueue();
    EXPECT_TRUE(q.GetQueue().empty());
    EXPECT_EQ(q.GetFlag(2, 9), 0);
    // After ClearQueue, every cell read here is 0, even (6, 6), which was queued while unknown.
    EXPECT_EQ(q.GetFlag(6, 6), 0);
    DS_QueuedCell out;
    EXPECT_EQ(q.Front(out), 0);
    q.Queue(6, 6, 0, 0);
    // A non-empty queue makes Front give 1 and fill out.
    EXPECT_EQ(q.Front(out), 1);
    EXPECT_EQ(out.levelId, 6);
}

struct SheetCacheTests_Drawer
{
    // calls counts invocations of the draw callback; sizes keeps the last colour, width and
    // height.
    int calls = 0;
    std::vector<int> sizes;
};

// Drawings whose files exist but whose reading throws `fail`.
class SheetCacheTests_FailingFiles final : public AS_DrawingObjCreator {
public:
    explicit SheetCacheTests_FailingFiles(std::function<void()> fail) : m_fail(std::move(fail)) {}
    GR_DrawingObj* CreateDrawingObject() override { return new GR_VectorDrawingObj(); }
    // Always reports the file as present, so reading is attempted and LoadDrawing throws.
    bool DrawingFileExists(const UT_String&) override { return true; }
    void LoadDrawing(GR_DrawingObj&, const UT_String&) override { m_fail(); }
    void SaveDrawing(const GR_DrawingObj&, const UT_String&) override {}
    UT_String GetFilePrefix() override { return "Ink"; }
    bool RemoveDrawingFile(const UT_String&) override { return true; }

private:
    std::function<void()> m_fail;
};

// A drawing that is in its file, not loaded, as a project open leaves it.
void SheetCacheTests_DrawingInItsFile(AS_DopeSheetDrawingObj& drawing, AS_DrawingObjCreator& files)
{
    AS_DopeSheetDrawingObj saved;
    // Saved with key 1002 through this creator, so that loading gives a drawing that has a file.
    saved.Init(1002, &files);
    saved.SetDrawing(new GR_VectorDrawingObj());
    auto* file = new CMemFile();
    DB_Archive archive(file, DB_Archive::kModeFile);
    saved.Save(archive);
    // Save and Load share one archive, so the file is rewound before reading.
    file->Seek(0, CFile::kBegin);
    drawing.Load(archive);
    drawing.SetCreator(&files);
}

// Whatever a drawing's reading throws, the sheet shows an empty cell.
TEST(ThumbnailCache, ADrawingThatCannotBeReadShowsEmpty)
{
    const std::vector<std::function<void()>> failures = {
        [] { throw DB_Exception(UT_String("damaged")); },
        [] { throw CFileException(EISDIR, "/p/Scene-001/Drawing/Ink-1.zvd"); },
    };
    for (const auto& fail : failures) {
        SheetCacheTests_FailingFiles files(fail);
        AS_DopeSheetDrawingObj drawing;
        SheetCacheTests_DrawingInItsFile(drawing, files);
        ASSERT_TRUE(drawing.HasFile());
        bool hasContent = true;
        int32_t stamp = -1;
        // ContentStamp must swallow each exception, give stamp 0 and no content, and leave the
        // drawing's file in place.
        EXPECT_NO_THROW(stamp = DS_ThumbnailCache::ContentStamp(&drawing, &hasContent));
        EXPECT_EQ(stamp, 0);
        EXPECT_FALSE(hasContent);
        EXPECT_TRUE(drawing.HasFile());
    }
}

TEST(CellQueue, CountsTheCellsItKnowsAsNotQueued)
{
    DS_CellQueue q;
    q.SetFlag(1, 1, 0);
    q.SetFlag(1, 2, 0);
    // Setting (1, 2) a second time does not count twice, so (1, 1) and (1, 2) give 2.
    q.SetFlag(1, 2, 0);
    q.SetFlag(1, 3, 1);
    EXPECT_EQ(q.GetUnflaggedCount(), 2u);
    // With only-if-clear set, the unflagged (1, 1) is still queued, so the count drops to 1.
    q.Queue(1, 1, 1, 0);
    EXPECT_EQ(q.GetUnflaggedCount(), 1u);
    q.ClearQueue();
    EXPECT_EQ(q.GetUnflaggedCount(), 2u);
    q.QueueUnflagged();
    EXPECT_EQ(q.GetUnflaggedCount(), 0u);
    // Level 1, frame 2 is unqueued, and its flag goes back to 0, so it is counted again.
    q.Unqueue(DS_QueuedCell{2, 1});
    EXPECT_EQ(q.GetUnflaggedCount(), 1u);
    q.Done(1, 2);
    q.UnqueueLevel(1);
    EXPECT_EQ(q.GetUnflaggedCount(), 0u);
    q.SetFlag(4, 4, 0);
    q.Clear();
    // Clear forgets the known cells as well, so (4, 4) is not counted.
    EXPECT_EQ(q.GetUnflaggedCount(), 0u);
}

TEST(ThumbnailCache, DrawsAgainOnlyAfterAnEdit)
{
    SheetCacheTests_Drawer log;
    DS_ThumbnailCache cache([&log](NSObjectHolder&, AS_DopeSheetDrawingObj*, int32_t colour, int32_t w, int32_t h,
                                   CM_PaletteList*) {
        ++log.calls;
        log.sizes = {colour, w, h};
    });
    AS_DopeSheetDrawingObj drawing;
    drawing.SetKey(4);
    drawing.SetDrawing(new GR_VectorDrawingObj);
    drawing.GetDrawing()->SetModified();

    NSObjectHolder* first = cache.GetThumbnail(1, 2, &drawing, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log.calls, 1);
    // A default request draws with colour -1 at 50 by 50.
    EXPECT_EQ(log.sizes, (std::vector<int>{-1, 50, 50}));
    EXPECT_EQ(cache.IsUpToDate(1, 2, &drawing), 1);
    // A cached, current thumbnail is handed back without drawing again.
    EXPECT_EQ(cache.GetThumbnail(1, 2, &drawing, nullptr), first);
    EXPECT_EQ(log.calls, 1);

    drawing.GetDrawing()->SetModified();
    // Marking the drawing modified makes the cached thumbnail stale.
    EXPECT_EQ(cache.IsUpToDate(1, 2, &drawing), 0);
    cache.GetThumbnail(1, 2, &drawing, nullptr);
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(cache.IsUpToDate(1, 2, &drawing), 1);

    cache.Invalidate(1, 2, &drawing);
    EXPECT_EQ(cache.IsUpToDate(1, 2, &drawing), 0);
    cache.GetThumbnail(1, 2, &drawing, nullptr);
    EXPECT_EQ(log.calls, 3);

    // Without content every request draws; without a drawing nothing does.
    AS_DopeSheetDrawingObj empty;
    empty.SetKey(5);
    cache.GetThumbnail(1, 2, &empty, nullptr);
    cache.GetThumbnail(1, 2, &empty, nullptr);
    // A drawing with no content is drawn on every request, 3 + 2 = 5, yet IsUpToDate reports it as
    // current.
    EXPECT_EQ(log.calls, 5);
    EXPECT_EQ(cache.IsUpToDate(1, 2, &empty), 1);
    cache.Invalidate(1, 2, &empty);
    EXPECT_EQ(cache.IsUpToDate(1, 2, &empty), 0);
    cache.GetThumbnail(1, 2, &empty, nullptr);
    EXPECT_EQ(cache.IsUpToDate(1, 2, &empty), 1) << "drawn again, the picture is current";
    EXPECT_EQ(log.calls, 6);
    EXPECT_EQ(cache.GetThumbnail(1, 2, nullptr, nullptr), nullptr);
    // With a null drawing there is no thumbnail and no draw, and IsUpToDate reports 1, as it does
    // for (9, 9), which was never cached.
    EXPECT_EQ(cache.IsUpToDate(1, 2, nullptr), 1);
    EXPECT_EQ(cache.IsUpToDate(9, 9, &drawing), 1);
}

TEST(ThumbnailCache, RemovingALevelKeepsOtherScenes)
{
    DS_ThumbnailCache cache([](NSObjectHolder&, AS_DopeSheetDrawingObj*, int32_t, int32_t, int32_t,
                               CM_PaletteList*) {});
    AS_DopeSheetDrawingObj drawing;
    drawing.SetKey(4);
    for (int scene : {1, 2})
        for (int level : {7, 8})
            cache.GetThumbnail(scene, level, &drawing, nullptr);
    cache.RemoveLevel(1, 7);
    // Entries are keyed by scene, level and drawing key, so only scene 1's level 7 goes, and 3 of
    // the 4 remain.
    EXPECT_EQ(cache.Find(1, 7, 4), nullptr);
    EXPECT_NE(cache.Find(2, 7, 4), nullptr);
    EXPECT_NE(cache.Find(1, 8, 4), nullptr);
    EXPECT_EQ(cache.GetCount(), 3u);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
}

} // namespace
