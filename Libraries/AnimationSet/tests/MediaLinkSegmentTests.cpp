/*
 * These tests cover one media-link run on its own: mapping a level frame to a media frame, testing
 * overlap with a window of frames, writing the part inside a window relative to it and reading it
 * back at another frame, deciding whether a following run continues it, and refusing stored runs
 * whose end comes before their start. MediaLinkSegmentRun builds a run from its three numbers and
 * an optional media.
 */
#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"
#include "Levels/DD_MediaLinkSegment.h"
#include "Media/AS_MediaObj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

DD_MediaLinkSegment MediaLinkSegmentRun(uint32_t first, uint32_t end, uint32_t offset,
                                        const UT_SharePtr<AS_MediaObj>& media = {})
{
    DD_MediaLinkSegment run;
    run.first = first;
    run.end = end;
    run.offset = offset;
    run.media = media;
    return run;
}

TEST(MediaLinkSegmentTests, MapsFramesMeetsWindowsAndWritesItsRelativePart)
{
    const DD_MediaLinkSegment run = MediaLinkSegmentRun(10, 20, 3);
    // 12 - 10 + 3 = 5.
    EXPECT_EQ(run.MapFrame(12), 5);
    // A window starting at the run's end, or ending at its first frame, does not overlap it.
    EXPECT_FALSE(run.Overlaps(20, 5));
    EXPECT_FALSE(run.Overlaps(5, 5));
    ASSERT_TRUE(run.Overlaps(15, 10));

    DB_Archive archive(new CMemFile(), DB_Archive::kModeTransfer);
    // The window [15, 25) keeps the run's part [15, 20), stored as 0 to 5 from the window's start.
    // The offset grows by the 5 frames cut off: 3 + 5 = 8.
    run.SaveRelative(archive, 15, 10);
    archive.Rewind();
    uint32_t start = 0, end = 0, offset = 0;
    archive >> start >> end >> offset;
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(offset, 8u);

    // Read back at frame 40: the window's part, moved there.
    archive.Rewind();
    DD_MediaLinkSegment back;
    back.LoadRelative({}, 40, archive);
    EXPECT_EQ(back.first, 40u);
    EXPECT_EQ(back.end, 45u);
    EXPECT_EQ(back.offset, 8u);
}

TEST(MediaLinkSegmentTests, ARunContinuedByTheNextMergesWithIt)
{
    UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(UT_String("/m/walk.mov")));
    UT_SharePtr<AS_MediaObj> other(new AS_MediaObj(UT_String("/m/rain.mov")));
    struct Case {
        DD_MediaLinkSegment next;
        bool continued;
    } cases[] = {
        {MediaLinkSegmentRun(20, 30, 10, media), true},
        {MediaLinkSegmentRun(20, 30, 11, media), false},
        {MediaLinkSegmentRun(21, 30, 11, media), false},
        {MediaLinkSegmentRun(20, 30, 10, other), false},
    };
    for (const Case& c : cases) {
        // Run [10, 20) with offset 0 is continued only by a run that starts at 20 with offset 10
        // and uses the same media.
        DD_MediaLinkSegment run = MediaLinkSegmentRun(10, 20, 0, media);
        EXPECT_EQ(run.IsContinuedBy(c.next), c.continued) << c.next.first << " " << c.next.offset;
        EXPECT_EQ(run.MergeWith(c.next), c.continued);
        EXPECT_EQ(run.end, 30u);
    }
}

TEST(MediaLinkSegmentTests, RunsFromOutsideThatEndBeforeTheyStartAreRefused)
{
    DB_Archive archive(new CMemFile(), DB_Archive::kModeTransfer);
    // The first triple ends at 3 before it starts at 8. The second is read by the second call and
    // placed at frame 10.
    archive << uint32_t(8) << uint32_t(3) << uint32_t(0) << uint32_t(0) << uint32_t(0x7FFFFFFF) << uint32_t(0);
    archive.Rewind();
    DD_MediaLinkSegment run;
    EXPECT_ANY_THROW(run.LoadRelative({}, 0, archive));
    EXPECT_ANY_THROW(run.LoadRelative({}, 10, archive));
}

} // namespace
