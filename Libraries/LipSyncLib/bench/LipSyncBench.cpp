// Ten minutes of speech through the lip-sync driver, its panel pumped off
// screen: how many times faster than real time, and the share of the time
// the panel's pumping takes (the driver against the bare recogniser).

#include "LipSyncAlgorithm.h"

#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundFile.h"
#include "MMX_SoundSource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kSeconds = 600;

// A sound source that names a file path; the engine opens the sound through it.
class PathSource : public MMX_SoundSource {
public:
    explicit PathSource(UT_String path) : m_path(std::move(path)) {}
    UT_String GetName() const override { return m_path.GetLastPathComponent(); }
    UT_String GetSoundPath() const override { return m_path; }

private:
    UT_String m_path;
};

// Writes the low byte first; for example, 16000 over 4 bytes becomes 80 3E 00 00.
void PutLE(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Ten minutes at 8 kHz: espeak-ng's reading of a passage, over and over.
std::vector<int16_t> Speech()
{
    const UT_String folder = UT_AddTrailingSlash(UT_MakeTempFolder());
    const std::string wav = folder.str() + "passage.wav";
    const std::string command = "espeak-ng -v en-us -s 165 -w '" + wav
                                + "' \"When the sunlight strikes raindrops in the air, they act as a prism and form a "
                                  "rainbow. The rainbow is a division of white light into many beautiful colors.\"";
    std::vector<int16_t> passage;
    // If espeak-ng fails or the file reads back empty, the repeated passage is one second of
    // silence.
    if (std::system(command.c_str()) == 0)
        if (std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(wav.c_str())))
            file->ReadAll(8000, 1, passage);
    if (passage.empty())
        passage.assign(8000, 0);
    std::vector<int16_t> samples;
    // The passage is repeated, then cut to exactly 600 · 8000 = 4,800,000 samples.
    while (samples.size() < std::size_t(kSeconds) * 8000)
        samples.insert(samples.end(), passage.begin(), passage.end());
    samples.resize(std::size_t(kSeconds) * 8000);
    return samples;
}

// A 44-byte mono 16-bit PCM header. 36 + data is the RIFF size, 16000 is 8000 samples × 2 bytes
// per second, and the samples follow in host byte order.
UT_String WriteWave(const std::vector<int16_t>& samples)
{
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "speech.wav";
    std::ofstream out(path.str(), std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLE(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, 8000, 4);
    PutLE(out, 16000, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, data, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
    return path;
}

void BM_LipSyncTenMinutes(benchmark::State& state)
{
    const std::vector<int16_t> samples = Speech();
    const UT_String path = WriteWave(samples);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new PathSource(path)), 24, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    MMX_SoundDescription d;
    sound->GetFormat(d);
    // Ends the sound one second past the ten minutes at 24 frames a second: 14,400 + 24 frames
    // after the first.
    d.endFrame = d.firstFrame + kSeconds * 24 + 24;
    sound->SetFormat(d);
    AS_SoundElement element(id, 24);
    double driver = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The full driver path: it reads the sound through the engine, shows the progress panel,
        // and writes the shapes into the element.
        LipSync_ComputeForSoundLevel(&element, 24);
        auto t1 = std::chrono::steady_clock::now();
        std::vector<LipSyncSegment> segments;
        // 65,360 is 817 frames of 80 samples, the driver's chunk step, so the bare run uses the
        // same 65,536-sample chunks and starts.
        for (std::size_t at = 0; at < samples.size(); at += 65360) {
            const std::size_t n = std::min<std::size_t>(65536, samples.size() - at);
            LipSync_Recognise(samples.data() + at, static_cast<int32_t>(n * 2), segments, nullptr);
        }
        auto t2 = std::chrono::steady_clock::now();
        driver += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations());
    // 600 seconds of audio divided by the driver's mean seconds per run.
    state.counters["times_real_time"] = kSeconds / (driver / runs);
    // The share of the driver's time the bare recogniser does not account for; for example, 30 s
    // against 27 s gives 0.1.
    state.counters["pumping_share"] = driver > bare ? (driver - bare) / driver : 0.0;
    engine.RemoveSound(id);
    UT_DeleteFile(path);
}
// One iteration, timed by wall clock and reported in seconds.
BENCHMARK(BM_LipSyncTenMinutes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
