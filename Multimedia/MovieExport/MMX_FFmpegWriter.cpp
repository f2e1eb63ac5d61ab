/*
 * Wraps libavformat and libavcodec to write one file with up to one video and one sound stream.
 * Open builds the output context and encoders and writes the header. WriteFrame and WriteSound
 * copy the caller's data and pass conversion and encoding to m_queue. EncodePicture, EncodeSamples
 * and EncodeSoundFrames therefore run on the queue's thread while the caller goes on. Finish
 * drains the queue, then flushes the resampler, the sound FIFO and both encoders and writes the
 * trailer. Close stops the queue before freeing anything, so no job touches freed contexts.
 */
#include "MovieExport/MMX_FFmpegWriter.h"

#include "MovieExport/QT_GWorld.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace {

// Maps the depth codes to FFmpeg packed layouts; any code not listed is taken as ARGB.
AVPixelFormat MMX_PixelFormatOfDepth(int depth)
{
    switch (depth) {
    case kQT_DepthBgr24: return AV_PIX_FMT_BGR24;
    case kQT_DepthRgba: return AV_PIX_FMT_RGBA;
    case kQT_DepthBgra: return AV_PIX_FMT_BGRA;
    case kQT_DepthAbgr: return AV_PIX_FMT_ABGR;
    default: return AV_PIX_FMT_ARGB;
    }
}

} // namespace

MMX_FFmpegWriter::~MMX_FFmpegWriter() { Close(); }

void MMX_FFmpegWriter::Close()
{
    m_queue.Stop();
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_sound);
    av_frame_free(&m_videoFrame);
    av_frame_free(&m_soundFrame);
    // sws_freeContext takes no address, so the pointer is nulled by hand; the same goes for the
    // FIFO below.
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    if (m_fifo) {
        av_audio_fifo_free(m_fifo);
        m_fifo = nullptr;
    }
    if (m_format) {
        // pb is set only when Open opened a file; AVFMT_NOFILE formats leave it null.
        if (m_format->pb)
            avio_closep(&m_format->pb);
        avformat_free_context(m_format);
        m_format = nullptr;
    }
}

int MMX_FFmpegWriter::Open(const std::string& path, const char* format, const Video* video, const Sound* sound)
{
    // Anything from an earlier Open is freed first.
    Close();
    // The encoders' reports of every export would flood the output.
    av_log_set_level(AV_LOG_ERROR);
    int error = avformat_alloc_output_context2(&m_format, nullptr, format, path.c_str());
    if (error < 0 || !m_format)
        return error < 0 ? error : AVERROR_MUXER_NOT_FOUND;
    if (video && (error = OpenVideo(*video)) < 0)
        return error;
    if (sound && (error = OpenSound(*sound)) < 0)
        return error;
    // The streams are added before the file is opened and the header written, since the header
    // describes every stream.
    if (!(m_format->oformat->flags & AVFMT_NOFILE) &&
        (error = avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return error;
    if ((error = avformat_write_header(m_format, nullptr)) < 0)
        return error;
    m_headerWritten = true;
    return 0;
}

int MMX_FFmpegWriter::OpenVideo(const Video& video)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(video.codec.c_str());
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    m_video = avcodec_alloc_context3(codec);
    m_videoStream = avformat_new_stream(m_format, nullptr);
    m_videoFrame = av_frame_alloc();
    if (!m_video || !m_videoStream || !m_videoFrame)
        return AVERROR(ENOMEM);
    m_video->width = video.width;
    m_video->height = video.height;
    m_video->pix_fmt = AVPixelFormat(video.pixelFormat);
    // The time base is the inverse of the rate, so each picture's pts counts up by one: 30000/1001
    // gives 1001/30000.
    m_video->time_base = AVRational{video.rateDen, video.rateNum};
    m_video->framerate = AVRational{video.rateNum, video.rateDen};
    // Containers that want codec headers up front need this flag set before avcodec_open2.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These set-option calls go unchecked, so an encoder without crf or preset still opens.
    if (video.crf >= 0)
        av_opt_set_int(m_video->priv_data, "crf", video.crf, 0);
    if (!video.preset.empty())
        av_opt_set(m_video->priv_data, "preset", video.preset.c_str(), 0);
    int error = avcodec_open2(m_video, codec, nullptr);
    if (error < 0)
        return error;
    if ((error = avcodec_parameters_from_context(m_videoStream->codecpar, m_video)) < 0)
        return error;
    // The muxer may change the stream's time base when the header is written, so Encode rescales
    // to whatever it holds then.
    m_videoStream->time_base = m_video->time_base;
    m_videoStream->avg_frame_rate = m_video->framerate;
    m_videoStream->r_frame_rate = m_video->framerate;
    m_videoFrame->format = m_video->pix_fmt;
    m_videoFrame->width = video.width;
    m_videoFrame->height = video.height;
    // Allocated once and reused for every picture through av_frame_make_writable.
    return av_frame_get_buffer(m_videoFrame, 0);
}

int MMX_FFmpegWriter::OpenSound(const Sound& sound)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(sound.codec.c_str());
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    m_sound = avcodec_alloc_context3(codec);
    m_soundStream = avformat_new_stream(m_format, nullptr);
    m_soundFrame = av_frame_alloc();
    if (!m_sound || !m_soundStream || !m_soundFrame)
        return AVERROR(ENOMEM);
    m_sound->sample_rate = sound.sampleRate;
    // The first format the encoder lists, or signed 16-bit when it lists none.
    m_sound->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&m_sound->ch_layout, 2);
    // Sound pts count samples, so the time base is 1 / sample rate.
    m_sound->time_base = AVRational{1, sound.sampleRate};
    if (sound.bitRate > 0)
        m_sound->bit_rate = sound.bitRate;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int error = avcodec_open2(m_sound, codec, nullptr);
    if (error < 0)
        return error;
    if ((error = avcodec_parameters_from_context(m_soundStream->codecpar, m_sound)) < 0)
        return error;
    m_soundStream->time_base = m_sound->time_base;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Converts the caller's fixed input, interleaved 16-bit stereo at 44,100 Hz, to the encoder's
    // format and rate.
    if ((error = swr_alloc_set_opts2(&m_resampler, &m_sound->ch_layout, m_sound->sample_fmt, m_sound->sample_rate,
                                     &stereo, AV_SAMPLE_FMT_S16, 44100, 0, nullptr)) < 0)
        return error;
    if ((error = swr_init(m_resampler)) < 0)
        return error;
    // Holds converted samples until a full encoder frame is ready; 4096 is only the starting size,
    // as writes grow it.
    m_fifo = av_audio_fifo_alloc(m_sound->sample_fmt, 2, 4096);
    return m_fifo ? 0 : AVERROR(ENOMEM);
}

