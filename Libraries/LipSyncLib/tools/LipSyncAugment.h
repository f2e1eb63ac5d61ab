#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a recording adds to clean synthetic speech, drawn at random for each
// utterance so that the models learn the speech and not one room or one
// microphone: a reverberant room, the colour of a microphone and its
// amplifier, a telephone's band, and background noise at some distance.
struct LipSyncAugmentation {
    bool reverb = false;
    double reverbSeconds = 0;   // time for the tail to fall by 60 dB
    double reverbWet = 0;       // the tail's share beside the direct sound
    double tilt = 0;            // first-order colour: y = x + tilt * x[n-1]
    bool telephone = false;     // 300-3,400 Hz
    double resonanceHz = 0;     // a peak or dip of the microphone, 0 for none
    double resonanceDb = 0;
    bool noise = false;
    double noiseSnrDb = 0;
    double noiseColour = 0;     // 0 white, towards 1 brown-ish (low-passed)
    double gain = 1;
};

// A deterministic draw from `seed`: the same on every machine.
LipSyncAugmentation LipSyncAugment_draw(uint32_t seed);
// Applies the augmentation to 8,000 Hz samples in place; `seed` drives the
// noise and the room's tail.
void LipSyncAugment_apply(const LipSyncAugmentation& augmentation, uint32_t seed, std::vector<int16_t>& samples);
// A breath drawn in before speech that starts at `speechStart` (a sample
// index), as readers take before a sentence: a soft band of noise that
// swells and fades and ends a little before the speech; nothing when the
// pause before the speech is too short to hold one.
void LipSyncAugment_breathe(std::size_t speechStart, uint32_t seed, std::vector<int16_t>& samples);
