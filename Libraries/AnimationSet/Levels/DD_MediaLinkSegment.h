#pragma once

#include "Media/AS_MediaObj.h"
#include "Memory/UT_SharePtr.h"
#include "String/UT_String.h"

#include <cstdint>

// One run of a media-link level: scene frames [first, end) show consecutive
// frames of the media from `offset` on (frame f shows offset + f - first).
struct DD_MediaLinkSegment {
    uint32_t first = 0;
    uint32_t end = 0;
    uint32_t offset = 0;
    UT_SharePtr<AS_MediaObj> media; // empty when the media is missing

    uint32_t Length() const { return end - first; }
    bool Contains(int64_t frame) const { return frame >= first && frame < end; }
    // The media's file name, "" without media.
    UT_String GetDisplayName() const { return media ? media->GetFileName() : UT_String(); }
};