int MMX_FFmpegWriter::Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
    // A null frame, sent by Finish, starts draining, after which receive ends with AVERROR_EOF.
    int error = avcodec_send_frame(codec, frame);
    if (error < 0)
        return error;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return AVERROR(ENOMEM);
    for (;;) {
        error = avcodec_receive_packet(codec, packet);
        // EAGAIN (needs more input) and EOF (drained) both end the loop as success.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) {
            error = 0;
            break;
        }
        if (error < 0)
            break;
        // The encoders leave the duration out, and the muxers then lose the
        // last frame's time.
        if (packet->duration == 0)
            packet->duration = codec == m_video ? 1 : (codec->frame_size > 0 ? codec->frame_size : 1);
        // Rescales from codec ticks to stream ticks: 1/25 to 1/90000 multiplies pts by 3600.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if ((error = av_interleaved_write_frame(m_format, packet)) < 0)
            break;
    }
    av_packet_free(&packet);
    return error;
}

int MMX_FFmpegWriter::WriteFrame(const uint8_t* pixels, int rowBytes, int width, int height, int depth)
{
    // Bad input is refused before anything is queued.
    if (!m_video || !pixels || width <= 0 || height <= 0 || rowBytes <= 0)
        return AVERROR(EINVAL);
    // The caller draws its next frame into the same pixels.
    auto copy = std::make_shared<std::vector<uint8_t>>(pixels, pixels + size_t(rowBytes) * size_t(height));
    // Answers the first error of earlier jobs, so a failure shows up one or more calls after the
    // frame that caused it.
    return m_queue.Push([this, copy, rowBytes, width, height, depth] {
        return EncodePicture(*copy, rowBytes, width, height, depth);
    });
}

