/*
 * Exercises the sound engine singleton with silent mono 16-bit wave files written to temporary
 * paths: adding, duplicating and removing sounds, refusing input that is not sound, normalising a
 * description, finding sounds by id or path, placing scheduled sounds on playback frames, and
 * keeping the list of chosen files. PathSource hands the engine nothing but a path, and each sound
 * is then reached through the id AddSound returns. Since every test shares the one engine, each
 * removes the sounds it added and deletes its files, and the find test clears all sounds first so
 * that creation order is known.
 */
#include "MMX_ScheduledSound.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundProbe.h"
#include "MMX_SoundSource.h"

#include "FileUtils/UT_FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

class PathSource : public MMX_SoundSource {
public:
    explicit PathSource(UT_String path) : m_path(std::move(path)) {}
    UT_String GetName() const override { return m_path.GetLastPathComponent(); }
    UT_String GetSoundPath() const override { return m_path; }

private:
    UT_String m_path;
};

// Writes the low `bytes` bytes of value least significant first, as RIFF headers need: 16 over 4
// bytes gives 10 00 00 00.
void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM wave file of the given length, silent.
UT_String WriteWave(double seconds)
{
    const uint32_t rate = 8000;
    // Samples are truncated before doubling, so the data size is always even: 2.5 s at 8000 Hz
    // gives 20000 samples and 40000 bytes.
    const uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::string bytes = "RIFF";
    // The RIFF size counts everything after this field: 4 for "WAVE", 8 for the fmt header, 16 of
    // fmt body and 8 for the data header make the 36.
    PutLE(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    PutLE(bytes, 16, 4);
    // PCM format 1, one channel, then byte rate rate * 2, block align 2 and 16 bits per sample for
    // mono 16-bit.
    PutLE(bytes, 1, 2);
    PutLE(bytes, 1, 2);
    PutLE(bytes, rate, 4);
    PutLE(bytes, rate * 2, 4);
    PutLE(bytes, 2, 2);
    PutLE(bytes, 16, 2);
    bytes += "data";
    PutLE(bytes, data, 4);
    bytes.append(data, '\0');
    UT_String path = UT_MakeTempFilePath(UT_String("x.wav"), nullptr, true);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
}

TEST(SoundEngineTests, OpensAWaveFileForItsWholeLength)
{
    UT_String path = WriteWave(2.5);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    // At 12 fps a 2.5 s sound covers 30 frames, the endFrame checked below.
    int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new PathSource(path)), 12, nullptr, 0);
    ASSERT_GT(id, 0);
    MMX_SoundDescription description;
    ASSERT_EQ(engine.FindSound(id)->GetFormat(description), 0);
    EXPECT_NEAR(description.endTime, 2.5, 1e-3);
    EXPECT_EQ(description.firstFrame, 0u);
    EXPECT_EQ(description.endFrame, 30u);
    EXPECT_EQ(description.GetFrameRate(), 12u);
    EXPECT_EQ(engine.FindSound(id)->GetName(), path.GetLastPathComponent());

    // The duplicate gets a larger id and a description equal to the original's.
    int32_t copy = engine.DuplicateSound(id);
    ASSERT_GT(copy, id);
    MMX_SoundDescription copied;
    engine.FindSound(copy)->GetFormat(copied);
    EXPECT_EQ(copied, description);
    engine.RemoveSound(id);
    engine.RemoveSound(copy);
    EXPECT_EQ(engine.FindSound(id), nullptr);
    UT_DeleteFile(path);
}

TEST(SoundEngineTests, RefusesFilesWithoutSound)
{
    UT_String path = UT_MakeTempFilePath(UT_String("x.wav"), nullptr, true);
    std::ofstream(path.str()) << "not a sound";
    UT_CountedPtr<MMX_SoundSource> source(new PathSource(path));
    // After the file is deleted the same source is refused again, so a missing file gives -1 just
    // as a file without sound does.
    EXPECT_EQ(MMX_SoundEngine::GetInstance().AddSound(source, 24, nullptr, 0), -1);
    UT_DeleteFile(path);
    EXPECT_EQ(MMX_SoundEngine::GetInstance().AddSound(source, 24, nullptr, 0), -1);
}

