#pragma once

#include <cstdint>

// Where a sound of linked media plays on a level: a media-link run shows
// media frames from `offset` on at level frames [runFirst, runEnd), so the
// sound (placed on media frames) lands shifted by the run, and a sound that
// begins before the offset starts at the run's first frame with its first
// frames skipped. The end never passes the run's end.
struct MMX_PlaybackRecord {
    MMX_PlaybackRecord() = default;
    // Looks the sound up in the sound engine; a sound it does not know, or
    // that the run does not reach, plays nowhere (first equal to end).
    MMX_PlaybackRecord(int32_t soundId, uint32_t offset, uint32_t runFirst, uint32_t runEnd);

    int32_t soundId = -1;
    uint32_t first = 0; // level frame the sound starts at
    uint32_t end = 0;   // level frame after its last one
    uint32_t skip = 0;  // frames of the sound not played at its start

    bool Plays() const { return first < end; }
};
