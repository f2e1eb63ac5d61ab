#include "MMX_SoundEngine.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundProbe.h"
#include "MMX_SoundSource.h"

#include <algorithm>
#include <cmath>

// The mixer is made first so that it outlives the engine: sounds still
// playing at exit leave it when the engine deletes them.
MMX_SoundEngine::MMX_SoundEngine() { MMX_Mixer::GetInstance(); }
// The sounds go first: each releases its file, which unregisters itself
// from the list while the list still exists.
MMX_SoundEngine::~MMX_SoundEngine() { m_sounds.clear(); }

MMX_SoundEngine& MMX_SoundEngine::GetInstance()
{
    static MMX_SoundEngine engine;
    return engine;
}

void MMX_SoundEngine::RegisterSource(MMX_SoundSource* source) { m_sources.push_back(source); }

void MMX_SoundEngine::UnregisterSource(MMX_SoundSource* source)
{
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
    if (!source.Get() || id < 0 || (id != 0 && m_sounds.count(id)))
        return -1;
    MMX_SoundProbe& probe = m_probe ? *m_probe : MMX_FFmpegSoundProbe();
    std::optional<double> seconds = probe.GetDuration(source->GetSoundPath());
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
        placed.endFrame = static_cast<uint32_t>(std::min(std::ceil(*seconds * rate), 1e9));
        placed.SetFrameRate(static_cast<uint32_t>(rate));
    }
    if (sound->SetFormat(placed) != 0)
        return -1;
    m_sounds[newId] = std::move(sound);
    m_nextId = std::max(m_nextId, newId + 1);
    return newId;
}

MMX_SoundBuffer* MMX_SoundEngine::FindSound(int32_t id) const
{
    auto found = m_sounds.find(id);
    return found == m_sounds.end() ? nullptr : found->second.get();
}

void MMX_SoundEngine::RemoveSound(int32_t id) { m_sounds.erase(id); }

int32_t MMX_SoundEngine::DuplicateSound(int32_t id)
{
    MMX_SoundBuffer* sound = FindSound(id);
    if (!sound)
        return -1;
    MMX_SoundDescription description;
    sound->GetFormat(description);
    int32_t copy = AddSound(sound->GetSource(), description.GetFrameRate(), &description, 0);
    if (MMX_SoundBuffer* made = FindSound(copy)) {
        double in = -1, out = -1;
        sound->GetInOutPoints(in, out);
        made->SetPlayRange(in, out);
    }
    return copy;
}
