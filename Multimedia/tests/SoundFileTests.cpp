// Sound files as the document opens them: reads at any position equal one
// decoding from the start, the wave-overview file holds what FFmpeg's own
// program makes of the sound and follows the sound's edits, a sound in a
// folder the user cannot write still plays and draws, and each way a file
// can fail names its own reason.

#include "support/WaveTestSupport.h"

#include "Bundle/NSBundleRef.h"
#include "FileUtils/UT_FindData.h"
#include "Interface/MessagePanel.h"
#include "MMX_Errors.h"
#include "MMX_SoundConverter.h"
#include "MMX_SoundData.h"
#include "MMX_SoundFile.h"
#include "MMX_WaveOverviewFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tests how the program opens sound files: a converter's read at any frame matches one decoding
// from the start, and the overview file it writes has a fixed layout holding the bytes FFmpeg's
// program yields. A stale or damaged overview is rewritten, a sound in a read-only folder gets its
// overview in the cache, and each failure raises exactly one alert of its own. Each fixture test
// works in a fresh folder under /tmp and compares its results with the ffmpeg program, which SetUp
// requires. Checks that need an account without rights go through SoundFileTestsAsOtherUser, which
// forks when run as the superuser and reports back through a pipe.
std::string SoundFileTestsReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void SoundFileTestsWriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the caller opens the file. The file is truncated, so a shorter write such as the empty case
    // leaves no old bytes behind.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A sound recorded a while ago (an overview made now comes after it),
// with the samples of the wave file at `from`.
void SoundFileTestsPlaceSound(const std::string& path, const UT_String& from, int secondsAgo = 60)
{
    SoundFileTestsWriteBytes(path, SoundFileTestsReadBytes(from.str()));
    // The backdated time makes any overview written during the test newer than the sound, so the
    // overview's stamp reads as current.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(secondsAgo));
}

uint32_t SoundFileTestsGet32(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    // Little-endian: the bytes 01 02 00 00 give 0x0201, or 513.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes.at(at + std::size_t(i)));
    return value;
}

// Runs FFmpeg's own program; false when it fails.
bool SoundFileTestsFfmpeg(const std::string& arguments)
{
    // -nostdin keeps ffmpeg from reading the test's input, and -y lets it overwrite an output such
    // as reference.raw, which each FfmpegOverview call writes again.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    return std::system(command.c_str()) == 0;
}

// Single quotes make the shell take a path with spaces as one word.
std::string SoundFileTestsQuote(const std::string& path) { return "'" + path + "'"; }

// A folder under /tmp that another account may enter (the private
// temporary folders are closed to everyone but us).
std::string SoundFileTestsOpenFolder()
{
    std::string folder = "/tmp/quenlo-soundfile-XXXXXX";
    // mkdtemp replaces the six X's with a unique name and makes the folder 0700. The mode is
    // widened to 0755 so the other account can enter it.
    if (!::mkdtemp(folder.data()))
        return std::string();
    ::chmod(folder.c_str(), 0755);
    return folder;
}

// Stereo frames of two tones (left 440 Hz, right 1 kHz), loud enough that
// every overview byte counts.
std::vector<int16_t> SoundFileTestsTones(int32_t frames, int32_t rate)
{
    // Samples are interleaved left then right, so the vector holds two entries per frame.
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < frames; ++i) {
        samples.push_back(int16_t(20000 * std::sin(2 * M_PI * 440 * i / rate)));
        samples.push_back(int16_t(-15000 * std::sin(2 * M_PI * 1000 * i / rate)));
    }
    return samples;
}

