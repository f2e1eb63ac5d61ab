#include "MovieExport/MMX_SoundExportComponent.h"

#include "MovieExport/QT_Exception.h"

MMX_SoundExportComponent::MMX_SoundExportComponent() : MMX_FFmpegExportComponent(QT_FourCC("WAVE"))
{
    uint8_t value[4] = {};
    QT_PutBE32(value, QT_FourCC("twos"));
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssct"), 4, value);
    QT_PutBE32(value, 44100u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssrt"), 4, value);
    QT_PutBE16(value, 16);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssss"), 2, value);
    QT_PutBE16(value, 2);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("sscc"), 2, value);
}

std::vector<MMX_ExportMediaEntry> MMX_SoundExportComponent::GetMediaList() const
{
    return {{QT_FourCC("soun"), 1}};
}

std::optional<MMX_FFmpegWriter::Sound> MMX_SoundExportComponent::SoundStream() const
{
    MMX_FFmpegWriter::Sound sound;
    sound.codec = "pcm_s16le";
    sound.sampleRate = 44100;
    return sound;
}
