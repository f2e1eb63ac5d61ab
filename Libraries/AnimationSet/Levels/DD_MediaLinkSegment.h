#pragma once

#include "Media/AS_MediaObj.h"
#include "Memory/UT_SharePtr.h"
#include "String/UT_String.h"

#include <cstdint>

class CGraphicOps;
class DB_Archive;

// One run of a media-link level: scene frames [first, end) show consecutive
// frames of the media from `offset` on (frame f shows offset + f - first).
// Frame numbers compare unsigned.
struct DD_MediaLinkSegment {
    uint32_t first = 0;
    uint32_t end = 0;
    uint32_t offset = 0;
    UT_SharePtr<AS_MediaObj> media; // empty when the media is missing

    uint32_t Length() const { return end - first; }
    bool Contains(int64_t frame) const { return frame >= first && frame < end; }
    // The media's file name, "" without media.
    UT_String GetDisplayName() const { return media ? media->GetFileName() : UT_String(); }

    // The media frame shown at a level frame.
    int64_t MapFrame(int64_t levelFrame) const { return int64_t(offset) + (levelFrame - int64_t(first)); }
    // Draws the media frame shown at the level frame; a run without media
    // draws nothing.
    void DrawFrame(CGraphicOps& ops, int64_t levelFrame) const;
    // The run meets the window [windowStart, windowStart + count).
    bool Overlaps(uint32_t windowStart, uint32_t count) const
    {
        return uint64_t(windowStart) + count > first && windowStart < end;
    }
    // `next` shows the same media on from where this run stops.
    bool IsContinuedBy(const DD_MediaLinkSegment& next) const
    {
        return media == next.media && end == next.first && offset + (end - first) == next.offset;
    }
    // Takes the other's end whatever the answer; answers IsContinuedBy.
    bool MergeWith(const DD_MediaLinkSegment& next)
    {
        const bool continued = IsContinuedBy(next);
        end = next.end;
        return continued;
    }

    // The part of the run inside the window, relative to its start: start,
    // end and the media frame at the clipped start. Only for runs that
    // overlap the window.
    void SaveRelative(DB_Archive& archive, uint32_t windowStart, uint32_t count) const;
    // Reads what SaveRelative wrote and places it from `baseFrame` on, with
    // the given media. A run that ends before it starts, or lands past the
    // last frame a level can have, is refused with the archive's error.
    void LoadRelative(const UT_SharePtr<AS_MediaObj>& withMedia, uint32_t baseFrame, DB_Archive& archive);
};
