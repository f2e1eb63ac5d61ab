/*
 * Builds, once and on first use, a map from lower-case extension to an FFmpeg video encoder, and
 * answers exporter lookups and the sorted extension list from it. Every entry point reaches the
 * map through TheRegistry's function-local static, so whichever is called first fills it.
 * BM_IsImageCodecAvailable also silences FFmpeg's logging on its first call.
 */
#include "ImageFiles/BM_ImageCodec.h"

#include <algorithm>
#include <cctype>
#include <map>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

namespace {

// The default file-name extension of each image encoder we can drive.
struct DefaultExtension {
    AVCodecID codec;
    const char* extension;
};
constexpr DefaultExtension kDefaultExtensions[] = {
    {AV_CODEC_ID_TIFF, "tif"},  {AV_CODEC_ID_TARGA, "tga"}, {AV_CODEC_ID_MJPEG, "jpg"},
    {AV_CODEC_ID_BMP, "bmp"},   {AV_CODEC_ID_PNG, "png"},   {AV_CODEC_ID_SGI, "sgi"},
};

const char* DefaultExtensionOf(AVCodecID codec)
{
    for (const DefaultExtension& entry : kDefaultExtensions)
        if (entry.codec == codec)
            return entry.extension;
    return nullptr;
}

using Registry = std::map<std::string, const AVCodec*>;

Registry FillRegistry()
{
    Registry registry;
    void* cursor = nullptr;
    // av_codec_iterate advances the opaque cursor and returns null after the last codec; only
    // video encoders whose id appears in kDefaultExtensions enter the registry.
    while (const AVCodec* codec = av_codec_iterate(&cursor)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO)
            continue;
        const char* extension = DefaultExtensionOf(codec->id);
        if (extension)
            registry.emplace(extension, codec);  // the first one found keeps the key
    }
    return registry;
}

const Registry& TheRegistry()
{
    static const Registry registry = FillRegistry();
    return registry;
}

} // namespace

bool BM_IsImageCodecAvailable()
{
    static const bool available = [] {
        // Decoding hostile files makes FFmpeg talk; our callers word failures.
        av_log_set_level(AV_LOG_QUIET);
        TheRegistry();
        return avcodec_version() > 0;
    }();
    return available;
}

const AVCodec* BM_FindExporter(const char* extension)
{
    if (!extension)
        return nullptr;
    std::string key(extension);
    // Lower-casing through unsigned char keeps tolower defined for bytes above 127, so "PNG" and
    // "Png" both find the "png" key.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const Registry& registry = TheRegistry();
    const auto found = registry.find(key);
    return found == registry.end() ? nullptr : found->second;
}

std::vector<std::string> BM_ExporterExtensions()
{
    std::vector<std::string> keys;
    for (const auto& entry : TheRegistry())
        keys.push_back(entry.first);
    return keys;
}
