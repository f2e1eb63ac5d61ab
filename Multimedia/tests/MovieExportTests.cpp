// The movie export: the media wrappers and settings containers, the stored
// settings, the offline sound mix, and whole exports of a project whose
// picture turns white where a click sound starts, checked from outside with
// ffprobe and ffmpeg: codec, size, rate, frame count, duration, sample count
// and each click's onset against its white frame.

#include "support/MovieExportProject.h"
#include "support/WaveTestSupport.h"

#include "MMX_Movie.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundMixer.h"
#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_FrameCursor.h"
#include "MovieExport/MMX_ImageSequenceExportComponent.h"
#include "MovieExport/MMX_FFmpegExportComponent.h"
#include "MovieExport/MMX_MovieBuilder.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/MMX_MovieBuilderPref.h"
#include "MovieExport/MMX_MovieTrackSource.h"
#include "MovieExport/MMX_QuickTimeExportComponent.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/MMX_VideoTrackSourceConfigurable.h"
#include "MovieExport/QT_Atoms.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"
#include "TestProgressPanel.h"

#include "Cells/AS_CellIterator.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "FileUtils/UT_FileUtils.h"
#include "Playback/MMX_BitmapExporter.h"
#include "Levels/AS_SoundLevel.h"
#include "Scene/CDopeSheetObj.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "Bitmap/BM_Bitmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Subtypes that choose the export component. Exports under kDV are read back by ffprobe as
// dvvideo, and exports under kImages write one image per frame at the paths from
// MMX_ImageSequenceExportComponent::ImagePath.
const uint32_t kMooV = QT_FourCC("MooV");
const uint32_t kDV = QT_FourCC("dvc!");
const uint32_t kImages = QT_FourCC("grex");

// Stores the exporter's settings as `change` leaves them, then writes `file`
// with a new builder, which takes the stored settings as the next export
// does; answers the write (1 when written, -1 without settings to change).
int WriteWithStoredSettings(uint32_t subtype, const std::function<void(QT_AtomContainer&)>& change,
                            const std::string& file)
{
    // The first builder only fetches its settings and hands the changed ones back. It is deleted
    // before anything is written, so the change can reach the second builder only through what was
    // stored.
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(subtype, 0, nullptr, nullptr, 1);
    QT_Handle settings(MMX_MovieBuilder_settings(builder));
    // This is empty when the block does not parse as an atom container, as the garbage block in
    // the wrapper tests shows. In that case nothing is changed and the function answers -1.
    std::optional<QT_AtomContainer> container = QT_ContainerFromBlock(settings.Get());
    if (container) {
        change(*container);
        QT_Handle changed(QT_NewBlockFromContainer(*container));
        // After this call MMX_MovieBuilderPref_hasStoredSettings reports settings for the subtype,
        // as the quality test checks. That stored copy is what the next builder reads.
        MMX_MovieBuilder_setSettings(builder, changed.Get());
    }
    // The builder is deleted on both paths before the early return, so the -1 answer holds no
    // builder open.
    MMX_MovieBuilder_delete(builder);
    if (!container)
        return -1;
    // This builder is made with the same arguments as the first. Whatever differs in its output
    // must therefore come from the stored settings.
    builder = MMX_MovieBuilder_new(subtype, 0, nullptr, nullptr, 1);
    const int written = MMX_MovieBuilder_writeMovie(builder, file.c_str());
    MMX_MovieBuilder_delete(builder);
    return written;
}

// ---- outside checks ----

