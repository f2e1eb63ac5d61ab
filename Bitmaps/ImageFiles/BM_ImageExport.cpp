#include "ImageFiles/BM_ImageExport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "ImageFiles/BM_FFmpegHandles.h"
#include "ImageFiles/BM_ImageCodec.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

bool Supports(const AVCodec* codec, AVPixelFormat format)
{
    if (!codec->pix_fmts)
        return false;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == format)
            return true;
    return false;
}

// Pixels as the encoder is handed them: a plane, its pitch, its format and,
// for indexed pixels, the colour table. `keep` owns converted copies.
struct Picture {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    const std::uint8_t* pixels = nullptr;
    std::size_t rowBytes = 0;
    std::uint32_t palette[256] = {};
    std::unique_ptr<BM_Bitmap> keep;
    std::vector<std::uint8_t> keepBytes;
};

void GreyPalette(Picture& picture)
{
    for (unsigned i = 0; i < 256; ++i)
        picture.palette[i] = 0xFF000000u | i << 16 | i << 8 | i;
}

// The 8-bit direct colours: blue bits 7-5, green 4-2, red 1-0.
void DirectColourPalette(Picture& picture)
{
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned r = (i & 3) << 6, g = (i >> 2 & 7) << 5, b = (i >> 5) << 5;
        picture.palette[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

template <class T>
const BM_Bitmap* Keep(Picture& picture, const BM_Bitmap& map)
{
    auto copy = std::make_unique<BM_PixelMap<T>>();
    if (!BM_Convert(*copy, map))
        return nullptr;
    picture.keep = std::move(copy);
    return picture.keep.get();
}

void Use(Picture& picture, AVPixelFormat format, const BM_Bitmap& map)
{
    picture.format = format;
    picture.pixels = map.GetPixels();
    picture.rowBytes = map.GetRowBytes();
}

// An ARGB map in the first 32- or 24-bit layout the encoder takes.
bool FromArgb(Picture& picture, const AVCodec* codec, const BM_Bitmap& argb)
{
    if (Supports(codec, AV_PIX_FMT_ARGB)) {
        Use(picture, AV_PIX_FMT_ARGB, argb);
        return true;
    }
    struct Choice {
        AVPixelFormat format;
        const BM_Bitmap* (*convert)(Picture&, const BM_Bitmap&);
    };
    const Choice choices[] = {
        {AV_PIX_FMT_RGBA, &Keep<BM_PixelRgba32>},
        {AV_PIX_FMT_BGRA, &Keep<BM_PixelBgra32>},
        {AV_PIX_FMT_RGB24, &Keep<BM_PixelRgb24>},
        {AV_PIX_FMT_BGR24, &Keep<BM_PixelBgr24>},
    };
    for (const Choice& choice : choices) {
        if (!Supports(codec, choice.format))
            continue;
        const BM_Bitmap* converted = choice.convert(picture, argb);
        if (!converted)
            return false;
        Use(picture, choice.format, *converted);
        return true;
    }
    // Anything else (the JPEG encoder's YUV) is made by the scaler at encode time.
    Use(picture, AV_PIX_FMT_ARGB, argb);
    return true;
}

// The chosen map as the encoder will take it.
bool Prepare(Picture& picture, const AVCodec* codec, const BM_Bitmap& map)
{
    switch (map.GetPixelFormat()) {
    case kBM_FormatArgb32:
        return FromArgb(picture, codec, map);
    case kBM_FormatArgb16:
        if (Supports(codec, AV_PIX_FMT_RGB555LE)) {
            // The words are stored high byte first; the encoder wants them low byte first.
            picture.keepBytes.resize(map.GetBufferSize());
            for (std::size_t i = 0; i + 1 < map.GetBufferSize(); i += 2) {
                picture.keepBytes[i] = map.GetPixels()[i + 1];
                picture.keepBytes[i + 1] = map.GetPixels()[i] & 0x7F;
            }
            picture.format = AV_PIX_FMT_RGB555LE;
            picture.pixels = picture.keepBytes.data();
            picture.rowBytes = map.GetRowBytes();
            return true;
        }
        break;
    case kBM_Format1:
        if (Supports(codec, AV_PIX_FMT_MONOBLACK)) {
            Use(picture, AV_PIX_FMT_MONOBLACK, map);
            return true;
        }
        break;
    case kBM_Format8:
        if (Supports(codec, AV_PIX_FMT_PAL8)) {
            DirectColourPalette(picture);
            Use(picture, AV_PIX_FMT_PAL8, map);
            return true;
        }
        break;
    case kBM_FormatGray8:
    case kBM_Format4:
    case kBM_Format2:
        if (Supports(codec, AV_PIX_FMT_PAL8)) {
            const BM_Bitmap* grey = map.GetPixelFormat() == kBM_FormatGray8 ? &map : Keep<BM_PixelGray8>(picture, map);
            if (!grey)
                return false;
            GreyPalette(picture);
            Use(picture, AV_PIX_FMT_PAL8, *grey);
            return true;
        }
        break;
    default:
        return false;
    }
    // The encoder takes none of the map's own layouts: go through ARGB.
    auto argb = std::make_unique<BM_PixelMap<BM_PixelArgb32>>();
    if (!BM_Convert(*argb, map))
        return false;
    if (map.GetPixelFormat() == kBM_FormatArgb16) {
        // 16-bit maps are written without alpha.
        for (std::uint32_t y = 0; y < argb->GetHeight(); ++y)
            for (std::uint32_t x = 0; x < argb->GetWidth(); ++x)
                argb->GetPixelAddress(x, y)[0] = 255;
    }
    if (!FromArgb(picture, codec, *argb))
        return false;
    if (picture.pixels == argb->GetPixels())
        picture.keep = std::move(argb);
    return true;
}

void NoFree(void*, std::uint8_t*) {}

// A frame over the picture's own memory (no copy).
AVFrame* WrapPicture(Picture& picture, int width, int height)
{
    BM_FrameHandle frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = picture.format;
    frame->width = width;
    frame->height = height;
    const std::size_t size = picture.rowBytes * std::size_t(height);
    frame->buf[0] = av_buffer_create(const_cast<std::uint8_t*>(picture.pixels), size, NoFree, nullptr,
                                     AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0])
        return nullptr;
    frame->data[0] = const_cast<std::uint8_t*>(picture.pixels);
    frame->linesize[0] = int(picture.rowBytes);
    if (picture.format == AV_PIX_FMT_PAL8) {
        frame->buf[1] = av_buffer_create(reinterpret_cast<std::uint8_t*>(picture.palette), sizeof picture.palette,
                                         NoFree, nullptr, AV_BUFFER_FLAG_READONLY);
        if (!frame->buf[1])
            return nullptr;
        frame->data[1] = reinterpret_cast<std::uint8_t*>(picture.palette);
        frame->linesize[1] = 4;
    }
    return frame.release();
}

// A frame of FFmpeg's own allocation (aligned rows, padding after each row
// and after the last), zeroed so that nothing in it depends on what the
// memory held before.
AVFrame* NewZeroedFrame(AVPixelFormat format, int width, int height)
{
    BM_FrameHandle frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (AVBufferRef* buffer : frame->buf)
        if (buffer)
            std::memset(buffer->data, 0, buffer->size);
    return frame.release();
}

// Fills the padding of a packed frame's plane with its last column and its
// last row. The scaler's chroma filters take pixels past the edge into the
// edge's own average: repeated, they leave the edge its colour; zeros would
// blend black into the last column and row.
void RepeatEdges(AVFrame& frame)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    if (!desc || !frame.buf[0] || frame.linesize[0] <= 0 || frame.width <= 0 || frame.height <= 0)
        return;
    const int bits = av_get_bits_per_pixel(desc);
    if (bits <= 0 || bits % 8 != 0 || (desc->flags & AV_PIX_FMT_FLAG_PLANAR))
        return;
    const std::size_t pixelBytes = std::size_t(bits / 8);
    const std::size_t lineBytes = std::size_t(frame.linesize[0]);
    const std::size_t rowBytes = pixelBytes * std::size_t(frame.width);
    std::uint8_t* const plane = frame.data[0];
    // The plane ends where its buffer does, or where the next plane (a
    // palette) begins in the same buffer.
    std::uint8_t* end = frame.buf[0]->data + frame.buf[0]->size;
    if (frame.data[1] > plane && frame.data[1] < end)
        end = frame.data[1];
    const std::size_t rows = std::size_t(end - plane) / lineBytes;
    for (std::size_t y = 0; y < std::size_t(frame.height); ++y) {
        std::uint8_t* row = plane + y * lineBytes;
        for (std::size_t x = rowBytes; x + pixelBytes <= lineBytes; x += pixelBytes)
            std::memcpy(row + x, row + rowBytes - pixelBytes, pixelBytes);
    }
    const std::uint8_t* last = plane + (std::size_t(frame.height) - 1) * lineBytes;
    for (std::size_t y = std::size_t(frame.height); y < rows; ++y)
        std::memcpy(plane + y * lineBytes, last, lineBytes);
}

