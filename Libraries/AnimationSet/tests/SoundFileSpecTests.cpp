/*
 * Tests for MMX_SoundFileSpec, the registered entry behind each sound file: how it picks a free
 * name, which files travel with the sound, and how SyncToFolder moves them into or out of a
 * project's Sound folder by use count. The fixture gives every test a source folder for new files
 * and an empty project Sound folder, and ReadAll and WriteAll move whole files as binary strings.
 * SyncToFolder returns 0 on success and -1 when a used sound has no copy to bring. Inside a save
 * it writes beside the target and logs the rename, and CAnimationSetObj::Save throws a
 * DB_Exception when a used sound cannot reach the folder.
 */
#include "Media/MMX_SoundFileSpec.h"
#include "Storage/DB_SaveLog.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"
#include "Project/CAnimationSetObj.h"

#include "FileUtils/UT_FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const UT_String& path)
{
    std::ifstream in(path.str(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const UT_String& path, const std::string& bytes) { std::ofstream(path.str(), std::ios::binary) << bytes; }

class SoundFileSpecTests : public testing::Test {
protected:
    void SetUp() override
    {
        m_source = UT_AddTrailingSlash(UT_MakeTempFolder());
        m_project = UT_AddTrailingSlash(UT_MakeTempFolder()) + "Sound/";
        // The Sound folder must exist before any sync moves files into it; mkdir returns 0 only
        // when it was created here.
        ASSERT_EQ(::mkdir(m_project.c_str(), 0700), 0);
    }

    UT_String Source(const char* name, const std::string& bytes)
    {
        UT_String path = m_source + name;
        WriteAll(path, bytes);
        return path;
    }

    UT_String m_source;
    UT_String m_project;
};

TEST_F(SoundFileSpecTests, ImportsUnderNamesFreeAmongSoundsAndTheFolder)
{
    UT_String voice = Source("voice.wav", "A");
    auto first = MMX_SoundFileSpec::GetSpecForFile(voice, m_project);
    auto second = MMX_SoundFileSpec::GetSpecForFile(voice, m_project);
    ASSERT_TRUE(first.Get() && second.Get());
    EXPECT_EQ(first->GetName(), "voice.wav");
    // Importing the same file again gives a second spec under the next free name, with -1 added
    // before the extension.
    EXPECT_EQ(second->GetName(), "voice-1.wav");
    EXPECT_NE(first->GetSoundPath(), second->GetSoundPath());

    // A file left in the project's sound folder is never taken for a new one.
    WriteAll(m_project + "drum.wav", "stale");
    auto drum = MMX_SoundFileSpec::GetSpecForFile(Source("drum.wav", "fresh"), m_project);
    ASSERT_TRUE(drum.Get());
    EXPECT_EQ(drum->GetName(), "drum-1.wav");
    drum->AddUse();
    // A sync with a use copies the new file in under its own name and leaves the stale file
    // untouched.
    ASSERT_EQ(drum->SyncToFolder(m_project), 0);
    EXPECT_EQ(ReadAll(m_project + "drum-1.wav"), "fresh");
    EXPECT_EQ(ReadAll(m_project + "drum.wav"), "stale");

    UT_String bare("click");
    // a keeps "click" registered, so MakeUniqueName must step past it; a name without an extension
    // still gets the suffix and a trailing dot.
    auto a = MMX_SoundFileSpec::NewSpecWithName(bare);
    MMX_SoundFileSpec::MakeUniqueName(bare, UT_String());
    EXPECT_EQ(bare, "click-1.");
}

TEST_F(SoundFileSpecTests, CarriesTheWaveformCacheWithTheSound)
{
    UT_String sound = Source("bell.aif", "sound");
    // A .wff file beside the sound, with the same base name, is taken as its waveform cache.
    WriteAll(m_source + "bell.wff", "peaks");
    auto spec = MMX_SoundFileSpec::GetSpecForFile(sound, UT_String());
    ASSERT_TRUE(spec.Get());
    EXPECT_EQ(ReadAll(spec->GetSoundPath()), "sound");
    EXPECT_EQ(ReadAll(spec->GetWaveformPath()), "peaks");
    // A path that does not exist gives no spec.
    EXPECT_TRUE(MMX_SoundFileSpec::GetSpecForFile(m_source + "missing.aif", UT_String()).Get() == nullptr);
    // A bare name finds the registered sound.
    EXPECT_EQ(MMX_SoundFileSpec::GetSpecForFile(UT_String("bell.aif"), UT_String()).Get(), spec.Get());
}

TEST_F(SoundFileSpecTests, SyncMovesAnUnusedSoundOutOfTheProjectAndBack)
{
    auto spec = MMX_SoundFileSpec::NewSpecWithName(UT_String("loop.wav"));
    spec->SetFolder(m_project);
    WriteAll(m_project + "loop.wav", "loop");
    WriteAll(m_project + "loop.wff", "wave");
    EXPECT_EQ(spec->GetSoundPath(), m_project + "loop.wav");

    // With no use, the sync moves the sound and its cache out of the project folder, and the sound
    // path follows the moved copy.
    ASSERT_EQ(spec->SyncToFolder(m_project), 0);
    EXPECT_FALSE(UT_FileExists(m_project + "loop.wav"));
    EXPECT_FALSE(UT_FileExists(m_project + "loop.wff"));
    EXPECT_EQ(ReadAll(spec->GetSoundPath()), "loop");

    spec->AddUse();
    // Once used, the same call brings both files back into the project folder.
    ASSERT_EQ(spec->SyncToFolder(m_project), 0);
    EXPECT_EQ(ReadAll(m_project + "loop.wav"), "loop");
    EXPECT_EQ(ReadAll(m_project + "loop.wff"), "wave");

    // Unused again while its temporary copy exists: the project copy goes.
    spec->RemoveUse();
    spec->RemoveUse();
    // The count is checked so the next sync is known to act on an unused sound.
    EXPECT_EQ(spec->GetUseCount(), 0);
    ASSERT_EQ(spec->SyncToFolder(m_project), 0);
    EXPECT_FALSE(UT_FileExists(m_project + "loop.wav"));
}

TEST_F(SoundFileSpecTests, InsideASaveTheSoundWaitsForTheCommit)
{
    auto spec = MMX_SoundFileSpec::GetSpecForFile(Source("hit.wav", "hit"), UT_String());
    ASSERT_TRUE(spec.Get());
    spec->AddUse();
    DB_SaveLog log;
    DB_SetCurrentSaveLog(&log);
    const int result = spec->SyncToFolder(m_project);
    // The global log is cleared before any ASSERT can end the test, so it is not left pointing at
    // this local log after the test returns.
    DB_SetCurrentSaveLog(nullptr);
    ASSERT_EQ(result, 0);
    EXPECT_FALSE(UT_FileExists(m_project + "hit.wav"));
    // Inside a save the file is written with a .new suffix while its final name waits in the log.
    EXPECT_EQ(ReadAll(m_project + "hit.wav.new"), "hit");
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0].second, m_project + "hit.wav");
    // RenameNewFiles commits the one logged entry, putting the file under its final name.
    ASSERT_EQ(log.RenameNewFiles(), 1);
    EXPECT_EQ(ReadAll(m_project + "hit.wav"), "hit");
}

