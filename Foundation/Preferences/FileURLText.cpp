#include "Preferences/FileURLText.h"

#include <filesystem>
#include <system_error>

namespace {

bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' ||
           c == ')' || c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' followed by two hex digits becomes one byte ("%41" gives "A"). Anything else, such
        // as "%zz" or a '%' too near the end, is copied. Decoded bytes are not read again, so
        // "%2541" gives "%41".
        const int value = text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                                  HexValue(text[i + 2]) >= 0
                              ? HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])
                              : 0;
        // "%00" stays as it is: a NUL in a path could never be written back.
        if (value != 0) {
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The length of a leading "scheme:", or 0.
std::size_t SchemeLength(std::string_view url)
{
    std::size_t i = 0;
    while (i < url.size() && ((url[i] >= 'a' && url[i] <= 'z') || (url[i] >= 'A' && url[i] <= 'Z') ||
                              (i > 0 && ((url[i] >= '0' && url[i] <= '9') || url[i] == '+' || url[i] == '-' ||
                                         url[i] == '.'))))
        ++i;
    return i > 0 && i < url.size() && url[i] == ':' ? i + 1 : 0;
}

} // namespace

std::optional<std::string> FileURLText_FromPath(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    std::string absolute(path);
    // A path not starting with '/' is made absolute against the working folder; a failure gives no
    // URL.
    if (absolute.front() != '/') {
        const std::filesystem::path full = std::filesystem::absolute(absolute, ec);
        if (ec)
            return std::nullopt;
        absolute = full.string();
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : absolute) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            url += ch;
        } else {
            url += '%';
            // Uppercase hex of the byte: a space becomes "%20".
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

std::string FileURLText_Path(std::string_view url)
{
    std::string_view rest = url.substr(SchemeLength(url));
    if (rest.size() < url.size() && rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Query and fragment are no part of a path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    return PercentDecoded(rest);
}
