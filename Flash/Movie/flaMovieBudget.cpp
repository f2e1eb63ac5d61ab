/*
 * Counts display-list cells straight from the tag bytes, before any frame is built.
 * flaMovieBudgetCells walks the tag headers and keeps a per-depth count of objects from the place
 * and remove tags. Each ShowFrame adds one cell plus the live count. A DefineSprite recurses over
 * its own body with its own frame count and whatever is left of the limit. Frames no ShowFrame
 * reaches are charged the final live count, as FinishFrames fills them.
 */
#include "Movie/flaMovieBudget.h"

#include <algorithm>
#include <unordered_map>

namespace {

struct flaMovieBudgetTimeline {
    // Objects per depth, at most one shape and one sprite.
    std::unordered_map<int, uint8_t> atDepth;
    // Sum of every atDepth count, so a frame's cost is read in one step.
    uint64_t live = 0;

    void Place(int depth)
    {
        uint8_t& n = atDepth[depth];
        // Placing on a depth already holding two adds nothing. A third place there still counts
        // two, which can overcount but never undercount.
        if (n < 2) {
            ++n;
            ++live;
        }
    }
    void Remove(int depth)
    {
        const auto found = atDepth.find(depth);
        // Removing from an empty or unknown depth is ignored, so live never wraps below zero.
        if (found == atDepth.end() || found->second == 0)
            return;
        --found->second;
        --live;
    }
};

uint16_t flaMovieBudgetU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint64_t flaMovieBudgetCells(const uint8_t* data, uint32_t end, uint32_t position, int frameCount, bool inSprite,
                             uint64_t limit)
{
    flaMovieBudgetTimeline timeline;
    uint64_t cells = 0;
    int shown = 0;
    // Stops once cells exceeds limit: the caller only needs to know the limit was passed, not the
    // exact total.
    while (position < end && cells <= limit) {
        if (end - position < 2)
            break;
        const uint16_t header = flaMovieBudgetU16(data + position);
        position += 2;
        // Low six bits give the short length and the upper ten the code; header 0x0044 gives code
        // 1 and length 4. A length of 63 means a 32-bit length follows.
        uint64_t length = header & 63u;
        if (length == 63) {
            if (end - position < 4)
                break;
            length = uint64_t(flaMovieBudgetU16(data + position)) | uint64_t(flaMovieBudgetU16(data + position + 2)) << 16;
            position += 4;
        }
        // A tag running past the bytes ends the count; the reader refuses it as cut short anyway.
        if (length > end - position)
            break;
        const int code = header >> 6;
        const uint8_t* body = data + position;
        const uint32_t tagEnd = position + uint32_t(length);
        if (code == 0)
            break;
        switch (code) {
        case 1:
            // ShowFrames beyond the header's frame count cost nothing, matching the reader
            // ignoring them.
            if (shown < frameCount) {
                cells += 1 + timeline.live;
                ++shown;
            }
            break;
        case 4:
            if (length >= 4)
                timeline.Place(flaMovieBudgetU16(body + 2));
            break;
        case 26:
            // PlaceObject2 counts only with flag 0x02 set (a character id follows); a move alone
            // adds no object.
            if (length >= 3 && (body[0] & 0x02))
                timeline.Place(flaMovieBudgetU16(body + 1));
            break;
        case 5:
            if (length >= 4)
                timeline.Remove(flaMovieBudgetU16(body + 2));
            break;
        case 28:
            if (length >= 2)
                timeline.Remove(flaMovieBudgetU16(body));
            break;
        case 39:
            // Sprite body: id, frame count, then tags at offset 4. Nested sprites are not
            // recursed, and the min keeps the remaining limit from underflowing.
            if (!inSprite && length >= 4)
                cells += flaMovieBudgetCells(data, tagEnd, position + 4, flaMovieBudgetU16(body + 2), true,
                                             limit - std::min(limit, cells));
            break;
        default:
            break;
        }
        position = tagEnd;
    }
    // Frames never shown still get the final display; e.g. 3 unshown frames with 2 live add 9.
    if (shown < frameCount)
        cells += uint64_t(frameCount - shown) * (1 + timeline.live);
    return cells;
}

}  // namespace

uint64_t flaMovieBudget::Cells(const uint8_t* data, uint32_t size, uint32_t start, int frameCount, uint64_t limit)
{
    // Without data, only one cell per frame is counted.
    if (!data)
        return uint64_t(frameCount > 0 ? frameCount : 0);
    return flaMovieBudgetCells(data, size, start, frameCount > 0 ? frameCount : 0, false, limit);
}
