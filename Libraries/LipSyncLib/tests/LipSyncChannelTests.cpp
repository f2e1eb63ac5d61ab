/*
 * Checks the channel normalisation on top of the chunk parameteriser. Synthetic tone bursts are
 * parameterised with and without LS_NormaliseChannel. The tests compare each frame's first eight
 * values (cepstra) and value 8 (energy) after a fixed colouring filter, after louder pause noise,
 * and on pure silence. Every signal comes from a fixed generator, so each run sees the same
 * samples.
 */
#include "Engine/LS_ChannelNormalisation.h"
#include "Engine/LS_Parameterise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

LS_ParameterBuffer Normalised(const std::vector<int16_t>& samples, bool normalise = true)
{
    LS_ParameterBuffer buffer;
    // The length passed is in bytes, two per 16-bit sample.
    ParameteriseChunk(samples.data(), static_cast<int32_t>(samples.size() * 2), buffer);
    if (normalise)
        LS_NormaliseChannel(buffer);
    return buffer;
}

// A second of noisy "speech": bursts of two drifting resonances, each
// followed by a pause holding noise of `pauseNoise`, from a fixed generator.
std::vector<int16_t> Bursts(double pauseNoise = 3)
{
    // 16,000 samples timed at 8 kHz, in blocks of 1,600 samples (0.2 s) that alternate starting
    // voiced: samples 0 to 1599 are speech and 1600 to 3199 are pause.
    std::vector<int16_t> samples(16000, 0);
    uint32_t state = 12345;
    double low = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the generator's state, scaled to [0, 1) less a half, so a pause
        // sample stays within plus or minus pauseNoise / 2.
        const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        low = 0.7 * low + noise;
        const bool voiced = (i / 1600) % 2 == 0;
        const double t = static_cast<double>(i) / 8000.0;
        const double s = 4000 * std::sin(2 * 3.14159265 * (500 + 300 * std::sin(t)) * t)
                         + 2500 * std::sin(2 * 3.14159265 * 1700 * t) + 900 * low;
        samples[i] = static_cast<int16_t>(voiced ? s : pauseNoise * noise);
    }
    return samples;
}

// A microphone's colour: a fixed short filter.
std::vector<int16_t> Coloured(const std::vector<int16_t>& in)
{
    std::vector<int16_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Samples before the start count as zero, so the first two outputs use only part of the
        // filter.
        const double previous = i ? in[i - 1] : 0, before = i > 1 ? in[i - 2] : 0;
        out[i] = static_cast<int16_t>(0.6 * in[i] + 0.5 * previous - 0.2 * before);
    }
    return out;
}

double MeanCepstralGap(const LS_ParameterBuffer& a, const LS_ParameterBuffer& b)
{
    // Mean absolute difference per cepstrum over the counted frames; the energy value 8 only
    // chooses which frames count.
    double gap = 0;
    int counted = 0;
    for (int32_t t = 0; t < a.frameCount; ++t)
        if (a.Frame(t)[8] > -2.0f) // speech frames only: the pauses are noise
            for (int i = 0; i < 8; ++i, ++counted)
                gap += std::fabs(a.Frame(t)[i] - b.Frame(t)[i]);
    return gap / counted;
}

TEST(LipSyncChannel, AFixedFilterBarelyMovesTheNormalisedCepstra)
{
    const std::vector<int16_t> clean = Bursts();
    const std::vector<int16_t> coloured = Coloured(clean);
    const double plain = MeanCepstralGap(Normalised(clean, false), Normalised(coloured, false));
    const double normalised = MeanCepstralGap(Normalised(clean), Normalised(coloured));
    // Unnormalised, the filter must move the cepstra by more than 0.2 on average, and
    // normalisation must cut that gap below a quarter of it.
    EXPECT_GT(plain, 0.2);
    EXPECT_LT(normalised, plain / 4) << "plain " << plain;
}

TEST(LipSyncChannel, ThePausesNoiseLeavesTheSpeechAsItIsAndTheEnergyIsKept)
{
    // Louder noise in the pauses, still far below the speech: the speech's
    // frames must come out as they did.
    const LS_ParameterBuffer quiet = Normalised(Bursts(3));
    const LS_ParameterBuffer noisy = Normalised(Bursts(40));
    const LS_ParameterBuffer plain = Normalised(Bursts(40), false);
    ASSERT_EQ(quiet.frameCount, noisy.frameCount);
    int inside = 0;
    for (int32_t t = 0; t < noisy.frameCount; ++t) {
        // Normalisation keeps the energy exactly as the unnormalised buffer has it, whatever the
        // pause noise.
        EXPECT_EQ(noisy.Frame(t)[8], plain.Frame(t)[8]) << "frame " << t;
        // Frames whose window lies wholly within a burst.
        const int32_t first = t * 80, last = t * 80 + 199;
        if ((first / 1600) % 2 != 0 || first / 1600 != last / 1600)
            continue;
        ++inside;
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(noisy.Frame(t)[i], quiet.Frame(t)[i], 0.02) << "frame " << t << " cepstrum " << i + 1;
    }
    EXPECT_GT(inside, 40);
}

TEST(LipSyncChannel, SilenceStaysUniform)
{
    // 1,000 samples give 11 frames; each later frame must repeat frame 0 value for value.
    const LS_ParameterBuffer buffer = Normalised(std::vector<int16_t>(1000, 0));
    for (int32_t t = 1; t < buffer.frameCount; ++t)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(buffer.Frame(t)[i], buffer.Frame(0)[i]) << "frame " << t << " value " << i;
    EXPECT_EQ(buffer.Frame(0)[8], 1.0f);
}

} // namespace
