#include "MovieExport/MMX_ImageSequenceExportComponent.h"

#include "MovieExport/QT_Exception.h"

#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavutil/pixfmt.h>
}

MMX_ImageSequenceExportComponent::MMX_ImageSequenceExportComponent() : MMX_FFmpegExportComponent(QT_FourCC("grex"))
{
    // Image sequences keep their rate in 'time', and take the frame size of
    // the frames they are given.
    uint8_t rate[4] = {};
    QT_PutBE32(rate, 24u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("time"), QT_FourCC("fps "), 4, rate);
}

std::vector<MMX_ExportMediaEntry> MMX_ImageSequenceExportComponent::GetMediaList() const
{
    return {{QT_FourCC("vide"), 1}};
}

std::string MMX_ImageSequenceExportComponent::Stem(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

std::string MMX_ImageSequenceExportComponent::ImagePath(const std::string& path, int64_t number)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, " %04lld.png", static_cast<long long>(number));
    return Stem(path) + digits;
}

std::string MMX_ImageSequenceExportComponent::WriterPath(const std::string& path) const
{
    // The muxer numbers the files itself: a '%' of the name must stay one.
    std::string pattern;
    for (char c : Stem(path)) {
        pattern.push_back(c);
        if (c == '%')
            pattern.push_back('%');
    }
    return pattern + " %04d.png";
}

std::vector<std::string> MMX_ImageSequenceExportComponent::FilesWritten(const std::string& path, int64_t frames) const
{
    std::vector<std::string> files;
    // The first image is there as soon as the muxer has its first frame.
    for (int64_t n = 1; n <= std::max<int64_t>(frames, 1); ++n)
        files.push_back(ImagePath(path, n));
    return files;
}

std::optional<MMX_FFmpegWriter::Video> MMX_ImageSequenceExportComponent::VideoStream(int rateNum, int rateDen) const
{
    MMX_FFmpegWriter::Video video;
    video.codec = "png";
    video.pixelFormat = AV_PIX_FMT_RGB24;
    video.rateNum = rateNum > 0 ? rateNum : 24;
    video.rateDen = rateDen > 0 ? rateDen : 1;
    return video;
}
