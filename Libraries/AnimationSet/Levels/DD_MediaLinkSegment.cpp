/*
 * Clips a media-link run to a frame window when writing it, places a read run at a base frame, and
 * draws the media frame that a level frame maps to.
 */
#include "Levels/DD_MediaLinkSegment.h"

#include "Archive/DB_Archive.h"

#include <algorithm>
#include <climits>

void DD_MediaLinkSegment::SaveRelative(DB_Archive& archive, uint32_t windowStart, uint32_t count) const
{
    uint32_t start = first;
    uint32_t mediaFrame = offset;
    if (windowStart > start) {
        mediaFrame += windowStart - start;
        start = windowStart;
    }
    // The sum is widened so it cannot wrap. For example, a run 10 to 30 with offset 5 and a window
    // of 20 with count 5 writes 0, 5 and 15.
    const uint64_t stop = std::min<uint64_t>(uint64_t(windowStart) + count, end);
    archive << (start - windowStart) << static_cast<uint32_t>(stop - windowStart) << mediaFrame;
}

void DD_MediaLinkSegment::LoadRelative(const UT_SharePtr<AS_MediaObj>& withMedia, uint32_t baseFrame,
                                       DB_Archive& archive)
{
    uint32_t start = 0, stop = 0, mediaFrame = 0;
    archive >> start >> stop >> mediaFrame;
    // The sum is checked in 64 bits so it cannot wrap, and start ≤ stop keeps first in range as
    // well.
    if (stop < start || uint64_t(stop) + baseFrame > uint64_t(INT32_MAX))
        archive.ThrowUnexpectedData();
    first = start + baseFrame;
    end = stop + baseFrame;
    offset = mediaFrame;
    media = withMedia;
}

void DD_MediaLinkSegment::DrawFrame(CGraphicOps& ops, int64_t levelFrame) const
{
    const int64_t mediaFrame = MapFrame(levelFrame);
    // Level frames before the run map below zero. Only frames that fit an int32 reach the media.
    if (media && mediaFrame >= 0 && mediaFrame <= INT32_MAX)
        media->DrawFrame(ops, int32_t(mediaFrame));
}
