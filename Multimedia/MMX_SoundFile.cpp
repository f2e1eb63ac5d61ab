#include "MMX_SoundFile.h"

#include "MMX_LocalMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace {

// Decoded sounds live in memory while they play: 512 MB of samples, about
// 50 minutes of stereo at 44.1 kHz, is the most one sound may take.
constexpr std::size_t kSoundFileMaxSamples = std::size_t{1} << 28;
// The highest rate recorders write; a header claiming more is damage, and
// the resampler's filter for it took minutes to build.
constexpr int kSoundFileMaxRate = 768000;

// The FFmpeg objects of one decoding pass, released together.
struct SoundFileDecoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    ~SoundFileDecoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Open(const char* path)
    {
        if (!MMX_OpenLocalMedia(&format, path))
            return false;
        if (avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return false;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0)
            return false;
        if (avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        if (codec->sample_rate <= 0 || codec->sample_rate > kSoundFileMaxRate || codec->ch_layout.nb_channels <= 0)
            return false;
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int channels = codec->ch_layout.nb_channels;
            av_channel_layout_uninit(&codec->ch_layout);
            av_channel_layout_default(&codec->ch_layout, channels);
        }
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet && frame;
    }

    int Channels() const { return std::min(codec->ch_layout.nb_channels, 2); }

    // Two channels stay as they are and one is copied by the caller: the
    // resampler would lower a mono sound by 3 dB on its way to stereo.
    bool OpenResampler(int rate, int channels)
    {
        AVChannelLayout out;
        av_channel_layout_default(&out, channels);
        const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout,
                                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        return made >= 0 && swr_init(resampler) >= 0;
    }

    // Appends the converted samples of `input` (null flushes the
    // resampler). False when the sound would grow too large.
    bool Convert(const AVFrame* input, int channels, std::vector<int16_t>& samples)
    {
        const int inFrames = input ? input->nb_samples : 0;
        const int room = swr_get_out_samples(resampler, inFrames);
        if (room < 0)
            return false;
        if (room == 0)
            return true;
        const std::size_t at = samples.size();
        if (at + std::size_t(room) * std::size_t(channels) > kSoundFileMaxSamples)
            return false;
        samples.resize(at + std::size_t(room) * std::size_t(channels));
        uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
        const int made = swr_convert(resampler, &out, room, input ? const_cast<const uint8_t**>(input->extended_data) : nullptr,
                                     inFrames);
        if (made < 0)
            return false;
        samples.resize(at + std::size_t(made) * std::size_t(channels));
        return true;
    }

    // Sends everything the decoder has ready through the resampler.
    bool Drain(int channels, std::vector<int16_t>& samples)
    {
        for (;;) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return false;
            const bool converted = Convert(frame, channels, samples);
            av_frame_unref(frame);
            if (!converted)
                return false;
        }
    }

    bool DecodeAll(int channels, std::vector<int16_t>& samples)
    {
        while (av_read_frame(format, packet) >= 0) {
            bool ok = true;
            // A damaged packet is skipped as the decoder would skip it in a
            // player; only running out of memory stops the decoding.
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0)
                ok = Drain(channels, samples);
            av_packet_unref(packet);
            if (!ok)
                return false;
        }
        avcodec_send_packet(codec, nullptr);
        return Drain(channels, samples) && Convert(nullptr, channels, samples);
    }
};

} // namespace

MMX_SoundFile::~MMX_SoundFile() = default;

std::unique_ptr<MMX_SoundFile> MMX_SoundFile::Open(const UT_String& path)
{
    SoundFileDecoder decoder;
    if (!decoder.Open(path.c_str()))
        return nullptr;
    std::unique_ptr<MMX_SoundFile> file(new MMX_SoundFile);
    file->m_path = path;
    file->m_sampleRate = decoder.codec->sample_rate;
    file->m_channels = decoder.Channels();
    return file;
}

bool MMX_SoundFile::ReadAll(int32_t rate, int32_t channels, std::vector<int16_t>& samples) const
{
    samples.clear();
    SoundFileDecoder decoder;
    if (rate <= 0 || channels < 1 || channels > 2 || !decoder.Open(m_path.c_str()))
        return false;
    const int decoded = channels == 2 && decoder.Channels() == 1 ? 1 : channels;
    if (!decoder.OpenResampler(rate, decoded) || !decoder.DecodeAll(decoded, samples)) {
        samples.clear();
        samples.shrink_to_fit();
        return false;
    }
    if (decoded != channels) {
        if (samples.size() * 2 > kSoundFileMaxSamples) {
            samples.clear();
            return false;
        }
        samples.resize(samples.size() * 2);
        for (std::size_t i = samples.size() / 2; i-- > 0;)
            samples[2 * i] = samples[2 * i + 1] = samples[i];
    }
    return true;
}

std::vector<int8_t> MMX_SoundFile::GetWaveData() const
{
    std::vector<int16_t> samples;
    std::vector<int8_t> overview;
    if (!ReadAll(kOverviewRate, m_channels, samples))
        return overview;
    const std::size_t frames = samples.size() / std::size_t(m_channels);
    overview.reserve((frames + kOverviewStep - 1) / kOverviewStep * std::size_t(m_channels));
    for (std::size_t frame = 0; frame < frames; frame += kOverviewStep)
        for (int32_t channel = 0; channel < m_channels; ++channel)
            overview.push_back(static_cast<int8_t>(samples[frame * std::size_t(m_channels) + std::size_t(channel)] >> 8));
    return overview;
}
