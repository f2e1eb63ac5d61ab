/*
 * Carries the FFmpeg export lifecycle shared by its subclasses. Begin only records the path and
 * which streams the subclass can make. The first WriteFrame or WriteSound opens the writer, so the
 * rate and size come from real data. End finishes the writer only if it was opened. Frames are
 * repeated to fill the output stream's rate. The settings helpers read and write atoms holding
 * big-endian 16.16 fixed-point values.
 */
#include "MovieExport/MMX_FFmpegExportComponent.h"

#include "MovieExport/MMX_MovieTrackSource.h"
#include "MovieExport/QT_Exception.h"

#include <numeric>

int32_t MMX_FFmpegExportComponent::Begin(const std::string& path, bool hasVideo, bool hasSound)
{
    m_path = path;
    // VideoStream is asked with a placeholder 24/1 only to learn whether the component makes video
    // at all.
    m_hasVideo = hasVideo && VideoStream(24, 1).has_value();
    m_hasSound = hasSound && SoundStream().has_value();
    m_opened = false;
    m_framesOut = 0;
    // With neither stream possible this is a parameter error, and End later does nothing since
    // nothing was opened.
    if (!m_hasVideo && !m_hasSound)
        return -50;
    return 0;
}

int32_t MMX_FFmpegExportComponent::OpenWriter(int rateNum, int rateDen, int width, int height)
{
    // Marked before opening, so End still lists the files and calls Finish even when the open
    // fails.
    m_opened = true;
    m_video = m_hasVideo ? VideoStream(rateNum, rateDen) : std::nullopt;
    if (m_video && (m_video->width <= 0 || m_video->height <= 0)) {
        m_video->width = width;
        m_video->height = height;
    }
    const std::optional<MMX_FFmpegWriter::Sound> sound = m_hasSound ? SoundStream() : std::nullopt;
    // Listed before opening so GetWrittenFiles names the target even if the export fails later.
    m_written = FilesWritten(m_path, 0);
    const int error = m_writer.Open(WriterPath(m_path), MuxerName(), m_video ? &*m_video : nullptr,
                                    sound ? &*sound : nullptr);
    return error < 0 ? QT_Exception::CodeOfAVError(error) : 0;
}

int32_t MMX_FFmpegExportComponent::WriteFrame(const MMX_ExportGetDataParams& frame, int32_t timeScale)
{
    if (!m_hasVideo)
        return 0;
    const auto* desc = static_cast<const MMX_ImageDescription*>(frame.desc);
    if (!desc || !frame.dataPtr || timeScale <= 0 || frame.durationPerSample <= 0)
        return -50;
    if (!m_opened) {
        // The rate is reduced to lowest terms: time scale 600 with frames of 25 units gives gcd 25
        // and a rate of 24/1.
        const int g = std::gcd(timeScale, frame.durationPerSample);
        if (const int32_t error =
                OpenWriter(timeScale / g, frame.durationPerSample / g, desc->width, desc->height))
            return error;
    }
    // Output frame n shows from n × rateDen / rateNum seconds: every one that
    // starts before this frame's end shows it.
    const int64_t end = int64_t(frame.actualTime) + frame.durationPerSample;
    // Cross-multiplied to stay in integers. At 30000/1001 with scale 600, a frame from 0 to 25
    // ends at 750000 (25 × 30000). Output frame 1 starts at 600600 (1 × 1001 × 600), and frame 2
    // at 1201200, so the frame is written twice.
    while (m_framesOut * m_video->rateDen * timeScale < end * m_video->rateNum) {
        const int error = m_writer.WriteFrame(static_cast<const uint8_t*>(frame.dataPtr), desc->rowBytes,
                                              desc->width, desc->height, desc->depth);
        if (error < 0)
            return QT_Exception::CodeOfAVError(error);
        ++m_framesOut;
    }
    return 0;
}

int32_t MMX_FFmpegExportComponent::WriteSound(const int16_t* samples, int32_t frames)
{
    if (!m_hasSound)
        return 0;
    if (!m_opened) {
        // For sound alone, the settings' rate is kept in thousandths (29.97 becomes 29970/1000),
        // or 24000/1000 when there is none.
        const double rate = SettingsFrameRate();
        if (const int32_t error = OpenWriter(rate > 0 ? int(rate * 1000) : 24000, 1000, 0, 0))
            return error;
    }
    const int error = m_writer.WriteSound(samples, frames);
    return error < 0 ? QT_Exception::CodeOfAVError(error) : 0;
}

int32_t MMX_FFmpegExportComponent::End()
{
    if (!m_opened)
        return 0;
    // Listed again with the final frame count, which pattern-based subclasses use to name each
    // file.
    m_written = FilesWritten(m_path, m_framesOut);
    const int error = m_writer.Finish();
    return error < 0 ? QT_Exception::CodeOfAVError(error) : 0;
}

void MMX_FFmpegExportComponent::InsertDefaultSoundSettings(uint32_t compression)
{
    uint8_t value[4] = {};
    QT_PutBE32(value, compression);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssct"), 4, value);
    QT_PutBE32(value, 44100u << 16);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssrt"), 4, value);
    QT_PutBE16(value, 16);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("ssss"), 2, value);
    QT_PutBE16(value, 2);
    QT_InsertAtomData(m_settings, QT_FourCC("soun"), QT_FourCC("sscc"), 2, value);
}

double MMX_FFmpegExportComponent::SettingsFrameRate() const
{
    uint8_t temporal[12] = {};
    try {
        QT_GetVideoAtomData(m_settings, QT_FourCC("tprl"), sizeof temporal, temporal);
        // Bytes 4 to 7 of 'tprl' hold the rate as 16.16 fixed point; the first four are skipped.
        return QT_GetBE32(temporal + 4) / 65536.0;
    } catch (const QT_Exception&) {
    }
    try {
        uint8_t fixed[4] = {};
        QT_GetAtomData(m_settings, QT_FourCC("time"), QT_FourCC("fps "), sizeof fixed, fixed);
        return QT_GetBE32(fixed) / 65536.0;
    } catch (const QT_Exception&) {
    }
    return 0;
}

bool MMX_FFmpegExportComponent::SettingsFrameSize(int& width, int& height) const
{
    try {
        uint8_t w[4] = {}, h[4] = {};
        QT_GetVideoAtomData(m_settings, QT_FourCC("wdth"), 4, w);
        QT_GetVideoAtomData(m_settings, QT_FourCC("hegt"), 4, h);
        // Stored as 16.16 fixed point, so only the integer part is kept.
        const int storedWidth = int(QT_GetBE32(w) >> 16);
        const int storedHeight = int(QT_GetBE32(h) >> 16);
        // A refused size leaves `width` and `height` as the caller had them.
        if (storedWidth < 1 || storedHeight < 1 || storedWidth > kMaxFrameSide || storedHeight > kMaxFrameSide)
            return false;
        width = storedWidth;
        height = storedHeight;
        return true;
    } catch (const QT_Exception&) {
        return false;
    }
}
