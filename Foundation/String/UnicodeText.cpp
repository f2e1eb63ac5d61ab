/*
 * Converts, orders and case-maps Unicode text for UT_String. DecodeAt is the one UTF-8 decoder:
 * validation, conversion to UTF-16 and the UTF-16-order comparison all step through the text with
 * it and stop at the first sequence it rejects. AppendUTF16 and AppendUTF8 each encode a single
 * code point, so every conversion passes through a char32_t. Case mapping converts to UTF-16, runs
 * the ICU function and converts back, returning the input unchanged on any failure. Mac OS Roman
 * bytes go through one iconv converter per thread, created the first time that thread meets a
 * non-ASCII byte.
 */
#include "String/UnicodeText.h"

#include <iconv.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace UnicodeText {
namespace {

// Lies above U+10FFFF, so no accepted code point can equal it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes the sequence at `at`; sets `length` to the bytes it covers (1 for a
// malformed byte, which yields kMalformed).
char32_t DecodeAt(std::string_view s, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Callers must pass at < s.size(); only the continuation bytes are checked against the end.
    const unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t count;
    char32_t cp;
    char32_t minimum;
    // The lead byte's high bits give the sequence length and its payload bits; é is C3 A9: C3 &
    // 0x1F = 0x03, A9 & 0x3F = 0x29, so cp = (0x03 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        count = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // Continuation bytes 80..BF and the bytes F8..FF cannot start a sequence.
        return kMalformed;
    }
    // A sequence cut off by the end of the text is malformed, and length stays 1.
    if (at + count > s.size())
        return kMalformed;
    for (size_t i = 1; i < count; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return kMalformed;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF
    // and surrogate code points, so each character has exactly one accepted encoding.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kMalformed;
    length = count;
    return cp;
}

// out must hold two units; returns how many were written. U+1F600 becomes 0xF600 after the
// subtraction, giving D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
size_t AppendUTF16(char32_t cp, char16_t* out)
{
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    cp -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}

// Picks 1 to 4 bytes by the code point's range; this is the inverse of DecodeAt for the values it
// accepts.
void AppendUTF8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Invalid UTF-8, empty text and any ICU failure all return the input unchanged.
std::string MapCase(std::string_view utf8, CaseMapping map)
{
    const std::optional<std::u16string> source = ToUTF16(utf8);
    if (!source || source->empty())
        return std::string(utf8);
    std::u16string mapped(source->size(), u'\0');
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = map(mapped.data(), static_cast<int32_t>(mapped.size()), source->data(),
                         static_cast<int32_t>(source->size()), "", &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        // Full mappings may grow the text (ß becomes SS).
        mapped.resize(static_cast<size_t>(length));
        error = U_ZERO_ERROR;
        length = map(mapped.data(), length, source->data(), static_cast<int32_t>(source->size()), "", &error);
    }
    if (U_FAILURE(error))
        return std::string(utf8);
    // Trims the buffer to the units ICU reports it wrote.
    mapped.resize(static_cast<size_t>(length));
    return ToUTF8(mapped).value_or(std::string(utf8));
}

// One converter per thread: opening one costs more than most conversions.
class MacRomanDecoder {
public:
    // On failure iconv_open returns (iconv_t)-1; the object keeps that value, and every Decode
    // then yields the empty optional.
    MacRomanDecoder() : m_cd(iconv_open("UTF-8", "MACINTOSH")) {}
    ~MacRomanDecoder()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    MacRomanDecoder(const MacRomanDecoder&) = delete;
    MacRomanDecoder& operator=(const MacRomanDecoder&) = delete;

    std::optional<std::string> Decode(std::string_view bytes)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        // Resets the conversion state, because the same converter is reused for every call on this
        // thread.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Every Mac OS Roman byte becomes at most three UTF-8 bytes.
        std::string out(bytes.size() * 3, '\0');
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // A byte iconv cannot convert, or input left unread, yields the empty optional rather than
        // a partial text.
        if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

// ASCII bytes skip DecodeAt. One rejected sequence makes the whole text invalid; an empty text is
// valid.
bool IsValidUTF8(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        size_t length;
        if (DecodeAt(bytes, at, length) == kMalformed)
            return false;
        at += length;
    }
    return true;
}

std::optional<std::u16string> ToUTF16(std::string_view utf8)
{
    std::u16string out;
    // Each byte yields at most one unit (a 4-byte sequence yields two), so the byte count bounds
    // the result.
    out.reserve(utf8.size());
    char16_t units[2];
    for (size_t at = 0; at < utf8.size();) {
        size_t length;
        const char32_t cp = DecodeAt(utf8, at, length);
        if (cp == kMalformed)
            return std::nullopt;
        out.append(units, AppendUTF16(cp, units));
        at += length;
    }
    return out;
}

std::optional<std::string> ToUTF8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t at = 0; at < utf16.size(); ++at) {
        char32_t cp = utf16[at];
        // A high surrogate needs a low one right after it; D83D DE00 combines to 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600, and the ++at skips the low unit.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (at + 1 >= utf16.size() || utf16[at + 1] < 0xDC00 || utf16[at + 1] > 0xDFFF)
                return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++at] - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return std::nullopt;
        }
        AppendUTF8(cp, out);
    }
    return out;
}

// When one text is a prefix of the other, the shorter one orders first.
int CompareUTF16Order(std::string_view a, std::string_view b)
{
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    size_t at = static_cast<size_t>(mismatch.first - a.begin());
    if (at == a.size() && at == b.size())
        return 0;
    if (at == a.size())
        return -1;
    if (at == b.size())
        return 1;
    // Byte order is code-point order, which differs from UTF-16 order only
    // between supplementary characters and U+E000..U+FFFF: compare the two
    // differing characters as UTF-16 units. Their sequences start together
    // because everything before them is equal.
    while (at > 0 && IsContinuation(a[at]) && IsContinuation(b[at]))
        --at;
    size_t length;
    // U+FFFD (EF BF BD) comes before U+10000 (F0 90 80 80) by bytes, but as UTF-16 FFFD is greater
    // than D800, so the result is +1.
    const char32_t ca = DecodeAt(a, at, length);
    const char32_t cb = DecodeAt(b, at, length);
    // When either side is malformed, the bytes at the sequence start decide.
    if (ca == kMalformed || cb == kMalformed) {
        const auto ba = static_cast<unsigned char>(a[at]), bb = static_cast<unsigned char>(b[at]);
        return ba < bb ? -1 : (ba > bb ? 1 : 0);
    }
    char16_t ua[2] = {}, ub[2] = {};
    AppendUTF16(ca, ua);
    AppendUTF16(cb, ub);
    const int order = std::u16string_view(ua, ca < 0x10000 ? 1 : 2).compare(std::u16string_view(ub, cb < 0x10000 ? 1 : 2));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Both texts are folded with the default folding and their folded units compared; ICU's result is
// clamped to -1, 0 or +1.
int CompareFolded(std::u16string_view a, std::u16string_view b)
{
    UErrorCode error = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                           static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &error);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string ToUpper(std::string_view utf8) { return MapCase(utf8, u_strToUpper); }
std::string ToLower(std::string_view utf8) { return MapCase(utf8, u_strToLower); }

// All-ASCII input is returned as it is, because those bytes mean the same in both encodings, and
// no converter is created for it.
std::optional<std::string> DecodeMacRoman(std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    // Each thread opens its own converter on its first non-ASCII input and closes it when the
    // thread exits.
    thread_local MacRomanDecoder decoder;
    return decoder.Decode(bytes);
}

} // namespace UnicodeText