// Runs `check` as an account that owns nothing here when we are the
// superuser (who may write everywhere), else in this process. Answers the
// check's complaint, empty when it passed.
std::string SoundFileTestsAsOtherUser(const std::function<std::string()>& check, const std::string& cacheFolder)
{
    // An ordinary account already lacks rights to the read-only folder and the locked file, so the
    // check runs in this process and the cache setup it changes is undone.
    if (::geteuid() != 0)
        return check();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    // The child owns the cache folder as the other account, so that account may write its overview
    // there.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string complaint;
        // The group goes first: once setuid drops the superuser, setgid would no longer be
        // allowed.
        if (::chown(cacheFolder.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            complaint = "cannot become another user";
        else
            complaint = check();
        (void)!::write(pipeEnds[1], complaint.data(), complaint.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its write end, so read returns zero once the child exits, and the loop
    // collects the whole complaint however long it is.
    std::string complaint;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        complaint.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal or ended by a failed assertion exits otherwise than with zero,
    // and that counts as a failed check.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the check did not end";
    return complaint;
}

// Records the alerts shown while it lives.
class SoundFileTestsAlerts {
public:
    // Installing the presenter returns the one it replaces. The lambda holds this object's
    // address, so the object must stay where it was made while it lives.
    SoundFileTestsAlerts()
        : m_previous(MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
              requests.push_back(request);
              return 1;
          }))
    {
    }
    // Restores the earlier presenter, so alerts after this object's scope go where they went
    // before.
    ~SoundFileTestsAlerts() { MessagePanel_SetPresenter(m_previous); }
    std::vector<MessagePanelRequest> requests;

private:
    // The presenter that was in place when this object was made.
    MessagePanelPresenter m_previous;
};

class SoundFileTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = SoundFileTestsOpenFolder();
        ASSERT_FALSE(m_folder.empty());
        // Every comparison test calls the ffmpeg program, so without it each test would fail on
        // its own.
        ASSERT_EQ(std::system("command -v ffmpeg > /dev/null"), 0) << "the tests compare with FFmpeg's program";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The read-only folder test leaves a 0555 folder, and remove_all could not delete inside
        // it without owner rights. Errors are ignored because the folder may already be gone.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    // The sound's wave overview made again from the samples FFmpeg's program
    // gives at 11,025 Hz: every eighth frame, each sample's high byte.
    std::vector<int8_t> FfmpegOverview(const std::string& sound, int channels)
    {
        // Each call overwrites this one file, so only the latest reference stays on disk.
        const std::string raw = Path("reference.raw");
        EXPECT_TRUE(SoundFileTestsFfmpeg("-i " + SoundFileTestsQuote(sound) + " -ar 11025 -ac " +
                                         std::to_string(channels) + " -f s16le -acodec pcm_s16le " +
                                         SoundFileTestsQuote(raw)));
        const std::string bytes = SoundFileTestsReadBytes(raw);
        std::vector<int8_t> overview;
        // Example: two channels give a four-byte frame, so frames 0, 8 and 16 begin at bytes 0, 32
        // and 64.
        const std::size_t frameBytes = 2 * std::size_t(channels);
        // The bound stops before a partial frame at the end, so the loop never reads past the raw
        // data.
        for (std::size_t frame = 0; (frame + 1) * frameBytes <= bytes.size(); frame += 8)
            for (int c = 0; c < channels; ++c)
                overview.push_back(int8_t(bytes[frame * frameBytes + 2 * std::size_t(c) + 1]));
        return overview;
    }

    std::string m_folder;
};

