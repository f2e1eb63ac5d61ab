#pragma once

// Reads what the appender needs from an iMovie project's text: whether its
// version is one we can extend, its video standard, and the highest shelf
// row in use. The keys are the texts of the "iMovieProject" table, passed in
// so that any text (a damaged or hostile file) can be scanned without the
// bundle. Every scan moves forward through the text and ends.

#include <optional>
#include <string>
#include <string_view>

struct iMovieProjectKeys {
    std::string separator;
    std::string externalVersionKey;
    std::string versionKey;
    std::string videoStandardKey;
    std::string shelfPositionKey;
    double maxExternalVersion = 0.0;
    double maxVersion = 0.0;
};

// An empty text is accepted; otherwise both version numbers must be there
// and at most the maxima.
bool iMovieProject_checkVersion(std::string_view text, const iMovieProjectKeys& keys);
// The value after the standard's key, up to the end of its line; none when
// the key or its separator is missing.
std::optional<std::string> iMovieProject_videoStandard(std::string_view text, const iMovieProjectKeys& keys);
// The largest row of the shelf positions ("column row" after the key); 0
// without any. Rows are kept within 0 .. 10,000,000.
int iMovieProject_maxYShelf(std::string_view text, const iMovieProjectKeys& keys);
