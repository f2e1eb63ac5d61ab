#pragma once

#include <cstdint>

// A snapshot of the playback clock, copied whole under the clock's status
// mutex: a reader gets every field of one moment.
struct MMX_SynchStatus {
    uint16_t fps = 0;
    uint32_t currentFrame = 0; // the frame of the last frame notification
    uint32_t startFrame = 0;
    uint32_t shownFrame = 0;
    uint8_t stopped = 0;
    double measuredRate = 0.0; // frames posted per elapsed second
    uint32_t skippedFrames = 0;
    uint32_t frameCount = 0;
    double elapsed = 0.0; // position in seconds when currentFrame was chosen
};
