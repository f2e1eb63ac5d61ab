/*
 * Times ADPCM compression and decompression of ten seconds of a made-up stereo sound, and reports
 * how many seconds of sound are coded per second of run time. BenchStereoSound builds interleaved
 * left and right samples once per benchmark. Each timed iteration makes a new coder, so no coder
 * state carries over between runs. Decompression first compresses outside the timed loop, then
 * trims the coded buffer to the size Compress returns.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Movie/flaAdpcm.h"

// ADPCM coding of a movie's sounds: seconds of 44.1 kHz stereo sound coded
// per second ("x real time" is the ratio to playing it).
namespace {

constexpr int kRate = 44100;
// 441,000 frames, ten seconds at kRate; each frame is one left and one right sample, so the
// buffers hold twice that many samples.
constexpr uint32_t kFrames = 10 * kRate;

std::vector<int16_t> BenchStereoSound()
{
    std::vector<int16_t> samples(size_t(kFrames) * 2);
    for (uint32_t f = 0; f < kFrames; ++f) {
        // Left mixes 440 and 3,100 Hz tones and right carries a 660 Hz tone; peaks of 12,000 and
        // 11,000 fit int16, so the casts never wrap.
        samples[2 * f] = int16_t(9000 * std::sin(2 * M_PI * 440 * f / kRate) + 3000 * std::sin(2 * M_PI * 3100 * f / kRate));
        samples[2 * f + 1] = int16_t(11000 * std::sin(2 * M_PI * 660 * f / kRate));
    }
    return samples;
}

void BM_AdpcmCompress(benchmark::State& state)
{
    const std::vector<int16_t> samples = BenchStereoSound();
    std::vector<uint8_t> out(flaAdpcm::CompressedSize(kFrames, true, 5));
    for (auto _ : state) {
        flaAdpcm coder;
        coder.Init(true, 5);
        benchmark::DoNotOptimize(coder.Compress(samples.data(), out.data(), kFrames));
    }
    state.counters["x real time"] =
        benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AdpcmCompress)->Unit(benchmark::kMillisecond);

void BM_AdpcmDecompress(benchmark::State& state)
{
    const std::vector<int16_t> samples = BenchStereoSound();
    std::vector<uint8_t> coded(flaAdpcm::CompressedSize(kFrames, true, 5));
    flaAdpcm encoder;
    encoder.Init(true, 5);
    coded.resize(encoder.Compress(samples.data(), coded.data(), kFrames));
    std::vector<uint8_t> out(size_t(kFrames) * 4);
    for (auto _ : state) {
        flaAdpcm coder;
        coder.Init(true, 0);
        benchmark::DoNotOptimize(coder.Decompress(coded.data(), coded.size(), out.data(), kFrames));
    }
    state.counters["x real time"] =
        benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AdpcmDecompress)->Unit(benchmark::kMillisecond);

} // namespace
