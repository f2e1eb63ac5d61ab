// Feeds arbitrary bytes, as a movie the user links or imports, through
// FFmpeg to the movie's reader and its picture decoder: a file that is no
// movie opens as nothing; one that opens has a picture within the largest
// side taken, a time scale and times that hold together, and decodes to
// pictures of the size asked for, first, middle and last. A crash, leak,
// hang or overflow is a finding.

#include "MMX_Movie.h"
#include "MMX_MovieDecoder.h"
#include "ScratchFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

namespace {

[[noreturn]] void MovieFuzzerFail(const char* what)
{
    std::fprintf(stderr, "movie fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "linked.mov";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    int error = 0;
    const std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(UT_String(file.c_str()), error);
    if (!movie)
        return 0;
    if (movie->GetWidth() < 0 || movie->GetHeight() < 0 || movie->GetWidth() > MMX_Movie::kMaxSide ||
        movie->GetHeight() > MMX_Movie::kMaxSide)
        MovieFuzzerFail("a picture beyond the largest side");
    if (movie->GetTimeScale() <= 0 || movie->GetDuration() < 0 || !std::isfinite(movie->GetSeconds()) ||
        movie->GetSeconds() < 0 || !(movie->GetFrameSeconds() > 0))
        MovieFuzzerFail("times that do not hold together");
    if (movie->ToTime(movie->GetSeconds() + 1.0) > movie->GetDuration())
        MovieFuzzerFail("a time beyond the movie");
    if (!movie->HasVideo())
        return 0;
    // A small picture, as the light table and the playback window ask.
    const int32_t width = std::max(1, std::min(movie->GetWidth(), 48));
    const int32_t height = std::max(1, std::min(movie->GetHeight(), 36));
    MMX_MovieDecoder decoder(movie->GetPath(), movie->GetVideoStream(), width, height);
    if (!decoder.IsOpen())
        return 0;
    for (double at : {0.0, movie->GetSeconds() / 2, movie->GetSeconds()}) {
        const MMX_MovieDecoder::Picture picture = decoder.WaitForPictureAt(at, 0.5);
        if (picture && (picture->width != width || picture->height != height ||
                        picture->pixels.size() != size_t(width) * size_t(height) * 4))
            MovieFuzzerFail("a picture of another size than asked");
    }
    return 0;
}