std::map<std::string, std::string> Probe(const std::string& file, const char* stream)
{
    // -count_frames makes nb_read_frames a count of frames actually decoded, not one taken from
    // the header. nw=1 drops the section wrappers, so the output is plain key=value lines for the
    // single selected stream ("v:0" or "a:0").
    const std::string out = MovieExportRun(
        std::string("ffprobe -v error -count_frames -select_streams ") + stream +
        " -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames,duration,duration_ts,sample_rate,"
        "channels,bit_rate -of default=nw=1 '" + file + "'");
    std::map<std::string, std::string> fields;
    std::istringstream lines(out);
    std::string line;
    // Each line is split at its first '='. Lines without one are skipped, and a repeated key keeps
    // the last value. A field that is missing reads as an empty string in the callers, and
    // std::stod throws on that.
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// Whether each frame of the video is white (mean grey above 200).
std::vector<bool> WhiteFrames(const std::string& file)
{
    // Scaling every frame to 8 x 6 grey pixels makes each frame exactly 48 bytes of the raw
    // output.
    const std::string grey = MovieExportRun("ffmpeg -nostdin -v error -i '" + file +
                                            "' -map 0:v:0 -vf scale=8:6 -f rawvideo -pix_fmt gray -");
    std::vector<bool> white;
    // Only whole 48-byte chunks are read, so a short tail is dropped rather than taken as a frame.
    for (size_t at = 0; at + 48 <= grey.size(); at += 48) {
        int sum = 0;
        for (size_t i = 0; i < 48; ++i)
            sum += uint8_t(grey[at + i]);
        // The mean is integer division. All bytes at 201 give 9648 / 48 = 201, which is white; a
        // true mean of 200.9 truncates to 200, which is not.
        white.push_back(sum / 48 > 200);
    }
    return white;
}

// The sound as mono 16-bit samples at 44.1 kHz.
std::vector<int16_t> Samples(const std::string& file)
{
    const std::string raw =
        MovieExportRun("ffmpeg -nostdin -v error -i '" + file + "' -map 0:a:0 -ac 1 -ar 44100 -f s16le -");
    // An odd trailing byte is dropped by the halving. The bytes are copied into int16_t exactly as
    // ffmpeg wrote them as s16le.
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// Seconds where a loud sound starts after at least 50 ms of quiet.
std::vector<double> Onsets(const std::vector<int16_t>& samples)
{
    std::vector<double> onsets;
    // quiet starts very large, so a loud sample at index 0 already counts as an onset.
    int64_t quiet = 1 << 30;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) > 3000) {
            // 44100 / 20 = 2205 samples, or 50 ms. Every loud sample resets quiet to 0, so the
            // rest of a click is never a new onset. A loud sample at 0 followed by 2205 quiet ones
            // makes sample 2206 an onset again.
            if (quiet >= 44100 / 20)
                onsets.push_back(double(i) / 44100.0);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

// Seconds where each run of white frames starts.
std::vector<double> WhiteStarts(const std::vector<bool>& white, double fps)
{
    std::vector<double> starts;
    for (size_t k = 0; k < white.size(); ++k)
        if (white[k] && (k == 0 || !white[k - 1]))
            starts.push_back(double(k) / fps);
    return starts;
}

void ExpectClicksOnWhiteFrames(const std::string& file, double fps, double tolerance)
{
    const std::vector<double> onsets = Onsets(Samples(file));
    const std::vector<double> starts = WhiteStarts(WhiteFrames(file), fps);
    // Without this check a picture with no white frame and a track with no click would pass with
    // nothing compared.
    ASSERT_FALSE(starts.empty());
    // The i-th onset is paired with the i-th white start, so an extra or missing click fails here,
    // before any times are compared.
    ASSERT_EQ(onsets.size(), starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(onsets[i], starts[i], tolerance) << "click " << i;
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty string. The failure tests rely on comparing this
    // result with the old contents.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test gets a fresh temporary folder, so Others sees only the files that test made.
class MovieExportTests : public testing::Test {
protected:
    void SetUp() override
    {
        TestProgressPanel_reset();
        m_folder = fs::path(UT_MakeTempFolder().str());
        // The stored export settings are removed both before and after each test. Settings stored
        // by one test can then never change the export of another.
        NSUserDefaultsRef::standardUserDefaults().removeObjectForKey("QTExportSettings");
    }
    void TearDown() override
    {
        NSUserDefaultsRef::standardUserDefaults().removeObjectForKey("QTExportSettings");
        TestProgressPanel_reset();
    }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }
    // Every file of the folder but the given ones.
    std::vector<std::string> Others(const std::vector<std::string>& known) const
    {
        std::vector<std::string> others;
        // Only the names directly in the folder are compared, not subfolders. The tests use this
        // to check that an export leaves no temporary file next to the movie.
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                others.push_back(name);
        }
        return others;
    }

    fs::path m_folder;
};

// ---- wrappers ----

TEST(QTWrapperTests, ExceptionTextsNameTheCode)
{
    // A known code gives its name followed by the code in parentheses. kQT_NilPointer gives its
    // text alone. Any other code gives unknown(code).
    const std::pair<int32_t, const char*> cases[] = {
        {-50, "Parameter error(-50)"}, {kQT_NilPointer, "NULL pointer exception"}, {0, "unknown(0)"},
        {-108, "Memory full error(-108)"}, {-2019, "unknown(-2019)"}, {-3000, "Invalid component ID(-3000)"}};
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(QT_Exception(code).what(), text);
    EXPECT_EQ(QT_Exception::CodeOfErrno(ENOENT), -43);
    EXPECT_EQ(QT_Exception::CodeOfErrno(ENOMEM), -108);
    EXPECT_STREQ(QT_Exception(QT_Exception::CodeOfErrno(EACCES)).what(), "unknown(-13)");
}

TEST(QTWrapperTests, AtomLookupsFallBackToTheRootAndRaiseForMissingAtoms)
{
    QT_AtomContainer settings;
    const uint8_t top[12] = {1, 2, 3};
    // Parent 0 puts the atom at the root of the container.
    QT_InsertAtomData(settings, 0, QT_FourCC("tprl"), sizeof top, top);
    uint8_t read[12] = {};
    // There is no 'vide' atom yet, so the video lookup falls back to the root and finds 'tprl'
    // there.
    QT_GetVideoAtomData(settings, QT_FourCC("tprl"), sizeof read, read);
    EXPECT_EQ(read[2], 3);

    const uint8_t width[4] = {0, 64, 0, 0};
    // Inserting under 'vide' creates that atom. From here on video lookups stay inside it.
    QT_InsertAtomData(settings, QT_FourCC("vide"), QT_FourCC("wdth"), 4, width);
    // With a 'vide' atom the lookup stays in it.
    try {
        // 'tprl' is now only at the root, so this lookup inside 'vide' raises kQT_NilPointer
        // instead of falling back.
        QT_GetVideoAtomData(settings, QT_FourCC("tprl"), sizeof read, read);
        ADD_FAILURE() << "no exception";
    } catch (const QT_Exception& e) {
        EXPECT_EQ(e.GetCode(), kQT_NilPointer);
    }
    uint8_t small[2] = {};
    // A 2-byte buffer for the 4-byte 'wdth' data throws instead of reading part of it.
    EXPECT_THROW(QT_GetVideoAtomData(settings, QT_FourCC("wdth"), sizeof small, small), QT_Exception);
    // The handle starts at size 0 and is resized to the atom's 4 bytes by the copy.
    QT_Handle block(std::size_t(0));
    QT_CopyVideoAtomDataToHandle(settings, QT_FourCC("wdth"), block.Get());
    EXPECT_EQ(block.GetSize(), 4u);
    const uint8_t other[4] = {0, 32, 0, 0};
    // Setting an atom that exists replaces its data, so the next read returns 32 and not 64.
    QT_SetVideoAtomData(settings, QT_FourCC("wdth"), 4, other);
    QT_GetVideoAtomData(settings, QT_FourCC("wdth"), 4, read);
    EXPECT_EQ(read[1], 32);
    // This container holds no sound atom, and setting sound data into it throws.
    EXPECT_THROW(QT_SetSoundAtomData(settings, QT_FourCC("ssrt"), 4, other), QT_Exception);

    std::ostringstream dump;
    QT_DumpAtomContainer(settings, dump);
    // The dump indents one tab per nesting level. Each atom here has ID 1 because each type occurs
    // once under its parent.
    EXPECT_EQ(dump.str(), "+++ atom container +++\n\t+++ atom type: 'tprl', ID: 1 +++\n"
                          "\t+++ atom type: 'vide', ID: 1 +++\n\t\t+++ atom type: 'wdth', ID: 1 +++\n");

    // The bytes the user defaults keep, and back; other bytes are none.
    QT_Handle bytes(QT_NewBlockFromContainer(settings));
    // The round trip through the stored byte form gives back an equal container.
    EXPECT_EQ(QT_ContainerFromBlock(bytes.Get()), settings);
    QT_Block garbage{{'n', 'o', 'p', 'e'}, false};
    // Four bytes that do not form a container give no value, not an empty container.
    EXPECT_FALSE(QT_ContainerFromBlock(&garbage).has_value());
}

TEST(QTWrapperTests, EnableAtomsDecideTogether)
{
    struct Case {
        int envi, enso; // -1 absent
        bool video, sound;
    };
    // The two atoms are read together. Neither atom, or both at 0, enables both media. A single
    // 'enso' or 'envi' at 1 enables only its own medium. A single one at 0 enables nothing.
    for (const Case c : {Case{-1, -1, true, true}, Case{0, 0, true, true}, Case{-1, 1, false, true},
                         Case{-1, 0, false, false}, Case{1, -1, true, false}, Case{0, -1, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.envi << " " << c.enso);
        QT_AtomContainer settings;
        if (c.envi >= 0) {
            const uint8_t b = uint8_t(c.envi);
            QT_InsertAtomData(settings, 0, QT_FourCC("envi"), 1, &b);
        }
        if (c.enso >= 0) {
            const uint8_t b = uint8_t(c.enso);
            QT_InsertAtomData(settings, 0, QT_FourCC("enso"), 1, &b);
        }
        EXPECT_EQ(QT_IsVideoEnabled(settings), c.video);
        EXPECT_EQ(QT_IsSoundEnabled(settings), c.sound);
    }
}

TEST(QTWrapperTests, LockersWorldsAndVersion)
{
    QT_Handle handle(8);
    handle.Get()->locked = true;
    {
        // The locker gives the handle back in the lock state it found. A handle already locked
        // stays locked even after Unlock and the locker's end.
        QT_HandleLocker lock(handle.Get());
        lock.Unlock();
    }
    EXPECT_TRUE(handle.Get()->locked);
    handle.Get()->locked = false;
    {
        // An unlocked handle is locked for the locker's life and unlocked when it ends.
        QT_HandleLocker lock(handle.Get());
        EXPECT_TRUE(handle.Get()->locked);
    }
    EXPECT_FALSE(handle.Get()->locked);

    // The rectangle is given as top, left, bottom, right, so {0, 0, 240, 320} is 320 wide and 240
    // high.
    QT_GWorld world(QT_Rect{0, 0, 240, 320}, 32);
    const QT_PixMap pixels = world.GetPixMap();
    EXPECT_EQ(pixels.bounds.Width(), 320);
    EXPECT_EQ(pixels.bounds.Height(), 240);
    EXPECT_GE(pixels.rowBytes, 320 * 4);
    // A new world is filled with 0xff bytes, padding included, over all 240 rows.
    for (int32_t i = 0; i < pixels.rowBytes * 240; ++i)
        ASSERT_EQ(pixels.baseAddr[i], 0xff) << i;
    // Two 3-byte pixels take an 8-byte row here, not 6.
    EXPECT_EQ(QT_GWorld(QT_Rect{0, 0, 2, 2}, kQT_DepthBgr24).GetPixMap().rowBytes, 8);
    // A depth of 37 throws instead of making a world.
    EXPECT_THROW(QT_GWorld(QT_Rect{0, 0, 2, 2}, 37), QT_Exception);
    EXPECT_GT(QT_GetVersion(), 0u);
}

// ---- stored settings ----

TEST_F(MovieExportTests, StoredSettingsKeepTheOtherEntriesAndRefuseGarbage)
{
    // The key is "Component Settings " followed by the subtype's four characters. Trailing zero
    // bytes are dropped, as "ab\0\0" shows.
    EXPECT_EQ(MMX_MovieExporterKeyForSubType(kMooV), "Component Settings MooV");
    EXPECT_EQ(MMX_MovieExporterKeyForSubType(QT_FourCC("ab\0\0")), "Component Settings ab");
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    // These entries exist before any save and must still be there afterwards, next to the saved
    // settings.
    defaults.setObject(PlistValue(PlistValue::Dictionary{{"LaunchPlayerAfterQTExport", PlistValue(true)},
                                                         {"QTExportFullMovie", PlistValue(int64_t(1))}}),
                       "QTExportSettings");
    EXPECT_FALSE(MMX_MovieBuilderPref_hasSettings(kMooV));

    QT_AtomContainer settings;
    const uint8_t b = 1;
    QT_InsertAtomData(settings, 0, QT_FourCC("enso"), 1, &b);
    QT_Handle block(QT_NewBlockFromContainer(settings));
    MMX_MovieBuilderPref_saveSettings(block.Get(), kMooV, nullptr);
    // With subtype 0 the block is stored under the key that is passed in.
    MMX_MovieBuilderPref_saveSettings(block.Get(), 0, "Component Settings iMovie");
    // A null block stores nothing. That is why the dictionary holds 4 entries: the 2 already
    // there, MooV, and the given key.
    MMX_MovieBuilderPref_saveSettings(nullptr, kDV, nullptr);
    const PlistValue::Dictionary stored = *defaults.dictionaryForKey("QTExportSettings");
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_TRUE(stored.count("LaunchPlayerAfterQTExport"));
    EXPECT_TRUE(MMX_MovieBuilderPref_hasSettings(kMooV));
    EXPECT_TRUE(MMX_MovieBuilderPref_hasStoredSettings(kMooV));
    EXPECT_FALSE(MMX_MovieBuilderPref_hasSettings(kDV));
    // The given key is read although kDV itself has no entry, and the bytes come back unlocked.
    QT_Handle loaded(MMX_MovieBuilderPref_loadSettings(kDV, "Component Settings iMovie"));
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded.Get()->bytes, block.Get()->bytes);
    EXPECT_FALSE(loaded.Get()->locked);

    // Data that is no settings container counts as none.
    PlistValue::Dictionary broken = stored;
    // Data that does not parse as a container counts as no settings, both for hasSettings and for
    // loadSettings.
    broken["Component Settings MooV"] = PlistValue(PlistValue::Data{1, 2, 3});
    defaults.setObject(PlistValue(broken), "QTExportSettings");
    EXPECT_FALSE(MMX_MovieBuilderPref_hasSettings(kMooV));
    EXPECT_EQ(MMX_MovieBuilderPref_loadSettings(kMooV, nullptr), nullptr);
}

// ---- the offline mix ----

class SoundMixerTests : public testing::Test {
protected:
    MMX_SoundBuffer* AddSound(const std::vector<int16_t>& stereo)
    {
        // The sound is written as a stereo wave at 44100 Hz and added to the shared sound engine.
        const UT_String path = FxWriteWave(stereo, 44100, 2);
        // The ids are kept so that TearDown removes every sound from the engine singleton, which
        // outlives each test.
        m_ids.push_back(MMX_SoundEngine::GetInstance().AddSound(
            UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 12, nullptr, 0));
        return MMX_SoundEngine::GetInstance().FindSound(m_ids.back());
    }
    void TearDown() override
    {
        for (int32_t id : m_ids)
            MMX_SoundEngine::GetInstance().RemoveSound(id);
    }
    std::vector<int32_t> m_ids;
};

TEST_F(SoundMixerTests, VolumeFiftyIsUnityAndShortSourcesLeaveAfterTheirLastSamples)
{
    // In this source frame i holds i on the left and -i on the right, as the loop below checks.
    MMX_SoundBuffer* sound = AddSound(FxCountingFrames(300));
    ASSERT_NE(sound, nullptr);
    sound->SetVolume(50);
    MMX_SoundMixer mixer(MMX_SoundFormat{2, 16, 44100, 512});
    // 1024 bytes is 256 stereo 16-bit frames, and the block of 512 int16_t matches that.
    EXPECT_EQ(mixer.GetBlockBytes(), 1024);
    std::vector<int16_t> block(512, 7);
    int32_t bytes = 1024;
    // With no source the mix answers 0 bytes and leaves the buffer as it was, still 7.
    mixer.Mix(block.data(), bytes);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(block[0], 7);

    ASSERT_EQ(mixer.AddSource(sound, 0.0, 0.0), 0);
    bytes = 1024;
    mixer.Mix(block.data(), bytes);
    // At volume 50 the first block holds the source's frames 0 to 255 unchanged, so 50 is unity
    // gain.
    ASSERT_EQ(bytes, 1024);
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(block[size_t(2 * i)], i);
        ASSERT_EQ(block[size_t(2 * i + 1)], -i);
    }
    bytes = 1024;
    mixer.Mix(block.data(), bytes);
    ASSERT_EQ(bytes, 1024);
    // The second block starts at frame 256. Index 43 is frame 299, the last, and index 44 after it
    // is silence.
    EXPECT_EQ(block[2 * 43], 299);
    EXPECT_EQ(block[2 * 44], 0);
    bytes = 1024;
    mixer.Mix(block.data(), bytes);
    // Once its samples are used up the source leaves the mixer, and the next mix answers 0 bytes.
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(mixer.CountSources(), 0);

    // The playback's default volume of 100 is twice the file's level.
    sound->SetVolume(100);
    // This format gives 2048-byte blocks where the first gave 1024.
    MMX_SoundMixer loud(MMX_SoundFormat{2, 16, 44100, 0});
    EXPECT_EQ(loud.GetBlockBytes(), 2048);
    loud.AddSource(sound, 0.0, 0.0);
    bytes = 2048;
    std::vector<int16_t> big(1024);
    loud.Mix(big.data(), bytes);
    // At volume 100 frame 100 mixes to 200, twice the file's level.
    EXPECT_EQ(big[2 * 100], 200);

    sound->SetEnabled(false);
    MMX_SoundMixer off(MMX_SoundFormat{});
    // A disabled sound is refused with a nonzero answer, and nothing is mixed.
    EXPECT_NE(off.AddSource(sound, 0.0, 0.0), 0);
    bytes = 1024;
    off.Mix(block.data(), bytes);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(off.CountSources(), 0);
    sound->SetEnabled(true);
}

// ---- the frame cursor ----

TEST(FrameCursorTests, StepBackCrossesIntoThePreviousScenesLastFrame)
{
    // The project has scenes of 3 and 2 frames at 12 fps, in 32 x 24 pictures.
    MovieExportProject project({3, 2}, {}, 12, 32, 24);
    AS_CellIterator first(project.scenes[0], project.scenes[0]->GetSPCompositionOrder());
    AS_CellIterator second(project.scenes[1], project.scenes[1]->GetSPCompositionOrder());
    first.SetWholeScene(1);
    second.SetWholeScene(1);
    MMX_FrameCursor cursor;
    cursor.Append(&first);
    cursor.Append(&second);
    std::vector<std::pair<int32_t, int32_t>> seen;
    // Each position is recorded before Advance is called. Advance answers false after the last
    // frame, so every frame of both scenes is seen once, keyed by scene id.
    do {
        seen.emplace_back(cursor.CurrentSceneKey(), cursor.CurrentFrame());
    } while (cursor.Advance());
    const int32_t a = project.scenes[0]->GetSceneId(), b = project.scenes[1]->GetSceneId();
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{a, 0}, {a, 1}, {a, 2}, {b, 0}, {b, 1}}));

    MMX_FrameCursor again;
    AS_CellIterator one(project.scenes[0], project.scenes[0]->GetSPCompositionOrder());
    AS_CellIterator two(project.scenes[1], project.scenes[1]->GetSPCompositionOrder());
    one.SetWholeScene(1);
    two.SetWholeScene(1);
    again.Append(&one);
    again.Append(&two);
    // Four advances from scene a frame 0 go a1, a2, b0, b1.
    for (int i = 0; i < 4; ++i)
        again.Advance();
    // Two steps back from b1 pass b0 and land on a2, the last frame of the previous scene.
    again.StepBackFrames(2);
    EXPECT_EQ(again.CurrentSceneKey(), a);
    EXPECT_EQ(again.CurrentFrame(), 2);
}