TEST(SoundEngineTests, SetFormatNormalisesTheDescription)
{
    // A buffer without a source: startTime -2 is raised to 0, endFrame 3 below firstFrame 9
    // becomes 10, one past it, and repeatCount 0 becomes 1.
    MMX_SoundBuffer buffer(1, UT_CountedPtr<MMX_SoundSource>(), 1);
    MMX_SoundDescription description;
    description.startTime = -2;
    description.firstFrame = 9;
    description.endFrame = 3;
    description.repeatCount = 0;
    ASSERT_EQ(buffer.SetFormat(description), 0);
    MMX_SoundDescription stored;
    buffer.GetFormat(stored);
    EXPECT_EQ(stored.startTime, 0);
    EXPECT_EQ(stored.endFrame, 10u);
    EXPECT_EQ(stored.repeatCount, 1u);
    EXPECT_EQ(buffer.GetName(), UT_String());
}

TEST(SoundEngineTests, SourcesRegisterWhileTheyLive)
{
    // Making a PathSource adds it to the engine's list and releasing its last counted pointer
    // takes it off, with no file needed.
    auto& list = MMX_SoundEngine::GetInstance().GetSoundList();
    const std::size_t before = list.size();
    {
        UT_CountedPtr<MMX_SoundSource> source(new PathSource(UT_String("/a.wav")));
        ASSERT_EQ(list.size(), before + 1);
        EXPECT_EQ(list.back(), source.Get());
    }
    EXPECT_EQ(list.size(), before);
}

struct FindCase {
    const char* name;
    int index;        // of the id asked for; -1 for an id nobody has
    const char* path; // "a", "b", "none" or null
    int found;        // index of the sound found, -1 for none
};

// Sounds 0 and 2 play file a, sound 1 file b, made in that order.
TEST(SoundEngineTests, FindSoundTakesTheFirstSoundOfThePathOrOfTheId)
{
    // The first sound in creation order matching either the id or the path wins: sound 0 matches
    // path a before sound 1 matches its id, and matches id 0 before sound 1 matches path b.
    const FindCase cases[] = {
        {"id of b, path a", 1, "a", 0},
        {"id of the first, path b", 0, "b", 0},
        {"id only", 2, nullptr, 2},
        {"unknown id, path b", -1, "b", 1},
        {"neither", -1, "none", -1},
    };
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    engine.RemoveAllSounds();
    const UT_String a = WriteWave(0.5), b = WriteWave(0.5);
    std::vector<int32_t> ids;
    ids.push_back(engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new PathSource(a)), 24, nullptr, 0));
    ids.push_back(engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new PathSource(b)), 24, nullptr, 0));
    ids.push_back(engine.DuplicateSound(ids[0]));
    for (const FindCase& c : cases) {
        const std::string name = c.path ? c.path : "";
        const UT_String path = name == "a" ? a : name == "b" ? b : UT_String("/none.wav");
        const int32_t id = c.index < 0 ? 9999 : ids[std::size_t(c.index)];
        MMX_SoundBuffer* found = engine.FindSound(id, c.path ? &path : nullptr);
        EXPECT_EQ(found, c.found < 0 ? nullptr : engine.FindSound(ids[std::size_t(c.found)])) << c.name;
    }
    // The return equals the number of registered sources, and file a is listed once although
    // sounds 0 and 2 both play it.
    std::vector<UT_String> paths{UT_String("left over")};
    EXPECT_EQ(engine.GetSoundFilePaths(paths), static_cast<int32_t>(engine.GetSoundList().size()));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), a), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), b), 1);
    engine.RemoveAllSounds();
    for (int32_t id : ids)
        EXPECT_EQ(engine.FindSound(id), nullptr);
    UT_DeleteFile(a);
    UT_DeleteFile(b);
}

struct PlacedCase {
    const char* name;
    uint32_t position;
    uint32_t limit;
    uint32_t offset;
    uint32_t first;
    uint32_t end;
};

