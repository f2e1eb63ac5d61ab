/*
 * Decodes one video stream of a local file with FFmpeg on a thread of its own and hands out
 * pictures, scaled to BGRA, by time. The constructor opens the file through Impl and starts Run.
 * Run sleeps on m_wake until a seek is asked for or the queue holds fewer than m_ahead pictures,
 * then decodes one picture outside the lock and queues it. Callers use PictureAt or
 * WaitForPictureAt, which both call Pick under m_lock; Pick may ask for a seek, drops the pictures
 * whose time has passed, and chooses m_shown. Seeks are counted by m_seekGeneration: Run copies it
 * into m_servedGeneration when it takes a seek, and throws its work away if another seek came
 * while it decoded.
 */
#include "MMX_MovieDecoder.h"

#include "MMX_LocalMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Times closer than this are the same moment: a picture's time and the time
// asked for go through different roundings.
constexpr double kMovieTimeSlack = 1e-4;
// Going further than this beyond the decoded pictures is a jump, cheaper
// by seeking than by decoding every picture in between.
constexpr double kMovieJumpSeconds = 1.0;
// How much memory the pictures decoded ahead may take.
constexpr size_t kMovieAheadBytes = size_t{64} << 20;

// The JPEG formats are the plain ones at full range; the scaler wants them
// named so, with the range given apart.
AVPixelFormat MovieUnJpegFormat(AVPixelFormat format, bool& fullRange)
{
    // A format with no J variant is returned as it is, and fullRange keeps the value the caller
    // set from the frame's color_range.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        fullRange = true;
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

} // namespace