// ---- whole exports ----

// The project of the issue: scenes of 48 and 72 frames at 24 fps; clicks
// (the wave file and the MP3) on frames 0, 12 and 40 of the first scene and
// 5 and 71 (its last) of the second.
std::vector<MovieExportClick> TwoSceneClicks()
{
    // With scenes of 48 and 72 frames, the second scene's frames 5 and 71 are movie frames 53 and
    // 119, the last of the 120.
    return {{0, 0, false}, {0, 12, true}, {0, 40, false}, {1, 5, true}, {1, 71, false}};
}

TEST_F(MovieExportTests, WholeMovieAndRangeFromFrameTenAreExact)
{
    MovieExportProject project({48, 72}, TwoSceneClicks(), 24, 640, 480);
    struct Case {
        bool fullMovie;
        int32_t frames;
    };
    for (const Case c : {Case{true, 120}, Case{false, 38}}) {
        SCOPED_TRACE(c.fullMovie ? "whole movie" : "range 10 to 47");
        // -1 asks for the whole movie. 10 to 47 gives 47 - 10 + 1 = 38 frames, all in the first
        // scene, which holds the clicks at 12 and 40.
        project.SetRange(c.fullMovie ? -1 : 10, 47);
        const std::string file = PathOf(c.fullMovie ? "whole.mov" : "range.mov");
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, "Export", c.fullMovie);
        ASSERT_NE(builder, nullptr);
        ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), 1);
        EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(builder), c.frames);
        MMX_MovieBuilder_delete(builder);

        auto video = Probe(file, "v:0");
        EXPECT_EQ(video["codec_name"], "h264");
        EXPECT_EQ(video["width"], "640");
        EXPECT_EQ(video["height"], "480");
        EXPECT_EQ(video["r_frame_rate"], "24/1");
        EXPECT_EQ(video["nb_read_frames"], std::to_string(c.frames));
        EXPECT_NEAR(std::stod(video["duration"]), c.frames / 24.0, 0.001);
        auto sound = Probe(file, "a:0");
        EXPECT_EQ(sound["codec_name"], "aac");
        EXPECT_EQ(sound["sample_rate"], "44100");
        EXPECT_EQ(sound["channels"], "2");
        // duration_ts counts samples: 120 * 44100 / 24 = 220500 for the whole movie and 69825 for
        // the range, within 1024 samples.
        EXPECT_NEAR(std::stod(sound["duration_ts"]), c.frames * 44100.0 / 24, 1024);
        // A click must start within 5 ms of its white frame, about an eighth of a frame at 24 fps.
        ExpectClicksOnWhiteFrames(file, 24.0, 0.005);
        // Nothing may remain in the folder but the movies themselves.
        EXPECT_EQ(Others({"whole.mov", "range.mov"}), std::vector<std::string>{});
        // A new movie is as readable as any file the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // umask can only be read by setting it, so it is set to 0 and put straight back. The movie
        // must then have 0666 with the umask bits removed.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0666 & ~mask));
    }
}

