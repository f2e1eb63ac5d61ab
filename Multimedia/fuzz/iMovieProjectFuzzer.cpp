// Any project text: the version, standard and shelf scans end and answer
// within their bounds.
#include "iMovieProjectScanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once for all inputs: the keys match the project table's texts, and the maxima sit just
    // above real project versions. The lambda fills a local copy so the static can stay const.
    static const iMovieProjectKeys keys = [] {
        iMovieProjectKeys k;
        k.separator = ":";
        k.externalVersionKey = "EXTERNALVERSION";
        k.versionKey = "VERSION";
        k.videoStandardKey = "VIDEOSTANDARD";
        k.shelfPositionKey = "POSITION";
        k.maxExternalVersion = 2.0;
        k.maxVersion = 2.1;
        return k;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    iMovieProject_checkVersion(text, keys);
    // The standard is cut from the input itself, so it can never be longer than the input. A
    // longer answer would mean the scanner read past the text.
    if (const auto standard = iMovieProject_videoStandard(text, keys); standard && standard->size() > size)
        std::abort();
    const int row = iMovieProject_maxYShelf(text, keys);
    // The scanner clamps every row to 0 .. 10,000,000, so any value outside that range breaks its
    // rule.
    if (row < 0 || row > 10000000)
        std::abort();
    return 0;
}