int MMX_FFmpegWriter::EncodePicture(const std::vector<uint8_t>& pixels, int rowBytes, int width, int height,
                                    int depth)
{
    const AVPixelFormat from = MMX_PixelFormatOfDepth(depth);
    // Rebuilt only when the input size or layout changes; the output is the encoder's size and
    // format.
    if (!m_scaler || m_scalerFrom[0] != width || m_scalerFrom[1] != height || m_scalerFrom[2] != from) {
        sws_freeContext(m_scaler);
        m_scaler = sws_getContext(width, height, from, m_video->width, m_video->height, m_video->pix_fmt,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        m_scalerFrom[0] = width;
        m_scalerFrom[1] = height;
        m_scalerFrom[2] = from;
        if (!m_scaler)
            return AVERROR(EINVAL);
    }
    int error = av_frame_make_writable(m_videoFrame);
    if (error < 0)
        return error;
    const uint8_t* source[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {rowBytes, 0, 0, 0};
    sws_scale(m_scaler, source, strides, 0, height, m_videoFrame->data, m_videoFrame->linesize);
    // pts counts pictures, matching the 1/rate time base.
    m_videoFrame->pts = m_videoPts++;
    return Encode(m_video, m_videoStream, m_videoFrame);
}

int MMX_FFmpegWriter::WriteSound(const int16_t* samples, int frames)
{
    if (!m_sound)
        return AVERROR(EINVAL);
    // Empty blocks are accepted and do nothing.
    if (frames <= 0)
        return 0;
    // Stereo: two samples a frame.
    auto copy = std::make_shared<std::vector<int16_t>>(samples, samples + size_t(frames) * 2);
    return m_queue.Push([this, copy, frames] { return EncodeSamples(*copy, frames); });
}

int MMX_FFmpegWriter::EncodeSamples(const std::vector<int16_t>& samples, int frames)
{
    // An upper bound on the output for this input plus what the resampler still holds.
    const int room = swr_get_out_samples(m_resampler, frames);
    uint8_t** converted = nullptr;
    // At least one sample, so the allocation never asks for zero.
    int error = av_samples_alloc_array_and_samples(&converted, nullptr, 2, std::max(room, 1), m_sound->sample_fmt, 0);
    if (error < 0)
        return error;
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples.data())};
    const int made = swr_convert(m_resampler, converted, room, in, frames);
    error = made < 0 ? made : av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(converted), made);
    av_freep(&converted[0]);
    av_freep(&converted);
    if (error < 0)
        return error;
    return EncodeSoundFrames(false);
}

int MMX_FFmpegWriter::EncodeSoundFrames(bool flush)
{
    // Encoders with no fixed frame size report 0 and are fed blocks of 1024.
    const int size = m_sound->frame_size > 0 ? m_sound->frame_size : 1024;
    // Whole encoder frames only, except when flushing: with frame_size 1152 and 3000 samples held,
    // two frames go now and 696 wait for more input or the flush.
    while (av_audio_fifo_size(m_fifo) >= size || (flush && av_audio_fifo_size(m_fifo) > 0)) {
        const int n = std::min(size, av_audio_fifo_size(m_fifo));
        // Drops the previous buffer, which the encoder may still reference, so each frame gets
        // fresh storage.
        av_frame_unref(m_soundFrame);
        m_soundFrame->nb_samples = n;
        m_soundFrame->format = m_sound->sample_fmt;
        m_soundFrame->sample_rate = m_sound->sample_rate;
        int error = av_channel_layout_copy(&m_soundFrame->ch_layout, &m_sound->ch_layout);
        if (error < 0 || (error = av_frame_get_buffer(m_soundFrame, 0)) < 0)
            return error;
        if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_soundFrame->data), n) < n)
            return AVERROR(EIO);
        // pts counts samples sent, matching the 1 / sample rate time base.
        m_soundFrame->pts = m_soundPts;
        m_soundPts += n;
        if ((error = Encode(m_sound, m_soundStream, m_soundFrame)) < 0)
            return error;
    }
    return 0;
}

int MMX_FFmpegWriter::Finish()
{
    // A second Finish answers 0; without a written header the answer is EINVAL.
    if (!m_format || !m_headerWritten || m_finished)
        return m_finished ? 0 : AVERROR(EINVAL);
    m_finished = true;
    // Every queued job must finish before the flushes below use the encoders on this thread.
    int error = m_queue.Drain();
    m_queue.Stop();
    if (error < 0)
        return error;
    if (m_sound && m_resampler) {
        // What the resampler still holds goes out before the encoder's flush.
        const int room = swr_get_out_samples(m_resampler, 0);
        if (room > 0) {
            uint8_t** converted = nullptr;
            if ((error = av_samples_alloc_array_and_samples(&converted, nullptr, 2, room, m_sound->sample_fmt, 0)) >=
                0) {
                // A null input drains the samples the resampler has delayed.
                const int made = swr_convert(m_resampler, converted, room, nullptr, 0);
                if (made > 0)
                    av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(converted), made);
                av_freep(&converted[0]);
                av_freep(&converted);
            }
        }
        // The FIFO's short last frame goes before the encoder's own flush, so no sound at the end
        // is lost.
        if ((error = EncodeSoundFrames(true)) < 0)
            return error;
        if ((error = Encode(m_sound, m_soundStream, nullptr)) < 0)
            return error;
    }
    if (m_video && (error = Encode(m_video, m_videoStream, nullptr)) < 0)
        return error;
    // Written only after both encoders are drained, so every packet is in before the trailer.
    if ((error = av_write_trailer(m_format)) < 0)
        return error;
    // AVFMT_NOFILE formats have no pb to close.
    if (!m_format->pb)
        return 0;
    error = avio_closep(&m_format->pb);
    return error < 0 ? error : 0;
}
