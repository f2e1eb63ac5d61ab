/*
 * Declares the WAVE component on the FFmpeg export base. It offers no video stream at any frame
 * rate asked for, writes through the wav muxer and gives its files the wav extension.
 */
#pragma once

#include "MovieExport/MMX_FFmpegExportComponent.h"

// 'WAVE': the sound alone, as 16-bit stereo PCM at 44.1 kHz.
class MMX_SoundExportComponent : public MMX_FFmpegExportComponent {
public:
    MMX_SoundExportComponent();

    std::vector<MMX_ExportMediaEntry> GetMediaList() const override;
    std::string GetFileExtension() const override { return "wav"; }
    std::string GetName() const override { return "Wave"; }

protected:
    std::optional<MMX_FFmpegWriter::Video> VideoStream(int, int) const override { return std::nullopt; }
    std::optional<MMX_FFmpegWriter::Sound> SoundStream() const override;
    const char* MuxerName() const override { return "wav"; }
};