TEST_F(SoundFileTests, ReadsAtRandomPositionsEqualOneDecodeFromTheStart)
{
    // One second of 44.1 kHz stereo tones, also converted to mono 22.05 kHz MP3 and to AAC. The
    // same checks thus cover a plain wave file and two compressed formats.
    const UT_String wave = FxWriteWave(SoundFileTestsTones(44100, 44100), 44100, 2);
    const std::string mp3 = Path("tone.mp3");
    const std::string aac = Path("tone.m4a");
    ASSERT_TRUE(SoundFileTestsFfmpeg("-i " + SoundFileTestsQuote(wave.str()) + " -ac 1 -ar 22050 " +
                                     SoundFileTestsQuote(mp3)));
    ASSERT_TRUE(SoundFileTestsFfmpeg("-i " + SoundFileTestsQuote(wave.str()) + " -c:a aac " + SoundFileTestsQuote(aac)));
    // A fixed seed makes the two hundred random reads the same on every run.
    std::mt19937 random(65);
    for (const std::string& path : {wave.str(), mp3, aac}) {
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(path.c_str()));
        ASSERT_NE(file, nullptr) << path;
        // Every file is converted to 8000 Hz stereo, so a frame is 4 bytes whatever the source
        // was.
        std::unique_ptr<MMX_SoundConverter> converter = MMX_SoundConverter::Create(*file, 8000, 2);
        ASSERT_NE(converter, nullptr) << path;

        // One decoding from the start, read in order in blocks.
        std::vector<int16_t> whole;
        ASSERT_EQ(converter->BeginConversion(), 0);
        // QueryBufferSize answers bytes, and each int16_t holds two of them.
        std::vector<int16_t> block(std::size_t(converter->QueryBufferSize()) / 2);
        for (uint32_t flags = MMX_SoundConverter::kMoreData; flags & MMX_SoundConverter::kMoreData;) {
            int32_t bytes = 0, frames = 0;
            ASSERT_EQ(converter->Read(block.data(), int32_t(block.size() * 2), bytes, frames, flags), 0);
            ASSERT_EQ(bytes, frames * 4);
            whole.insert(whole.end(), block.begin(), block.begin() + 2 * frames);
        }
        const int64_t total = int64_t(whole.size()) / 2;
        // Compressed formats add or drop some frames at the edges, so one second may vary by up to
        // 800 frames.
        ASSERT_NEAR(double(total), 8000.0, 8000.0 * 0.1) << path;

        for (int read = 0; read < 200; ++read) {
            const int64_t at = std::uniform_int_distribution<int64_t>(0, total - 1)(random);
            const int32_t wanted = std::uniform_int_distribution<int32_t>(1, 3000)(random);
            // The 0x5555 fill makes samples the read left unwritten easy to see in a debugger,
            // though only the first 2 * frames entries are compared.
            std::vector<int16_t> got(std::size_t(wanted) * 2, 0x5555);
            int32_t bytes = 0, frames = 0;
            uint32_t flags = 0;
            ASSERT_EQ(converter->Read(got.data(), wanted * 4, bytes, frames, flags, at), 0);
            // A read near the end gives only what is left. With total 8000, at 7990 and wanted 50,
            // it answers 10 frames.
            ASSERT_EQ(frames, std::min<int64_t>(wanted, total - at)) << path << " at " << at;
            // kMoreData is set exactly when frames remain after this read.
            ASSERT_EQ((flags & MMX_SoundConverter::kMoreData) != 0, at + frames < total);
            ASSERT_TRUE(std::equal(got.begin(), got.begin() + 2 * frames, whole.begin() + 2 * at))
                << path << ": frames from " << at << " differ from the decoding from the start";
        }
        int32_t bytes = 0, frames = 0;
        uint32_t flags = 0;
        // A read starting at total is past the last frame and must fail.
        EXPECT_EQ(converter->Read(block.data(), 4, bytes, frames, flags, total), -1);
        EXPECT_EQ(converter->Seek(-1), -1);
        EXPECT_EQ(converter->Seek(total / 2), 0);
        // This read has no position, so it goes on from the Seek. Its one stereo frame (4 bytes)
        // must be the frame at total / 2 of the full decoding.
        EXPECT_EQ(converter->Read(block.data(), 4, bytes, frames, flags), 0);
        EXPECT_EQ(block[0], whole[std::size_t(total / 2) * 2]);
    }
}

