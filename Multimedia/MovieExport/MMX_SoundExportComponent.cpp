/*
 * The WAVE component: its default settings use the 'twos' sound format, it lists only a sound
 * track, and its sound stream is 16-bit little-endian PCM at 44.1 kHz.
 */
#include "MovieExport/MMX_SoundExportComponent.h"

#include "MovieExport/QT_Exception.h"

MMX_SoundExportComponent::MMX_SoundExportComponent() : MMX_FFmpegExportComponent(QT_FourCC("WAVE"))
{
    InsertDefaultSoundSettings(QT_FourCC("twos"));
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
