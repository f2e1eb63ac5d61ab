/*
 * Formats numbers with the user's decimal separator and reads typed numbers back, so the
 * converters show and parse values in the locale while the conversion itself runs in the "C" form.
 * UnitText_FormatFixed writes with to_chars and swaps the point for the separator. UnitText_Read
 * scans the sign, digits, separator, fraction and exponent by hand and rebuilds the number with a
 * point for strtod_l. It then takes the run of letters that follows, decoding UTF-8 so ICU can say
 * which code points are letters.
 */
#include "Units/UnitText.h"

#include "Locale/NSLocaleRef.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <cstdint>

namespace {

// Decodes one UTF-8 sequence at `pos`; malformed bytes read as U+FFFD, one
// byte each, so scanning always moves on.
char32_t DecodeAt(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    // Lead byte 0xxxxxxx takes no continuation bytes, 110xxxxx one, 1110xxxx two and 11110xxx
    // three. A stray continuation byte or any other lead gives −1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++pos;
        return lead;
    }
    // A sequence whose last byte would lie at or past the end reads as U+FFFD.
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // 0x3F >> extra leaves 5, 4 or 3 payload bits of the lead. For "é" (C3 A9), 0x03 then (0x03 <<
    // 6) | 0x29 gives 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // Only the lead byte is consumed, so the next call starts at the byte that broke the
        // sequence.
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return c;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string UnitText_FormatFixed(double value, int digits)
{
    // Room for the longest fixed form: 309 integer digits, sign, point, 100 decimals.
    char buffer[512];
    // to_chars ignores the process locale, which the stored formats need to
    // stay "C"; the user's separator is put in afterwards.
    const auto [end, ec] = digits < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::fixed, digits > 100 ? 100 : digits);
    // A failed conversion yields the empty string.
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string();
    const std::string separator = NSLocale_decimalSeparator();
    // A fixed form has at most one point; with "," as the separator, 1.5 at 2 digits becomes
    // "1,50". A negative digit count means 6 digits, and counts above 100 are cut to 100.
    if (const std::size_t dot = text.find('.'); dot != std::string::npos && separator != ".")
        text.replace(dot, 1, separator);
    return text;
}

std::optional<UnitTextReading> UnitText_Read(std::string_view text)
{
    const std::string separator = NSLocale_decimalSeparator();
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;

    // The number, rewritten in the "C" form.
    std::string number;
    // '+' is dropped and '-' kept, since the rebuilt text only needs the minus.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            number += '-';
        ++pos;
    }
    bool digits = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, digits = true)
        number += text[pos];
    // The separator may be several bytes; the fraction is rebuilt after '.', so "3,25 cm" with ","
    // becomes "3.25".
    if (text.substr(pos).starts_with(separator)) {
        std::size_t after = pos + separator.size();
        bool fraction = false;
        std::string part = ".";
        for (; after < text.size() && IsDigit(text[after]); ++after, fraction = true)
            part += text[after];
        // A separator with digits on neither side is no number, so "," alone yields no reading,
        // while "5," and ",5" are read as 5 and 0.5.
        if (digits || fraction) {
            number += part;
            pos = after;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    // The exponent is taken only when digits follow it. "3e" reads the number 3 and leaves "e"
    // unread, so "e" becomes the word.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t after = pos + 1;
        std::string part = "e";
        if (after < text.size() && (text[after] == '+' || text[after] == '-'))
            part += text[after++];
        bool exponent = false;
        for (; after < text.size() && IsDigit(text[after]); ++after, exponent = true)
            part += text[after];
        if (exponent) {
            number += part;
            pos = after;
        }
    }

    UnitTextReading reading;
    // strtod_l with the "C" locale: overflow gives infinity, underflow zero.
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    reading.number = ::strtod_l(number.c_str(), nullptr, c);

    // The word stops at the first non-letter: "5 cm." gives "cm", and "5 2cm" gives an empty word.
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const std::size_t wordStart = pos;
    while (pos < text.size()) {
        std::size_t next = pos;
        // DecodeAt moves only `next`, and pos follows just for letters, so the first non-letter is
        // left unread.
        if (!u_isalpha(static_cast<UChar32>(DecodeAt(text, next))))
            break;
        pos = next;
    }
    reading.word = std::string(text.substr(wordStart, pos - wordStart));
    return reading;
}

bool UnitText_EqualNoCase(std::string_view a, std::string_view b)
{
    // Texts of different byte lengths never match. Only A to Z are folded, so other bytes must
    // match exactly.
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}
