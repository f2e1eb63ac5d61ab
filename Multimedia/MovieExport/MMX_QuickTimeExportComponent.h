#pragma once

#include "MovieExport/MMX_FFmpegExportComponent.h"

// 'MooV': a QuickTime movie of H.264 video and AAC sound at 44.1 kHz. The
// spatial quality of 'sptl' picks the encoder's constant rate factor
// (normal quality 0x200 is 23; higher quality, lower factor).
class MMX_QuickTimeExportComponent : public MMX_FFmpegExportComponent {
public:
    MMX_QuickTimeExportComponent();

    std::vector<MMX_ExportMediaEntry> GetMediaList() const override;
    std::string GetFileExtension() const override { return "mov"; }
    std::string GetName() const override { return "QuickTime Movie"; }

protected:
    std::optional<MMX_FFmpegWriter::Video> VideoStream(int rateNum, int rateDen) const override;
    std::optional<MMX_FFmpegWriter::Sound> SoundStream() const override;
    const char* MuxerName() const override { return "mov"; }
};
