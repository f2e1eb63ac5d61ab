#pragma once

#include <cstdint>
#include <vector>

class MMX_SoundBuffer;
struct MMX_PlaybackRecord;

// One occurrence of a sound in a playback: the sound sounds from playback
// frame baseFrame + firstFrame to baseFrame + endFrame (exclusive), its
// first offsetFrames frames skipped.
struct MMX_ScheduledSound {
    int32_t soundId = -1;
    uint32_t baseFrame = 0;
    uint32_t offsetFrames = 0;
    uint32_t firstFrame = 0;
    uint32_t endFrame = 0;
    bool playing = false;
    // Null when the engine does not know the sound.
    MMX_SoundBuffer* buffer = nullptr;
    // The sound is a duplicate of this record's own, removed with it.
    bool privateCopy = false;

    // The sound where its description places it.
    void Init(int32_t id);
    // The sound placed at playback frame `start` as seen from its frame
    // `position`: a sound that begins later starts that much after
    // `start`, one that began earlier starts at once with the frames before
    // `position` skipped. It never sounds at or past `limit`.
    void InitPlaced(int32_t id, uint32_t position, uint32_t start, uint32_t limit);
    // A sound of linked media, as the media-link level placed it.
    static MMX_ScheduledSound FromRecord(const MMX_PlaybackRecord& record);
};

void MMX_ScheduledSound_ClearPlaying(std::vector<MMX_ScheduledSound>& list);
// Removes the private duplicates from the sound engine.
void MMX_ScheduledSound_ReleaseCopies(std::vector<MMX_ScheduledSound>& list);