// The FFmpeg side, used by the decoding thread only once it runs.
struct MMX_MovieDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // The picture that is the best so far for the time sought.
    AVFrame* candidate = nullptr;
    double candidateSeconds = 0;
    bool hasCandidate = false;
    int stream = -1;
    AVRational timeBase{1, 1};
    int64_t start = 0;
    double frameSeconds = 0;
    // -1 until a picture after the last seek is timed; a picture without a timestamp is placed one
    // picture length after this.
    double lastSeconds = -1;
    // Set once the file's end has been read and the decoder told to flush; from then on the
    // decoder's refusal ends decoding instead of asking for more packets.
    bool draining = false;
    // Starts true, so the first pictures after opening are handled as a seek to time 0.
    bool seeking = true;
    double target = 0;

    ~Impl()
    {
        // FFmpeg's free functions accept null, so a partly failed Open needs no special case here.
        av_frame_free(&candidate);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Open(const char* path, int index)
    {
        if (!MMX_OpenLocalMedia(&format, path) || avformat_find_stream_info(format, nullptr) < 0)
            return false;
        // The caller's index is checked against the stream count before streams is indexed.
        if (index < 0 || unsigned(index) >= format->nb_streams)
            return false;
        stream = index;
        const AVStream* video = format->streams[stream];
        const AVCodec* decoder = avcodec_find_decoder(video->codecpar->codec_id);
        if (!decoder || video->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            return false;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, video->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        if (video->time_base.num <= 0 || video->time_base.den <= 0)
            return false;
        timeBase = video->time_base;
        // Picture times are measured from the stream's start time, in time-base ticks; 0 when the
        // file gives none.
        start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
        // One picture's length: for example, a rate of 30000/1001 gives about 0.0334 s. It is 0
        // when neither rate is known.
        frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
        // Every other stream is set to AVDISCARD_ALL, so the demuxer drops its packets.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != stream)
                format->streams[i]->discard = AVDISCARD_ALL;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        candidate = av_frame_alloc();
        return packet && frame && candidate;
    }

    void Seek(double seconds)
    {
        // Seconds to time-base ticks: with a base of 1/90000 and start 0, 2.5 s gives 225000.
        const int64_t at = start + static_cast<int64_t>(std::floor(seconds / av_q2d(timeBase)));
        // A file that cannot seek is decoded again from its start.
        if (av_seek_frame(format, stream, at, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format, stream, start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        // Flushing keeps pictures from before the seek from coming out of the decoder; the held
        // candidate is dropped for the same reason.
        avcodec_flush_buffers(codec);
        av_frame_unref(candidate);
        hasCandidate = false;
        draining = false;
        lastSeconds = -1;
        seeking = true;
        target = seconds;
    }

    // The next decoded picture into `frame`: false at the end of the file.
    // A damaged packet is passed over, as a player would.
    bool Decode()
    {
        for (;;) {
            // The decoder may still hold pictures from earlier packets, so it is asked first; it
            // is fed only when it answers EAGAIN.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0)
                return true;
            if (received != AVERROR(EAGAIN) || draining)
                return false;
            // A failed read counts as the end of the file. The null packet makes the decoder give
            // up the pictures it holds, through the following receives.
            if (av_read_frame(format, packet) < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // The send result is not checked, so a packet the decoder refuses is simply skipped.
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    double FrameSeconds(const AVFrame* decoded)
    {
        const int64_t stamp = decoded->best_effort_timestamp;
        // Example: stamp 180000 with start 0 and base 1/90000 gives 2.0 s.
        double seconds = stamp != AV_NOPTS_VALUE ? double(stamp - start) * av_q2d(timeBase)
                                                 : lastSeconds + std::max(frameSeconds, 0.0);
        // A time that is not finite is replaced by one picture after the previous one.
        if (!std::isfinite(seconds))
            seconds = lastSeconds + frameSeconds;
        lastSeconds = seconds;
        return seconds;
    }

    Picture Convert(const AVFrame* decoded, double seconds, int32_t width, int32_t height)
    {
        // Returns null for a frame with no size or format, and Run does not queue a null picture.
        if (decoded->width <= 0 || decoded->height <= 0 || decoded->format < 0)
            return nullptr;
        bool fullRange = decoded->color_range == AVCOL_RANGE_JPEG;
        const AVPixelFormat format = MovieUnJpegFormat(AVPixelFormat(decoded->format), fullRange);
        // The cached context is reused while the sizes and formats match, and replaced when they
        // change.
        scaler = sws_getCachedContext(scaler, decoded->width, decoded->height, format, width, height, AV_PIX_FMT_BGRA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return nullptr;
        if (fullRange) {
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            // Marks the source as full range. The contrast and saturation of 1 << 16 are 1.0 in
            // the scaler's 16.16 fixed point, and brightness is 0.
            sws_setColorspaceDetails(scaler, coefficients, 1, coefficients, 1, 0, 1 << 16, 1 << 16);
        }
        auto picture = std::make_shared<MMX_MoviePicture>();
        picture->width = width;
        picture->height = height;
        picture->seconds = seconds;
        // Rows are packed: the stride is width * 4, matching GetRowBytes.
        picture->pixels.resize(size_t(width) * size_t(height) * 4);
        uint8_t* planes[4] = {picture->pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        // sws_scale returns the height it wrote; 0 or less means failure, and the picture is
        // dropped.
        if (sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides) <= 0)
            return nullptr;
        return picture;
    }
};

MMX_MovieDecoder::MMX_MovieDecoder(const UT_String& path, int stream, int32_t width, int32_t height)
    : m_impl(std::make_unique<Impl>()), m_width(width), m_height(height)
{
    // Sets how many pictures to keep ahead: 64 MiB divided by one picture's bytes, clamped to
    // 2..8. 1920x1080 is 8,294,400 bytes, giving 8; 3840x2160 gives 2; 640x480 gives 54, clamped
    // to 8.
    const size_t bytes = std::max<size_t>(size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 4, 1);
    m_ahead = std::clamp<size_t>(kMovieAheadBytes / bytes, 2, 8);
    // The thread starts only when the file opened, so a decoder that failed has no thread, and the
    // destructor's join checks joinable.
    m_opened = width > 0 && height > 0 && m_impl->Open(path.c_str(), stream);
    if (m_opened)
        m_thread = std::thread(&MMX_MovieDecoder::Run, this);
}

MMX_MovieDecoder::~MMX_MovieDecoder()
{
    {
        // m_quit is set under the lock so that Run's wait predicate cannot miss it between its
        // check and its sleep.
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool MMX_MovieDecoder::NeedsSeek(double seconds) const
{
    // A seek is needed when the time goes back past the slack, or, when not at the end, when it
    // goes more than a second past the last decoded picture. For example, with the last picture at
    // 10.0, a time of 11.2 seeks, while 10.9 lets decoding go on.
    if (seconds + kMovieTimeSlack < m_asked)
        return true;
    if (m_queue.empty())
        return !m_atEnd && m_seekGeneration == m_servedGeneration && seconds > m_asked + kMovieJumpSeconds;
    return !m_atEnd && seconds > m_queue.back()->seconds + kMovieJumpSeconds;
}

void MMX_MovieDecoder::RequestSeek(double seconds)
{
    // m_shown is kept, so something still shows until the first picture after the seek replaces
    // it.
    m_queue.clear();
    m_atEnd = false;
    m_seekTarget = seconds;
    m_shownIsStale = true;
    ++m_seekGeneration;
    m_wake.notify_all();
}

// Whether what is decoded settles the picture of `seconds`: a picture after
// it is decoded, or the end of the file reached (after the seek asked for).
bool MMX_MovieDecoder::Covers(double seconds) const
{
    // A seek that Run has not taken yet means the queue does not come from the new position.
    if (m_seekGeneration != m_servedGeneration)
        return false;
    if (m_atEnd)
        return true;
    // A queued picture later than the time proves that the picture of that time has already been
    // decoded.
    return !m_queue.empty() && m_queue.back()->seconds > seconds + kMovieTimeSlack;
}

MMX_MovieDecoder::Picture MMX_MovieDecoder::Pick(double seconds)
{
    if (NeedsSeek(seconds))
        RequestSeek(seconds);
    m_asked = seconds;
    bool dropped = false;
    // Drops the front while the next picture also starts by the time, so the front is the latest
    // one that has started. For example, a queue of 1.00, 1.04 and 1.08 at 1.05 drops 1.00 and
    // keeps 1.04.
    while (m_queue.size() >= 2 && m_queue[1]->seconds <= seconds + kMovieTimeSlack) {
        m_queue.pop_front();
        dropped = true;
    }
    if (!m_queue.empty() && (m_queue.front()->seconds <= seconds + kMovieTimeSlack || !m_shown || m_shownIsStale)) {
        m_shown = m_queue.front();
        m_shownIsStale = false;
    }
    // Run is woken only when room was made, so that it can decode on.
    if (dropped)
        m_wake.notify_all();
    return m_shown;
}

MMX_MovieDecoder::Picture MMX_MovieDecoder::PictureAt(double seconds)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Pick(seconds);
}

MMX_MovieDecoder::Picture MMX_MovieDecoder::WaitForPictureAt(double seconds, double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Picking as the pictures come drops those before the time, which makes
    // room for the thread to decode on.
    m_wake.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        // The predicate runs under the lock on every wake-up, so each new picture is picked as it
        // arrives. The wait ends at quit, at coverage or at the timeout.
        Pick(seconds);
        return m_quit || Covers(seconds);
    });
    return m_shown;
}

void MMX_MovieDecoder::Run()
{
    Impl& impl = *m_impl;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] {
            // Run wakes on quit, on a new seek, or when the queue has room and the end has not
            // been reached.
            return m_quit || m_seekGeneration != m_servedGeneration || (!m_atEnd && m_queue.size() < m_ahead);
        });
        if (m_quit)
            return;
        const uint64_t generation = m_seekGeneration;
        const bool seek = generation != m_servedGeneration;
        const double target = m_seekTarget;
        m_servedGeneration = generation;
        // Decoding runs without the lock so that callers never wait on FFmpeg; only this thread
        // touches Impl.
        lock.unlock();

        if (seek)
            impl.Seek(target);
        std::vector<Picture> made;
        const bool decoded = impl.Decode();
        if (decoded) {
            const double seconds = impl.FrameSeconds(impl.frame);
            // While seeking, each picture up to the target replaces the candidate. The first
            // picture past the target sends both on. For a target of 5.0 with pictures at 4.96,
            // 5.00 and 5.04, 5.00 replaces 4.96, and 5.04 queues 5.00 and 5.04.
            if (impl.seeking && seconds <= impl.target + kMovieTimeSlack) {
                // Kept undecoded-to-pixels until a later picture shows it
                // is the one of the time sought.
                av_frame_unref(impl.candidate);
                av_frame_move_ref(impl.candidate, impl.frame);
                impl.candidateSeconds = seconds;
                impl.hasCandidate = true;
            } else {
                if (impl.hasCandidate)
                    made.push_back(impl.Convert(impl.candidate, impl.candidateSeconds, m_width, m_height));
                made.push_back(impl.Convert(impl.frame, seconds, m_width, m_height));
                impl.hasCandidate = false;
                impl.seeking = false;
            }
            av_frame_unref(impl.frame);
        } else if (impl.hasCandidate) {
            made.push_back(impl.Convert(impl.candidate, impl.candidateSeconds, m_width, m_height));
            impl.hasCandidate = false;
            impl.seeking = false;
        }

        lock.lock();
        // A seek came while decoding, so these pictures belong to the old position and are
        // dropped; the loop then takes the new seek.
        if (generation != m_seekGeneration)
            continue;
        for (Picture& picture : made)
            if (picture && (m_queue.empty() || picture->seconds > m_queue.back()->seconds))
                m_queue.push_back(std::move(picture));
        if (!decoded)
            m_atEnd = true;
        m_wake.notify_all();
    }
}
