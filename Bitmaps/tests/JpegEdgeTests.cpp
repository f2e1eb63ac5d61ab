// The exported JPEG against what FFmpeg's own JPEG encoder makes of the same
// picture: an odd-sized picture's last column and row share their chroma
// blocks with pixels past the edge, which must not darken them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include "Bitmap/BM_PixelMap.h"
#include "ImageFiles/BM_FFmpegHandles.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

using JeArgb = BM_PixelMap<BM_PixelArgb32>;

// The quality the test exports at and the encoder's quantiser scale for it
// (the export's own mapping of quality onto the scale).
constexpr unsigned kJeQuality = 80;
int JeScale() { return 31 - int(BM_CompressionQuality(kJeQuality) * 29 / 1023); }

std::uint8_t JeClamp(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Full-range BT.601, the JPEG file's own colour space.
void JeYuv(const std::uint8_t* argb, double& y, double& u, double& v)
{
    const double r = argb[1], g = argb[2], b = argb[3];
    y = 0.299 * r + 0.587 * g + 0.114 * b;
    u = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
    v = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
}

// The picture encoded by FFmpeg's JPEG encoder from 4:2:0 planes made here:
// each chroma sample the mean of the pixels of its block inside the picture.
bool JeReference(const JeArgb& map, BM_MemoryBuffer& out)
{
    const int w = int(map.GetWidth()), h = int(map.GetHeight());
    BM_FrameHandle frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUVJ420P;
    frame->width = w;
    frame->height = h;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double l, u, v;
            JeYuv(map.GetPixelAddress(std::uint32_t(x), std::uint32_t(y)), l, u, v);
            frame->data[0][y * frame->linesize[0] + x] = JeClamp(l);
        }
    for (int cy = 0; cy < (h + 1) / 2; ++cy)
        for (int cx = 0; cx < (w + 1) / 2; ++cx) {
            double su = 0, sv = 0;
            int n = 0;
            for (int y = 2 * cy; y < std::min(h, 2 * cy + 2); ++y)
                for (int x = 2 * cx; x < std::min(w, 2 * cx + 2); ++x) {
                    double l, u, v;
                    JeYuv(map.GetPixelAddress(std::uint32_t(x), std::uint32_t(y)), l, u, v);
                    su += u, sv += v, ++n;
                }
            frame->data[1][cy * frame->linesize[1] + cx] = JeClamp(su / n);
            frame->data[2][cy * frame->linesize[2] + cx] = JeClamp(sv / n);
        }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    BM_CodecContextHandle context(avcodec_alloc_context3(codec));
    context->width = w;
    context->height = h;
    context->pix_fmt = AV_PIX_FMT_YUVJ420P;
    context->time_base = AVRational{1, 25};
    context->color_range = AVCOL_RANGE_JPEG;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = JeScale() * FF_QP2LAMBDA;
    context->qmin = context->qmax = JeScale();
    frame->quality = context->global_quality;
    BM_PacketHandle packet(av_packet_alloc());
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || avcodec_send_frame(context.get(), frame.get()) < 0 ||
        avcodec_send_frame(context.get(), nullptr) < 0 || avcodec_receive_packet(context.get(), packet.get()) < 0 ||
        !out.Allocate(std::size_t(packet->size)))
        return false;
    out.CopyIn(packet->data, std::size_t(packet->size));
    out.SetSize(std::size_t(packet->size));
    return true;
}

int JeError(const JeArgb& source, const JeArgb& decoded, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* a = source.GetPixelAddress(x, y);
    const std::uint8_t* b = decoded.GetPixelAddress(x, y);
    int worst = 0;
    for (int c = 1; c < 4; ++c)
        worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
    return worst;
}

TEST(JpegExport, OddSizedGradientIsWithinTheEncodersOwnErrorAtEveryPixelEdgesIncluded)
{
    // Saturated at the right and bottom edges, where black would show most.
    JeArgb map(37, 23);
    for (std::uint32_t y = 0; y < 23; ++y)
        for (std::uint32_t x = 0; x < 37; ++x) {
            std::uint8_t* p = map.GetPixelAddress(x, y);
            p[0] = 255;
            p[1] = std::uint8_t(x * 255 / 36);
            p[2] = std::uint8_t(y * 255 / 22);
            p[3] = std::uint8_t(200 - x * 3);
        }
    BM_MemoryBuffer exported;
    ASSERT_TRUE(BM_ExportData("jpg", map, kJeQuality, exported));
    BM_MemoryBuffer reference;
    ASSERT_TRUE(JeReference(map, reference));
    std::unique_ptr<JeArgb> ours(BM_ImportData(exported));
    std::unique_ptr<JeArgb> theirs(BM_ImportData(reference));
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(ours->GetWidth(), 37u);
    ASSERT_EQ(ours->GetHeight(), 23u);

    // The two conversions to YUV round differently: a few levels apart.
    constexpr int kSlack = 6;
    int worstOurs = 0, worstTheirs = 0;
    for (std::uint32_t y = 0; y < 23; ++y)
        for (std::uint32_t x = 0; x < 37; ++x) {
            const int e = JeError(map, *ours, x, y);
            const int r = JeError(map, *theirs, x, y);
            EXPECT_LE(e, r + kSlack) << "at " << x << ", " << y;
            worstOurs = std::max(worstOurs, e);
            worstTheirs = std::max(worstTheirs, r);
        }
    EXPECT_LE(worstOurs, worstTheirs + kSlack);
}

} // namespace
