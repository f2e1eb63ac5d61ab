#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// One playing of a sound in the mixer: decoded stereo frames at the mixer's
// rate, and where to play them. The region [first, last) plays `loops`
// times; the first pass starts at `current` (within `loopIndex`) and the
// last pass stops at `endSample` instead of `last`.
class MMX_Voice {
public:
    MMX_Voice(std::shared_ptr<const std::vector<int16_t>> frames, int64_t first, int64_t last, int32_t loops,
              int32_t loopIndex, int64_t current, int64_t endSample);

    // Adds up to `count` frames into `mix` (interleaved stereo); the number
    // added, fewer only when the voice has ended.
    int32_t MixInto(int32_t* mix, int32_t count);
    bool HasEnded() const { return m_ended.load(); }
    void End() { m_ended.store(true); }
    // Frames handed to the mixer so far.
    int64_t GetFramesPlayed() const { return m_played.load(); }

private:
    std::shared_ptr<const std::vector<int16_t>> m_frames;
    int64_t m_first;
    int64_t m_last;
    int32_t m_loops;
    int32_t m_loopIndex;
    int64_t m_current;
    int64_t m_endSample;
    std::atomic<bool> m_ended{false};
    std::atomic<int64_t> m_played{0};
};