// Rates that 600 does not divide, and one it does; the last frame's click
// sounds. Frames stay small so that a thousand of them go quickly.
TEST_F(MovieExportTests, ThousandFramesAtOddRatesKeepPictureAndSoundTogether)
{
    // 600 / 30 = 20 units per frame, but 7 and 23 leave a remainder, so frame times are not whole
    // units of 600 there.
    for (const int32_t fps : {7, 23, 30}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        // 400 + 600 frames make 1000. The clicks sit on each scene's last frame as well, 399 and
        // 599, so the final click is on movie frame 999.
        MovieExportProject project({400, 600}, {{0, 3}, {0, 399}, {1, 250}, {1, 599}}, fps, 64, 48);
        const std::string file = PathOf("rate.mov");
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1);
        ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), 1);
        EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(builder), 1000);
        MMX_MovieBuilder_delete(builder);
        auto video = Probe(file, "v:0");
        EXPECT_EQ(video["r_frame_rate"], std::to_string(fps) + "/1");
        EXPECT_NEAR(std::stod(video["duration"]), 1000.0 / fps, 0.001);
        // At 7 fps the sound must last 1000 * 44100 / 7 = 6300000 samples, within 1024.
        EXPECT_NEAR(std::stod(Probe(file, "a:0")["duration_ts"]), 1000 * 44100.0 / fps, 1024);
        ExpectClicksOnWhiteFrames(file, fps, 0.005);
    }
}

