#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A fade of a voice over play positions [from, to): the gain of a falling
// channel goes from 1 down by `step` a frame, that of any other channel from
// 0 up, so that a fade-in and a fade-out meet the full level at their ends.
struct MMX_VoiceFade {
    int64_t from = 0;
    int64_t to = 0;
    bool leftFalls = false;
    bool rightFalls = false;
};

// One playing of a sound in the mixer: decoded stereo frames at the mixer's
// rate, and where to play them. The region [first, last) plays `loops`
// times; the first pass starts at `current` (within `loopIndex`) and the
// last pass stops at `endSample` instead of `last`. A frame's play position
// counts the passes before it: pass × (last − first) + its frame in the file;
// the fades are placed on that position.
class MMX_Voice {
public:
    MMX_Voice(std::shared_ptr<const std::vector<int16_t>> frames, int64_t first, int64_t last, int32_t loops,
              int32_t loopIndex, int64_t current, int64_t endSample);

    // Scales every sample by volume / 50 after the fades: 50 plays the
    // file's level, 100 twice it. Any thread.
    void SetVolume(int32_t volume) { m_volume.store(volume); }
    // Before the voice plays.
    void SetFades(std::vector<MMX_VoiceFade> fades) { m_fades = std::move(fades); }
    // Before the voice plays: places its start on the output at output
    // frame `start` (a voice that reaches the mixer after that goes on from
    // where it would be by then), and ends it at output frame `end` (-1:
    // when its frames run out).
    void SetOutputSpan(int64_t start, int64_t end)
    {
        m_outputStart = start;
        m_outputEnd = end;
    }
    int64_t GetOutputEnd() const { return m_outputEnd; }

    // Adds up to `count` frames into `mix` (interleaved stereo); the number
    // added, fewer when the voice has ended or starts later in the block.
    // `outputFrame` is where the mix goes in the output's frames.
    int32_t MixInto(int32_t* mix, int32_t count, int64_t outputFrame = 0);
    bool HasEnded() const { return m_ended.load(); }
    void End() { m_ended.store(true); }
    // Frames handed to the mixer so far, with those a late placed voice
    // passed over.
    int64_t GetFramesPlayed() const { return m_played.load(); }
    // The output frame that the voice's first frame went to (or, for a
    // placed voice that came late, would have gone to); -1 before then.
    int64_t GetFirstOutputFrame() const { return m_firstOutput.load(); }

private:
    void AddSpan(int32_t* to, int64_t from, int32_t n, int64_t position) const;
    int64_t Skip(int64_t frames);

    std::shared_ptr<const std::vector<int16_t>> m_frames;
    int64_t m_first;
    int64_t m_last;
    int32_t m_loops;
    int32_t m_loopIndex;
    int64_t m_current;
    int64_t m_endSample;
    std::vector<MMX_VoiceFade> m_fades;
    std::atomic<int32_t> m_volume{50};
    std::atomic<bool> m_ended{false};
    std::atomic<int64_t> m_played{0};
    std::atomic<int64_t> m_firstOutput{-1};
    int64_t m_outputStart = -1;
    int64_t m_outputEnd = -1;
};
