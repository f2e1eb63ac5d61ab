#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MMX_SoundBuffer;
class MMX_SoundProbe;
class MMX_SoundSource;

// The one sound engine of the process: the live sound files and the sound
// objects placed on them, each known by an id.
class MMX_SoundEngine {
public:
    static MMX_SoundEngine& GetInstance();

    // Live sound files, in creation order; they register themselves.
    const std::vector<MMX_SoundSource*>& GetSoundList() const { return m_sources; }
    void RegisterSource(MMX_SoundSource* source);
    void UnregisterSource(MMX_SoundSource* source);

    // Opens a sound on the file. Without a description it plays the whole
    // file from frame 0 at the rate; with one, the description must be
    // accepted. `id` 0 takes a new id. The id, or -1 when the file cannot be
    // read or the description is refused (or the id is taken).
    int32_t AddSound(const UT_CountedPtr<MMX_SoundSource>& source, double frameRate,
                     const MMX_SoundDescription* description, int32_t id);
    MMX_SoundBuffer* FindSound(int32_t id) const;
    void RemoveSound(int32_t id);
    // A new sound on the same file with the same description; -1 when none.
    int32_t DuplicateSound(int32_t id);

    // Installs the probe that measures files (not owned; null: FFmpeg) and
    // returns the previous one.
    MMX_SoundProbe* SetProbe(MMX_SoundProbe* probe);

private:
    MMX_SoundEngine();
    ~MMX_SoundEngine();

    std::vector<MMX_SoundSource*> m_sources;
    std::map<int32_t, std::unique_ptr<MMX_SoundBuffer>> m_sounds;
    int32_t m_nextId = 1;
    MMX_SoundProbe* m_probe = nullptr;
};
