#pragma once

struct AVFormatContext;

// Opens a media file for reading as a local file and nothing else: the
// name is never taken for a protocol ("concat:", "http:"), and a playlist
// or reference file inside cannot make FFmpeg fetch anything but local
// files. False, with nothing open, when it cannot be opened.
bool MMX_OpenLocalMedia(AVFormatContext** context, const char* path);