TEST_F(MovieExportTests, DVIsPALOrNTSCWithItsFramesRepeated)
{
    // 24 + 12 frames at 12 fps make 3 s. DV keeps its own rate, so the frame count divided by that
    // rate is checked against 3 s within one frame.
    MovieExportProject project({24, 12}, {{0, 6}, {1, 3}}, 12, 64, 48);
    struct Case {
        uint8_t standard;
        const char* height;
        const char* rate;
        double fps;
    };
    for (const Case c : {Case{0, "576", "25/1", 25.0}, Case{1, "480", "30000/1001", 30000.0 / 1001}}) {
        SCOPED_TRACE(c.height);
        // Stored settings are what the next builder without defaults takes.
        const std::string file = PathOf("movie.dv");
        // A 'dvcv' byte of 0 gives 576 lines at 25 fps, and 1 gives 480 lines at 30000/1001. It
        // reaches the export only through the stored settings.
        ASSERT_EQ(WriteWithStoredSettings(
                      kDV, [&c](QT_AtomContainer& s) { QT_SetVideoAtomData(s, QT_FourCC("dvcv"), 1, &c.standard); },
                      file),
                  1);
        auto video = Probe(file, "v:0");
        EXPECT_EQ(video["codec_name"], "dvvideo");
        EXPECT_EQ(video["width"], "720");
        EXPECT_EQ(video["height"], c.height);
        EXPECT_EQ(video["r_frame_rate"], c.rate);
        EXPECT_NEAR(std::stod(video["nb_read_frames"]) / c.fps, 3.0, 1.0 / c.fps);
        // Frames are repeated to fill the DV rate, so a click may be up to one DV frame away from
        // its white frame.
        ExpectClicksOnWhiteFrames(file, c.fps, 1.0 / c.fps);
    }
}

TEST_F(MovieExportTests, ImageSequenceHoldsTheRenderersFrames)
{
    MovieExportProject project({4}, {{0, 2}}, 12, 40, 30);
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kImages, 1, nullptr, nullptr, 1);
    const std::string file = PathOf("walk.png");
    ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), 1);
    EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(builder), 4);
    MMX_MovieBuilder_delete(builder);

    // A separate renderer draws the same four frames again, to compare them with the written
    // images.
    MMX_BitmapExporter renderer;
    renderer.SetMode(kMMX_ExportVisibleScenes);
    renderer.SetFrameSize(40, 30);
    ASSERT_TRUE(renderer.BeginIncremental(&project.set));
    for (int32_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        VS_Canvas* canvas = renderer.RenderNextFrame();
        ASSERT_NE(canvas, nullptr);
        // Image paths are numbered from 1, where the rendered frames count from 0.
        const std::string image = MMX_ImageSequenceExportComponent::ImagePath(file, n);
        const std::string rgb = MovieExportRun("ffmpeg -nostdin -v error -i '" + image +
                                               "' -f rawvideo -pix_fmt argb -");
        ASSERT_EQ(rgb.size(), 40u * 30 * 4);
        // The renderer's premultiplied frame laid on its white background.
        const BM_Bitmap* drawn = dynamic_cast<VS_BitmapCanvas*>(canvas)->GetBitmap();
        for (uint32_t y = 0; y < 30; ++y) {
            const uint8_t* row = drawn->GetPixels() + y * drawn->GetRowBytes();
            for (uint32_t x = 0; x < 40; ++x) {
                const uint8_t* p = row + 4 * x;
                // 160 is the row length of the decoded image, 40 pixels of 4 bytes.
                const auto* png = reinterpret_cast<const uint8_t*>(rgb.data()) + y * 160 + 4 * x;
                for (int c = 1; c < 4; ++c)
                    ASSERT_NEAR(png[c], std::min(255, p[c] + (255 * (255 - p[0]) + 127) / 255), 0)
                        << x << "," << y;
            }
        }
    }
    renderer.EndIncremental();
}

// A component that can be made to fail, to take nothing, or to throw.
class FaultyComponent : public MMX_QuickTimeExportComponent {
public:
    enum Fault { kNone, kTakesNothing, kWriteFails, kThrows };
    explicit FaultyComponent(Fault fault) : m_fault(fault) {}
    std::vector<MMX_ExportMediaEntry> GetMediaList() const override
    {
        // Offering only a 'text' entry leaves the component with neither video nor sound to take.
        if (m_fault == kTakesNothing)
            return {{QT_FourCC("text"), 1}};
        return MMX_QuickTimeExportComponent::GetMediaList();
    }

protected:
    int32_t WriteFrame(const MMX_ExportGetDataParams& frame, int32_t scale) override
    {
        // The count rises on every call, because the increment is the left operand. Only the fifth
        // call fails, with -43, or throws -108; every other call goes to the base writer.
        if (++m_frames == 5 && m_fault == kWriteFails)
            return -43;
        if (m_frames == 5 && m_fault == kThrows)
            throw QT_Exception(-108);
        return MMX_QuickTimeExportComponent::WriteFrame(frame, scale);
    }

private:
    Fault m_fault;
    int m_frames = 0;
};

