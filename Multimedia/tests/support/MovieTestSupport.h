#pragma once

// Movies made by the ffmpeg program for the movie tests: 24 pictures a
// second, black but for white pictures at known frames, and a click in the
// sound at each of those frames.

#include "FileUtils/UT_FileUtils.h"
#include "MMX_MoviePicture.h"

#include <cstdlib>
#include <string>
#include <vector>

constexpr int32_t kMvRate = 24;
constexpr int32_t kMvFrames = 48;
constexpr int32_t kMvWidth = 64;
constexpr int32_t kMvHeight = 48;
// The frames that are white and click.
const std::vector<int32_t> kMvMarks = {10, 30};

inline bool MvRun(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// ffmpeg's expression for "at one of the marks": frames for the picture,
// a click of 4 ms at each mark's time for the sound.
inline std::string MvMarks(bool sound)
{
    std::string expression;
    for (int32_t mark : kMvMarks) {
        if (!expression.empty())
            expression += "+";
        const std::string at = std::to_string(mark) + "/" + std::to_string(kMvRate);
        expression += sound ? "between(t\\," + at + "\\," + at + "+0.004)" : "eq(n\\," + std::to_string(mark) + ")";
    }
    return expression;
}

enum class MvKind { kPictureAndSound, kPictureOnly, kSoundOnly };

// The movie in `folder`; empty when ffmpeg could not make it.
inline UT_String MvMake(const UT_String& folder, MvKind kind, const char* name = "movie.mov")
{
    const UT_String path = UT_AddTrailingSlash(folder) + name;
    const std::string seconds = std::to_string(kMvFrames / kMvRate);
    std::string command = "ffmpeg -nostdin -v error -y";
    if (kind != MvKind::kSoundOnly)
        command += " -f lavfi -i 'color=c=black:s=" + std::to_string(kMvWidth) + "x" + std::to_string(kMvHeight) +
                   ":r=" + std::to_string(kMvRate) + ":d=" + seconds + ",drawbox=c=white:t=fill:enable=" +
                   MvMarks(false) + "'";
    if (kind != MvKind::kPictureOnly)
        command += " -f lavfi -i 'aevalsrc=0.8*(" + MvMarks(true) + "):s=44100:c=stereo:d=" + seconds + "'";
    if (kind != MvKind::kSoundOnly)
        // Pictures in groups of twelve: a still picture is decoded from the
        // key picture before it.
        command += " -c:v libx264 -pix_fmt yuv420p -g 12 -bf 2";
    if (kind != MvKind::kPictureOnly)
        command += " -c:a pcm_s16le";
    command += " '" + path.str() + "'";
    return MvRun(command) ? path : UT_String();
}

// The mean of a picture's colour bytes, 0 for none.
inline int MvBrightness(const MMX_MoviePicture* picture)
{
    if (!picture || picture->pixels.empty())
        return 0;
    uint64_t sum = 0, count = 0;
    for (size_t i = 0; i < picture->pixels.size(); i += 4) {
        sum += picture->pixels[i] + picture->pixels[i + 1] + picture->pixels[i + 2];
        count += 3;
    }
    return static_cast<int>(sum / count);
}

inline bool MvIsWhite(const MMX_MoviePicture* picture) { return MvBrightness(picture) > 200; }
