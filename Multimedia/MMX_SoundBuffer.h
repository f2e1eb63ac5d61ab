#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundData;
class MMX_SoundSource;
class MMX_Voice;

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

    // Plays the description's region (start to end time, repeated), from
    // `time` seconds into it for `duration` seconds, or to the end of the
    // last repeat when `duration` is 0 or less. Nothing happens while the
    // sound plays, or when the file cannot be decoded or no audio device
    // can play. Always 0.
    int Play(double time, double duration);
    // Ends the playing at once; nothing when the sound does not play.
    void Stop();
    bool IsPlaying() const;
    bool IsActive() const { return IsPlaying(); }
    // Drops the decoded samples and the overview; the next use decodes the
    // file again (after it changed on disk), for every sound of the file.
    void ReleaseData();

    // Raises each of `columns` bytes of `out` to the largest absolute level
    // of the wave overview in its share of the time span [from, to) seconds
    // of the file (-1 for the file's start or end). The caller clears `out`.
    void GetWavePeaks(double from, double to, int32_t columns, uint8_t* out);

private:
    MMX_SoundData& Data();

    int32_t m_id;
    UT_CountedPtr<MMX_SoundSource> m_source;
    double m_fileSeconds;
    MMX_SoundDescription m_description;
    double m_in = -1;
    double m_out = -1;
    // Decoded on first use, shared with the other sounds of the file.
    std::shared_ptr<MMX_SoundData> m_data;
    std::shared_ptr<MMX_Voice> m_voice;
};
