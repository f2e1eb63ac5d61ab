/*
 * Turns image bytes, from a file or from memory, into a newly allocated ARGB map owned by the
 * caller. BM_DecodeImage picks the decoder from the leading signature, and falls back on the
 * name's extension for Targa. It rejects JPEG data that has no end-of-image marker after its last
 * scan, then decodes one frame under error checks and a pixel limit. It fills the map by Unpack's
 * exact per-format copy or, for any other format, by the scaler. BM_ImportFile reads the whole
 * regular file through ReadWholeFile first; BM_ImportData passes no name and so recognises signed
 * formats only.
 */
#include "ImageFiles/BM_ImageImport.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "ImageFiles/BM_FFmpegHandles.h"
#include "ImageFiles/BM_ImageCodec.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// Formats that sign their data.
AVCodecID CodecFromSignature(const std::uint8_t* data, std::size_t size)
{
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return AV_CODEC_ID_PNG;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        return AV_CODEC_ID_MJPEG;
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
        return AV_CODEC_ID_TIFF;
    // A BMP also needs at least 26 bytes, so two matching letters alone do not select the BMP
    // decoder.
    if (StartsWith(data, size, "BM", 2) && size >= 26)
        return AV_CODEC_ID_BMP;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return AV_CODEC_ID_GIF;
    // WebP sits in a RIFF container: the four bytes at offset 4 hold its length and are skipped,
    // and only the form type at offset 8 is compared.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return AV_CODEC_ID_WEBP;
    if (StartsWith(data, size, "\x01\xDA", 2))
        return AV_CODEC_ID_SGI;
    // Only P4, P5 and P6 (the binary bitmap, greymap and pixmap) are matched; the text variants
    // get no decoder here.
    if (size >= 2 && data[0] == 'P' && data[1] >= '4' && data[1] <= '6')
        return data[1] == '4' ? AV_CODEC_ID_PBM : data[1] == '5' ? AV_CODEC_ID_PGM : AV_CODEC_ID_PPM;
    return AV_CODEC_ID_NONE;
}

// The JPEG decoder shows a cut-off file as a picture with a grey bottom: a
// whole file ends its last scan with an end-of-image marker.
bool JpegIsComplete(const std::uint8_t* data, std::size_t size)
{
    // Zero can stand for no marker found: this runs only for data whose signature put the
    // start-of-image marker at offset 0, so no scan marker can sit there.
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA)
            lastScan = i;
    if (lastScan == 0)
        return false;
    // The search starts past the scan marker's two bytes. FF DA followed later by FF D9 passes;
    // data that ends inside the last scan fails.
    for (std::size_t i = lastScan + 2; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xD9)
            return true;
    return false;
}

// Formats known only by their file-name extension.
AVCodecID CodecFromName(const char* name)
{
    if (!name)
        return AV_CODEC_ID_NONE;
    const char* dot = std::strrchr(name, '.');
    // A slash after the last dot means the dot belongs to a directory, as in "dir.v2/file", which
    // then has no extension.
    if (!dot || std::strchr(dot, '/'))
        return AV_CODEC_ID_NONE;
    std::string extension(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "tga" || extension == "targa")
        return AV_CODEC_ID_TARGA;
    return AV_CODEC_ID_NONE;
}

// Fuzzing builds meet tiny files that claim huge canvases (a GIF's logical
// screen, say): decoding those is legitimate but takes seconds under the
// sanitizers, so there they stop at a smaller size.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr std::int64_t kDecodePixelLimit = std::int64_t(1) << 22;
#else
constexpr std::int64_t kDecodePixelLimit = kBM_MaxImagePixels;
#endif

