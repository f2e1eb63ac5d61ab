#pragma once

#include "MovieExport/MMX_FFmpegExportComponent.h"

// 'grex': one PNG per frame, named after the target without its extension,
// a blank and the frame's number from 1 in four digits ("walk 0001.png").
class MMX_ImageSequenceExportComponent : public MMX_FFmpegExportComponent {
public:
    MMX_ImageSequenceExportComponent();

    std::vector<MMX_ExportMediaEntry> GetMediaList() const override;
    std::string GetFileExtension() const override { return "png"; }
    std::string GetName() const override { return "Image Sequence"; }
    static std::string ImagePath(const std::string& path, int64_t number);

protected:
    std::optional<MMX_FFmpegWriter::Video> VideoStream(int rateNum, int rateDen) const override;
    std::optional<MMX_FFmpegWriter::Sound> SoundStream() const override { return std::nullopt; }
    const char* MuxerName() const override { return "image2"; }
    std::string WriterPath(const std::string& path) const override;
    std::vector<std::string> FilesWritten(const std::string& path, int64_t frames) const override;

private:
    static std::string Stem(const std::string& path);
};