TEST_F(MovieExportTests, FailuresLeaveTheOldFileAsItWas)
{
    const uint32_t kFaulty = QT_FourCC("flty");
    MovieExportProject project({12}, {{0, 2}}, 12, 32, 24);
    const std::string file = PathOf("old.mov");
    const std::string old = "the movie that was here";
    struct Case {
        const char* what;
        uint32_t subtype;
        FaultyComponent::Fault fault;
        int pressAt;  // progress pump that presses Cancel, 0 none
        bool hidden;  // every scene hidden
        int32_t result;
    };
    // Every failure answers 0 and a cancel answers -1. In each case the old file must keep its
    // exact bytes and no other file may remain.
    const Case cases[] = {
        {"nothing visible", kMooV, FaultyComponent::kNone, 0, true, 0},
        {"no such component", QT_FourCC("none"), FaultyComponent::kNone, 0, false, 0},
        {"takes neither video nor sound", kFaulty, FaultyComponent::kTakesNothing, 0, false, 0},
        {"write failure", kFaulty, FaultyComponent::kWriteFails, 0, false, 0},
        {"raised exception", kFaulty, FaultyComponent::kThrows, 0, false, 0},
        {"cancel", kMooV, FaultyComponent::kNone, 4, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old contents are written again for each case, so every case starts from the same
        // file.
        std::ofstream(file, std::ios::binary) << old;
        // The factory is registered again per case, so the component it makes carries that case's
        // fault.
        MMX_RegisterExportComponent(kFaulty, [&c] { return std::make_unique<FaultyComponent>(c.fault); });
        TestProgressPanel_reset();
        if (c.pressAt)
            TestProgressPanel_scriptPress(c.pressAt, kProgressCancel);
        // Visibility is set on every pass, so the hidden case does not carry over to the cases
        // after it.
        project.scenes[0]->SetVisible(c.hidden ? 0 : 1);
        project.set.SetCurrentScene(project.scenes[0]);
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(c.subtype, 1, nullptr, nullptr, 1);
        EXPECT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), c.result);
        MMX_MovieBuilder_delete(builder);
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_EQ(Others({"old.mov"}), std::vector<std::string>{});
    }
    // A null factory unregisters the subtype, so no later export can make this component.
    MMX_RegisterExportComponent(kFaulty, nullptr);
    project.scenes[0]->SetVisible(1);
}

TEST_F(MovieExportTests, ProgressButtonEndsTheMovieEarlyAsFinished)
{
    MovieExportProject project({30}, {{0, 2}}, 12, 32, 24);
    const std::string file = PathOf("early.mov");
    // The first pump is the panel's opening; then one per frame.
    TestProgressPanel_scriptPress(12, kProgressCustomButton);
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1);
    EXPECT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), 1);
    EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(builder), 10);
    MMX_MovieBuilder_delete(builder);
    EXPECT_EQ(Probe(file, "v:0")["nb_read_frames"], "10");
    // The sound is cut to match: 10 * 44100 / 12 = 36750 samples, within 1024.
    EXPECT_NEAR(std::stod(Probe(file, "a:0")["duration_ts"]), 10 * 44100.0 / 12, 1024);
}

TEST_F(MovieExportTests, StoredQualityShowsInTheNextExport)
{
    MovieExportProject project({24}, {}, 12, 160, 120);
    // The encoder writes its rate factor into the stream: normal quality is
    // 23, the lowest 36 and the highest 10.
    const std::pair<uint32_t, const char*> cases[] = {{0x000u, "crf=36.0"}, {0x400u, "crf=10.0"}};
    for (const auto& [quality, factor] : cases) {
        const std::string file = PathOf("quality.mov");
        const auto setQuality = [quality = quality](QT_AtomContainer& settings) {
            // The whole 14-byte atom is read and written back, so every field but the quality
            // keeps its stored value.
            uint8_t spatial[14] = {};
            QT_GetVideoAtomData(settings, QT_FourCC("sptl"), 14, spatial);
            QT_PutBE32(spatial + 10, quality);
            QT_SetVideoAtomData(settings, QT_FourCC("sptl"), 14, spatial);
        };
        ASSERT_EQ(WriteWithStoredSettings(kMooV, setQuality, file), 1);
        EXPECT_TRUE(MMX_MovieBuilderPref_hasStoredSettings(kMooV));
        EXPECT_NE(ReadAll(file).find(factor), std::string::npos) << factor;
    }
}

// Stored settings are outside bytes: a frame size larger than any camera
// (and no frame rate for the project's to replace it with) is not taken;
// the movie has the exporter's own size, as FFmpeg reads it back.
TEST_F(MovieExportTests, StoredFrameSizesBeyondAnyCameraAreNotTaken)
{
    MovieExportProject project({24}, {}, 12, 160, 120);
    const auto claimHugeFrames = [](QT_AtomContainer& settings) {
        // With 'tprl' removed the settings carry no frame rate for the project's to replace.
        if (PlistValue::Dictionary* video = (*settings.AsDictionary())["vide"].AsDictionary())
            video->erase("tprl");
        uint8_t size[4] = {};
        // The size is stored as a 16.16 fixed-point value, 8 more than kMaxFrameSide, for both
        // width and height.
        QT_PutBE32(size, uint32_t(MMX_FFmpegExportComponent::kMaxFrameSide + 8) << 16);
        QT_SetVideoAtomData(settings, QT_FourCC("wdth"), 4, size);
        QT_SetVideoAtomData(settings, QT_FourCC("hegt"), 4, size);
    };
    const std::string file = PathOf("claimed.mov");
    ASSERT_EQ(WriteWithStoredSettings(kMooV, claimHugeFrames, file), 1);
    int error = 0;
    const std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(UT_String(file.c_str()), error);
    ASSERT_NE(movie, nullptr) << error;
    // Neither the claimed size nor the project's 160 x 120 is used; the movie comes out at 320 x
    // 240.
    EXPECT_EQ(movie->GetWidth(), 320);
    EXPECT_EQ(movie->GetHeight(), 240);
}

