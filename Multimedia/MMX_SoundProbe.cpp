/*
 * Hands out one static FFmpeg probe, which opens the file, reads its stream info and takes the
 * duration of the best audio stream, or else the container's.
 */
#include "MMX_SoundProbe.h"

#include "MMX_LocalMedia.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

class FFmpegSoundProbe : public MMX_SoundProbe {
public:
    std::optional<double> GetDuration(const UT_String& path) override
    {
        AVFormatContext* context = nullptr;
        if (!MMX_OpenLocalMedia(&context, path.c_str()))
            return std::nullopt;
        std::optional<double> seconds;
        if (avformat_find_stream_info(context, nullptr) >= 0) {
            int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
            if (stream >= 0) {
                const AVStream* audio = context->streams[stream];
                // Stream durations are in the stream's time base, e.g. 441000 ticks at 1/44100
                // give 10 s; the container's are in AV_TIME_BASE units. A missing or non-positive
                // value in both leaves the result empty.
                if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
                    seconds = audio->duration * av_q2d(audio->time_base);
                else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
                    seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
            }
        }
        avformat_close_input(&context);
        return seconds;
    }
};

} // namespace

MMX_SoundProbe& MMX_FFmpegSoundProbe()
{
    static FFmpegSoundProbe probe;
    return probe;
}
