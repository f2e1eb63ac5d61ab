#pragma once

#include "MMX_ScheduledSound.h"
#include "MMX_SoundMixer.h"
#include "MovieExport/MMX_MovieTrackSource.h"

#include <memory>
#include <vector>

// The sound of a movie export: the sounds of the range mixed into one track
// of 16-bit stereo blocks. Movie time 0 is the range's first frame: each
// sound starts at the sample of its frame counted from there, ends at the
// sample of its end frame, and the track runs to the end of the last frame,
// silent where no sound plays.
class MMX_SoundTrackSource : public MMX_MovieTrackSource {
public:
    // `sounds` in the frames of the range's scenes, `firstFrame` the range's
    // first and `lastFrame` its last.
    MMX_SoundTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t firstFrame, int32_t lastFrame,
                         const MMX_SoundFormat& format, const std::vector<MMX_ScheduledSound>& sounds);
    ~MMX_SoundTrackSource() override;

    uint32_t GetMediaType() const override;
    int32_t GetTimeScale() const override { return m_description.sampleRate; }
    int32_t GetData(MMX_ExportGetDataParams& params) override;

    const MMX_SoundDescription16& GetDescription() const { return m_description; }
    // Output samples (frames of the stereo stream) of the whole track.
    int64_t GetTrackSamples() const { return SampleOfFrame(m_lastFrame - m_firstFrame + 1); }

private:
    int64_t SampleOfFrame(int64_t movieFrame) const;
    // Starts the sounds that begin by movie frame `frame` (the last one the
    // block at `sample` reaches) and drops those that ended; 0 when the
    // export is to stop.
    int32_t PlaceSounds(int32_t frame, int64_t sample);

    std::vector<MMX_ScheduledSound> m_sounds;
    int32_t m_firstFrame;
    int32_t m_placedFrame = -1;
    int32_t m_reportedFrame = -1;
    std::unique_ptr<MMX_SoundMixer> m_mixer;
    MMX_SoundDescription16 m_description;
    std::vector<uint8_t> m_sampleBuffer;
};
