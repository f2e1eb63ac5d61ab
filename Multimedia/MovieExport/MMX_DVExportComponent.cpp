/*
 * Sets up DV export on the FFmpeg path. The constructor stores default settings, IsPAL reads the
 * 'dvcv' byte back, and VideoStream and SoundStream turn that choice into fixed stream
 * descriptions. VideoStream ignores the animation's rate, because the DV standard fixes it.
 */
#include "MovieExport/MMX_DVExportComponent.h"

#include "MovieExport/QT_Exception.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

MMX_DVExportComponent::MMX_DVExportComponent() : MMX_FFmpegExportComponent(QT_FourCC("dvc!"))
{
    const uint8_t pal = 0;
    // Byte 0 selects PAL, and IsPAL reads this same atom.
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("dvcv"), 1, &pal);
    uint8_t rate[4] = {};
    // 25 frames a second as 16.16 fixed point (25 × 65536), the form SettingsFrameRate divides
    // back by 65536.
    QT_PutBE32(rate, 25u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("time"), QT_FourCC("fps "), 4, rate);
}

std::vector<MMX_ExportMediaEntry> MMX_DVExportComponent::GetMediaList() const
{
    return {{QT_FourCC("vide"), 1}, {QT_FourCC("soun"), 1}};
}

bool MMX_DVExportComponent::IsPAL() const
{
    uint8_t standard = 0;
    try {
        // A missing or unreadable atom leaves `standard` at 0, so settings without it export as
        // PAL.
        QT_GetVideoAtomData(m_settings, QT_FourCC("dvcv"), 1, &standard);
    } catch (const QT_Exception&) {
    }
    return standard == 0;
}

std::optional<MMX_FFmpegWriter::Video> MMX_DVExportComponent::VideoStream(int, int) const
{
    MMX_FFmpegWriter::Video video;
    video.codec = "dvvideo";
    video.width = 720;
    if (IsPAL()) {
        video.height = 576;
        video.pixelFormat = AV_PIX_FMT_YUV420P;
        video.rateNum = 25;
        video.rateDen = 1;
    } else {
        video.height = 480;
        video.pixelFormat = AV_PIX_FMT_YUV411P;
        video.rateNum = 30000;
        video.rateDen = 1001;
    }
    return video;
}

std::optional<MMX_FFmpegWriter::Sound> MMX_DVExportComponent::SoundStream() const
{
    MMX_FFmpegWriter::Sound sound;
    sound.codec = "pcm_s16le";
    sound.sampleRate = 48000;
    return sound;
}
