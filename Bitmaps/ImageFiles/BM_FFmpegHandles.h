#pragma once

// Owning handles of the FFmpeg objects image import and export make, so
// that every early return frees them. Internal to ImageFiles.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

struct BM_CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct BM_FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct BM_PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using BM_CodecContextHandle = std::unique_ptr<AVCodecContext, BM_CodecContextDeleter>;
using BM_FrameHandle = std::unique_ptr<AVFrame, BM_FrameDeleter>;
using BM_PacketHandle = std::unique_ptr<AVPacket, BM_PacketDeleter>;
