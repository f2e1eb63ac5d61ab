#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MMX_FramePlacement;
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
    bool HasSounds() const { return !m_sounds.empty(); }
    // The first sound, in creation order, whose file is at `path` (when one
    // is given) or whose id is `id`.
    MMX_SoundBuffer* FindSound(int32_t id, const UT_String* path) const;
    void RemoveSound(int32_t id);
    void RemoveAllSounds();
    // A new sound on the same file with the same description; -1 when none.
    int32_t DuplicateSound(int32_t id);

    void SetAllEnabled(bool enabled);
    void SetAllVolumes(uint8_t volume);
    void StopAll();
    // Every sound keeps its decoded samples between plays, or lets them go.
    // Always 0.
    int SetPreloaded(bool keep);
    bool IsPreloaded() const { return m_preloaded; }
    // Starts or stops every sound for the frame (MMX_SoundBuffer::PlayAtFrame),
    // only while the sounds are preloaded for a playback; with a placement
    // on the output's time line.
    void PlayAllAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement* placement = nullptr);
    // Reads every sound's file again; the first failure, else 0.
    int RefreshAll();
    // The paths of the live sound files; their count.
    int32_t GetSoundFilePaths(std::vector<UT_String>& paths) const;

    // Asks the user for a sound file through the installed chooser (the
    // window side's open-wave panel); `path` is "" when none was chosen or
    // no chooser is installed. A chosen file becomes the first recent one.
    using Chooser = std::function<UT_String()>;
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    void ChooseSoundFile(UT_String& path);

    // The sound files chosen lately, the latest first, each once.
    const std::vector<UT_String>& GetRecentFiles() const { return m_recentFiles; }
    void AddRecentFile(const UT_String& path);
    static constexpr std::size_t kMaxRecentFiles = 20;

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
    bool m_preloaded = false;
    Chooser m_chooser;
    std::vector<UT_String> m_recentFiles;
};

// Stops every sound when the engine exists; nothing otherwise (during the
// program's exit, say).
void MMX_SoundEngine_StopAll();
