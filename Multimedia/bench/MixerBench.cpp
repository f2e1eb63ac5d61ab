// The mixer adding up 16 sounds at once, block by block as the audio
// device asks for them (1,024 stereo frames at 44.1 kHz, 23 ms of sound).
// Counter: the mixer's time as a fraction of the sound's real time (shown
// with an SI prefix: 1.3m is 0.0013), plainly (every sound at the file's
// level) and with every frame of every sound in a fade at another volume,
// the slowest way through.
#include "MMX_AudioDevice.h"
#include "MMX_Mixer.h"
#include "MMX_Voice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kMixerBenchBlock = 1024;
constexpr int32_t kMixerBenchSounds = 16;

// Starts and asks for nothing: the benchmark mixes itself.
class MixerBenchDevice : public MMX_AudioDevice {
public:
    bool Start(MMX_Mixer&) override { return true; }
    void Stop() override {}
};

// Ten seconds of a different tone for each sound.
std::shared_ptr<const std::vector<int16_t>> MixerBenchFrames(int32_t sound)
{
    auto frames = std::make_shared<std::vector<int16_t>>(std::size_t(2 * 10 * MMX_Mixer::kRate));
    for (std::size_t i = 0; i < frames->size() / 2; ++i) {
        const double t = double(i) / MMX_Mixer::kRate;
        (*frames)[2 * i] = static_cast<int16_t>(2000 * std::sin(2 * M_PI * (200 + 50 * sound) * t));
        (*frames)[2 * i + 1] = static_cast<int16_t>(2000 * std::cos(2 * M_PI * (300 + 40 * sound) * t));
    }
    return frames;
}

void BM_MixSixteenSounds(benchmark::State& state)
{
    const bool faded = state.range(0) != 0;
    MixerBenchDevice device;
    MMX_Mixer& mixer = MMX_Mixer::GetInstance();
    MMX_AudioDevice* previous = mixer.SetDevice(&device);
    const int64_t length = 10 * MMX_Mixer::kRate;
    for (int32_t sound = 0; sound < kMixerBenchSounds; ++sound) {
        // Repeated for as long as the benchmark runs.
        auto voice = std::make_shared<MMX_Voice>(MixerBenchFrames(sound), 0, length, INT32_MAX, 0, 0, length);
        if (faded) {
            voice->SetVolume(80);
            voice->SetFades({{0, INT64_MAX / 2, false, false}});
        }
        mixer.Play(voice);
    }
    std::vector<int16_t> out(2 * kMixerBenchBlock);
    for (auto _ : state) {
        mixer.Mix(out.data(), kMixerBenchBlock);
        benchmark::DoNotOptimize(out.data());
    }
    // Time per block over the block's playing time.
    state.counters["fraction_of_real_time"] = benchmark::Counter(
        double(kMixerBenchBlock) / MMX_Mixer::kRate,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    mixer.SetDevice(previous);
}
BENCHMARK(BM_MixSixteenSounds)->ArgName("faded")->Arg(0)->Arg(1);

} // namespace