AVFrame* DecodeOne(AVCodecID id, const std::uint8_t* data, std::size_t size)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    // The bound keeps int(size) in av_new_packet non-negative, with room left for the padding
    // FFmpeg appends.
    if (!codec || size > std::size_t(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return nullptr;
    BM_CodecContextHandle context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;
    // max_pixels makes the decoder refuse larger canvases before it allocates them; the check
    // after decoding applies the same limit to the frame it returned.
    context->max_pixels = kDecodePixelLimit;
    context->thread_count = 1;
    // A damaged file is a failure, not a picture with holes.
    // (The TIFF decoder takes the warnings about its own files for errors.)
    if (id != AV_CODEC_ID_TIFF)
        context->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    BM_PacketHandle packet(av_packet_alloc());
    if (!packet || av_new_packet(packet.get(), int(size)) < 0)
        return nullptr;
    std::memcpy(packet->data, data, size);
    packet->flags |= AV_PKT_FLAG_KEY;
    BM_FrameHandle frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    // One file is one packet; flushing asks for a frame the decoder held back.
    if (avcodec_send_packet(context.get(), packet.get()) < 0)
        return nullptr;
    // A decoder that gives its frame only at end of stream answers EAGAIN; a null packet starts
    // draining so that the held frame comes out.
    int status = avcodec_receive_frame(context.get(), frame.get());
    if (status == AVERROR(EAGAIN)) {
        avcodec_send_packet(context.get(), nullptr);
        status = avcodec_receive_frame(context.get(), frame.get());
    }
    // decode_error_flags and the corrupt flag catch damage the decoder concealed instead of
    // returning an error.
    if (status < 0 || frame->width <= 0 || frame->height <= 0 || !frame->data[0] || frame->decode_error_flags ||
        (frame->flags & AV_FRAME_FLAG_CORRUPT))
        return nullptr;
    // The product is taken in 64 bits. With the default limit of 2^26 pixels, 8192 by 8192 passes
    // and 8193 by 8192 fails.
    if (std::int64_t(frame->width) * frame->height > kDecodePixelLimit)
        return nullptr;
    return frame.release();
}

// Writes one ARGB pixel.
inline void Put(std::uint8_t* p, unsigned a, unsigned r, unsigned g, unsigned b)
{
    // Byte order A, R, G, B is the layout the scaler's AV_PIX_FMT_ARGB output also writes into the
    // map, so both paths fill it alike.
    p[0] = std::uint8_t(a), p[1] = std::uint8_t(r), p[2] = std::uint8_t(g), p[3] = std::uint8_t(b);
}

// Packed formats are unpacked here so that lossless files come back bit-exact.
bool Unpack(const AVFrame& frame, BM_PixelMap<BM_PixelArgb32>& map)
{
    const auto format = AVPixelFormat(frame.format);
    const int width = frame.width;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* s = frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0];
        std::uint8_t* d = map.GetPixelAddress(0, std::uint32_t(y));
        for (int x = 0; x < width; ++x, d += 4) {
            switch (format) {
            case AV_PIX_FMT_ARGB: Put(d, s[4 * x], s[4 * x + 1], s[4 * x + 2], s[4 * x + 3]); break;
            case AV_PIX_FMT_RGBA: Put(d, s[4 * x + 3], s[4 * x], s[4 * x + 1], s[4 * x + 2]); break;
            case AV_PIX_FMT_BGRA: Put(d, s[4 * x + 3], s[4 * x + 2], s[4 * x + 1], s[4 * x]); break;
            case AV_PIX_FMT_ABGR: Put(d, s[4 * x], s[4 * x + 3], s[4 * x + 2], s[4 * x + 1]); break;
            case AV_PIX_FMT_0RGB: Put(d, 255, s[4 * x + 1], s[4 * x + 2], s[4 * x + 3]); break;
            case AV_PIX_FMT_RGB0: Put(d, 255, s[4 * x], s[4 * x + 1], s[4 * x + 2]); break;
            case AV_PIX_FMT_BGR0: Put(d, 255, s[4 * x + 2], s[4 * x + 1], s[4 * x]); break;
            case AV_PIX_FMT_0BGR: Put(d, 255, s[4 * x + 3], s[4 * x + 2], s[4 * x + 1]); break;
            case AV_PIX_FMT_RGB24: Put(d, 255, s[3 * x], s[3 * x + 1], s[3 * x + 2]); break;
            case AV_PIX_FMT_BGR24: Put(d, 255, s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
            case AV_PIX_FMT_GRAY8: Put(d, 255, s[x], s[x], s[x]); break;
            case AV_PIX_FMT_YA8: Put(d, s[2 * x + 1], s[2 * x], s[2 * x], s[2 * x]); break;
            case AV_PIX_FMT_PAL8: {
                std::uint32_t entry;  // native-endian 0xAARRGGBB
                // Each palette entry is 4 bytes in data[1], and the index byte picks one of 256
                // entries.
                std::memcpy(&entry, frame.data[1] + 4 * s[x], 4);
                Put(d, entry >> 24, entry >> 16 & 255, entry >> 8 & 255, entry & 255);
                break;
            }
            case AV_PIX_FMT_MONOBLACK:
            case AV_PIX_FMT_MONOWHITE: {
                // Bits are packed most significant first: pixel x = 10 reads bit 5 of byte 1.
                // MONOWHITE stores 1 for black, hence the inversion below.
                bool bit = s[x / 8] >> (7 - x % 8) & 1;
                if (format == AV_PIX_FMT_MONOWHITE)
                    bit = !bit;
                const unsigned v = bit ? 255 : 0;
                Put(d, 255, v, v, v);
                break;
            }
            case AV_PIX_FMT_RGB555LE:
            case AV_PIX_FMT_RGB555BE: {
                const unsigned w = format == AV_PIX_FMT_RGB555LE ? unsigned(s[2 * x]) | unsigned(s[2 * x + 1]) << 8
                                                                 : unsigned(s[2 * x]) << 8 | unsigned(s[2 * x + 1]);
                // Five-bit channels are shifted up by 3 with the low bits left zero, so 31 becomes
                // 248, not 255.
                Put(d, 255, (w >> 10 & 31) << 3, (w >> 5 & 31) << 3, (w & 31) << 3);
                break;
            }
            default: return false;
            }
        }
    }
    return true;
}

