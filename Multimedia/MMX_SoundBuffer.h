#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_FramePlacement;
class MMX_SoundData;
class MMX_SoundSource;
class MMX_Voice;
struct MMX_VoiceFade;

// One sound object of the engine: a sound file placed by a description. It
// plays through the mixer (decoding the file on first play) and draws its
// waveform from the file's wave overview.
class MMX_SoundBuffer {
public:
    MMX_SoundBuffer(int32_t id, const UT_CountedPtr<MMX_SoundSource>& source, double fileSeconds);
    ~MMX_SoundBuffer();
    MMX_SoundBuffer(const MMX_SoundBuffer&) = delete;
    MMX_SoundBuffer& operator=(const MMX_SoundBuffer&) = delete;

    int32_t GetId() const { return m_id; }
    const UT_CountedPtr<MMX_SoundSource>& GetSource() const { return m_source; }
    // Playing time of the whole file.
    double GetFileSeconds() const { return m_fileSeconds; }

    // 0 when copied.
    int GetFormat(MMX_SoundDescription& description) const;
    // 0 when accepted, -1 while the sound plays. A negative start becomes 0,
    // an end frame before the first one first + 1, a repeat count 0 one.
    int SetFormat(const MMX_SoundDescription& description);
    // The file's name, "" without one.
    UT_String GetName() const;
    // The file's path, "" without one.
    UT_String GetFilePath() const;
    // Play in and out points in seconds, -1 when unset.
    void GetInOutPoints(double& in, double& out) const;
    void SetPlayRange(double in, double out);
    uint32_t GetRepeatCount() const { return m_description.repeatCount; }
    int32_t GetMemorySize() const { return 212; }

    // The fades of the description: a fade-in from the region's start to
    // `fadeInEnd` when that is above 0, a fade-out from `fadeOutStart` (a
    // time on the passes laid end to end, from the file's start) to the end
    // of the last pass when that is 0 or more. Works on `description`, or
    // on the sound's own when null; 1, changing nothing, while the sound
    // plays, else 0.
    int SetFades(double fadeInEnd, double fadeOutStart, MMX_SoundDescription* description = nullptr);
    // The fade-in end and fade-out start of the description, -1 for none.
    void GetFades(double& fadeInEnd, double& fadeOutStart);

    // 0 to 255; 50 plays the file's level, 100 (the default) twice it.
    void SetVolume(uint8_t volume);
    uint8_t GetVolume() const { return m_volume; }
    // A disabled sound does not play.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Keeps the decoded samples between plays (decoding them now) or lets
    // them go; stops the sound first. Nothing while disabled.
    void SetPreloaded(bool keep);
    bool IsPreloaded() const { return m_preloaded; }

    // Starts or stops the sound for animation frame `frame` at `fps`: it
    // starts at its first frame, or inside its frames when `limit` (a shown
    // frame, 0 for none) has not reached them, and stops from its end frame
    // on. 0 when it is disabled or stopped here, else 1.
    //
    // With a placement the sound goes on the output's time line instead:
    // when its first frame lies after the frames placed so far and up to
    // the placement's horizon, it is handed to the mixer now, to sound from
    // its first frame's sample (from the playback's start frame's sample,
    // inside the sound, when the playback starts inside it) until the
    // sample of its end frame or of the playback's end. `frame` is the
    // clock's frame; `limit` holds as without a placement.
    int PlayAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement* placement = nullptr);
    // Reads the file again as it now is on disk; a playing sound goes on
    // from where it was. 0, or -1 when the file no longer holds sound.
    int Refresh();
    // Where the output is in the sound: seconds from the file's start with
    // the passes laid end to end, counting only what has been heard; -1
    // when the sound does not play.
    double GetPlayTime() const;

    // The channels mixed to one at 8,000 Hz of [from, to) seconds of the
    // file into `out`, which holds `count` samples; `count` becomes the
    // number written. Where reading stopped when `out` was too small, else
    // -1 (also when nothing could be read). `failed` tells a sound that
    // could not be read (or a start after the end) from the end.
    double ReadSamplesAt8kHz(double from, double to, int16_t* out, int32_t& count, bool* failed = nullptr);
    // How many blocks of `size` samples ReadSamplesAt8kHz needs for [from,
    // to), one more than fit whole.
    static int32_t CountSampleBlocksAt8kHz(double from, double to, int32_t size);

    // Plays the description's region (start to end time, repeated), from
    // `time` seconds into it for `duration` seconds, or to the end of the
    // last repeat when `duration` is 0 or less. Nothing happens while the
    // sound plays, or when the file cannot be decoded or no audio device
    // can play. Always 0.
    int Play(double time, double duration);
    // Plays the region from `time` seconds into it (to the end of the last
    // repeat) placed on the output's time line: that point sounds at output
    // frame `at` (MMX_Mixer's frames; a sound that reaches the mixer later
    // goes on from where it would be by then), and nothing sounds from
    // output frame `until` on (-1: no such limit). It may follow a voice of
    // its own that ends by `at`; otherwise nothing happens while the sound
    // plays. Always 0.
    int PlayAt(double time, int64_t at, int64_t until);
    // A voice of the description's region from `time` seconds into it, for
    // `duration` seconds or to the end of the last repeat, at the sound's
    // volume, for a mixer of the caller's (the movie export mixes offline).
    // Null when the sound is disabled or cannot be decoded. `startTime`
    // gets the seconds into the passes where it starts.
    std::shared_ptr<MMX_Voice> NewVoice(double time, double duration, double* startTime = nullptr);
    // Ends the playing at once; nothing when the sound does not play.
    void Stop();
    bool IsPlaying() const;
    bool IsActive() const { return IsPlaying(); }
    // Drops the decoded samples and the overview; the next use decodes the
    // file again (after it changed on disk), for every sound of the file.
    void ReleaseData();

    // The file's wave overview (MMX_SoundData::GetOverview): signed bytes,
    // interleaved by `channels`, evenly over GetFileSeconds; empty when the
    // file cannot be decoded. Decoded on first use and kept.
    const std::vector<int8_t>& GetWaveformSamples(int32_t& channels);

    // Raises each of `columns` bytes of `out` to the largest absolute level
    // of the wave overview in its share of the time span [from, to) seconds
    // of the file (-1 for the file's start or end). The caller clears `out`.
    void GetWavePeaks(double from, double to, int32_t columns, uint8_t* out);

private:
    MMX_SoundData& Data();
    int32_t FileRate();
    std::vector<MMX_VoiceFade> VoiceFades();
    void StartVoice(double time, double duration, int64_t at, int64_t until);
    void PlaceAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement& placement);

    int32_t m_id;
    UT_CountedPtr<MMX_SoundSource> m_source;
    double m_fileSeconds;
    MMX_SoundDescription m_description;
    double m_in = -1;
    double m_out = -1;
    // Decoded on first use, shared with the other sounds of the file.
    std::shared_ptr<MMX_SoundData> m_data;
    std::shared_ptr<MMX_Voice> m_voice;
    // The voice PlayAt let finish before m_voice starts.
    std::shared_ptr<MMX_Voice> m_previousVoice;
    // Seconds into the passes where the voice started.
    double m_voiceStart = 0;
    uint8_t m_volume = 100;
    bool m_enabled = true;
    bool m_preloaded = false;
    // The file's own rate, which fade positions count in; 0 until known.
    int32_t m_fileRate = 0;
    // The first channel at 8 kHz, for lip-sync's chunked reads.
    std::shared_ptr<const std::vector<int16_t>> m_samples8k;
};
