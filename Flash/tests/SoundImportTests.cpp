// The sounds of an imported movie: event sounds and runs of a stream become
// sound elements of the right length in as many sound levels as overlap, from
// files that are gone once the import is.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"

#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "Movie/flaAdpcm.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "MovieImport/FL_SoundImporter.h"
#include "MovieImport/FL_WriteSoundFile.h"
#include "Scene/CDopeSheetObj.h"
#include "Storage/DB_AnimationSetProject.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "AnimationSet_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// At 12 frames per second an 11,025-sample sound at 11,025 Hz spans 12 frames.
constexpr int kImportFps = 12;

// Compresses a sine of amplitude 9000 at hz, its phase stepped as if sampled at 11,025 Hz and the
// same value put in every channel; the buffer is sized by CompressedSize with the same 5 given to
// Init, then cut to the byte count Compress returns.
std::vector<uint8_t> SoundImportAdpcm(uint32_t frames, int channels, double hz)
{
    // Samples are interleaved frame by frame: frame f, channel c sits at f × channels + c.
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            pcm[size_t(f) * channels + c] = int16_t(9000 * std::sin(2 * M_PI * hz * f / 11025.0));
    std::vector<uint8_t> out(flaAdpcm::CompressedSize(frames, channels == 2, 5));
    flaAdpcm coder;
    coder.Init(channels == 2, 5);
    out.resize(coder.Compress(pcm.data(), out.data(), frames));
    return out;
}

// Builds a 16-bit event sound in memory and returns a raw pointer the caller must own or hand on,
// to the movie or to a unique_ptr as the tests do.
flaSound* SoundImportEvent(int format, int rateCode, int channels, uint32_t samples, const std::vector<uint8_t>& data)
{
    auto* sound = new flaSound;
    sound->SetFormat(format);
    sound->SetRateCode(rateCode);
    sound->SetChannels(uint16_t(channels));
    sound->SetSampleBits(16);
    sound->SetSampleCount(samples);
    sound->SetData(data.data(), uint32_t(data.size()));
    return sound;
}

class SoundImportTest : public ::testing::Test {
protected:
    // Scene and movie both get 60 frames, at 12 frames per second five seconds, so every frame the
    // tests use exists.
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        // Each message panel request is recorded in alerts and answered with 1; the previous
        // presenter is kept for TearDown to put back.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        scene = project.AddScene("Imported", 60);
        movie.SetFrameRate(kImportFps);
        movie.SetSize(200, 150);
        movie.AddFrames(60);
    }
    void TearDown() override { MessagePanel_SetPresenter(previous); }

    // The elements of the importer's levels as (level, first, end).
    struct Element {
        int level;
        int first;
        int end;
    };
    // An element's level is its position in ids rather than the level's id, so tests see stacking
    // order; ids that find no sound level still use up a position.
    std::vector<Element> Elements(const FL_SoundImporter& importer) const
    {
        std::vector<int32_t> ids;
        importer.CollectLevels(ids);
        std::vector<Element> elements;
        for (size_t i = 0; i < ids.size(); ++i)
            if (auto* level = dynamic_cast<AS_SoundLevel*>(scene->FindLevel(ids[i])))
                for (const AS_SoundElement& e : level->GetElements())
                    elements.push_back({int(i), e.GetFirstFrame(), e.GetEndFrame()});
        return elements;
    }

    // Feeds every frame to the importer in order from frame 0.
    void RunImport(FL_SoundImporter& importer, FL_WarningList& warnings)
    {
        for (int f = 0; f < movie.GetFrameCount(); ++f)
            importer.ProcessFrame(*movie.GetFrame(f), f, warnings);
    }

    FlashExportTestProject project;
    CDopeSheetObj* scene = nullptr;
    flaMovie movie{nullptr, nullptr, nullptr};
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
};

