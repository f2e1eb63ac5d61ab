// The sound-level editor's waveform drawing of a 10-minute stereo sound's
// overview (11,025 / 8 points a second), as the one-sound view draws its
// visible 1,000 × 200 pixels from the sound's start at the zooms 0, 0.33
// and 1 (12 + 948 × zoom pixels a second). The "of_frame" counter is the
// share of a 16.7 ms display frame one redraw takes.
#include "Wave/SE_WaveBitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kWaveBenchDisplayFrame = 0.0167;
constexpr float kWaveBenchSeconds = 600.0f;
constexpr int32_t kWaveBenchWidth = 1000;
constexpr int32_t kWaveBenchHeight = 200;

const std::vector<int8_t>& WaveBenchOverview()
{
    static const std::vector<int8_t> overview = [] {
        const std::size_t points = std::size_t(kWaveBenchSeconds * 11025 / 8);
        std::vector<int8_t> bytes(points * 2);
        for (std::size_t i = 0; i < points; ++i) {
            const double t = double(i) * 8 / 11025;
            const double envelope = 0.5 + 0.5 * std::sin(t * 0.7);
            bytes[2 * i] = int8_t(120 * envelope * std::sin(t * 2 * M_PI * 220));
            bytes[2 * i + 1] = int8_t(100 * envelope * std::cos(t * 2 * M_PI * 330));
        }
        return bytes;
    }();
    return overview;
}

void BM_WaveViewRedraw(benchmark::State& state)
{
    const float zoom = float(state.range(0)) / 100.0f;
    const float pixPerSec = 12.0f + 948.0f * zoom;
    const std::vector<int8_t>& overview = WaveBenchOverview();
    const SE_WaveOverview wave{overview.data(), overview.size(), true};
    std::vector<uint8_t> rgba;
    SE_WavePen pen;
    for (auto _ : state) {
        SE_DrawWaveBitmap(wave, kWaveBenchSeconds, pixPerSec, kWaveBenchWidth, kWaveBenchHeight, 0.0f,
                          float(kWaveBenchWidth) / pixPerSec, 0xFF000000u, rgba, pen);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kWaveBenchDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaveViewRedraw)->ArgName("zoom_percent")->Arg(0)->Arg(33)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
