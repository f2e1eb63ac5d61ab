#pragma once

#include "MMX_PlaybackRecord.h"

#include <cstdint>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;

// Gathers the sounds of the range a frame export renders, placed in the
// export's own frame numbers, so that a playback starts each sound at the
// picture it belongs to.
class MMX_SoundCollector {
public:
    // Empties the list, then fills it for the range mode (see
    // MMX_BitmapExporter; mode 0 is the current cell's whole scene).
    void Collect(CAnimationSetObj* set, int32_t mode, std::vector<MMX_PlaybackRecord>& list);

    // Appends the sounds of the iterator's levels that take part in
    // playback, moved later by `base` frames; a sound wholly before `from`,
    // or starting at or after `to` and ending after it, is left out.
    static void AddSoundsInRange(AS_CellIterator& iterator, uint32_t base, uint32_t from, uint32_t to,
                                 std::vector<MMX_PlaybackRecord>& list);
};
