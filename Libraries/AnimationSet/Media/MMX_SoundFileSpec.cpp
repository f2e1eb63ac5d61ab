#include "Media/MMX_SoundFileSpec.h"

#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundEngine.h"
#include "Storage/DB_FileOps.h"
#include "Storage/DB_SaveLog.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

// Sound files are read whole when they are written into a save.
constexpr std::size_t kSoundSpecMaxFileBytes = std::size_t{1} << 31;
// Temporary names are free when reserved but may be taken again before use.
constexpr int kSoundSpecTempTries = 8;

std::vector<MMX_SoundFileSpec*> RegisteredSoundSpecs()
{
    std::vector<MMX_SoundFileSpec*> specs;
    for (MMX_SoundSource* source : MMX_SoundEngine::GetInstance().GetSoundList())
        if (auto* spec = dynamic_cast<MMX_SoundFileSpec*>(source))
            specs.push_back(spec);
    return specs;
}

// Copies a file to a new temporary file and answers its path, or an empty
// path. The reserved name is freed for the copy, which never replaces, so
// another process may take the name in between: then the copy is tried
// again under a new name. Only a regular file is a sound: a path from a
// pasted or stored element may name a folder (even "/", which would be
// copied whole) or a pipe (whose copy would wait for ever).
UT_String SoundSpecCopyToTemp(const UT_String& source)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(source.str(), error))
        return UT_String();
    for (int tries = 0; tries < kSoundSpecTempTries; ++tries) {
        const UT_String temp = UT_MakeTempFilePath(source, nullptr, true);
        if (temp.IsEmpty())
            return UT_String();
        UT_DeleteFile(temp);
        if (UT_CopyFile(temp, source, false))
            return temp;
        if (!UT_FileExists(source))
            return UT_String();
    }
    return UT_String();
}

// Copies a file to a path where nothing is. Inside a save the bytes go to
// the journal's ".new" file, renamed into place when the save commits.
bool SoundSpecCopyIn(const UT_String& from, const UT_String& to)
{
    DB_FileOps& ops = DB_GetFileOps();
    if (ops.Exists(to.str()))
        return false;
    std::optional<std::string> bytes = ops.ReadFile(from.str(), kSoundSpecMaxFileBytes);
    if (!bytes)
        return false;
    // The project's first sound makes its sound folder.
    const std::string folder = to.GetParentPath().str();
    if (!ops.IsDirectory(folder) && !ops.CreateFolder(folder))
        return false;
    std::string target = to.str();
    if (DB_SaveLog* log = DB_GetCurrentSaveLog())
        target = log->AddNewFile(to).str();
    return ops.WriteFile(target, *bytes) && ops.SyncFile(target);
}

// Removes a file of the project folder; inside a save, at its commit.
void SoundSpecRemove(const UT_String& path)
{
    if (DB_SaveLog* log = DB_GetCurrentSaveLog())
        log->AddRemoveFile(path);
    else
        DB_GetFileOps().Remove(path.str());
}

// Takes a file out of the project folder to a new temporary path. Inside a
// save it is copied and its removal recorded, so that a save that fails
// leaves the project as it was. "" on failure.
UT_String SoundSpecMoveOut(const UT_String& path)
{
    UT_String temp = UT_MakeTempFilePath(path, nullptr, true);
    if (temp.IsEmpty())
        return UT_String();
    DB_FileOps& ops = DB_GetFileOps();
    if (DB_GetCurrentSaveLog()) {
        std::optional<std::string> bytes = ops.ReadFile(path.str(), kSoundSpecMaxFileBytes);
        if (!bytes || !ops.WriteFile(temp.str(), *bytes))
            return UT_String();
        SoundSpecRemove(path);
        return temp;
    }
    // A move never replaces: the reserved empty file makes way, and when
    // another process takes the name in between, a new one is reserved.
    for (int tries = 0; tries < kSoundSpecTempTries; ++tries) {
        ops.Remove(temp.str());
        if (ops.Move(path.str(), temp.str()))
            return temp;
        if (!ops.Exists(path.str()))
            return UT_String();
        temp = UT_MakeTempFilePath(path, nullptr, true);
        if (temp.IsEmpty())
            return UT_String();
    }
    ops.Remove(temp.str());
    return UT_String();
}

void SoundSpecSplitName(const UT_String& name, std::string& title, std::string& extension)
{
    const std::string text = name.str();
    const std::size_t dot = text.rfind('.');
    title = dot == std::string::npos ? text : text.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

} // namespace

MMX_SoundFileSpec::~MMX_SoundFileSpec() { ClearTempFiles(); }

void MMX_SoundFileSpec::ClearTempFiles()
{
    if (!m_tempPath.IsEmpty())
        UT_DeleteFile(m_tempPath);
    if (!m_tempWaveformPath.IsEmpty())
        UT_DeleteFile(m_tempWaveformPath);
    m_tempPath.Empty();
    m_tempWaveformPath.Empty();
}

void MMX_SoundFileSpec::SetFolder(const UT_String& folder) { m_folder = UT_AddTrailingSlash(folder); }

bool MMX_SoundFileSpec::SetName(const UT_String& name)
{
    m_name = name;
    return true;
}

UT_String MMX_SoundFileSpec::GetSoundPath() const { return m_tempPath.IsEmpty() ? m_folder + m_name : m_tempPath; }

UT_String MMX_SoundFileSpec::GetWaveformName() const { return UT_ReplaceExtension(m_name, UT_String("wff")); }

