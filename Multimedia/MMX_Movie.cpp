/*
 * Probes a movie file once. Read first checks that the system can open the path, then opens it
 * local-only through FFmpeg, reads the stream info and walks the streams. Sound streams, and
 * picture streams that can be decoded, fit within kMaxSide and are not cover art, set the flags
 * and size and raise the length. The best video stream then gives the frame rate, which becomes
 * the time scale when it is whole. The FFmpeg context closes when Read returns, whatever the path
 * out.
 */
#include "MMX_Movie.h"

#include "MMX_LocalMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

struct MovieFormat {
    AVFormatContext* format = nullptr;
    // Running on every return from Read, this closes the file on each early exit.
    ~MovieFormat() { avformat_close_input(&format); }
};

// Cover art rides in a file as a video stream of one picture; it is not
// the movie's picture.
bool MovieIsPictureStream(const AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    return par->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
           avcodec_find_decoder(par->codec_id) != nullptr && par->width > 0 && par->height > 0 &&
           par->width <= MMX_Movie::kMaxSide && par->height <= MMX_Movie::kMaxSide;
}

bool MovieIsSoundStream(const AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    return par->codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(par->codec_id) != nullptr &&
           par->sample_rate > 0 && par->ch_layout.nb_channels > 0;
}

double MovieStreamSeconds(const AVStream* stream)
{
    // A stream with no known length or a malformed time base counts as 0, adding nothing to the
    // maximum.
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0 || stream->time_base.num <= 0 ||
        stream->time_base.den <= 0)
        return 0;
    return double(stream->duration) * av_q2d(stream->time_base);
}

// A whole frame rate a second can be counted in, or 0.
int32_t MovieWholeRate(AVRational rate)
{
    // Only an exact whole rate counts: 25/1 gives 25, while 30000/1001 leaves a remainder and
    // gives 0, so that movie counts in 600ths.
    if (rate.num <= 0 || rate.den <= 0 || rate.num % rate.den != 0)
        return 0;
    const int rounded = rate.num / rate.den;
    return rounded >= 1 && rounded <= 1000 ? rounded : 0;
}

double MovieFiniteSeconds(double seconds)
{
    // NaN, infinity and negatives from a bad header all become 0.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

} // namespace

std::unique_ptr<MMX_Movie> MMX_Movie::Open(const UT_String& path, int& error)
{
    // The constructor is private, so make_unique cannot build it.
    std::unique_ptr<MMX_Movie> movie(new MMX_Movie);
    error = movie->Read(path);
    if (error != 0)
        return nullptr;
    return movie;
}

int MMX_Movie::Read(const UT_String& path)
{
    // The system's answer says what is wrong with the path; FFmpeg's would
    // only say that it could not open it.
    const int fd = path.IsEmpty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // O_NONBLOCK keeps the check from waiting on a pipe with no writer. An empty path makes no
    // call and reports ENOENT.
    if (fd < 0)
        return AVERROR(path.IsEmpty() ? ENOENT : errno);
    ::close(fd);
    MovieFormat file;
    // The stream info is needed to fill in the sizes, sample rates and channel counts that the
    // tests below read.
    if (!MMX_OpenLocalMedia(&file.format, path.c_str()) || avformat_find_stream_info(file.format, nullptr) < 0)
        return AVERROR_INVALIDDATA;

    double seconds = 0;
    AVRational frameRate{0, 1};
    for (unsigned i = 0; i < file.format->nb_streams; ++i) {
        const AVStream* stream = file.format->streams[i];
        if (MovieIsSoundStream(stream)) {
            m_hasSound = true;
            seconds = std::max(seconds, MovieFiniteSeconds(MovieStreamSeconds(stream)));
        } else if (MovieIsPictureStream(stream)) {
            m_width = std::max(m_width, stream->codecpar->width);
            m_height = std::max(m_height, stream->codecpar->height);
            seconds = std::max(seconds, MovieFiniteSeconds(MovieStreamSeconds(stream)));
        }
    }
    if (!m_hasSound && m_width == 0)
        return AVERROR_STREAM_NOT_FOUND;
    if (m_width > 0) {
        // FFmpeg's pick may be a stream the loop skipped, such as cover art or an oversized
        // picture, so it is checked again and the file is rejected.
        m_videoStream = av_find_best_stream(file.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_videoStream < 0 || !MovieIsPictureStream(file.format->streams[m_videoStream]))
            return AVERROR_INVALIDDATA;
        const AVStream* video = file.format->streams[m_videoStream];
        // The average rate is preferred. A rate outside 0.1 to 1000 frames a second keeps the
        // tenth-of-a-second default.
        frameRate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
        if (frameRate.num > 0 && frameRate.den > 0 && av_q2d(frameRate) >= 0.1 && av_q2d(frameRate) <= 1000)
            m_frameSeconds = 1.0 / av_q2d(frameRate);
    }
    // The container's length is used only when no stream gave one.
    if (seconds == 0 && file.format->duration != AV_NOPTS_VALUE && file.format->duration > 0)
        seconds = MovieFiniteSeconds(double(file.format->duration) / AV_TIME_BASE);

    const int32_t whole = MovieWholeRate(frameRate);
    m_timeScale = whole > 0 ? whole : kDefaultTimeScale;
    // A header may claim any length: the times must fit the window's units.
    m_seconds = std::min(seconds, double(std::numeric_limits<int32_t>::max() / 2) / m_timeScale);
    m_duration = static_cast<int32_t>(std::lround(m_seconds * m_timeScale));
    m_path = path;
    return 0;
}

int32_t MMX_Movie::ToTime(double seconds) const
{
    // This test also turns away NaN.
    if (!(seconds > 0))
        return 0;
    // At or past the end the exact duration comes back, so rounding cannot step past it.
    if (seconds >= m_seconds)
        return m_duration;
    return std::min(static_cast<int32_t>(std::lround(seconds * m_timeScale)), m_duration);
}
