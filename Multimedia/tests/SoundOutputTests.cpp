// What reaches the sound card, byte for byte: SDL's "disk" driver writes the
// mixer's output to a file, and the test compares it with the sound files
// decoded and resampled by the ffmpeg program, cut into regions, repeated,
// faded and scaled by the rules of sound descriptions, within 1 LSB.

#include "support/WaveTestSupport.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int32_t kOutputRate = MMX_Mixer::kRate;

struct OutputFile {
    const char* name;
    const char* signal; // ffmpeg's aevalsrc expression, one per channel
    const char* codec;
    const char* extension;
    int32_t rate;
    int32_t channels;
};

// Loud enough that twice the level, or two sounds together, clip.
const OutputFile kOutputFiles[] = {
    {"44.1 kHz stereo WAV", "0.6*sin(440*2*PI*t)|0.5*sin(660*2*PI*t)", "pcm_s16le", "wav", 44100, 2},
    {"22.05 kHz mono MP3", "0.7*sin(330*2*PI*t)", "libmp3lame", "mp3", 22050, 1},
    {"48 kHz stereo AIFF", "0.5*sin(550*2*PI*t)|0.6*sin(220*2*PI*t)", "pcm_s16be", "aiff", 48000, 2},
};

void PrintTo(const OutputFile& file, std::ostream* out) { *out << file.name; }