// The picture in the encoder's first own format, through the scaler. The
// scaler reads its source in blocks, past the end of a row and of the last
// row: it is given a padded copy, never the map's own buffer.
AVFrame* ScaledFrame(const AVFrame& source, AVPixelFormat format)
{
    BM_FrameHandle padded(NewZeroedFrame(AVPixelFormat(source.format), source.width, source.height));
    if (!padded || av_frame_copy(padded.get(), &source) < 0)
        return nullptr;
    RepeatEdges(*padded);
    BM_FrameHandle frame(NewZeroedFrame(format, source.width, source.height));
    if (!frame)
        return nullptr;
    SwsContext* scaler = sws_getContext(source.width, source.height, AVPixelFormat(source.format), source.width,
                                        source.height, format, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                        nullptr, nullptr, nullptr);
    if (!scaler)
        return nullptr;
    const int rows =
        sws_scale(scaler, padded->data, padded->linesize, 0, source.height, frame->data, frame->linesize);
    sws_freeContext(scaler);
    return rows == source.height ? frame.release() : nullptr;
}

// Encodes one picture; the packet holds the encoded file.
AVPacket* Encode(const AVCodec* codec, AVFrame& frame, unsigned compressionQuality)
{
    BM_CodecContextHandle context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;
    context->width = frame.width;
    context->height = frame.height;
    context->pix_fmt = AVPixelFormat(frame.format);
    context->time_base = AVRational{1, 25};
    context->thread_count = 1;
    if (codec->id == AV_CODEC_ID_MJPEG) {
        // Quality 0..1023 onto the quantiser scale 31 (worst) .. 2 (best).
        const int scale = 31 - int(std::min(compressionQuality, 1023u) * 29 / 1023);
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = scale * FF_QP2LAMBDA;
        context->qmin = context->qmax = scale;
        context->color_range = AVCOL_RANGE_JPEG;
        frame.quality = context->global_quality;
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    if (avcodec_send_frame(context.get(), &frame) < 0 || avcodec_send_frame(context.get(), nullptr) < 0)
        return nullptr;
    BM_PacketHandle packet(av_packet_alloc());
    if (!packet || avcodec_receive_packet(context.get(), packet.get()) < 0 || packet->size <= 0)
        return nullptr;
    return packet.release();
}

// The encoded bytes into `out`, which starts at twice the map's buffer and
// grows by one buffer at a time until they fit.
bool Deliver(const AVPacket& packet, std::size_t bufferSize, BM_MemoryBuffer& out)
{
    std::size_t capacity = 2 * bufferSize;
    const std::size_t needed = std::size_t(packet.size);
    if (capacity < needed)
        capacity += (needed - capacity + bufferSize - 1) / bufferSize * bufferSize;
    if (!out.Allocate(capacity))
        return false;
    out.CopyIn(packet.data, needed);
    out.SetSize(needed);
    return true;
}

} // namespace