TEST_F(SoundFileSpecTests, AUsedSoundWithoutAnyCopyFails)
{
    auto spec = MMX_SoundFileSpec::NewSpecWithName(UT_String("gone.wav"));
    spec->AddUse();
    // With a use, no source copy and nothing in the folder, the sync fails with -1, and
    // SyncAllToFolder returns -1 too while this spec is registered.
    EXPECT_EQ(spec->SyncToFolder(m_project), -1);
    EXPECT_EQ(MMX_SoundFileSpec::SyncAllToFolder(m_project), -1);
}

TEST_F(SoundFileSpecTests, AProjectSaveFailsWhenAUsedSoundCannotReachItsFolder)
{
    auto spec = MMX_SoundFileSpec::NewSpecWithName(UT_String("lost.wav"));
    spec->AddUse();
    // The project folder is m_project with its trailing "Sound/" cut off, so the set's sounds sync
    // to m_project.
    const UT_String projectFolder(m_project.str().substr(0, m_project.str().size() - std::string("Sound/").size()));
    CAnimationSetObj set;
    set.SetProjectPath(projectFolder);
    DB_Archive failing(new CMemFile(), DB_Archive::kModeFile);
    // The used sound cannot be brought into the folder, so the save throws.
    EXPECT_THROW(set.Save(failing), DB_Exception);
    // No longer used and not in the folder: nothing to move.
    spec->RemoveUse();
    DB_Archive saving(new CMemFile(), DB_Archive::kModeFile);
    EXPECT_NO_THROW(set.Save(saving));
    // Even with nothing moved, the successful save leaves the spec's folder at the project's Sound
    // folder.
    EXPECT_EQ(spec->GetFolder(), m_project);
}

} // namespace
