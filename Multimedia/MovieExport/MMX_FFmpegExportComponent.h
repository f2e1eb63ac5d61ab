#pragma once

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_FFmpegWriter.h"

#include <optional>

// The components that write one file through MMX_FFmpegWriter. The file is
// opened at the first frame (or the first sound, for sound alone), when the
// frame rate is known, and each frame is written as many times as the
// stream's own rate needs to show it for its duration.
class MMX_FFmpegExportComponent : public MMX_ExportComponent {
public:
    using MMX_ExportComponent::MMX_ExportComponent;

    // The largest side of a frame the export writes, as large as a
    // project's camera may be: stored settings that claim more are not
    // taken (a frame of 16,000 pixels a side is a gigabyte before encoding).
    static constexpr int kMaxFrameSide = 8192;

protected:
    // The streams for this export; `rateNum` / `rateDen` is the animation's
    // frame rate (0 / 1 when unknown).
    virtual std::optional<MMX_FFmpegWriter::Video> VideoStream(int rateNum, int rateDen) const = 0;
    virtual std::optional<MMX_FFmpegWriter::Sound> SoundStream() const = 0;
    virtual const char* MuxerName() const = 0;
    // Where the writer writes (a pattern for image sequences).
    virtual std::string WriterPath(const std::string& path) const { return path; }
    // The files an export into `path` wrote, `frames` frames long.
    virtual std::vector<std::string> FilesWritten(const std::string& path, int64_t frames) const
    {
        (void)frames;
        return {path};
    }

    int32_t Begin(const std::string& path, bool hasVideo, bool hasSound) override;
    int32_t WriteFrame(const MMX_ExportGetDataParams& frame, int32_t timeScale) override;
    int32_t WriteSound(const int16_t* samples, int32_t frames) override;
    int32_t End() override;

    // Writes the default sound settings into 'soun': the compression, 44,100
    // Hz, 16 bits, two channels.
    void InsertDefaultSoundSettings(uint32_t compression);
    // The frame rate kept in the settings ('tprl' in 'vide', else 'fps ' in
    // 'time'); 0 when there is none.
    double SettingsFrameRate() const;
    // The frame size kept in the settings' 'wdth' and 'hegt'; false when
    // they are missing or beyond kMaxFrameSide.
    bool SettingsFrameSize(int& width, int& height) const;

private:
    // A size of 0 in the video stream becomes the frames' own.
    int32_t OpenWriter(int rateNum, int rateDen, int width, int height);

    MMX_FFmpegWriter m_writer;
    std::string m_path;
    bool m_hasVideo = false;
    bool m_hasSound = false;
    bool m_opened = false;
    std::optional<MMX_FFmpegWriter::Video> m_video;
    int64_t m_framesOut = 0;
};