unsigned BM_CompressionQuality(unsigned quality)
{
    return quality * 1023 / 100;
}

bool BM_ExportData(const char* extension, const BM_Bitmap& map, unsigned quality, BM_MemoryBuffer& out)
{
    if (!BM_IsImageCodecAvailable())
        return false;
    const AVCodec* codec = BM_FindExporter(extension);
    if (!codec || map.IsEmpty() || map.GetWidth() == 0 || map.GetHeight() == 0 || map.GetWidth() > INT32_MAX / 4 ||
        map.GetHeight() > INT32_MAX / 4)
        return false;

    // 24-bit and other 32-bit maps go as ARGB, other 16-bit maps as 16-bit ARGB.
    std::unique_ptr<BM_Bitmap> converted;
    const BM_Bitmap* chosen = &map;
    const unsigned depth = map.BitsPerPixel();
    if ((depth == 24 || depth == 32) && map.GetPixelFormat() != kBM_FormatArgb32)
        converted = std::make_unique<BM_PixelMap<BM_PixelArgb32>>();
    else if (depth == 16 && map.GetPixelFormat() != kBM_FormatArgb16)
        converted = std::make_unique<BM_PixelMap<BM_PixelArgb16>>();
    if (converted) {
        if (!BM_Convert(*converted, map))
            return false;
        chosen = converted.get();
    }

    Picture picture;
    if (!Prepare(picture, codec, *chosen))
        return false;
    BM_FrameHandle frame(WrapPicture(picture, int(chosen->GetWidth()), int(chosen->GetHeight())));
    if (!frame)
        return false;
    if (!Supports(codec, picture.format)) {
        if (!codec->pix_fmts)
            return false;
        frame.reset(ScaledFrame(*frame, codec->pix_fmts[0]));
        if (!frame)
            return false;
    }
    BM_PacketHandle packet(Encode(codec, *frame, BM_CompressionQuality(quality)));
    if (!packet)
        return false;
    return Deliver(*packet, map.GetBufferSize(), out);
}

bool BM_ExportFile(const char* path, const char* extension, const BM_Bitmap& map)
{
    BM_MemoryBuffer data;
    if (!path || !BM_ExportData(extension, map, 80, data))
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data.GetData(), data.GetSize(), 1, file) == 1;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
