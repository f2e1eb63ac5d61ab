/*
 * Subtracts from each of the first eight values of every frame their mean over the chunk's speech
 * frames, reading element 8 of a frame as its energy, and keeps a process-wide switch, on by
 * default, that callers query and set.
 */
#include "Engine/LS_ChannelNormalisation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChannelCepstra = 8;
// 30 dB of power in the front end's natural-log energy.
const float kChannelSpeechRange = static_cast<float>(3.0 * std::log(10.0));

bool& Switch()
{
    static bool on = true;
    return on;
}

} // namespace

void LS_NormaliseChannel(LS_ParameterBuffer& buffer)
{
    const int32_t width = buffer.VectorSize();
    // Empty buffers, frames too short to hold eight cepstra and the energy, and other kinds are
    // left as they are.
    if (buffer.frameCount <= 0 || width < kChannelCepstra + 1 || buffer.kind != kLS_MfccE)
        return;
    // The threshold is loudest minus 3 ln 10, about 6.91: with a loudest energy of 20, frames at
    // 13.09 or above count as speech.
    float loudest = -1e30f;
    for (int32_t t = 0; t < buffer.frameCount; ++t)
        loudest = std::max(loudest, buffer.Frame(t)[kChannelCepstra]);
    double mean[kChannelCepstra] = {};
    int32_t counted = 0;
    // The second pass, over every frame, runs only when the speech pass counted nothing; sums from
    // the first pass carry over only when it counted something.
    for (const bool speechOnly : {true, false}) {
        for (int32_t t = 0; t < buffer.frameCount; ++t) {
            const float* frame = buffer.Frame(t);
            if (speechOnly && frame[kChannelCepstra] < loudest - kChannelSpeechRange)
                continue;
            for (int i = 0; i < kChannelCepstra; ++i)
                mean[i] += frame[i];
            ++counted;
        }
        if (counted > 0)
            break;
    }
    // counted is at least 1 here, since the all-frames pass counts every frame of a non-empty
    // buffer.
    for (int32_t t = 0; t < buffer.frameCount; ++t) {
        float* frame = buffer.data.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(width);
        for (int i = 0; i < kChannelCepstra; ++i)
            frame[i] -= static_cast<float>(mean[i] / counted);
    }
}

bool LS_ChannelNormalisationOn() { return Switch(); }

bool LS_SetChannelNormalisation(bool on)
{
    const bool previous = Switch();
    Switch() = on;
    return previous;
}