UT_String MMX_SoundFileSpec::GetWaveformPath() const
{
    return m_tempPath.IsEmpty() ? m_folder + GetWaveformName() : m_tempWaveformPath;
}

void MMX_SoundFileSpec::RemoveUse()
{
    if (m_useCount >= 1)
        --m_useCount;
}

bool MMX_SoundFileSpec::CreateTempCopy(const UT_String& source, const UT_String& name)
{
    m_tempPath = SoundSpecCopyToTemp(source);
    m_tempWaveformPath.Empty();
    if (m_tempPath.IsEmpty())
        return false;
    SetName(name);
    // Without a cache beside the source none is kept: an empty one would only
    // travel into the project with the sound.
    const UT_String waveformSource = UT_ReplaceExtension(source, UT_String("wff"));
    if (UT_FileExists(waveformSource))
        m_tempWaveformPath = SoundSpecCopyToTemp(waveformSource);
    return true;
}

int MMX_SoundFileSpec::SyncToFolder(const UT_String& folder)
{
    SetFolder(folder);
    const UT_String soundPath = m_folder + m_name;
    const UT_String waveformPath = m_folder + GetWaveformName();
    DB_FileOps& ops = DB_GetFileOps();
    if (m_useCount > 0) {
        if (ops.Exists(soundPath.str()))
            return 0;
        if (m_tempPath.IsEmpty() || !SoundSpecCopyIn(m_tempPath, soundPath))
            return -1;
        if (ops.Exists(waveformPath.str()) || m_tempWaveformPath.IsEmpty() ||
            !ops.Exists(m_tempWaveformPath.str()))
            return 0;
        return SoundSpecCopyIn(m_tempWaveformPath, waveformPath) ? 0 : -1;
    }
    if (!ops.Exists(soundPath.str()))
        return 0;
    if (!m_tempPath.IsEmpty() && ops.Exists(m_tempPath.str())) {
        SoundSpecRemove(soundPath);
        if (!m_tempWaveformPath.IsEmpty() && ops.Exists(m_tempWaveformPath.str()) && ops.Exists(waveformPath.str()))
            SoundSpecRemove(waveformPath);
        return 0;
    }
    UT_String temp = SoundSpecMoveOut(soundPath);
    if (temp.IsEmpty())
        return -1;
    m_tempPath = temp;
    if (!ops.Exists(waveformPath.str()))
        return 0;
    m_tempWaveformPath = SoundSpecMoveOut(waveformPath);
    return m_tempWaveformPath.IsEmpty() ? -1 : 0;
}

bool MMX_SoundFileSpec::IsNameInUse(const UT_String& name)
{
    for (MMX_SoundFileSpec* spec : RegisteredSoundSpecs())
        if (spec->m_name == name)
            return true;
    return false;
}

void MMX_SoundFileSpec::MakeUniqueName(UT_String& name, const UT_String& soundFolder)
{
    std::set<std::string> folders;
    if (!soundFolder.IsEmpty())
        folders.insert(UT_AddTrailingSlash(soundFolder).str());
    for (MMX_SoundFileSpec* spec : RegisteredSoundSpecs())
        if (!spec->m_folder.IsEmpty())
            folders.insert(spec->m_folder.str());
    auto taken = [&folders](const UT_String& candidate) {
        if (IsNameInUse(candidate))
            return true;
        for (const std::string& folder : folders)
            if (UT_FileExists(UT_String(folder) + candidate))
                return true;
        return false;
    };
    std::string title, extension;
    SoundSpecSplitName(name, title, extension);
    for (int n = 1; taken(name); ++n)
        name = UT_String::Formatted("%s-%d.%s", title.c_str(), n, extension.c_str());
}

UT_CountedPtr<MMX_SoundFileSpec> MMX_SoundFileSpec::GetSpecForFile(const UT_String& path,
                                                                   const UT_String& soundFolder)
{
    UT_String folder = path.GetParentPath();
    UT_String file = path.GetLastPathComponent();
    if (folder.IsEmpty()) {
        for (MMX_SoundFileSpec* spec : RegisteredSoundSpecs())
            if (spec->m_name == file)
                return UT_CountedPtr<MMX_SoundFileSpec>(spec);
    } else if (!UT_FileExists(path)) {
        return UT_CountedPtr<MMX_SoundFileSpec>();
    }
    MakeUniqueName(file, soundFolder);
    UT_CountedPtr<MMX_SoundFileSpec> spec(new MMX_SoundFileSpec);
    if (!spec->CreateTempCopy(path, file))
        return UT_CountedPtr<MMX_SoundFileSpec>();
    return spec;
}

UT_CountedPtr<MMX_SoundFileSpec> MMX_SoundFileSpec::GetSpecByName(const UT_String& name)
{
    for (MMX_SoundFileSpec* spec : RegisteredSoundSpecs())
        if (spec->m_name == name)
            return UT_CountedPtr<MMX_SoundFileSpec>(spec);
    return NewSpecWithName(name);
}

UT_CountedPtr<MMX_SoundFileSpec> MMX_SoundFileSpec::NewSpecWithName(const UT_String& name)
{
    UT_CountedPtr<MMX_SoundFileSpec> spec(new MMX_SoundFileSpec);
    spec->SetName(name);
    return spec;
}

int MMX_SoundFileSpec::SyncAllToFolder(const UT_String& folder)
{
    for (MMX_SoundFileSpec* spec : RegisteredSoundSpecs()) {
        int result = spec->SyncToFolder(folder);
        if (result != 0)
            return result;
    }
    return 0;
}