// Converts any format the scaler knows straight into the map's own rows at the same size, with
// accurate rounding and full horizontal chroma interpolation.
bool Scale(const AVFrame& frame, BM_PixelMap<BM_PixelArgb32>& map)
{
    SwsContext* scaler =
        sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height,
                       AV_PIX_FMT_ARGB, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                       nullptr);
    if (!scaler)
        return false;
    std::uint8_t* planes[4] = {map.GetPixels(), nullptr, nullptr, nullptr};
    int strides[4] = {int(map.GetRowBytes()), 0, 0, 0};
    const int rows = sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(scaler);
    if (rows != frame.height)
        return false;
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    // For a source without an alpha channel, the alpha byte at offset 0 of every pixel is set to
    // 255, as the header promises.
    if (!descriptor || !(descriptor->flags & AV_PIX_FMT_FLAG_ALPHA)) {
        for (std::uint32_t y = 0; y < map.GetHeight(); ++y) {
            std::uint8_t* p = map.GetPixelAddress(0, y);
            for (std::uint32_t x = 0; x < map.GetWidth(); ++x)
                p[4 * x] = 255;
        }
    }
    return true;
}

// ok is true only when every byte that fstat announced was read. An empty regular file therefore
// succeeds with no bytes, which BM_DecodeImage then refuses.
std::vector<std::uint8_t> ReadWholeFile(const char* path, bool& ok)
{
    ok = false;
    std::vector<std::uint8_t> bytes;
    // Checked on the open descriptor, which O_NONBLOCK keeps from waiting on
    // a named pipe: a check of the path before the open could be raced.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    struct stat info;
    // Only regular files up to kBM_MaxImageFileSize (256 MiB) are read; directories, devices and
    // pipes are refused before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || std::uintmax_t(info.st_size) > kBM_MaxImageFileSize) {
        ::close(fd);
        return bytes;
    }
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried. Zero (end of file, as when the file shrank)
        // or any other error stops the loop and leaves ok false.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::close(fd);
    ok = done == bytes.size();
    return bytes;
}

} // namespace

bool BM_IsImportableImageName(const char* path)
{
    // The name only filters. BM_DecodeImage still chooses the decoder from the bytes and consults
    // the name for Targa alone.
    static constexpr const char* kExtensions[] = {"png", "jpg", "jpeg", "tif", "tiff", "bmp",
                                                  "gif", "webp", "sgi", "rgb", "rgba", "bw", "pbm", "pgm",
                                                  "ppm", "pnm", "tga", "targa"};
    if (!path)
        return false;
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strchr(dot, '/'))
        return false;
    std::string extension(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : kExtensions)
        if (extension == known)
            return true;
    return false;
}

BM_PixelMap<BM_PixelArgb32>* BM_DecodeImage(const std::uint8_t* data, std::size_t size, const char* nameHint)
{
    if (!BM_IsImageCodecAvailable() || !data || size == 0)
        return nullptr;
    // The signature wins over the name, so a PNG named x.tga decodes as PNG.
    AVCodecID id = CodecFromSignature(data, size);
    if (id == AV_CODEC_ID_NONE)
        id = CodecFromName(nameHint);
    if (id == AV_CODEC_ID_NONE || (id == AV_CODEC_ID_MJPEG && !JpegIsComplete(data, size)))
        return nullptr;
    BM_FrameHandle frame(DecodeOne(id, data, size));
    if (!frame)
        return nullptr;
    auto map = std::make_unique<BM_PixelMap<BM_PixelArgb32>>();
    if (!map->Allocate(std::uint32_t(frame->width), std::uint32_t(frame->height)))
        return nullptr;
    // Unpack rejects an unknown format at the first pixel, before writing anything, and Scale then
    // handles planar and other formats.
    if (!Unpack(*frame, *map) && !Scale(*frame, *map))
        return nullptr;
    return map.release();
}

BM_PixelMap<BM_PixelArgb32>* BM_ImportFile(const char* path)
{
    if (!path || !BM_IsImageCodecAvailable())
        return nullptr;
    bool ok;
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, ok);
    if (!ok)
        return nullptr;
    // The path doubles as the name hint, so Targa files, which carry no signature, can still be
    // recognised.
    return BM_DecodeImage(bytes.data(), bytes.size(), path);
}

BM_PixelMap<BM_PixelArgb32>* BM_ImportData(const BM_MemoryBuffer& data)
{
    // With no name hint, Targa data held in memory is not recognised.
    return BM_DecodeImage(data.GetData(), data.GetSize(), nullptr);
}
