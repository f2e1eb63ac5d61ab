// Sound files come from outside: damaged, truncated or lying files decode to
// nothing (or to what they really hold), never to a crash, and the sound
// built on them plays and draws nothing rather than reading past its data.

#include "support/WaveTestSupport.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string SoundFileHostileWave()
{
    const UT_String path = FxWriteWave(FxLoudThenQuiet(2000, 4000), 11025, 1);
    std::ifstream in(path.str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UT_DeleteFile(path);
    return bytes;
}

UT_String SoundFileHostileWrite(const std::string& bytes)
{
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "hostile.wav";
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
}

void SoundFileHostilePut32(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

TEST(SoundFileHostileTests, DamagedFilesDecodeToNothingOrToWhatTheyHold)
{
    const std::string good = SoundFileHostileWave();
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 44)},
        {"cut inside the samples", good.substr(0, 1001)},
        {"data size far past the end", good},
        {"rate zero", good},
        {"channel count 200", good},
        {"not a sound", std::string(4096, 'x')},
    };
    SoundFileHostilePut32(cases[3].bytes, 40, 0xfffffff0u);
    SoundFileHostilePut32(cases[4].bytes, 24, 0);
    cases[5].bytes[22] = char(200);
    for (const auto& c : cases) {
        const UT_String path = SoundFileHostileWrite(c.bytes);
        if (std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(path)) {
            std::vector<int16_t> samples;
            if (file->ReadAll(MMX_Mixer::kRate, 2, samples)) {
                EXPECT_LE(samples.size(), good.size() * 16) << c.what << ": more sound than the file holds";
            }
            EXPECT_LE(file->GetWaveData().size(), good.size()) << c.what;
        }
        // The sound engine would give such a file a duration from its
        // header: the buffer must not trust it.
        MMX_SoundBuffer sound(1, UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 1000);
        MMX_SoundDescription description;
        description.endTime = 1000;
        sound.SetFormat(description);
        std::vector<uint8_t> peaks(64, 0);
        sound.GetWavePeaks(-1, -1, 64, peaks.data());
        sound.GetWavePeaks(500, 2000, 64, peaks.data());
        FxAudioDevice device;
        sound.Play(999, 0);
        device.Pull(1000);
        sound.Play(0, 0);
        device.Pull(1000);
        sound.Stop();
        UT_DeleteFile(path);
    }
}

// A header's rate is the damage of a file whose rate no recorder writes:
// building the resampler for 583 MHz took minutes.
TEST(SoundFileHostileTests, AbsurdRatesOpenAsNoSound)
{
    std::string bytes = SoundFileHostileWave();
    for (uint32_t rate : {768001u, 583846673u, 0x7fffffffu}) {
        SoundFileHostilePut32(bytes, 24, rate);
        const UT_String path = SoundFileHostileWrite(bytes);
        EXPECT_EQ(MMX_SoundFile::Open(path), nullptr) << rate;
        UT_DeleteFile(path);
    }
}

// A name is a file name: a protocol spelled in it opens nothing, whatever
// file the rest of it names.
TEST(SoundFileHostileTests, NamesAreNeverTakenForProtocols)
{
    const UT_String path = FxWriteWave(FxLoudThenQuiet(10, 100), 11025, 1);
    ASSERT_NE(MMX_SoundFile::Open(path), nullptr);
    EXPECT_EQ(MMX_SoundFile::Open(UT_String("concat:") + path), nullptr);
    EXPECT_EQ(MMX_SoundFile::Open(UT_String("subfile,,start,0,end,0,,:") + path), nullptr);
    UT_DeleteFile(path);
}

// Descriptions are stored in projects and pasted from outside: absurd times
// and counts play what the file holds, or nothing.
TEST(SoundFileHostileTests, AbsurdDescriptionsPlayNoFurtherThanTheFile)
{
    const UT_String path = FxWriteWave(FxCountingFrames(4410), MMX_Mixer::kRate, 2);
    struct {
        double start;
        double end;
        uint32_t repeats;
        double time;
        double duration;
    } const cases[] = {
        {0, 1e300, 1, 0, 0},           {1e300, 1e301, 1, 0, 0},   {0, 0.05, 0xffffffffu, 1e12, 0},
        {0, 0.05, 0xffffffffu, 0, 1e300}, {0, 1e-12, 5, 0, 0},      {0, 0.1, 1, -1e300, 1e300},
    };
    for (const auto& c : cases) {
        MMX_SoundBuffer sound(1, UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 0.1);
        MMX_SoundDescription description;
        description.startTime = c.start;
        description.endTime = c.end;
        description.repeatCount = c.repeats;
        description.endFrame = 0xffffffffu;
        description.SetFrameRate(24);
        ASSERT_EQ(sound.SetFormat(description), 0);
        FxAudioDevice device;
        sound.Play(c.time, c.duration);
        device.Pull(5000);
        sound.Stop();
        std::vector<uint8_t> peaks(16, 0);
        sound.GetWavePeaks(c.start, c.end, 16, peaks.data());
        sound.GetWavePeaks(c.time, c.duration, 16, peaks.data());
    }
    UT_DeleteFile(path);
}

} // namespace