// The whole file as the layout gives it: header, stamp, overview, and a
// directory of the two blobs.
TEST_F(SoundFileTests, OverviewFileOfOneSecondStereoHoldsWhatFfmpegMakes)
{
    const std::string sound = Path("tone.wav");
    SoundFileTestsPlaceSound(sound, FxWriteWave(SoundFileTestsTones(44100, 44100), 44100, 2));
    const std::string overviewPath = Path("tone.wff");
    int error = 0;
    std::unique_ptr<MMX_SoundFile> file =
        MMX_SoundFile::Create(UT_String(sound.c_str()), UT_String(overviewPath.c_str()), error, MMX_SoundFile::kReload);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(file->GetWaveFilePath().str(), overviewPath);

    const std::string bytes = SoundFileTestsReadBytes(overviewPath);
    // 334 bytes come before the overview (a 14-byte header and a 320-byte stamp) and 40 come after
    // it (the directory).
    ASSERT_GE(bytes.size(), 334u + 40u);
    const std::size_t n = bytes.size() - 334 - 40;
    // One second of stereo at 11,025 Hz, one byte per channel for every eighth frame: 2 * 11025 /
    // 8 is about 2756 bytes.
    EXPECT_NEAR(double(n), 2 * 11025 / 8.0, 2.0);
    EXPECT_EQ(bytes.substr(0, 4), std::string("bls\0", 4));
    // A two-byte version after the magic, then at 6 the count of blobs and at 10 the offset of the
    // directory, which follows the overview.
    EXPECT_EQ(uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8), 1);
    EXPECT_EQ(SoundFileTestsGet32(bytes, 6), 2u);
    EXPECT_EQ(SoundFileTestsGet32(bytes, 10), 334 + n);
    UT_FindDataRecord stamp;
    ASSERT_EQ(UT_GetFindData(UT_String(sound.c_str()), &stamp), 0);
    // The stamp is the sound's find-data record copied whole. A changed sound gives another
    // record, and so a stale overview.
    EXPECT_EQ(bytes.substr(14, 320), std::string(reinterpret_cast<const char*>(stamp.bytes), 320));
    // Five words for each blob: a number naming the blob, its offset, its size twice and a zero.
    // The stamp comes first, then the overview.
    const uint32_t expected[10] = {9000002, 14, 320, 320, 0, 9000000, 334, uint32_t(n), uint32_t(n), 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SoundFileTestsGet32(bytes, 334 + n + 4 * std::size_t(i)), expected[i]) << "directory word " << i;

    const std::vector<int8_t> reference = FfmpegOverview(sound, 2);
    const std::vector<int8_t> stored(bytes.begin() + 334, bytes.begin() + 334 + std::ptrdiff_t(n));
    EXPECT_EQ(stored, reference);
    EXPECT_EQ(file->GetWaveData(), reference);
    EXPECT_TRUE(file->IsWaveFileValid());
}

TEST_F(SoundFileTests, EditedSoundGetsANewOverview)
{
    const std::string sound = Path("edit.wav");
    const std::string overviewPath = Path("edit.wff");
    // The first overview is made from 2 seconds of sound backdated 60 seconds.
    SoundFileTestsPlaceSound(sound, FxWriteWave(FxLoudThenQuiet(11025, 22050), 11025, 1));
    int error = 0;
    ASSERT_NE(MMX_SoundFile::Create(UT_String(sound.c_str()), UT_String(overviewPath.c_str()), error,
                                    MMX_SoundFile::kReload),
              nullptr);
    const std::string before = SoundFileTestsReadBytes(overviewPath);

    // The edit: other samples, recorded later.
    SoundFileTestsPlaceSound(sound, FxWriteWave(FxLoudThenQuiet(100, 33075), 11025, 1), 30);
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Create(UT_String(sound.c_str()),
                                                                UT_String(overviewPath.c_str()), error, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->IsWaveFileValid());
    EXPECT_EQ(file->Reload(), 0);
    EXPECT_TRUE(file->IsWaveFileValid());
    const std::string after = SoundFileTestsReadBytes(overviewPath);
    EXPECT_NE(after, before);
    EXPECT_EQ(file->GetWaveData(), FfmpegOverview(sound, 1));
    // Only the new file is left: it was written aside and renamed.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        files += entry.path().filename().string().rfind("edit.wff", 0) == 0;
    EXPECT_EQ(files, 1);
}

