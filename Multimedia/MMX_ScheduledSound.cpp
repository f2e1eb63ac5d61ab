/*
 * Builds the schedule entries of a playback from the sound engine's buffers. Init takes a sound's
 * frames from its description, InitPlaced shifts those to a playback frame and clips them, and
 * FromRecord copies a linked-media record whose frames are already placed. The free functions
 * reset the playing flags and remove private duplicates from the engine.
 */
#include "MMX_ScheduledSound.h"

#include "MMX_PlaybackRecord.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"

#include <algorithm>

void MMX_ScheduledSound::Init(int32_t id)
{
    *this = MMX_ScheduledSound();
    // The reset before this leaves the frames at 0 when the engine does not know the id or its
    // format cannot be read.
    soundId = id;
    buffer = MMX_SoundEngine::GetInstance().FindSound(id);
    MMX_SoundDescription description;
    if (buffer && buffer->GetFormat(description) == 0) {
        firstFrame = description.firstFrame;
        endFrame = description.endFrame;
    }
}

void MMX_ScheduledSound::InitPlaced(int32_t id, uint32_t position, uint32_t start, uint32_t limit)
{
    Init(id);
    const int64_t f = firstFrame, e = endFrame;
    int64_t first = 0, end = 0;
    // Example: sound frames [10, 30), start 100. At position 4 the entry runs [106, 126) with no
    // offset. At position 15 the offset is 5 and the entry runs [100, 115).
    if (position < f) {
        offsetFrames = 0;
        first = start + f - position;
        end = start + e - position;
    } else {
        // What was skipped comes off the end too: the sound keeps its
        // length from its true start.
        offsetFrames = position - f;
        first = start;
        end = start + (e - f) - offsetFrames;
    }
    // Clamping to [0, UINT32_MAX] before narrowing keeps negative or oversized results from
    // wrapping around.
    end = std::min<int64_t>(end, limit);
    firstFrame = static_cast<uint32_t>(std::clamp<int64_t>(first, 0, UINT32_MAX));
    endFrame = static_cast<uint32_t>(std::clamp<int64_t>(end, 0, UINT32_MAX));
}

MMX_ScheduledSound MMX_ScheduledSound::FromRecord(const MMX_PlaybackRecord& record)
{
    MMX_ScheduledSound sound;
    sound.soundId = record.soundId;
    sound.buffer = MMX_SoundEngine::GetInstance().FindSound(record.soundId);
    sound.offsetFrames = record.skip;
    // The record's frames are already level frames, so baseFrame is left at 0.
    sound.firstFrame = record.first;
    sound.endFrame = record.end;
    return sound;
}

void MMX_ScheduledSound_ClearPlaying(std::vector<MMX_ScheduledSound>& list)
{
    for (MMX_ScheduledSound& sound : list)
        sound.playing = false;
}

void MMX_ScheduledSound_ReleaseCopies(std::vector<MMX_ScheduledSound>& list)
{
    for (MMX_ScheduledSound& sound : list) {
        if (!sound.privateCopy)
            continue;
        MMX_SoundEngine::GetInstance().RemoveSound(sound.soundId);
        // The sound is gone from the engine, so the pointer is cleared; clearing privateCopy keeps
        // a second call from removing the id again.
        sound.buffer = nullptr;
        sound.privateCopy = false;
    }
}
