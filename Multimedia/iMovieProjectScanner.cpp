/*
 * Scans an iMovie project's text for key, separator, value triples using only forward searches.
 * AfterKeyAndSeparator finds a key and the next separator after it; ScanDouble and ScanInt then
 * read a number there, skipping spaces, tabs, CR and LF first. iMovieProject_checkVersion reads
 * the external version and then searches for the version key only after that number, so the two
 * must appear in that order. iMovieProject_videoStandard takes the rest of the first matching
 * line, up to a carriage return. iMovieProject_maxYShelf visits each occurrence of the shelf key
 * and keeps the largest clamped row.
 */
#include "iMovieProjectScanner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kMaxShelfRow = 10000000;

bool ScannerSkips(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipWhite(std::string_view text, size_t at)
{
    while (at < text.size() && ScannerSkips(text[at]))
        ++at;
    return at;
}

// The position just after `key` and the separator that follows it, from
// `at` on; npos when either is missing.
size_t AfterKeyAndSeparator(std::string_view text, size_t at, const iMovieProjectKeys& keys, std::string_view key)
{
    // An empty key would match at every position, and an empty separator would match right after
    // the key, so both are refused.
    if (key.empty() || keys.separator.empty() || at >= text.size())
        return std::string_view::npos;
    const size_t found = text.find(key, at);
    if (found == std::string_view::npos)
        return found;
    // The separator may come anywhere after the key, not only right after it. For example,
    // "VERSION x:2" still finds the ':' and reads 2.
    const size_t separator = text.find(keys.separator, found + key.size());
    if (separator == std::string_view::npos)
        return separator;
    return separator + keys.separator.size();
}

// A decimal number after white space; the position after it.
std::optional<double> ScanDouble(std::string_view text, size_t& at)
{
    at = SkipWhite(text, at);
    // Numbers are short: a bounded copy keeps strtod inside the text.
    const std::string part(text.substr(at, 64));
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(part.c_str(), &end);
    // Nothing numeric was read. `at` has still moved past the white space, and the caller's
    // position keeps that move.
    if (end == part.c_str())
        return std::nullopt;
    at += size_t(end - part.c_str());
    return value;
}

std::optional<int64_t> ScanInt(std::string_view text, size_t& at)
{
    at = SkipWhite(text, at);
    size_t p = at;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    const size_t digits = p;
    int64_t value = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        // The value is clamped at every digit so a long run cannot overflow. For example,
        // "99999999999999" stops at 2147483647, which iMovieProject_maxYShelf then clamps to
        // 10,000,000.
        value = std::min<int64_t>(value * 10 + (text[p] - '0'), std::numeric_limits<int32_t>::max());
        ++p;
    }
    if (p == digits)
        return std::nullopt;
    at = p;
    // The sign is applied after clamping, so "-4" gives -4, and the shelf scan then raises it to
    // 0.
    return negative ? -value : value;
}

} // namespace

bool iMovieProject_checkVersion(std::string_view text, const iMovieProjectKeys& keys)
{
    if (text.empty())
        return true;
    size_t at = AfterKeyAndSeparator(text, 0, keys, keys.externalVersionKey);
    if (at == std::string_view::npos)
        return false;
    const std::optional<double> external = ScanDouble(text, at);
    if (!external)
        return false;
    // The search starts after the external number. With keys such as EXTERNALVERSION and VERSION,
    // a search from the start would land inside the first key.
    at = AfterKeyAndSeparator(text, at, keys, keys.versionKey);
    if (at == std::string_view::npos)
        return false;
    const std::optional<double> version = ScanDouble(text, at);
    // NaN compares false and is refused with the rest.
    return version && *external <= keys.maxExternalVersion && *version <= keys.maxVersion;
}

std::optional<std::string> iMovieProject_videoStandard(std::string_view text, const iMovieProjectKeys& keys)
{
    size_t at = AfterKeyAndSeparator(text, 0, keys, keys.videoStandardKey);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Only spaces and tabs are skipped, not line breaks. A key followed directly by a CR therefore
    // gives an empty string, not the next line.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    // find gives npos when no CR follows, and min turns that into the end of the text. A bare LF
    // does not end the value.
    const size_t end = std::min(text.find('\r', at), text.size());
    return std::string(text.substr(at, end - at));
}

int iMovieProject_maxYShelf(std::string_view text, const iMovieProjectKeys& keys)
{
    int best = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t found = keys.shelfPositionKey.empty() ? std::string_view::npos
                                                           : text.find(keys.shelfPositionKey, at);
        if (found == std::string_view::npos)
            break;
        // Whatever follows, the next round starts after this key.
        size_t next = found + keys.shelfPositionKey.size();
        // Searching from `found` finds this same key again, so `value` belongs to this occurrence.
        size_t value = AfterKeyAndSeparator(text, found, keys, keys.shelfPositionKey);
        if (value != std::string_view::npos) {
            const std::optional<int64_t> column = ScanInt(text, value);
            // A row is read only after a column. "POSITION:3" gives a column but no row, so it
            // counts for nothing.
            const std::optional<int64_t> row = column ? ScanInt(text, value) : std::nullopt;
            if (row)
                best = std::max<int>(best, int(std::clamp<int64_t>(*row, 0, kMaxShelfRow)));
            // `value` has moved past whatever was read. For "POSITION:POSITION:3", the first round
            // ends at 9, where the second key starts; that key reads a column 3 but no row, so the
            // result is 0.
            next = std::max(next, value);
        }
        at = next;
    }
    return best;
}