// Overviews travel with projects: a damaged one is made again, never
// trusted for a size or a place to read.
TEST_F(SoundFileTests, DamagedOverviewFilesCountAsStale)
{
    const std::string sound = Path("damaged.wav");
    const std::string overviewPath = Path("damaged.wff");
    SoundFileTestsPlaceSound(sound, FxWriteWave(FxLoudThenQuiet(2000, 8000), 11025, 1));
    int error = 0;
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Create(UT_String(sound.c_str()),
                                                                UT_String(overviewPath.c_str()), error,
                                                                MMX_SoundFile::kReload);
    ASSERT_NE(file, nullptr);
    const std::string good = SoundFileTestsReadBytes(overviewPath);
    const std::vector<int8_t> overview = file->GetWaveData();
    ASSERT_FALSE(overview.empty());
    // The directory offset read from the good file places the blob words below. directory + 8 is
    // the stamp's size, +20 names the overview blob, +24 is its offset and +28 its size.
    const std::size_t directory = SoundFileTestsGet32(good, 10);
    // The lambda takes the bytes by value, so each case patches its own copy of the good file.
    auto put32 = [](std::string bytes, std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 9)},
        {"cut in the directory", good.substr(0, good.size() - 7)},
        {"wrong magic", "blt" + good.substr(3)},
        {"version 2", put32(good, 4, 2 | (SoundFileTestsGet32(good, 4) & 0xffff0000u))},
        {"a billion blobs", put32(good, 6, 1000000000u)},
        {"directory past the end", put32(good, 10, 0xfffffff0u)},
        {"directory inside the header", put32(good, 10, 3)},
        {"overview of four gigabytes", put32(good, directory + 28, 0xffffff00u)},
        {"overview placed past the end", put32(good, directory + 24, 0x7fffffffu)},
        {"overview of no bytes", put32(good, directory + 28, 0)},
        {"stamp of 319 bytes", put32(good, directory + 8, 319)},
        {"no overview blob", put32(good, directory + 20, 12345)},
        {"stamp of another file", put32(good, 14 + 32, SoundFileTestsGet32(good, 14 + 32) ^ 1)},
    };
    // Each case must count as stale, then Reload must write back exactly the good file, and the
    // same overview must come from it.
    for (const auto& c : cases) {
        SoundFileTestsWriteBytes(overviewPath, c.bytes);
        EXPECT_FALSE(file->IsWaveFileValid()) << c.what;
        EXPECT_EQ(file->Reload(), 0) << c.what;
        EXPECT_TRUE(file->IsWaveFileValid()) << c.what;
        EXPECT_EQ(SoundFileTestsReadBytes(overviewPath), good) << c.what;
        EXPECT_EQ(file->GetWaveData(), overview) << c.what;
    }
    // Read as it stands, a damaged file gives nothing rather than its
    // claims.
    SoundFileTestsWriteBytes(overviewPath, put32(good, directory + 28, 0xffffff00u));
    // Read, unlike Create, does not make the overview again. It answers no value.
    EXPECT_FALSE(MMX_WaveOverviewFile::Read(UT_String(overviewPath.c_str())).has_value());
}

