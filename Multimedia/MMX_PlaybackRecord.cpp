/*
 * Places one linked-media sound on level frames. The description's frames are shifted by the run
 * and clipped to the run's end, and a sound that begins before the run's offset starts at runFirst
 * with its leading frames counted in skip.
 */
#include "MMX_PlaybackRecord.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundDescription.h"
#include "MMX_SoundEngine.h"

#include <algorithm>

MMX_PlaybackRecord::MMX_PlaybackRecord(int32_t id, uint32_t offset, uint32_t runFirst, uint32_t runEnd) : soundId(id)
{
    const MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(id);
    MMX_SoundDescription description;
    if (!sound || sound->GetFormat(description) != 0 || description.endFrame <= description.firstFrame)
        return;
    // Example: runFirst 100, offset 10, sound frames [5, 25) give start 95 and stop 115; start is
    // before 100, so skip becomes 5, start 100, and stop is min(115, runEnd).
    int64_t start = int64_t(runFirst) + int64_t(description.firstFrame) - int64_t(offset);
    int64_t stop = start + (int64_t(description.endFrame) - int64_t(description.firstFrame));
    if (start < int64_t(runFirst)) {
        skip = static_cast<uint32_t>(int64_t(runFirst) - start);
        start = runFirst;
    }
    stop = std::min<int64_t>(stop, runEnd);
    if (stop <= start)
        return;
    first = static_cast<uint32_t>(start);
    end = static_cast<uint32_t>(stop);
}
