#pragma once

#include "MMX_SoundSource.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>

// One sound file that the project uses: its name, the project's sound folder
// and, while the file is not (or not yet) in that folder, a temporary copy.
// Imports are copied at once to temporary files so that the project folder
// changes only when the project is saved; unused sounds leave the folder on
// save so that an undo can bring them back. Beside each sound lies its
// waveform cache, named like it with the extension "wff".
class MMX_SoundFileSpec : public MMX_SoundSource {
public:
    MMX_SoundFileSpec() = default;
    ~MMX_SoundFileSpec() override;

    void SetFolder(const UT_String& folder);
    const UT_String& GetFolder() const { return m_folder; }
    bool SetName(const UT_String& name);
    UT_String GetName() const override { return m_name; }
    UT_String GetSoundPath() const override;
    // Empty for an imported sound that brought no overview: the engine keeps
    // one in the user's cache until the sound is in the project's folder.
    UT_String GetWaveformPath() const override;
    UT_String GetWaveformName() const;
    const UT_String& GetTempPath() const { return m_tempPath; }

    void AddUse() { ++m_useCount; }
    void RemoveUse();
    int32_t GetUseCount() const { return m_useCount; }

    // Copies the source (and its waveform file, when one lies beside it) to
    // new temporary files and takes the name. False when the sound could not
    // be copied.
    bool CreateTempCopy(const UT_String& source, const UT_String& name);
    // Brings a used sound into the folder, or takes an unused one out of it.
    // Inside a project save the changes go into the save's journal, so that
    // they happen only when the save commits. 0 done, -1 a file operation
    // failed.
    int SyncToFolder(const UT_String& folder);

    // Whether a live sound file (the sound engine's list) has this name.
    static bool IsNameInUse(const UT_String& name);
    // The sound file record of a file to import: a bare name finds a registered
    // one; otherwise a new one on a temporary copy, under a name free among
    // the registered ones and in `soundFolder` (the project's, may be
    // empty). Null when the file is missing or cannot be copied.
    static UT_CountedPtr<MMX_SoundFileSpec> GetSpecForFile(const UT_String& path, const UT_String& soundFolder);
    static UT_CountedPtr<MMX_SoundFileSpec> GetSpecByName(const UT_String& name);
    static UT_CountedPtr<MMX_SoundFileSpec> NewSpecWithName(const UT_String& name);
    static int SyncAllToFolder(const UT_String& folder);
    // Makes the name differ from every registered name and from the files in
    // the folders of the registered sound files and in `soundFolder`, as
    // "title-n.extension" with n from 1. A file left behind in a sound folder
    // would otherwise stand in for the new sound when the project is saved.
    static void MakeUniqueName(UT_String& name, const UT_String& soundFolder);

private:
    void ClearTempFiles();

    UT_String m_tempPath;
    UT_String m_tempWaveformPath;
    UT_String m_folder;
    UT_String m_name;
    int32_t m_useCount = 0;
};