// The settings dialog: a cancel stores nothing, a confirmation stores under
// the key given and the next export takes it; the preview's sound sources
// do not stay for the export.
TEST_F(MovieExportTests, SettingsDialogStoresOnlyWhatIsConfirmed)
{
    MovieExportProject project({12}, {{0, 3}}, 12, 32, 24);
    const char* key = "Component Settings iMovie";
    bool cancel = true;
    int shown = 0;
    MMX_DialogMovie seen;
    // The runner stands in for the dialog. It switches the DV standard to 1 on every run and
    // answers the cancel flag.
    const MMX_SettingsDialogRunner previous = MMX_MovieBuilder::SetSettingsDialogRunner(
        [&](MMX_ExportComponent& component, const MMX_DialogMovie& movie) {
            ++shown;
            seen.hasSound = movie.hasSound;
            QT_AtomContainer settings = component.GetSettings();
            const uint8_t ntsc = 1;
            QT_SetVideoAtomData(settings, QT_FourCC("dvcv"), 1, &ntsc);
            component.SetSettings(settings);
            return cancel;
        });
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kDV, 0, key, nullptr, 1);
    // A cancelled dialog answers 0 and leaves no export settings in the user defaults.
    EXPECT_EQ(MMX_MovieBuilder_runSettingsDialog(builder), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(seen.hasSound);
    EXPECT_FALSE(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("QTExportSettings").has_value());
    cancel = false;
    EXPECT_EQ(MMX_MovieBuilder_runSettingsDialog(builder), 1);
    // Sound sources that the dialog's preview built must be gone after the dialog.
    EXPECT_TRUE(builder->GetTrackSources().empty());
    MMX_MovieBuilder_delete(builder);
    // The confirmed settings went under the key given, not under kDV's own key.
    EXPECT_FALSE(MMX_MovieBuilderPref_hasSettings(kDV));
    MMX_MovieBuilder::SetSettingsDialogRunner(previous);

    builder = MMX_MovieBuilder_new(kDV, 0, key, nullptr, 1);
    const std::string file = PathOf("ntsc.dv");
    // A new builder with the same key takes the NTSC setting, so the movie is 480 lines high.
    ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, file.c_str()), 1);
    MMX_MovieBuilder_delete(builder);
    EXPECT_EQ(Probe(file, "v:0")["height"], "480");

    // A dialog, then an export on the same builder: one sound track.
    MMX_MovieBuilder::SetSettingsDialogRunner([](MMX_ExportComponent&, const MMX_DialogMovie&) { return false; });
    builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1);
    EXPECT_EQ(MMX_MovieBuilder_runSettingsDialog(builder), 1);
    const std::string movie = PathOf("after.mov");
    ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, movie.c_str()), 1);
    MMX_MovieBuilder_delete(builder);
    MMX_MovieBuilder::SetSettingsDialogRunner(previous);
    const std::string streams =
        MovieExportRun("ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 '" + movie + "'");
    // One line with index 1 means exactly one sound stream, next to the video at index 0, even
    // after the dialog built its preview sources.
    EXPECT_EQ(streams, "1\n");
}

// With nothing to render the preview is a fan of 40 lines from the left edge
// to the bottom of a 200 x 200 square.
TEST_F(MovieExportTests, PreviewOfNothingIsAFanOfLines)
{
    MovieExportProject project({4}, {}, 12, 320, 240);
    project.scenes[0]->SetVisible(0);
    MMX_MovieBuilder builder(kMooV, 1, nullptr, nullptr);
    builder.SetUpForDocument(&project.set, UT_Matrix4::Identity(), true);
    const std::unique_ptr<QT_GWorld> frame = builder.RenderDialogFrame(&project.set);
    QT_PixMap pixels = frame->GetPixMap();
    // Reads byte 1 of the 4-byte pixel at column h and row v.
    const auto at = [&](int h, int v) {
        return pixels.baseAddr[size_t(v) * size_t(pixels.rowBytes) + size_t(h) * 4 + 1];
    };
    // Every fifth position on the left edge and on row 199 is a line end drawn in 0. That is 40
    // lines over the 200 x 200 square.
    for (int i = 0; i < 200; i += 5) {
        EXPECT_EQ(at(0, i), 0) << i;
        EXPECT_EQ(at(i, 199), 0) << i;
    }
    EXPECT_EQ(at(150, 10), 255);
    EXPECT_EQ(at(250, 100), 255);
    // Points off the lines, including row 201 below the square, stay 255.
    EXPECT_EQ(at(0, 201), 255);
    project.scenes[0]->SetVisible(1);
}

// Another scene than the current one is written whole; the current scene
// and its range are as they were afterwards.
TEST_F(MovieExportTests, SceneMovieTakesTheWholeSceneAndPutsTheCurrentOneBack)
{
    MovieExportProject project({6, 9}, {}, 12, 32, 24);
    project.SetRange(2, 4);
    // The last argument 0 makes writeMovie use the range set above, as the fullMovie flag does in
    // the first export test.
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 0);
    ASSERT_EQ(MMX_MovieBuilder_writeSceneMovie(builder, PathOf("second.mov").c_str(), 2), 1);
    // The scene movie holds all 9 frames of the second scene, whatever the range.
    EXPECT_EQ(MMX_MovieBuilder_getFrameCount(builder), 9);
    EXPECT_EQ(project.set.GetCurrentScene(), project.scenes[0]);
    ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, PathOf("range.mov").c_str()), 1);
    // The current scene and the range 2 to 4 are back, so the next movie has 4 - 2 + 1 = 3 frames.
    EXPECT_EQ(MMX_MovieBuilder_getFrameCount(builder), 3);
    MMX_MovieBuilder_delete(builder);
}

TEST_F(MovieExportTests, NullBuildersAndNoDocumentAnswerNothing)
{
    // Before a project exists there is no document, and no builder is made.
    EXPECT_EQ(MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1), nullptr);
    // Each entry point answers 0 or null for a null builder, and the setters and delete do nothing
    // with it.
    EXPECT_EQ(MMX_MovieBuilder_writeMovie(nullptr, "x.mov"), 0);
    EXPECT_EQ(MMX_MovieBuilder_runSettingsDialog(nullptr), 0);
    EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(nullptr), 0);
    EXPECT_EQ(MMX_MovieBuilder_getSettings(nullptr), nullptr);
    MMX_MovieBuilder_setSettings(nullptr, nullptr);
    MMX_MovieBuilder_delete(nullptr);
    MovieExportProject project({4}, {}, 12, 32, 24);
    project.SetMode(kUT_DrawingMode);
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1);
    ASSERT_NE(builder, nullptr);
    // In kUT_DrawingMode the scene movie for scene 0 answers 0.
    EXPECT_EQ(MMX_MovieBuilder_writeSceneMovie(builder, PathOf("scene.mov").c_str(), 0), 0);
    MMX_MovieBuilder_delete(builder);
    project.SetDocumentOpen(false);
    // Once the document is closed, no builder is made again.
    EXPECT_EQ(MMX_MovieBuilder_new(kMooV, 1, nullptr, nullptr, 1), nullptr);
}

} // namespace

namespace {

// The builder's side as the track sources see it, counting what they ask.
class FakeTrackManager : public MMX_TrackSourceManager {
public:
    explicit FakeTrackManager(QT_GWorld& world) : m_world(world) {}
    // Rewinds and rendered frame numbers are only counted, for the test to check afterwards.
    void RewindFrames(int32_t count) override { rewound += count; }
    void RenderVideoFrame(int32_t, AS_CellIterator*, int32_t frame) override { rendered.push_back(frame); }
    QT_PixMap GetFramePixMap() override { return m_world.GetPixMap(); }
    bool IsCancelled() override { return false; }
    MMX_ExportComponent* GetExporter() override { return &component; }
    // Answers 1 until progress reaches stopAt. At 1 << 30 this test never reaches it.
    int32_t NextFrame() override { return ++progress < stopAt ? 1 : 0; }

