#pragma once

#include "String/UT_String.h"

#include <optional>

// Measures sound files. The engine asks it when it opens a sound; tests
// install one that needs no real files.
class MMX_SoundProbe {
public:
    virtual ~MMX_SoundProbe() = default;
    // The playing time in seconds, or nothing when the file holds no
    // readable sound.
    virtual std::optional<double> GetDuration(const UT_String& path) = 0;
};

// Reads the file's headers through FFmpeg.
MMX_SoundProbe& MMX_FFmpegSoundProbe();
