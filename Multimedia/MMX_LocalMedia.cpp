/*
 * Opens media through FFmpeg with both the name and anything the file refers to held to the file
 * protocol.
 */
#include "MMX_LocalMedia.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <string>

bool MMX_OpenLocalMedia(AVFormatContext** context, const char* path)
{
    const std::string url = std::string("file:") + path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(context, url.c_str(), nullptr, &options);
    // FFmpeg leaves unused options in the dictionary, so it is freed whether or not the open
    // succeeded.
    av_dict_free(&options);
    return opened >= 0;
}