    MMX_QuickTimeExportComponent component;
    std::vector<int32_t> rendered;
    int32_t rewound = 0;
    int32_t progress = 0;
    int32_t stopAt = 1 << 30;

private:
    // Kept by reference, so the world must outlive the manager.
    QT_GWorld& m_world;
};

// At 12 fps in a time scale of 600 each request of the next 50 units gets
// the next frame, stamped with its time; after the last, end of data. A
// request two frames back steps back two frames. The configurable source
// gives the duration of the frame count.
TEST(TrackSourceTests, VideoRequestsWalkTheFramesAndEndAfterTheLast)
{
    MovieExportProject project({24}, {}, 12, 32, 24);
    QT_GWorld world(QT_Rect{0, 0, 24, 32}, 32);
    FakeTrackManager manager(world);
    // At 12 fps in a time scale of 600 each frame lasts 600 / 12 = 50 units.
    MMX_VideoTrackSourceConfigurable source(&manager, 12, 23, 600, world.GetPixMap());
    AS_CellIterator cells(project.scenes[0], project.scenes[0]->GetSPCompositionOrder());
    cells.SetWholeScene(1);
    source.GetFrameCursor().Append(&cells);
    // These are static members of MMX_MovieTrackSource, so values left by an earlier source are
    // cleared before the walk.
    MMX_MovieTrackSource::videoAtEnd = false;
    MMX_MovieTrackSource::progressOwner = nullptr;
    for (int32_t n = 0; n < 24; ++n) {
        MMX_ExportGetDataParams params;
        params.requestedTime = 50 * n;
        params.sourceTimeScale = 600;
        ASSERT_EQ(source.GetData(params), 0) << n;
        EXPECT_EQ(params.actualTime, 50 * n);
        EXPECT_EQ(params.durationPerSample, 50);
        // At frame 5 the request for 150 goes back to frame 3. The manager sees 3 frames rewound,
        // and frame 3 is rendered again as the seventh render.
        if (n == 5) {
            params.requestedTime = 150;
            ASSERT_EQ(source.GetData(params), 0);
            EXPECT_EQ(params.actualTime, 150);
            EXPECT_EQ(manager.rewound, 3);
            params.requestedTime = 250;
            ASSERT_EQ(source.GetData(params), 0);
        }
    }
    MMX_ExportGetDataParams after;
    after.requestedTime = 1200;
    after.sourceTimeScale = 600;
    // 1200 is 24 frames of 50 units, just past the last frame, so the source answers end of data.
    EXPECT_EQ(source.GetData(after), kMMX_EndOfData);
    // Two renders more than the 24 frames, both from the requests made at frame 5.
    EXPECT_EQ(manager.rendered.size(), 26u);
    EXPECT_EQ(manager.rendered[6], 3);
    EXPECT_EQ(manager.rendered.back(), 23);

    int32_t scale = 0;
    EXPECT_EQ(source.GetProperty(0, QT_FourCC("tmsc"), &scale), 0);
    EXPECT_EQ(scale, 600);
    uint8_t configured = 0;
    EXPECT_EQ(source.GetProperty(0, QT_FourCC("ucfg"), &configured), 0);
    EXPECT_EQ(configured, 1);
    int32_t duration[3] = {};
    EXPECT_EQ(source.GetProperty(0, QT_FourCC("dura"), duration), 0);
    // The duration is 24 frames of 50 units, 1200.
    EXPECT_EQ(duration[1], 1200);
    uint8_t temporal[12] = {};
    EXPECT_EQ(source.GetProperty(0, QT_FourCC("tprl"), temporal), 0);
    // 'prog' answers kMMX_ParamErr, while 'drat' throws instead.
    EXPECT_EQ(source.GetProperty(0, QT_FourCC("prog"), temporal), kMMX_ParamErr);
    EXPECT_THROW(source.GetProperty(0, QT_FourCC("drat"), temporal), QT_Exception);
}

} // namespace

// A sound level has no length of its own in its scene: four drawn frames
// with a sound of 3.6 s at 12 frames a second play and export as four
// frames on every road, the sound cut at the scene's end.
TEST_F(MovieExportTests, ASoundLongerThanThePicturesAddsNoFramesToPlayOrExport)
{
    MovieExportProject project({4}, {}, 12, 40, 30);
    AS_SoundLevel* sound = AS_CreateSoundLevel(UT_String("Music"), project.scenes[0]->NewLevelId(), 12);
    // 172800 stereo frames at 48000 Hz last 3.6 s, which is 43.2 frames at 12 fps. The sound is
    // therefore exposed up to frame 43, well past the 4 drawn frames.
    ASSERT_GT(sound->ImportSound(FxWriteWave(std::vector<int16_t>(2 * 172800, 0), 48000, 2), 0), 40);
    project.scenes[0]->AddLevel(sound);
    ASSERT_EQ(sound->GetLastExposedFrame(), 43);
    EXPECT_EQ(sound->GetLength(), 0);

    struct Range {
        const char* name;
        int32_t mode;
    };
    for (const Range r : {Range{"play scene (current cell)", kMMX_ExportCurrentCell},
                          Range{"whole movie", kMMX_ExportVisibleScenes},
                          Range{"current scene", kMMX_ExportCurrentScene}}) {
        SCOPED_TRACE(r.name);
        MMX_BitmapExporter renderer;
        renderer.SetMode(r.mode);
        int32_t first = -1, last = -1;
        // Each of the three modes reports frames 0 to 3, the drawn frames only, and not the
        // sound's 43.
        renderer.GetFrameRange(&project.set, first, last);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 3);
    }
    struct Movie {
        const char* name;
        uint32_t kind;
        const char* file;
    };
    for (const Movie m :
         {Movie{"QuickTime movie", kMooV, "music.mov"}, Movie{"image sequence", kImages, "music.png"}}) {
        SCOPED_TRACE(m.name);
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(m.kind, 1, nullptr, nullptr, 1);
        ASSERT_NE(builder, nullptr);
        ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, PathOf(m.file).c_str()), 1);
        EXPECT_EQ(MMX_MovieBuilder_movieFrameCount(builder), 4);
        MMX_MovieBuilder_delete(builder);
    }
    EXPECT_EQ(Probe(PathOf("music.mov"), "v:0")["nb_read_frames"], "4");
    // The sound is cut to 4 / 12 s, about 0.333 s, not left at its 3.6 s.
    EXPECT_NEAR(std::stod(Probe(PathOf("music.mov"), "a:0")["duration"]), 4 / 12.0, 0.05);
    // The image sequence has its fourth image and no fifth.
    EXPECT_TRUE(fs::exists(MMX_ImageSequenceExportComponent::ImagePath(PathOf("music.png"), 4)));
    EXPECT_FALSE(fs::exists(MMX_ImageSequenceExportComponent::ImagePath(PathOf("music.png"), 5)));
}