// A sound on frames [10, 30) placed at playback frame 100.
TEST(SoundEngineTests, ScheduledSoundsArePlacedFromAFrameOfTheirLevel)
{
    // Playback frame 100 stands for level frame `position`: at 4 the sound starts 6 frames later,
    // 106 to 126; at 15 the first 5 frames are skipped, 100 to 115; a limit of 110 cuts the end
    // there.
    const PlacedCase cases[] = {
        {"before the sound", 4, 1000, 0, 106, 126},
        {"inside it: the frames before are skipped", 15, 1000, 5, 100, 115},
        {"cut by the limit", 15, 110, 5, 100, 110},
    };
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const UT_String path = WriteWave(2);
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new PathSource(path)), 24, nullptr, 0);
    MMX_SoundDescription description;
    engine.FindSound(id)->GetFormat(description);
    description.firstFrame = 10;
    description.endFrame = 30;
    ASSERT_EQ(engine.FindSound(id)->SetFormat(description), 0);
    for (const PlacedCase& c : cases) {
        MMX_ScheduledSound placed;
        placed.InitPlaced(id, c.position, 100, c.limit);
        EXPECT_EQ(placed.buffer, engine.FindSound(id)) << c.name;
        EXPECT_EQ(placed.offsetFrames, c.offset) << c.name;
        EXPECT_EQ(placed.firstFrame, c.first) << c.name;
        EXPECT_EQ(placed.endFrame, c.end) << c.name;
    }

    std::vector<MMX_ScheduledSound> list(2);
    // Init takes the frame range from the sound's stored description.
    list[0].Init(id);
    EXPECT_EQ(list[0].firstFrame, 10u);
    EXPECT_EQ(list[0].endFrame, 30u);
    list[1].Init(engine.DuplicateSound(id));
    list[1].privateCopy = true;
    list[0].playing = list[1].playing = true;
    MMX_ScheduledSound_ClearPlaying(list);
    EXPECT_FALSE(list[0].playing || list[1].playing);
    const int32_t copy = list[1].soundId;
    // Only entries marked privateCopy are removed from the engine and have their buffer cleared.
    MMX_ScheduledSound_ReleaseCopies(list);
    EXPECT_EQ(engine.FindSound(copy), nullptr);
    EXPECT_EQ(list[1].buffer, nullptr);
    EXPECT_NE(engine.FindSound(id), nullptr) << "only the private copy goes";
    engine.RemoveSound(id);
    UT_DeleteFile(path);
}

TEST(SoundEngineTests, ChoosingASoundFileAsksTheInstalledChooser)
{
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    UT_String path("stale");
    // With no chooser installed the path is emptied rather than left as it was.
    engine.ChooseSoundFile(path);
    EXPECT_EQ(path, UT_String()) << "no chooser: nothing chosen";
    engine.SetChooser([] { return UT_String("/sounds/a.wav"); });
    engine.ChooseSoundFile(path);
    EXPECT_EQ(path, UT_String("/sounds/a.wav"));
    engine.SetChooser(nullptr);
}

TEST(SoundEngineTests, ChosenSoundFilesAreRecentLatestFirstEachOnce)
{
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    // Choosing a, b, a, n0 to n29, b, then nothing leaves b first, then n29 down to n11: a repeat
    // moves to the front instead of appearing twice, an empty choice is not kept, and the oldest
    // files fall off at kMaxRecentFiles.
    std::vector<std::string> order = {"/s/a.wav", "/s/b.wav", "/s/a.wav"};
    for (int i = 0; i < 30; ++i)
        order.push_back("/s/n" + std::to_string(i) + ".wav");
    order.push_back("/s/b.wav");
    for (const std::string& chosen : order) {
        // The lambda holds a reference to the loop's current string, which lives through the
        // ChooseSoundFile call made in the same pass.
        engine.SetChooser([&chosen] { return UT_String(chosen.c_str()); });
        UT_String path;
        engine.ChooseSoundFile(path);
    }
    engine.SetChooser([] { return UT_String(); });
    UT_String none;
    engine.ChooseSoundFile(none);
    engine.SetChooser(nullptr);
    const std::vector<UT_String>& recent = engine.GetRecentFiles();
    ASSERT_EQ(recent.size(), MMX_SoundEngine::kMaxRecentFiles);
    EXPECT_EQ(recent[0], UT_String("/s/b.wav"));
    EXPECT_EQ(recent[1], UT_String("/s/n29.wav"));
    EXPECT_EQ(recent.back(), UT_String("/s/n11.wav"));
}

} // namespace
