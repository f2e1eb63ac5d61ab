#include "MMX_SoundFile.h"

#include "FileUtils/UT_FileUtils.h"
#include "FileUtils/UT_FindData.h"
#include "MMX_Errors.h"
#include "MMX_LocalMedia.h"
#include "MMX_SoundConverter.h"
#include "MMX_SoundFileAlerts.h"
#include "MMX_SoundSource.h"
#include "MMX_WaveOverviewFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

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

    bool Open(const char* path) { return OpenStatus(path) == 0; }

    // 0, AVERROR_STREAM_NOT_FOUND when the file holds no sound, or another
    // FFmpeg error when it cannot be read as a sound at all.
    int OpenStatus(const char* path)
    {
        if (!MMX_OpenLocalMedia(&format, path))
            return AVERROR_INVALIDDATA;
        if (avformat_find_stream_info(format, nullptr) < 0)
            return AVERROR_INVALIDDATA;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream == AVERROR_STREAM_NOT_FOUND)
            return AVERROR_STREAM_NOT_FOUND;
        if (stream < 0 || !decoder)
            return AVERROR_DECODER_NOT_FOUND;
        codec = avcodec_alloc_context3(decoder);
        if (!codec)
            return AVERROR(ENOMEM);
        if (avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0)
            return AVERROR_INVALIDDATA;
        if (avcodec_open2(codec, decoder, nullptr) < 0)
            return AVERROR_INVALIDDATA;
        if (codec->sample_rate <= 0 || codec->sample_rate > kSoundFileMaxRate || codec->ch_layout.nb_channels <= 0)
            return AVERROR_INVALIDDATA;
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int channels = codec->ch_layout.nb_channels;
            av_channel_layout_uninit(&codec->ch_layout);
            av_channel_layout_default(&codec->ch_layout, channels);
        }
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet && frame ? 0 : AVERROR(ENOMEM);
    }

    // The playing time as the headers give it, in seconds.
    double Duration() const
    {
        const AVStream* audio = format->streams[stream];
        if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
            return double(audio->duration) * av_q2d(audio->time_base);
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return double(format->duration) / AV_TIME_BASE;
        return 0;
    }

    int Channels() const { return std::min(codec->ch_layout.nb_channels, 2); }

    // What one sample of the file takes: the width of its PCM code, else
    // the precision the encoder recorded, else the 16 bits that the program
    // makes every sound into.
    int BitsPerSample() const
    {
        if (const int pcm = av_get_bits_per_sample(codec->codec_id); pcm > 0)
            return pcm;
        if (codec->bits_per_raw_sample > 0)
            return codec->bits_per_raw_sample;
        return 16;
    }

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
    std::unique_ptr<MMX_SoundFile> file(new MMX_SoundFile);
    file->m_name = path.GetLastPathComponent();
    file->m_quiet = true;
    if (file->OpenFile(path) != 0)
        return nullptr;
    return file;
}

std::unique_ptr<MMX_SoundFile> MMX_SoundFile::Create(const MMX_SoundSource& sound, int& error, int flags)
{
    return CreateNamed(sound.GetSoundPath(), sound.GetName(), sound.GetWaveformPath(), error, flags);
}

std::unique_ptr<MMX_SoundFile> MMX_SoundFile::Create(const UT_String& path, const UT_String& waveformPath, int& error,
                                                     int flags)
{
    return CreateNamed(path, path.GetLastPathComponent(), waveformPath, error, flags);
}

std::unique_ptr<MMX_SoundFile> MMX_SoundFile::CreateNamed(const UT_String& path, const UT_String& name,
                                                          const UT_String& waveformPath, int& error, int flags)
{
    error = -1;
    std::unique_ptr<MMX_SoundFile> file(new MMX_SoundFile);
    file->m_name = name;
    file->m_quiet = (flags & kNoAlerts) != 0;
    error = file->OpenFile(path);
    if (error != 0)
        return nullptr;
    if (!(flags & kFormatOnly)) {
        error = file->PrepareWaveFile(waveformPath);
        if (error == 0 && (flags & kReload))
            error = file->Reload();
    }
    if (error != 0) {
        if (error != -1 && error != -2 && !(flags & kNoAlerts))
            MMX_ReportCreateError(file->m_name, error);
        return nullptr;
    }
    return file;
}

int MMX_SoundFile::OpenFile(const UT_String& path)
{
    // The system's answer names what is wrong with the path; FFmpeg's
    // would only say that it could not open it.
    const int fd = path.IsEmpty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ReportAccessError(AVERROR(path.IsEmpty() ? ENOENT : errno));
    ::close(fd);
    SoundFileDecoder decoder;
    const int status = decoder.OpenStatus(path.c_str());
    if (status == AVERROR_STREAM_NOT_FOUND)
        return ReportOpenError();
    if (status != 0)
        return ReportAccessError(status);
    m_path = path;
    m_sampleRate = decoder.codec->sample_rate;
    m_channels = decoder.Channels();
    m_bitsPerSample = decoder.BitsPerSample();
    const double seconds = decoder.Duration();
    m_duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    m_sampleCount = static_cast<int64_t>(std::min(std::floor(m_duration * m_sampleRate + 0.5), 1e15));
    return 0;
}