bool OutputRun(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<int16_t> OutputReadRaw(const UT_String& path)
{
    std::ifstream in(path.str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

// The sound files, two seconds of each signal in its own format, and what
// ffmpeg decodes them to at 44.1 kHz stereo (a mono sound plays its one
// channel on both sides at its own level), made once for the program: two
// runs of ffmpeg, each for all files at once.
struct OutputFixtures {
    UT_String folder;
    std::vector<UT_String> paths;
    std::vector<std::vector<int16_t>> references;

    OutputFixtures() : folder(UT_AddTrailingSlash(UT_MakeTempFolder()))
    {
        std::string make = "ffmpeg -nostdin -v error -y";
        std::string decode = make;
        for (const OutputFile& file : kOutputFiles)
            make += std::string(" -f lavfi -i 'aevalsrc=") + file.signal + ":s=" + std::to_string(file.rate) + ":d=2'";
        for (std::size_t i = 0; i < std::size(kOutputFiles); ++i) {
            const OutputFile& file = kOutputFiles[i];
            paths.push_back(folder + ("sound" + std::to_string(i) + "." + file.extension).c_str());
            make += " -map " + std::to_string(i) + " -c:a " + file.codec + " '" + paths.back().str() + "'";
            decode += " -i '" + paths.back().str() + "'";
        }
        for (std::size_t i = 0; i < std::size(kOutputFiles); ++i)
            decode += " -map " + std::to_string(i) + " -f s16le -ac " + std::to_string(kOutputFiles[i].channels) +
                      " -ar 44100 '" + folder.str() + "reference" + std::to_string(i) + ".raw'";
        if (!OutputRun(make) || !OutputRun(decode))
            return;
        for (std::size_t i = 0; i < std::size(kOutputFiles); ++i) {
            std::vector<int16_t> samples = OutputReadRaw(folder + ("reference" + std::to_string(i) + ".raw").c_str());
            if (kOutputFiles[i].channels == 1) {
                std::vector<int16_t> stereo;
                for (int16_t sample : samples)
                    stereo.insert(stereo.end(), {sample, sample});
                samples = std::move(stereo);
            }
            references.push_back(std::move(samples));
        }
    }
    ~OutputFixtures() { UT_DeleteFile(folder); }

    static const OutputFixtures& Get()
    {
        static const OutputFixtures fixtures;
        return fixtures;
    }
};

// A fade on the passes laid end to end, in output frames.
struct OutputFade {
    int64_t from;
    int64_t to;
    bool falls;
};

// Where a fade point lands: a time is stored as a sample of the file's own
// rate and played at the output's.
int64_t OutputFadeFrame(double seconds, int32_t fileRate)
{
    const auto sample = static_cast<uint32_t>(seconds * fileRate);
    return static_cast<int64_t>(double(sample) / fileRate * kOutputRate);
}

// The frames a sound should give: the region [first, last) of the reference
// `passes` times, starting `skip` frames into the passes, faded and scaled
// by volume / 50 (not clipped yet).
std::vector<int32_t> OutputExpected(const std::vector<int16_t>& reference, int64_t first, int64_t last, int64_t passes,
                                    int64_t skip, const std::vector<OutputFade>& fades, int32_t volume)
{
    std::vector<int32_t> out;
    const int64_t length = last - first;
    for (int64_t at = skip; at < passes * length; ++at) {
        const int64_t frame = first + at % length;
        const int64_t position = at - at % length + frame; // the pass's start plus the file frame
        for (int channel = 0; channel < 2; ++channel) {
            int32_t sample = reference[std::size_t(2 * frame + channel)];
            for (const OutputFade& fade : fades) {
                if (position < fade.from || position >= fade.to)
                    continue;
                const double rise = double(position - fade.from) / double(fade.to - fade.from + 1);
                sample = static_cast<int32_t>(sample * (fade.falls ? 1 - rise : rise));
            }
            out.push_back(sample * volume / 50);
        }
    }
    return out;
}

// Installs SDL's disk driver for its lifetime, writing into a file of its
// own; `Finish` closes the device and answers what it wrote.
class OutputCapture {
public:
    explicit OutputCapture(const UT_String& folder) : m_path(folder + "output.raw")
    {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
        // A few times faster than real time, never spinning.
        ::setenv("SDL_DISKAUDIODELAY", "4", 1);
        m_previous = MMX_Mixer::GetInstance().SetDevice(nullptr);
    }
    ~OutputCapture()
    {
        MMX_Mixer::GetInstance().SetDevice(m_previous);
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // Waits for the sounds to end by themselves (at most ten seconds).
    std::vector<int16_t> Finish(const std::vector<MMX_SoundBuffer*>& sounds)
    {
        const auto start = std::chrono::steady_clock::now();
        auto playing = [&sounds] {
            return std::any_of(sounds.begin(), sounds.end(), [](MMX_SoundBuffer* s) { return s->IsPlaying(); });
        };
        while (playing() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(playing()) << "the sound did not end by itself";
        MMX_Mixer::GetInstance().SetDevice(nullptr);
        return OutputReadRaw(m_path);
    }

private:
    UT_String m_path;
    MMX_AudioDevice* m_previous = nullptr;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

int64_t OutputFirstLoud(const std::vector<int32_t>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 64)
            return static_cast<int64_t>(i / 2);
    return -1;
}

// The expected sounds, each starting at its frame offset, added and clipped
// as the mixer does.
std::vector<int32_t> OutputMix(const std::vector<std::pair<int64_t, std::vector<int32_t>>>& sounds)
{
    std::vector<int32_t> sum;
    for (const auto& [offset, samples] : sounds) {
        sum.resize(std::max(sum.size(), std::size_t(2 * offset) + samples.size()), 0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            sum[std::size_t(2 * offset) + i] += samples[i];
    }
    for (int32_t& sample : sum)
        sample = std::clamp<int32_t>(sample, INT16_MIN, INT16_MAX);
    return sum;
}

// Empty when the output is the expected sound within 1 LSB, placed where its
// first loud frame is, with silence before and after; else what differs.
std::string OutputCompare(const std::vector<int16_t>& output, const std::vector<int32_t>& expected)
{
    std::vector<int32_t> heard(output.begin(), output.end());
    const int64_t a = OutputFirstLoud(heard), b = OutputFirstLoud(expected);
    if (a < 0 || b < 0 || a < b)
        return "no sound where one was expected";
    const std::size_t offset = std::size_t(2 * (a - b));
    int64_t wrong = 0;
    std::string first;
    for (std::size_t i = 0; i < std::max(heard.size(), offset + expected.size()); ++i) {
        const int32_t want = i >= offset && i - offset < expected.size() ? expected[i - offset] : 0;
        const int32_t got = i < heard.size() ? heard[i] : 0;
        if (std::abs(want - got) > 1 && wrong++ == 0)
            first = "frame " + std::to_string(i / 2) + " of the sound: " + std::to_string(got) + " instead of " +
                    std::to_string(want);
    }
    return wrong == 0 ? std::string() : std::to_string(wrong) + " samples differ, first at " + first;
}

class SoundOutputTests : public ::testing::TestWithParam<OutputFile> {
public:
    void SetUp() override
    {
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        const OutputFixtures& fixtures = OutputFixtures::Get();
        ASSERT_EQ(fixtures.references.size(), std::size(kOutputFiles))
            << "the ffmpeg program is needed to make and decode the sound files";
        const std::size_t index = std::size_t(
            std::find_if(std::begin(kOutputFiles), std::end(kOutputFiles),
                         [](const OutputFile& file) { return std::string(file.name) == GetParam().name; }) -
            std::begin(kOutputFiles));
        path = fixtures.paths[index];
        reference = fixtures.references[index];
        ASSERT_GE(reference.size(), std::size_t(2 * 2 * kOutputRate - 200));
        id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
        ASSERT_GT(id, 0);
        sound = engine.FindSound(id);
    }
    void TearDown() override
    {
        engine.RemoveAllSounds();
        UT_DeleteFile(folder);
    }

    // The region [0.25 s, 0.75 s) three times, faded in over its first
    // 0.1 s and out over the last 0.1 s of the third pass.
    void UseFadedRegion(MMX_SoundBuffer* buffer)
    {
        MMX_SoundDescription description;
        buffer->GetFormat(description);
        description.startTime = 0.25;
        description.endTime = 0.75;
        description.repeatCount = 3;
        ASSERT_EQ(buffer->SetFormat(description), 0);
        ASSERT_EQ(buffer->SetFades(0.35, 1.65), 0);
    }
    std::vector<OutputFade> FadedRegionFades() const
    {
        const int32_t rate = GetParam().rate;
        return {{OutputFadeFrame(0.25, rate), OutputFadeFrame(0.35, rate), false},
                {OutputFadeFrame(1.65, rate), OutputFadeFrame(1.75, rate), true}};
    }

    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    UT_String folder;
    UT_String path;
    std::vector<int16_t> reference;
    int32_t id = -1;
    MMX_SoundBuffer* sound = nullptr;
};

TEST_P(SoundOutputTests, AFadedRegionPlaysThreeTimesAndEndsByItself)
{
    UseFadedRegion(sound);
    sound->SetVolume(50);
    OutputCapture capture(folder);
    sound->Play(0, 0);
    const std::vector<int16_t> output = capture.Finish({sound});
    const std::vector<int32_t> expected = OutputExpected(reference, kOutputRate / 4, kOutputRate * 3 / 4, 3, 0, FadedRegionFades(), 50);
    EXPECT_EQ(OutputCompare(output, OutputMix({{0, expected}})), "");
}

TEST_P(SoundOutputTests, PlayingFromATimeStartsInTheRightPass)
{
    UseFadedRegion(sound);
    sound->SetVolume(50);
    OutputCapture capture(folder);
    sound->Play(1.3, 0);
    const std::vector<int16_t> output = capture.Finish({sound});
    // 1.3 s into the passes: 0.3 s into the third, the file's 0.55 s.
    const std::vector<int32_t> expected =
        OutputExpected(reference, kOutputRate / 4, kOutputRate * 3 / 4, 3, kOutputRate * 13 / 10, FadedRegionFades(), 50);
    EXPECT_EQ(OutputCompare(output, OutputMix({{0, expected}})), "");
}

TEST_P(SoundOutputTests, VolumeOneHundredIsTwiceTheFileAndClips)
{
    MMX_SoundDescription description;
    sound->GetFormat(description);
    description.startTime = 0.5;
    description.endTime = 1;
    ASSERT_EQ(sound->SetFormat(description), 0);
    EXPECT_EQ(sound->GetVolume(), 100);
    OutputCapture capture(folder);
    sound->Play(0, 0);
    const std::vector<int16_t> output = capture.Finish({sound});
    const std::vector<int32_t> expected = OutputExpected(reference, kOutputRate / 2, kOutputRate, 1, 0, {}, 100);
    EXPECT_EQ(OutputCompare(output, OutputMix({{0, expected}})), "");
}

// Two sounds of the file at once, the second a region of its own; their
// sum clips. The second starts with the mixer's next block at the latest.
TEST_P(SoundOutputTests, OverlappingSoundsAddUpAndClip)
{
    const int32_t other = engine.DuplicateSound(id);
    MMX_SoundBuffer* second = engine.FindSound(other);
    ASSERT_NE(second, nullptr);
    MMX_SoundDescription description;
    second->GetFormat(description);
    description.startTime = 1;
    description.endTime = 1.5;
    ASSERT_EQ(second->SetFormat(description), 0);
    // A disabled sound gives the mixer nothing.
    const int32_t silent = engine.DuplicateSound(id);
    engine.FindSound(silent)->SetEnabled(false);
    OutputCapture capture(folder);
    sound->Play(0, 0);
    second->Play(0, 0);
    engine.FindSound(silent)->Play(0, 0);
    EXPECT_FALSE(engine.FindSound(silent)->IsPlaying());
    const std::vector<int16_t> output = capture.Finish({sound, second});
    const int64_t length = static_cast<int64_t>(reference.size() / 2);
    const std::vector<int32_t> first = OutputExpected(reference, 0, length, 1, 0, {}, 100);
    const std::vector<int32_t> later = OutputExpected(reference, kOutputRate, kOutputRate * 3 / 2, 1, 0, {}, 100);
    std::string atOnce;
    bool matched = false;
    for (int64_t block = 0; block < 16 && !matched; ++block) {
        const std::string placed = OutputCompare(output, OutputMix({{0, first}, {block * 1024, later}}));
        matched = placed.empty();
        if (block == 0)
            atOnce = placed;
    }
    EXPECT_TRUE(matched) << "started together: " << atOnce;
}

INSTANTIATE_TEST_SUITE_P(Files, SoundOutputTests, ::testing::ValuesIn(kOutputFiles),
                         [](const ::testing::TestParamInfo<OutputFile>& info) {
                             return std::string(info.param.extension);
                         });

} // namespace