TEST_F(SoundFileTests, SoundInAReadOnlyFolderPlaysAndDraws)
{
    const std::string folder = Path("templates");
    const std::string cache = Path("cache");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(cache);
    const std::string sound = folder + "/voice.wav";
    // A fifth of a second of stereo at 11,025 Hz, backdated 60 seconds.
    SoundFileTestsPlaceSound(sound, FxWriteWave(SoundFileTestsTones(4410, 11025), 11025, 2));
    ::chmod(sound.c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    // The reference is made before the folder is locked to the other account. It is written into
    // the test folder.
    const std::vector<int8_t> reference = FfmpegOverview(sound, 2);
    const std::string complaint = SoundFileTestsAsOtherUser(
        [&]() -> std::string {
            // Run in this process (not as the superuser), the next tests get
            // their cache back.
            struct CacheHome {
                std::optional<std::string> saved;
                CacheHome(const std::string& cache)
                {
                    // The earlier value, or its absence, is kept so the destructor can restore
                    // exactly that.
                    if (const char* value = std::getenv("XDG_CACHE_HOME"))
                        saved = value;
                    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
                }
                ~CacheHome() { saved ? ::setenv("XDG_CACHE_HOME", saved->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME"); }
            } cacheHome(cache);
            SoundFileTestsAlerts alerts;
            FxPathSource source{UT_String(sound.c_str())};
            int error = 0;
            // This Create is given a source rather than an overview path, so the program chooses
            // where the overview goes. It must pick the cache, since the sound's folder cannot be
            // written.
            std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Create(source, error, MMX_SoundFile::kReload);
            if (!file)
                return "did not open: " + std::to_string(error);
            if (file->GetWaveFilePath().str().rfind(cache, 0) != 0)
                return "overview kept at " + file->GetWaveFilePath().str();
            if (file->GetWaveData() != reference)
                return "the overview differs from FFmpeg's";
            if (std::filesystem::exists(folder + "/voice.wff"))
                return "wrote into the read-only folder";
            // Opened again, the cached overview is found, not made again.
            const auto made = std::filesystem::last_write_time(file->GetWaveFilePath().str());
            std::unique_ptr<MMX_SoundFile> again = MMX_SoundFile::Create(source, error, MMX_SoundFile::kReload);
            if (!again || again->GetWaveFilePath() != file->GetWaveFilePath() ||
                std::filesystem::last_write_time(again->GetWaveFilePath().str()) != made)
                return "the cached overview was not used again";
            // GetOverview is checked against the FFmpeg reference, and GetFrames must give
            // playable frames.
            std::shared_ptr<MMX_SoundData> data = MMX_SoundData::ForFile(UT_String(sound.c_str()));
            if (data->GetOverview() != reference || data->GetOverviewChannels() != 2)
                return "does not draw";
            if (!data->GetFrames() || data->GetFrames()->empty())
                return "does not play";
            if (!alerts.requests.empty())
                return "alert: " + alerts.requests.front().title;
            return std::string();
        },
        cache);
    EXPECT_EQ(complaint, "");
}

TEST_F(SoundFileTests, EachFailureNamesItsReason)
{
    const std::string missing = Path("missing.wav");
    const std::string locked = Path("locked.wav");
    const std::string soundless = Path("picture.avi");
    const std::string undecodable = Path("letter.wav");
    // chmod 0 takes away every right, so the other account cannot read the file, nor can the owner
    // when not the superuser.
    SoundFileTestsPlaceSound(locked, FxWriteWave(FxLoudThenQuiet(10, 100), 11025, 1));
    ::chmod(locked.c_str(), 0);
    // A video with only a picture stream: a real media file with no sound in it.
    ASSERT_TRUE(SoundFileTestsFfmpeg("-f lavfi -i color=c=red:s=16x16:d=0.2 -c:v mjpeg " + SoundFileTestsQuote(soundless)));
    // Plain text under a .wav name, so the name alone cannot reveal that it holds no sound.
    SoundFileTestsWriteBytes(undecodable, "Dear reader, this is a letter and holds no sound at all.\n");
    const struct {
        std::string path;
        int code;
        const char* title;
        const char* message;
    } cases[] = {
        {missing, -1, "MMX_SoundFile_AccessError", "MMX_SoundFile_ErrorBadPath"},
        {locked, -1, "MMX_SoundFile_AccessError", "MMX_SoundFile_ErrorFLocked"},
        {soundless, kMMX_InvalidFormat, "MMX_SoundFile_OpenError", "MMX_SoundFile_InvalidFormatError"},
        {undecodable, -1, "MMX_SoundFile_AccessError", "MMX_SoundFile_InvalidFormatError"},
    };
    for (const auto& c : cases) {
        const std::string complaint = SoundFileTestsAsOtherUser(
            [&]() -> std::string {
                SoundFileTestsAlerts alerts;
                int error = 0;
                if (MMX_SoundFile::Create(UT_String(c.path.c_str()), UT_String(), error, 0))
                    return "opened";
                std::string found;
                for (const MessagePanelRequest& request : alerts.requests)
                    found += "[" + request.title + " / " + request.message + "]";
                // The alert's title must name the file by its last path component.
                const std::string name = UT_String(c.path.c_str()).GetLastPathComponent().str();
                const std::string title = NSBundle_localizedString(c.title);
                if (error != c.code)
                    return "code " + std::to_string(error) + " " + found;
                // One alert: the code's own, and no second one from Create.
                if (alerts.requests.size() != 1 ||
                    alerts.requests[0].message != NSBundle_localizedString(c.message) ||
                    alerts.requests[0].title.find(name) == std::string::npos ||
                    alerts.requests[0].title.substr(0, 8) != title.substr(0, 8))
                    return "alerts " + found;
                return std::string();
            },
            m_folder);
        EXPECT_EQ(complaint, "") << c.path;
    }
    // A view drawing such a sound draws nothing and is not stopped by an
    // alert.
    SoundFileTestsAlerts alerts;
    // The locked file is left out of this list. It is checked only through Create, as the other
    // account, above.
    for (const std::string& path : {missing, soundless, undecodable})
        EXPECT_TRUE(MMX_SoundData::ForFile(UT_String(path.c_str()))->GetOverview().empty()) << path;
    EXPECT_TRUE(alerts.requests.empty());
}

TEST(SoundFileErrorKeyTests, EveryCodeHasItsKey)
{
    // -3506 and -3507 share one key. -3510, -3516 and -1 give the unknown-error key, and 0 gives
    // the empty-explanation key.
    const std::pair<int, const char*> table[] = {
        {0, "MMX_AlertEmptyExplanation"},         {-3502, "MMX_Error_FileNotFound"},
        {-3503, "MMX_Error_UnableInitBuffer"},    {-3504, "MMX_Error_InvalidParam"},
        {-3505, "MMX_Error_UnsupportedFormat"},   {-3506, "MMX_Error_FailRead"},
        {-3507, "MMX_Error_FailRead"},            {-3508, "MMX_Error_FailCompression"},
        {-3509, "MMX_Error_InvalidFormat"},       {-3510, "MMX_Error_Unknown"},
        {-3511, "MMX_Error_NotSeekable"},         {-3512, "MMX_Error_FileCorrupted"},
        {-3513, "MMX_Error_PropertyFileCorrupted"}, {-3514, "MMX_Error_ACM_Fail"},
        {-3515, "MMX_Error_PrematureEnd"},        {-3516, "MMX_Error_Unknown"},
        {-1, "MMX_Error_Unknown"},
    };
    for (const auto& [code, key] : table) {
        EXPECT_STREQ(MMX_GetErrorKey(code), key) << code;
        // Every key the alerts can show has a text of its own.
        if (code != 0) {
            // A lookup that answers the key itself counts as text missing from the bundle.
            EXPECT_NE(NSBundle_localizedString(key), key) << key;
        }
    }
}

TEST_F(SoundFileTests, TimesAndSamplesConvert)
{
    const std::string sound = Path("second.wav");
    // One second of 22,050 Hz stereo, so duration 1.0 and 22,050 samples.
    SoundFileTestsPlaceSound(sound, FxWriteWave(SoundFileTestsTones(22050, 22050), 22050, 2));
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(sound.c_str()));
    ASSERT_NE(file, nullptr);
    EXPECT_DOUBLE_EQ(file->GetDuration(), 1.0);
    EXPECT_EQ(file->GetSampleCount(), 22050);
    const struct {
        double time;
        int64_t sample;
    } cases[] = {{-1, 0}, {0, 0}, {0.5, 11024}, {0.25, 5512}, {1, 22048}, {7, 22048}};
    for (const auto& c : cases)
        EXPECT_EQ(file->TimeToSample(c.time), c.sample) << c.time;
    // Going the other way, sample 11025 gives 0.5 exactly.
    EXPECT_DOUBLE_EQ(file->SampleToTime(11025), 0.5);
    EXPECT_DOUBLE_EQ(file->SampleToTime(0), 0.0);
}

} // namespace