TEST_F(SoundImportTest, EventSoundsAndStreamRunsBecomeElementsOfTheirLengthInLevelsThatDoNotOverlap)
{
    // A second of ADPCM started three times; half a second of stereo PCM cut
    // to a quarter by its out point; a stream in frames 3-7 and 10-12.
    flaSound* bell = SoundImportEvent(flaSound::kAdpcm, 1, 1, 11025, SoundImportAdpcm(11025, 1, 440));
    movie.AddSound(bell);
    // Voice: 11,025 stereo 16-bit frames at 4 bytes each, 44,100 bytes, at rate code 2.
    std::vector<uint8_t> pcm(size_t(11025) * 4);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = uint8_t(i * 37);
    flaSound* voice = SoundImportEvent(flaSound::kUncompressed, 2, 2, 11025, pcm);
    movie.AddSound(voice);
    for (const int f : {0, 20, 40}) {
        flaSoundInfo start;
        start.SetSoundId(bell->GetId());
        movie.GetFrame(f)->AddStartSound(start);
    }
    flaSoundInfo cut;
    cut.SetSoundId(voice->GetId());
    cut.SetInPoint(0);
    cut.SetOutPoint(11025);
    flaSoundInfo::EnvelopePoint point;
    // One envelope point is enough to raise the kFeatureSoundEnvelope warning checked below.
    cut.SetEnvelope(&point, 1);
    movie.GetFrame(4)->AddStartSound(cut);

    auto* stream = new flaSound;
    stream->SetStream(true);
    stream->SetFormat(flaSound::kAdpcm);
    stream->SetRateCode(1);
    stream->SetChannels(1);
    stream->SetSampleBits(16);
    // Each block holds 11,025 / 12 = 918 samples, one frame's worth; frames 8 and 9 have none,
    // which splits the stream into two runs.
    stream->SetSampleCount(11025 / kImportFps);
    for (const int f : {3, 4, 5, 6, 7, 10, 11, 12}) {
        stream->BlockMap()[f].data = SoundImportAdpcm(11025 / kImportFps, 1, 300);
        movie.SetStreamSound(stream, movie.GetFrame(f));
    }
    movie.AddSound(stream);

    // Kept outside the importer's scope so the test can check the folder is gone once the importer
    // is destroyed.
    std::string folder;
    {
        FL_SoundImporter importer(*scene, "clip", movie);
        folder = importer.GetFolder();
        ASSERT_FALSE(folder.empty());
        FL_WarningList warnings;
        RunImport(importer, warnings);
        EXPECT_EQ(warnings, FL_WarningList{kFeatureSoundEnvelope});
        // One file for the bell however often it starts, one for the
        // voice, one for each run of the stream.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files += entry.is_regular_file();
        // 1 bell + 1 voice + 2 stream runs = 4 files.
        EXPECT_EQ(files, 4u);

        const std::vector<Element> elements = Elements(importer);
        std::vector<std::pair<int, int>> spans;
        for (const Element& e : elements)
            spans.push_back({e.first, e.end});
        // 3 bell starts + 1 voice + 2 stream runs = 6 elements.
        ASSERT_EQ(elements.size(), 6u);
        // Bell: level 0 at 0, 20 and 40, a second each.
        // Stream: level 1 at 3 (the bell plays), then 10 in the same level.
        // Voice: level 2 (both others play) at 4 to its out point.
        for (const Element& e : elements) {
            SCOPED_TRACE(std::to_string(e.level) + ": " + std::to_string(e.first) + "-" + std::to_string(e.end));
            if (e.first == 0 || e.first == 20 || e.first == 40) {
                EXPECT_EQ(e.level, 0);
                EXPECT_NEAR(e.end - e.first, kImportFps, 1);
            } else if (e.first == 4) {
                EXPECT_EQ(e.level, 2);
                // A quarter of 12 frames is 3, so the voice must end by frame 8, allowing one
                // frame of rounding.
                EXPECT_LE(e.end, 4 + kImportFps / 4 + 1);
            } else if (e.first == 3) {
                EXPECT_EQ(e.level, 1);
                // Frames 3-7 are 5 frames; the run at 10 covers 10-12, 3 frames, and shares level
                // 1 because the first run has ended, though the bell from frame 0 still plays.
                EXPECT_NEAR(e.end - e.first, 5, 1);
            } else {
                EXPECT_EQ(e.first, 10);
                EXPECT_EQ(e.level, 1);
                EXPECT_NEAR(e.end - e.first, 3, 1);
            }
        }
    }
    // With the importer destroyed, its folder and files are gone too.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SoundImportTest, ImportedSoundsStillPlayAfterTheProjectIsSavedClosedAndReopened)
{
    flaSound* bell = SoundImportEvent(flaSound::kAdpcm, 1, 1, 11025, SoundImportAdpcm(11025, 1, 440));
    movie.AddSound(bell);
    for (const int f : {0, 30}) {
        flaSoundInfo start;
        start.SetSoundId(bell->GetId());
        movie.GetFrame(f)->AddStartSound(start);
    }
    std::vector<std::pair<int, int>> imported;
    {
        FL_SoundImporter importer(*scene, "clip", movie);
        FL_WarningList warnings;
        RunImport(importer, warnings);
        for (const Element& e : Elements(importer))
            imported.push_back({e.first, e.end});
    }
    ASSERT_EQ(imported.size(), 2u);
    // Types the save and load below need beyond those SetUp registers.
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    // The import's own folder is gone: the project must carry the sounds.
    const std::string folder = FlashTestFolder("sound-import-reopen") + "/Clip";
    std::filesystem::create_directories(folder);
    project.set.SetProjectPath(UT_String(folder.c_str()));
    // DB_SaveProject and DB_LoadProject report success as 1.
    ASSERT_EQ(DB_SaveProject(UT_String(folder.c_str()), &project.set), 1);

    CAnimationSetObj reopened;
    ASSERT_EQ(DB_LoadProject(UT_String(folder.c_str()), &reopened), 1);
    std::vector<std::pair<int, int>> loaded;
    // Gathers the sound elements of every level of every scene; loaded must match imported span
    // for span and in the same order.
    for (int s = 0; s < reopened.GetSceneCount(); ++s)
        for (int i = 0; i < reopened.GetSceneAt(s)->GetLevelCount(); ++i)
            if (auto* level = dynamic_cast<AS_SoundLevel*>(reopened.GetSceneAt(s)->GetLevelAtEntry(i))) {
                EXPECT_FALSE(level->LostSoundsOnLoad());
                for (const AS_SoundElement& e : level->GetElements()) {
                    loaded.push_back({e.GetFirstFrame(), e.GetEndFrame()});
                    ASSERT_TRUE(e.GetSoundShared().Get());
                    const std::string path = e.GetSoundShared()->GetSoundPath().str();
                    EXPECT_TRUE(std::filesystem::exists(path)) << path;
                    // A second of the bell as 16-bit samples would be 22,050 bytes; more than
                    // 11,025 bytes rules out an empty or cut file.
                    EXPECT_GT(std::filesystem::file_size(path), 11025u) << path;
                }
            }
    EXPECT_EQ(loaded, imported);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SoundImportTest, ASoundThatCannotBeWrittenIsLeftOutWithAnAlertAndNoFile)
{
    flaSound* odd = SoundImportEvent(6, 1, 1, 100, std::vector<uint8_t>(50, 1));  // Nellymoser
    movie.AddSound(odd);
    flaSoundInfo start;
    start.SetSoundId(odd->GetId());
    movie.GetFrame(2)->AddStartSound(start);
    std::string folder;
    {
        FL_SoundImporter importer(*scene, "odd", movie);
        folder = importer.GetFolder();
        FL_WarningList warnings;
        RunImport(importer, warnings);
        // No element is made and no file is left in the import folder while it still exists.
        EXPECT_TRUE(Elements(importer).empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    // The one alert, raised through the presenter SetUp installed, is for the sound left out.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SoundImportWaveFile, HeaderOfAdpcmStereoAndOfEightBitMono)
{
    // The process id in the name keeps folders of simultaneous runs apart.
    const std::string folder = ::testing::TempDir() + "quenlo-wave-header-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    std::unique_ptr<flaSound> stereo(SoundImportEvent(flaSound::kAdpcm, 2, 2, 500, SoundImportAdpcm(500, 2, 200)));
    std::string path = folder + "/stereo";
    // FL_WriteSoundFile takes path by reference and appends ".wav" to it.
    ASSERT_TRUE(FL_WriteSoundFile(*stereo, 0, path));
    EXPECT_EQ(path, folder + "/stereo.wav");
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ADPCM is written as 16-bit samples: a 44-byte header plus 500 frames × 2 channels × 2 bytes
    // = 2,044.
    ASSERT_EQ(bytes.size(), 44u + 500 * 4);
    EXPECT_EQ(bytes[22], 2);        // channels
    EXPECT_EQ(bytes[32], 4);        // block align
    EXPECT_EQ(bytes[34], 16);       // bits
    // Bytes 24 and 25 are the low half of the sample rate; rate code 2 gives 22,050, which fits in
    // 16 bits.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050);
    // Written anew only: a second write to the same name is refused.
    std::string again = folder + "/stereo";
    EXPECT_FALSE(FL_WriteSoundFile(*stereo, 0, again));

    std::unique_ptr<flaSound> mono(SoundImportEvent(flaSound::kUncompressed, 3, 1, 8, std::vector<uint8_t>(8, 128)));
    mono->SetSampleBits(8);
    std::string monoPath = folder + "/mono";
    ASSERT_TRUE(FL_WriteSoundFile(*mono, 0, monoPath));
    std::ifstream monoIn(monoPath, std::ios::binary);
    const std::vector<uint8_t> m((std::istreambuf_iterator<char>(monoIn)), std::istreambuf_iterator<char>());
    // 8-bit mono: the 44-byte header plus 8 samples of one byte = 52.
    ASSERT_EQ(m.size(), 52u);
    // Rate code 3 gives 44,100; with one byte per frame the byte rate equals the rate and block
    // align is 1.
    EXPECT_EQ(m[24] | m[25] << 8, 44100);
    EXPECT_EQ(m[28] | m[29] << 8, 44100);  // byte rate
    EXPECT_EQ(m[32], 1);
    std::filesystem::remove_all(folder);
}

} // namespace
