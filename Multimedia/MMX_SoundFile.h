#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundSource;

// A sound file opened through FFmpeg: its format, and its samples decoded to
// interleaved signed 16-bit frames at a rate and channel count of the
// caller's choice (playback wants the mixer's format, the wave overview
// 11,025 Hz in the file's own channels).
//
// Opened by Create, a sound of the document also keeps its wave overview in
// a file ("wff") beside it, or in the user's cache when its folder takes
// none, made again whenever the sound changed.
class MMX_SoundFile {
public:
    // Create's flags: read the format only (no overview file); bring the
    // overview file up to date.
    static constexpr int kFormatOnly = 1;
    static constexpr int kReload = 16;
    // Reports no failure: for callers that carry on without the file (a
    // view drawing, which must not stop for an alert).
    static constexpr int kNoAlerts = 0x100;

    // Null when the file cannot be opened or holds no decodable sound.
    static std::unique_ptr<MMX_SoundFile> Open(const UT_String& path);
    // Opens the sound of a document's sound file. Null on failure, with the
    // code in `error` (-1 for a failure of the file system, -3509 for a
    // file without sound, -3513 when no overview file can be had), after
    // one critical alert.
    static std::unique_ptr<MMX_SoundFile> Create(const MMX_SoundSource& sound, int& error, int flags);
    // The same for a sound known by its path, shown under its file name,
    // with its overview file at `waveformPath` (empty: the cache).
    static std::unique_ptr<MMX_SoundFile> Create(const UT_String& path, const UT_String& waveformPath, int& error,
                                                 int flags);
    ~MMX_SoundFile();

    const UT_String& GetPath() const { return m_path; }
    int32_t GetSampleRate() const { return m_sampleRate; }
    // 1 or 2: files of more channels are mixed down to two.
    int32_t GetChannelCount() const { return m_channels; }
    // The bits of one sample as the file stores it (8, 16, 24 ...), not as
    // it is decoded.
    int32_t GetBitsPerSample() const { return m_bitsPerSample; }
    // Seconds, and frames at the file's rate, as the file's headers give them.
    double GetDuration() const { return m_duration; }
    int64_t GetSampleCount() const { return m_sampleCount; }
    // The frame at a time (limited to the duration), lowered to a multiple
    // of the bytes a 16-bit frame takes; and the time of a frame.
    int64_t TimeToSample(double seconds) const;
    double SampleToTime(int64_t sample) const;
    // The file holds nothing open between calls: 0.
    int Close() { return 0; }

    // Decodes the whole file into `samples` at `rate` with `channels` (1 or
    // 2) per frame. False, with `samples` empty, when decoding fails or the
    // result would exceed the memory a sound may take.
    bool ReadAll(int32_t rate, int32_t channels, std::vector<int16_t>& samples) const;

    // The wave overview: one signed byte (the high byte of the sample) per
    // channel for every eighth frame of the sound at 11,025 Hz, interleaved.
    // With an overview file, its bytes (empty, after an alert, when the file
    // cannot be read); otherwise decoded now, empty when that fails.
    std::vector<int8_t> GetWaveData() const;

    // The overview file in use; empty for a file made by Open.
    const UT_String& GetWaveFilePath() const { return m_wavePath; }
    // Whether the overview file is well formed and made from the sound as it
    // is now.
    bool IsWaveFileValid() const;
    // Makes the overview file when it is not valid: 0, or -1 after an alert.
    int Reload();
    // Makes the overview file anew: 0, or -1 after an alert.
    int CreateWaveFile();

    static constexpr int32_t kOverviewRate = 11025;
    static constexpr int32_t kOverviewStep = 8;

private:
    MMX_SoundFile() = default;
    static std::unique_ptr<MMX_SoundFile> CreateNamed(const UT_String& path, const UT_String& name,
                                                      const UT_String& waveformPath, int& error, int flags);
    int OpenFile(const UT_String& path);
    int PrepareWaveFile(const UT_String& waveformPath);
    std::vector<int8_t> ComputeOverview() const;
    // The alerts of this file's failures (none when quiet); they answer the
    // failure's code.
    int ReportAccessError(int error) const;
    int ReportOpenError() const;
    int ReportUnknownError() const;

    UT_String m_path;
    UT_String m_name;
    UT_String m_wavePath;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    int32_t m_bitsPerSample = 0;
    double m_duration = 0;
    int64_t m_sampleCount = 0;
    bool m_quiet = false;
};