// The overview beside the sound when it is current there; else one in the
// cache that is; else beside the sound, which CreateWaveFile leaves for the
// cache when the sound's folder takes no file.
int MMX_SoundFile::PrepareWaveFile(const UT_String& waveformPath)
{
    UT_FindDataRecord stamp;
    UT_GetFindData(m_path, &stamp);
    m_wavePath = waveformPath;
    if (!waveformPath.IsEmpty() && MMX_WaveOverviewFile::IsCurrent(waveformPath, stamp, m_path))
        return 0;
    const UT_String cached = MMX_WaveOverviewFile::CachePath(m_path, stamp);
    if (waveformPath.IsEmpty() || (!cached.IsEmpty() && MMX_WaveOverviewFile::IsCurrent(cached, stamp, m_path)))
        m_wavePath = cached;
    return m_wavePath.IsEmpty() ? kMMX_PropertyFileCorrupted : 0;
}

int MMX_SoundFile::ReportAccessError(int error) const
{
    return m_quiet ? -1 : MMX_ReportAccessError(m_name, error);
}

int MMX_SoundFile::ReportOpenError() const { return m_quiet ? kMMX_InvalidFormat : MMX_ReportOpenError(m_name); }

int MMX_SoundFile::ReportUnknownError() const { return m_quiet ? -1 : MMX_ReportUnknownError(m_name); }

int64_t MMX_SoundFile::TimeToSample(double seconds) const
{
    if (!(m_duration > 0) || !(seconds > 0))
        return 0;
    seconds = std::min(seconds, m_duration);
    const int64_t sample = static_cast<int64_t>(double(m_sampleCount) * seconds / m_duration);
    const int64_t bytesPerFrame = 2 * std::max<int64_t>(m_channels, 1);
    return sample - sample % bytesPerFrame;
}

double MMX_SoundFile::SampleToTime(int64_t sample) const
{
    return m_sampleCount > 0 ? double(sample) * m_duration / double(m_sampleCount) : 0;
}

bool MMX_SoundFile::IsWaveFileValid() const
{
    UT_FindDataRecord stamp;
    return !m_wavePath.IsEmpty() && UT_GetFindData(m_path, &stamp) == 0 &&
           MMX_WaveOverviewFile::IsCurrent(m_wavePath, stamp, m_path);
}

int MMX_SoundFile::Reload() { return IsWaveFileValid() ? 0 : CreateWaveFile(); }

int MMX_SoundFile::CreateWaveFile()
{
    // The stamp is taken first: a sound changed while it is decoded finds
    // its overview stale next time.
    UT_FindDataRecord stamp;
    if (const int status = UT_GetFindData(m_path, &stamp))
        return ReportAccessError(AVERROR(status));
    const std::vector<int8_t> overview = ComputeOverview();
    if (overview.empty())
        return ReportOpenError(), -1;
    int status = m_wavePath.IsEmpty() ? EACCES : MMX_WaveOverviewFile::Write(m_wavePath, stamp, overview);
    const UT_String cached = MMX_WaveOverviewFile::CachePath(m_path, stamp);
    const bool refused = status == EACCES || status == EPERM || status == EROFS || status == ENOENT;
    if (refused && !cached.IsEmpty() && cached != m_wavePath) {
        m_wavePath = cached;
        status = MMX_WaveOverviewFile::Write(m_wavePath, stamp, overview);
    }
    if (status == 0)
        return 0;
    if (status == ENOSPC || status == EDQUOT)
        return ReportAccessError(AVERROR(status));
    return ReportUnknownError();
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
    if (m_wavePath.IsEmpty())
        return ComputeOverview();
    int error = 0;
    std::optional<MMX_WaveOverviewFile::Contents> contents = MMX_WaveOverviewFile::Read(m_wavePath, &error);
    if (!contents) {
        if (error != 0)
            ReportUnknownError();
        return {};
    }
    return std::move(contents->overview);
}

// Every eighth frame of the sound at 11,025 Hz, each sample's high byte.
std::vector<int8_t> MMX_SoundFile::ComputeOverview() const
{
    std::vector<int8_t> overview;
    std::unique_ptr<MMX_SoundConverter> converter = MMX_SoundConverter::Create(*this, kOverviewRate, m_channels);
    if (!converter || converter->BeginConversion() != 0)
        return overview;
    const std::size_t channels = std::size_t(m_channels);
    const int32_t bytes = converter->QueryBufferSize();
    std::vector<int16_t> block(std::size_t(bytes) / sizeof(int16_t));
    overview.reserve(std::size_t(converter->GetFrameCount() + kOverviewStep - 1) / kOverviewStep * channels);
    int64_t frame = 0;
    for (uint32_t flags = MMX_SoundConverter::kMoreData; flags & MMX_SoundConverter::kMoreData;) {
        int32_t bytesOut = 0;
        int32_t framesOut = 0;
        if (converter->Read(block.data(), bytes, bytesOut, framesOut, flags) != 0 || framesOut <= 0)
            break;
        for (int32_t i = 0; i < framesOut; ++i, ++frame)
            if (frame % kOverviewStep == 0)
                for (std::size_t c = 0; c < channels; ++c)
                    overview.push_back(static_cast<int8_t>(block[std::size_t(i) * channels + c] >> 8));
    }
    int32_t frames = 0;
    int32_t bytesOut = 0;
    converter->EndConversion(block.data(), frames, bytesOut);
    return overview;
}
