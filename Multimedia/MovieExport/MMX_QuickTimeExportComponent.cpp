/*
 * Sets up the default settings of the QuickTime movie component and turns its settings into H.264
 * and AAC stream descriptions for the FFmpeg writer. The constructor writes the default atoms that
 * VideoStream reads back. A missing or unreadable spatial atom falls back to normal quality.
 */
#include "MovieExport/MMX_QuickTimeExportComponent.h"

#include "MovieExport/QT_Exception.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
}

MMX_QuickTimeExportComponent::MMX_QuickTimeExportComponent() : MMX_FFmpegExportComponent(QT_FourCC("MooV"))
{
    uint8_t temporal[12] = {};
    QT_PutBE32(temporal, 0x200);
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("tprl"), sizeof temporal, temporal);
    uint8_t spatial[14] = {};
    QT_PutBE32(spatial, QT_FourCC("avc1"));
    QT_PutBE16(spatial + 8, 24);
    QT_PutBE32(spatial + 10, 0x200);
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("sptl"), sizeof spatial, spatial);
    uint8_t size[4] = {};
    // The default size of 320 x 240 goes into the upper 16 bits of each four-byte big-endian
    // value.
    QT_PutBE32(size, 320u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("wdth"), 4, size);
    QT_PutBE32(size, 240u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("vide"), QT_FourCC("hegt"), 4, size);
    InsertDefaultSoundSettings(QT_FourCC("aac "));
}

std::vector<MMX_ExportMediaEntry> MMX_QuickTimeExportComponent::GetMediaList() const
{
    return {{QT_FourCC("vide"), 1}, {QT_FourCC("soun"), 1}};
}

std::optional<MMX_FFmpegWriter::Video> MMX_QuickTimeExportComponent::VideoStream(int rateNum, int rateDen) const
{
    MMX_FFmpegWriter::Video video;
    video.codec = "libx264";
    video.pixelFormat = AV_PIX_FMT_YUV420P;
    int width = 320, height = 240;
    SettingsFrameSize(width, height);
    // 4:2:0 needs even sizes.
    video.width = std::max(2, width & ~1);
    video.height = std::max(2, height & ~1);
    video.rateNum = rateNum;
    video.rateDen = rateDen;
    uint32_t quality = 0x200;
    try {
        uint8_t spatial[14] = {};
        QT_GetVideoAtomData(m_settings, QT_FourCC("sptl"), sizeof spatial, spatial);
        quality = std::min<uint32_t>(QT_GetBE32(spatial + 10), 0x400);
    } catch (const QT_Exception&) {
    }
    // Quality is capped at 0x400 and maps linearly onto the rate factor: 0 gives 36, 0x200 gives
    // 36 - 13 = 23 and 0x400 gives 10.
    video.crf = 36 - int(quality * 26 / 0x400);
    video.preset = "veryfast";
    return video;
}

std::optional<MMX_FFmpegWriter::Sound> MMX_QuickTimeExportComponent::SoundStream() const
{
    MMX_FFmpegWriter::Sound sound;
    sound.codec = "aac";
    sound.sampleRate = 44100;
    sound.bitRate = 160000;
    return sound;
}
