/*
 * Keeps the process's sound objects in a map from id to owned MMX_SoundBuffer, next to raw
 * pointers to the live sound files, which register and unregister themselves. AddSound measures
 * the file through the installed probe or FFmpeg, builds a buffer and keeps it only when the
 * buffer accepts its description. The bulk calls walk the map in ascending id order. The preload
 * flag gates PlayAllAtFrame. s_soundEngine lets MMX_SoundEngine_StopAll act without creating the
 * engine.
 */
#include "MMX_SoundEngine.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundProbe.h"
#include "MMX_SoundSource.h"

#include <algorithm>
#include <cmath>

// The mixer is made first so that it outlives the engine: sounds still
// playing at exit leave it when the engine deletes them.
namespace {

// Set by the constructor and cleared when the destructor begins, so it is non-null only while the
// engine is whole.
MMX_SoundEngine* s_soundEngine = nullptr;

} // namespace

MMX_SoundEngine::MMX_SoundEngine()
{
    MMX_Mixer::GetInstance();
    s_soundEngine = this;
}

// The sounds go first: each releases its file, which unregisters itself
// from the list while the list still exists.
MMX_SoundEngine::~MMX_SoundEngine()
{
    // Cleared before the sounds are deleted, so MMX_SoundEngine_StopAll does nothing once teardown
    // has begun.
    s_soundEngine = nullptr;
    m_sounds.clear();
}

void MMX_SoundEngine_StopAll()
{
    if (s_soundEngine)
        s_soundEngine->StopAll();
}

MMX_SoundEngine& MMX_SoundEngine::GetInstance()
{
    static MMX_SoundEngine engine;
    return engine;
}

void MMX_SoundEngine::RegisterSource(MMX_SoundSource* source) { m_sources.push_back(source); }

void MMX_SoundEngine::UnregisterSource(MMX_SoundSource* source)
{
    // Erase-remove drops every copy of the pointer; a pointer not in the list changes nothing.
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

MMX_SoundProbe* MMX_SoundEngine::SetProbe(MMX_SoundProbe* probe)
{
    MMX_SoundProbe* previous = m_probe;
    m_probe = probe;
    return previous;
}

int32_t MMX_SoundEngine::AddSound(const UT_CountedPtr<MMX_SoundSource>& source, double frameRate,
                                  const MMX_SoundDescription* description, int32_t id)
{
    // Id 0 asks for a new id. An explicit id must not already be in use, while a new id never
    // collides, because m_nextId always exceeds every id ever added.
    if (!source.Get() || id < 0 || (id != 0 && m_sounds.count(id)))
        return -1;
    MMX_SoundProbe& probe = m_probe ? *m_probe : MMX_FFmpegSoundProbe();
    std::optional<double> seconds = probe.GetDuration(source->GetSoundPath());
    // The negated test rejects a NaN duration as well as a negative one.
    if (!seconds || !(*seconds >= 0))
        return -1;
    int32_t newId = id != 0 ? id : m_nextId;
    auto sound = std::make_unique<MMX_SoundBuffer>(newId, source, *seconds);
    MMX_SoundDescription placed;
    if (description) {
        placed = *description;
    } else {
        double rate = frameRate > 0 ? frameRate : 0;
        placed.endTime = *seconds;
        // The end frame rounds up. For example, 2.51 s at 24 fps gives ceil(60.24) = 61, and a
        // rate of 0 gives 0.
        placed.endFrame = static_cast<uint32_t>(std::min(std::ceil(*seconds * rate), 1e9));
        placed.SetFrameRate(static_cast<uint32_t>(rate));
    }
    // When the description is refused, the buffer is destroyed here and neither the map nor
    // m_nextId changes.
    if (sound->SetFormat(placed) != 0)
        return -1;
    m_sounds[newId] = std::move(sound);
    // An explicit id above the counter pushes it on. With ids 1 and 2, adding id 10 makes the next
    // new id 11.
    m_nextId = std::max(m_nextId, newId + 1);
    return newId;
}

MMX_SoundBuffer* MMX_SoundEngine::FindSound(int32_t id) const
{
    auto found = m_sounds.find(id);
    return found == m_sounds.end() ? nullptr : found->second.get();
}

MMX_SoundBuffer* MMX_SoundEngine::FindSound(int32_t id, const UT_String* path) const
{
    for (const auto& [soundId, sound] : m_sounds) {
        // With a path, the first sound by ascending id that matches either the path or the id
        // wins.
        if (path ? sound->GetFilePath() == *path || soundId == id : soundId == id)
            return sound.get();
    }
    return nullptr;
}

void MMX_SoundEngine::RemoveSound(int32_t id) { m_sounds.erase(id); }

void MMX_SoundEngine::RemoveAllSounds() { m_sounds.clear(); }

void MMX_SoundEngine::SetAllEnabled(bool enabled)
{
    for (const auto& entry : m_sounds)
        entry.second->SetEnabled(enabled);
}

void MMX_SoundEngine::SetAllVolumes(uint8_t volume)
{
    for (const auto& entry : m_sounds)
        entry.second->SetVolume(volume);
}

void MMX_SoundEngine::StopAll()
{
    for (const auto& entry : m_sounds)
        if (entry.second->IsActive())
            entry.second->Stop();
}

int MMX_SoundEngine::SetPreloaded(bool keep)
{
    // Asking for the state already held returns at once, without touching any sound.
    if (keep == m_preloaded)
        return 0;
    for (const auto& entry : m_sounds)
        entry.second->SetPreloaded(keep);
    m_preloaded = keep;
    return 0;
}

void MMX_SoundEngine::PlayAllAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement* placement)
{
    if (!m_preloaded)
        return;
    for (const auto& entry : m_sounds)
        entry.second->PlayAtFrame(frame, fps, limit, placement);
}

int MMX_SoundEngine::RefreshAll()
{
    for (const auto& entry : m_sounds)
        if (int result = entry.second->Refresh())
            return result;
    return 0;
}

int32_t MMX_SoundEngine::GetSoundFilePaths(std::vector<UT_String>& paths) const
{
    paths.clear();
    for (const MMX_SoundSource* source : m_sources)
        paths.push_back(source->GetSoundPath());
    return static_cast<int32_t>(paths.size());
}

void MMX_SoundEngine::ChooseSoundFile(UT_String& path)
{
    path = m_chooser ? m_chooser() : UT_String();
    if (!path.IsEmpty())
        AddRecentFile(path);
}

void MMX_SoundEngine::AddRecentFile(const UT_String& path)
{
    if (path.IsEmpty())
        return;
    // An equal path already in the list is removed, so a re-chosen file moves to the front instead
    // of appearing twice. A 21st entry then drops the oldest.
    std::erase_if(m_recentFiles, [&path](const UT_String& other) { return other.str() == path.str(); });
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kMaxRecentFiles)
        m_recentFiles.resize(kMaxRecentFiles);
}

int32_t MMX_SoundEngine::DuplicateSound(int32_t id)
{
    MMX_SoundBuffer* sound = FindSound(id);
    if (!sound)
        return -1;
    MMX_SoundDescription description;
    sound->GetFormat(description);
    // Id 0 gives the copy a new id. When AddSound fails it returns -1, no sound has a negative id,
    // and the play range step below is skipped.
    int32_t copy = AddSound(sound->GetSource(), description.GetFrameRate(), &description, 0);
    if (MMX_SoundBuffer* made = FindSound(copy)) {
        double in = -1, out = -1;
        // The in and out points are copied onto the new sound separately from the description.
        sound->GetInOutPoints(in, out);
        made->SetPlayRange(in, out);
    }
    return copy;
}
