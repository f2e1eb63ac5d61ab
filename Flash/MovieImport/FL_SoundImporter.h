#pragma once
// The sounds of an imported movie: every event sound started by a frame and
// every run of a streamed sound becomes a sound element at its frame, in a
// sound level of its own while it overlaps others. Each sound is written to
// a file in a folder of the import's own, which goes when the importer does.

#include "MovieImport/FL_ImportWarnings.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AS_SoundLevel;
class CDopeSheetObj;
class flaFrame;
class flaMovie;
class flaSound;
class flaSoundInfo;

class FL_SoundImporter {
public:
    FL_SoundImporter(CDopeSheetObj& scene, const char* name, const flaMovie& movie);
    // Removes the sound files and their folder.
    ~FL_SoundImporter();
    FL_SoundImporter(const FL_SoundImporter&) = delete;
    FL_SoundImporter& operator=(const FL_SoundImporter&) = delete;

    void ProcessFrame(const flaFrame& frame, int frameIndex, FL_WarningList& warnings);
    // Appends the sound levels made.
    void CollectLevels(std::vector<int32_t>& ids) const;

    // The first level made whose sounds end before the frame; a new one
    // when none does.
    int32_t FreeSoundLevel(int frame);
    int32_t CreateSoundLevel(const char* name, int length);
    // The sound (a run of a stream from the frame) as an element of the
    // level at the frame; nothing when its file cannot be written.
    void ImportSound(int32_t levelId, const flaSound& sound, int frame);
    // The file of the sound, written on first use (a stream's run each
    // time); false after an alert when it cannot be written.
    bool SoundFileFor(const flaSound& sound, int frame, std::string& path);
    void StartEventSound(int32_t levelId, const flaSoundInfo& record, int frame, FL_WarningList& warnings);

    const std::string& GetFolder() const { return m_folder; }

private:
    AS_SoundLevel* SoundLevel(int32_t levelId) const;

    CDopeSheetObj& m_scene;
    const flaMovie& m_movie;
    std::string m_name;
    int m_counter = 1;
    std::vector<int32_t> m_levels;
    std::map<const flaSound*, std::string> m_files;
    std::vector<std::string> m_written;
    std::string m_folder;
};
