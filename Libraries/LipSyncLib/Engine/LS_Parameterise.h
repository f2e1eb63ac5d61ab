#pragma once

#include "Engine/LS_ParameterBuffer.h"

#include <cstdint>

// The front end: 8,000 Hz samples to one frame of 8 mel cepstra and a log
// energy every 10 ms, energies normalised so that the chunk's loudest frame
// has 1.0.
constexpr int32_t kLS_WindowSamples = 200;
constexpr int32_t kLS_ShiftSamples = 80;
// Fewer samples than this are padded with silence, so that every window lies
// within the samples and the differences have the four frames they need.
constexpr int32_t kLS_MinChunkSamples = 440;

// Frames a chunk of `samples` samples gives (after the padding).
constexpr int32_t LS_FrameCount(int32_t samples)
{
    return ((samples > kLS_MinChunkSamples ? samples : kLS_MinChunkSamples) - kLS_WindowSamples) / kLS_ShiftSamples + 1;
}
void ParameteriseChunk(const int16_t* samples, int32_t byteCount, LS_ParameterBuffer& buffer);
