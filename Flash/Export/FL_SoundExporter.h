#pragma once

#include "Memory/UT_CountedPtr.h"

#include <cstdint>
#include <map>
#include <memory>

class AS_SoundLevel;
class FL_ExportContext;
class FL_SizeReporter;
class MMX_SoundFileSpec;
class flaFrame;
class flaMovie;
class flaSound;
class flaSoundInfo;
struct MMX_SoundDescription;

// Starts the sounds of an export: each distinct sound of the project becomes
// one event sound of the movie (its MP3 frames as they are, when the movie
// plays its rate, otherwise ADPCM at 11,025, 22,050 or 44,100 Hz), started
// in the first frame of each element that plays it with the element's in
// and out points, loops and envelope.
class FL_SoundExporter {
public:
    FL_SoundExporter(FL_ExportContext* context, flaMovie* movie, FL_SizeReporter* reporter);
    FL_SoundExporter(const FL_SoundExporter&) = delete;
    FL_SoundExporter& operator=(const FL_SoundExporter&) = delete;
    // The sounds belong to the movie.
    ~FL_SoundExporter();

    // Starts the element of the level that begins at the frame index.
    void ExportSoundAt(flaFrame* frame, int frameIndex, AS_SoundLevel* level, int reportParent);
    // A new sound of the movie's kind for the project's sound, null when it
    // cannot be had; unsupportedRate tells of an MP3 left at a rate the movie
    // does not play (only when it could not be converted).
    std::unique_ptr<flaSound> ExportSound(MMX_SoundFileSpec& sound, bool& unsupportedRate);
    std::unique_ptr<flaSound> ExportAdpcm(MMX_SoundFileSpec& sound);
    std::unique_ptr<flaSound> ExportMp3(MMX_SoundFileSpec& sound);

    // The start record of an element with the description, for a sound of
    // the rate code; frameRate stands in for a description without its own.
    static flaSoundInfo StartRecord(const MMX_SoundDescription& description, int soundId, int rateCode,
                                    double frameRate);

private:
    struct Entry {
        UT_CountedPtr<MMX_SoundFileSpec> sound;  // held, so its address names it throughout
        flaSound* exported = nullptr;
    };

    std::map<const MMX_SoundFileSpec*, Entry> m_sounds;
    FL_ExportContext* m_context;
    flaMovie* m_movie;
    FL_SizeReporter* m_reporter;
};
