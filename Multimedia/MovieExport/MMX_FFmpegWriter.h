#pragma once

#include "MovieExport/MMX_EncodeQueue.h"

#include <cstdint>
#include <string>
#include <vector>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwrContext;
struct SwsContext;

// A movie file written through libavformat: at most one video stream fed
// with 32-bit frames (converted and scaled to the stream's size) and one
// sound stream fed with 16-bit stereo at 44.1 kHz (resampled to the
// stream's rate). Every function answers 0 or an AVERROR.
//
// Frames and sound are copied and then converted, encoded and written on the
// writer's own thread, in the order they came, while the caller goes on with
// the next frame: an error of that work is answered by a later call and by
// Finish at the latest.
class MMX_FFmpegWriter {
public:
    struct Video {
        std::string codec;            // encoder name
        int pixelFormat = 0;          // AVPixelFormat of the stream
        int width = 0;
        int height = 0;
        int rateNum = 24;             // frames per second, rateNum / rateDen
        int rateDen = 1;
        int crf = -1;                 // x264's constant rate factor, -1 none
        std::string preset;           // x264's preset, empty none
    };
    struct Sound {
        std::string codec;
        int sampleRate = 44100;
        int64_t bitRate = 0;
    };

    MMX_FFmpegWriter() = default;
    ~MMX_FFmpegWriter();
    MMX_FFmpegWriter(const MMX_FFmpegWriter&) = delete;
    MMX_FFmpegWriter& operator=(const MMX_FFmpegWriter&) = delete;

    // `format`: the muxer's name. Either stream may be left out (null).
    int Open(const std::string& path, const char* format, const Video* video, const Sound* sound);
    // One frame of `depth` (32 ARGB, 33 to 36 see QT_PixelDepth) shown for
    // the next frame period.
    int WriteFrame(const uint8_t* pixels, int rowBytes, int width, int height, int depth);
    int WriteSound(const int16_t* samples, int frames);
    // Flushes the encoders and writes the trailer.
    int Finish();
    bool IsOpen() const { return m_format != nullptr; }

private:
    int OpenVideo(const Video& video);
    int OpenSound(const Sound& sound);
    int EncodePicture(const std::vector<uint8_t>& pixels, int rowBytes, int width, int height, int depth);
    int EncodeSamples(const std::vector<int16_t>& samples, int frames);
    int Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame);
    int EncodeSoundFrames(bool flush);
    void Close();

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVStream* m_videoStream = nullptr;
    AVFrame* m_videoFrame = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_scalerFrom[3] = {0, 0, 0};
    int64_t m_videoPts = 0;
    AVCodecContext* m_sound = nullptr;
    AVStream* m_soundStream = nullptr;
    AVFrame* m_soundFrame = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    int64_t m_soundPts = 0;
    bool m_headerWritten = false;
    bool m_finished = false;
    // Last, so that it stops before the contexts its jobs use go.
    MMX_EncodeQueue m_queue;
};
