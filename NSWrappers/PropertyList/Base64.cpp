/*
 * Converts between bytes and base64 text, mapping each group of three bytes to four digits.
 * Encoding pads a short last group with '=' and can wrap lines. Decoding skips white space and
 * tolerates missing padding, but refuses anything it cannot map back to bytes.
 */
#include "PropertyList/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: a digit's position in it, or -1 for any other character, '=' included.
int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

std::string Base64_Encode(const std::uint8_t* bytes, std::size_t size, std::size_t lineLength)
{
    std::string out;
    // Reserves four characters per started group of three, plus room for the line breaks.
    out.reserve((size + 2) / 3 * 4 + (lineLength ? size / lineLength + 1 : 0));
    std::size_t column = 0;
    // A break goes before the character that starts a new line, so the text never ends with a
    // break, and padding counts toward the column.
    auto put = [&](char c) {
        if (lineLength && column == lineLength) {
            out += '\n';
            column = 0;
        }
        out += c;
        ++column;
    };
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    // One leftover byte gives two digits and two '='. For byte 65, v >> 18 is 16 and (v >> 12) &
    // 63 is 16, hence "QQ==".
    if (size - i == 1) {
        const std::uint32_t v = bytes[i] << 16;
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put('=');
        put('=');
    } else if (size - i == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64_Decode(std::string_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int digits = 0;      // digits in the current group of four
    int padding = 0;     // '=' seen; only white space and more '=' may follow
    for (const char c : text) {
        if (IsSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = DigitValue(c);
        // Any digit after an '=' is refused, so padding can only end the text.
        if (value < 0 || padding)
            return std::nullopt;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        if (++digits == 4) {
            out.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            out.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            out.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
            digits = 0;
        }
    }
    // A last group of one digit carries less than a byte; padding must not
    // run past the group it completes.
    if (digits == 1 || (padding && (digits == 0 || digits + padding > 4)))
        return std::nullopt;
    // Two digits hold 12 bits, and the top 8 form one byte: "QQ" gives 16·64 + 16 = 1040, and 1040
    // >> 4 = 65. Three digits hold 18 bits, which make two bytes once the last 2 bits are dropped.
    if (digits == 2) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    } else if (digits == 3) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        out.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    }
    return out;
}
