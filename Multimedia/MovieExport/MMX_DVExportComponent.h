#pragma once

#include "MovieExport/MMX_FFmpegExportComponent.h"

// 'dvc!': DV video, PAL (720 × 576 at 25 frames a second) when the byte
// 'dvcv' of 'vide' is 0, else NTSC (720 × 480 at 30000/1001); the
// animation's frames are repeated to that rate. Sound at 48 kHz.
class MMX_DVExportComponent : public MMX_FFmpegExportComponent {
public:
    MMX_DVExportComponent();

    std::vector<MMX_ExportMediaEntry> GetMediaList() const override;
    std::string GetFileExtension() const override { return "dv"; }
    std::string GetName() const override { return "DV Stream"; }

protected:
    std::optional<MMX_FFmpegWriter::Video> VideoStream(int rateNum, int rateDen) const override;
    std::optional<MMX_FFmpegWriter::Sound> SoundStream() const override;
    const char* MuxerName() const override { return "dv"; }

private:
    bool IsPAL() const;
};
