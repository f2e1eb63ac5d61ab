#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// What decoding one sound file gives: its frames for the mixer and its wave
// overview, each made on first use. The sound objects placed on the same
// file share one: a sound split into many elements is decoded once. Main
// thread only; the mixer keeps the frames it plays by their own reference.
class MMX_SoundData {
public:
    // The shared data of the file at `path`, made when no sound holds it.
    static std::shared_ptr<MMX_SoundData> ForFile(const UT_String& path);
    // Drops what was decoded: every sound of the file decodes it again, as it
    // is now on disk, when next asked. A playing voice keeps its frames.
    void Reset();

    // Stereo frames at the mixer's rate; null when the file cannot be decoded.
    const std::shared_ptr<const std::vector<int16_t>>& GetFrames();
    // One signed byte per channel for every eighth frame at 11,025 Hz,
    // interleaved; empty when the file cannot be decoded.
    const std::vector<int8_t>& GetOverview();
    int32_t GetOverviewChannels() const { return m_overviewChannels; }

    explicit MMX_SoundData(UT_String path) : m_path(std::move(path)) {}

private:
    UT_String m_path;
    std::shared_ptr<const std::vector<int16_t>> m_frames;
    bool m_framesTried = false;
    std::vector<int8_t> m_overview;
    int32_t m_overviewChannels = 0;
    bool m_overviewTried = false;
};
