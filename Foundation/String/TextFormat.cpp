#include "String/TextFormat.h"

#include "String/UT_String.h"
#include "String/UnicodeText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Beyond this an argument number is taken for a typo, not an argument.
constexpr int kMaxArguments = 128;

enum class Length { None, Char, Short, Long, LongLong, IntMax, Size, PtrDiff, LongDouble };

// Each kind names the type va_arg must read for one argument slot.
enum class ArgKind { Unknown, Int, Long, LongLong, IntMax, Size, PtrDiff, Double, LongDouble, Pointer };

// A width or precision of -1 means none was written. An index of -1 means no argument, and indexes
// are 0-based.
struct Spec {
    std::string_view raw; // from '%' through the conversion
    std::string flags;
    int width = -1;
    int widthArg = -1;
    int precision = -1;
    int precisionArg = -1;
    Length length = Length::None;
    char conversion = 0;
    int valueArg = -1;
};

struct Piece {
    std::string_view literal; // used when isSpec is false
    bool isSpec = false;
    Spec spec;
};

// Only the field that matches kind is filled; the others stay zero.
struct Arg {
    ArgKind kind = ArgKind::Unknown;
    long long integer = 0;
    double real = 0;
    long double longReal = 0;
    const void* pointer = nullptr;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "123$" at `at`; returns the 0-based argument or -1 (and leaves `at`).
int ReadArgNumber(std::string_view f, size_t& at)
{
    // The loop stops accumulating once n passes kMaxArguments, so n cannot overflow. "200$" stops
    // at 200 and fails the range check, while "1234$" stops on a digit instead of '$'. "0$" fails
    // too, and its '0' is then read as a flag.
    size_t p = at;
    long n = 0;
    while (p < f.size() && IsDigit(f[p]) && n <= kMaxArguments)
        n = n * 10 + (f[p++] - '0');
    if (p == at || p >= f.size() || f[p] != '$' || n < 1 || n > kMaxArguments)
        return -1;
    at = p + 1;
    return static_cast<int>(n - 1);
}

int ReadNumber(std::string_view f, size_t& at)
{
    // Digits past 100000000 are consumed but ignored, so the result fits an int.
    long n = 0;
    while (at < f.size() && IsDigit(f[at])) {
        if (n < 100000000)
            n = n * 10 + (f[at] - '0');
        ++at;
    }
    return static_cast<int>(n);
}

Length ReadLength(std::string_view f, size_t& at)
{
    // "hh" gives Char, "h" Short, "ll" or "q" LongLong. A single 'l' gives Long.
    auto next = [&](char c) { return at < f.size() && f[at] == c; };
    if (next('h')) {
        ++at;
        if (next('h')) { ++at; return Length::Char; }
        return Length::Short;
    }
    if (next('l')) {
        ++at;
        if (next('l')) { ++at; return Length::LongLong; }
        return Length::Long;
    }
    if (next('q')) { ++at; return Length::LongLong; }
    if (next('L')) { ++at; return Length::LongDouble; }
    if (next('j')) { ++at; return Length::IntMax; }
    if (next('z')) { ++at; return Length::Size; }
    if (next('t')) { ++at; return Length::PtrDiff; }
    return Length::None;
}

ArgKind IntegerKind(Length length)
{
    // Char and Short fall into Int, because variadic calls promote them to int. "L" on an integer
    // conversion reads a long long.
    switch (length) {
    case Length::Long: return ArgKind::Long;
    case Length::LongLong: case Length::LongDouble: return ArgKind::LongLong;
    case Length::IntMax: return ArgKind::IntMax;
    case Length::Size: return ArgKind::Size;
    case Length::PtrDiff: return ArgKind::PtrDiff;
    default: return ArgKind::Int;
    }
}

// The kind of the value argument of a conversion; Unknown for no conversion.
ArgKind KindOf(const Spec& spec)
{
    switch (spec.conversion) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        return IntegerKind(spec.length);
    case 'D': case 'O': case 'U':
        return ArgKind::Long;
    case 'c': case 'C':
        return ArgKind::Int;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return spec.length == Length::LongDouble ? ArgKind::LongDouble : ArgKind::Double;
    // %n is given a pointer kind so its argument is still consumed.
    case 's': case 'S': case '@': case 'P': case 'p': case 'n':
        return ArgKind::Pointer;
    default:
        return ArgKind::Unknown;
    }
}

// The c != 0 test is needed because strchr also matches the string's terminating NUL.
bool IsConversion(char c) { return c != 0 && std::strchr("diouxXDOUcCsSpPeEfFgGaA@n", c) != nullptr; }

// Parses the specification at f[at] == '%'; false when it is not one.
bool ParseSpec(std::string_view f, size_t& at, int& nextArg, Spec& spec)
{
    // Leaves at unchanged on failure. The spec may be partly filled and nextArg advanced, which is
    // why Parse restores the counter.
    const size_t start = at;
    size_t p = at + 1;
    const int positional = ReadArgNumber(f, p);
    while (p < f.size() && std::strchr("-+ #0'", f[p]) && f[p] != 0)
        spec.flags += f[p++];
    // "*" without "n$" takes the next counter value before the value argument does, so "%*d" gives
    // widthArg 0 and valueArg 1.
    if (p < f.size() && f[p] == '*') {
        ++p;
        spec.widthArg = ReadArgNumber(f, p);
        if (spec.widthArg < 0)
            spec.widthArg = nextArg++;
    } else if (p < f.size() && IsDigit(f[p])) {
        spec.width = ReadNumber(f, p);
    }
    if (p < f.size() && f[p] == '.') {
        ++p;
        if (p < f.size() && f[p] == '*') {
            ++p;
            spec.precisionArg = ReadArgNumber(f, p);
            if (spec.precisionArg < 0)
                spec.precisionArg = nextArg++;
        } else {
            spec.precision = ReadNumber(f, p);
        }
    }
    spec.length = ReadLength(f, p);
    if (p >= f.size() || !IsConversion(f[p]))
        return false;
    spec.conversion = f[p++];
    spec.valueArg = positional >= 0 ? positional : nextArg++;
    at = p;
    spec.raw = f.substr(start, p - start);
    // Unnumbered indexes come from an unbounded counter, so they are checked against the limit
    // here.
    return spec.valueArg < kMaxArguments && spec.widthArg < kMaxArguments && spec.precisionArg < kMaxArguments;
}

// literalStart marks where the literal text still pending begins.
std::vector<Piece> Parse(std::string_view f)
{
    std::vector<Piece> pieces;
    int nextArg = 0;
    size_t literalStart = 0;
    auto flushLiteral = [&](size_t end) {
        if (end > literalStart)
            pieces.push_back({f.substr(literalStart, end - literalStart), false, {}});
    };
    for (size_t at = 0; at < f.size();) {
        if (f[at] != '%') {
            ++at;
            continue;
        }
        if (at + 1 < f.size() && f[at + 1] == '%') {
            // The literal is flushed through the first '%', so one percent sign is kept and the
            // second is skipped. "50%%" gives the literal "50%".
            flushLiteral(at + 1); // keeps one '%'
            at += 2;
            literalStart = at;
            continue;
        }
        Piece piece;
        piece.isSpec = true;
        size_t p = at;
        const int argBefore = nextArg;
        if (ParseSpec(f, p, nextArg, piece.spec)) {
            flushLiteral(at);
            pieces.push_back(piece);
            at = literalStart = p;
        } else {
            // Unknown conversions stay in the text as they stand.
            nextArg = argBefore;
            // literalStart is left alone, so an unknown "%y" stays part of the surrounding
            // literal.
            ++at;
        }
    }
    flushLiteral(f.size());
    return pieces;
}

// The first kind recorded for an index wins, and later uses of it are read as that kind. Growing
// the vector fills any gaps with Unknown slots.
void Require(std::vector<Arg>& args, int index, ArgKind kind)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= args.size())
        args.resize(static_cast<size_t>(index) + 1);
    if (args[static_cast<size_t>(index)].kind == ArgKind::Unknown)
        args[static_cast<size_t>(index)].kind = kind;
}

// Arguments are read in their order in the list, which positional
// conversions may differ from, so all kinds are known before the first read.
std::vector<Arg> ReadArguments(const std::vector<Piece>& pieces, va_list args)
{
    std::vector<Arg> values;
    for (const Piece& piece : pieces) {
        if (!piece.isSpec)
            continue;
        Require(values, piece.spec.widthArg, ArgKind::Int);
        Require(values, piece.spec.precisionArg, ArgKind::Int);
        Require(values, piece.spec.valueArg, KindOf(piece.spec));
    }
    // Reading in slot order matches the order in which the caller pushed the arguments.
    for (Arg& arg : values) {
        switch (arg.kind) {
        case ArgKind::Int: arg.integer = va_arg(args, int); break;
        case ArgKind::Long: arg.integer = va_arg(args, long); break;
        case ArgKind::LongLong: arg.integer = va_arg(args, long long); break;
        case ArgKind::IntMax: arg.integer = static_cast<long long>(va_arg(args, intmax_t)); break;
        case ArgKind::Size: arg.integer = static_cast<long long>(va_arg(args, size_t)); break;
        case ArgKind::PtrDiff: arg.integer = va_arg(args, ptrdiff_t); break;
        case ArgKind::Double: arg.real = va_arg(args, double); break;
        case ArgKind::LongDouble: arg.longReal = va_arg(args, long double); break;
        case ArgKind::Pointer: arg.pointer = va_arg(args, const void*); break;
        case ArgKind::Unknown:
            // An argument no conversion names: skip one word.
            arg.pointer = va_arg(args, const void*);
            break;
        }
    }
    return values;
}

template <typename T>
std::string CFormat(const std::string& spec, T value)
{
    // A result of zero or less yields an empty string, whether from an encoding error or from
    // empty output.
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Narrows the value to the type its length names, as printf would. With an 8-bit char, %hhd of 200
// prints -56.
long long SignedValue(long long v, Length length)
{
    switch (length) {
    case Length::Char: return static_cast<signed char>(v);
    case Length::Short: return static_cast<short>(v);
    case Length::None: return static_cast<int>(v);
    case Length::Long: return static_cast<long>(v);
    case Length::Size: return static_cast<long long>(static_cast<std::make_signed_t<size_t>>(v));
    default: return v;
    }
}

// With an 8-bit char, %hhx of -1 prints ff.
unsigned long long UnsignedValue(long long v, Length length)
{
    switch (length) {
    case Length::Char: return static_cast<unsigned char>(v);
    case Length::Short: return static_cast<unsigned short>(v);
    case Length::None: return static_cast<unsigned int>(v);
    case Length::Long: return static_cast<unsigned long>(v);
    default: return static_cast<unsigned long long>(v);
    }
}

// Keeps a reference to the argument vector, so it must not outlive the vector.
class Formatter {
public:
    Formatter(const std::vector<Arg>& args) : m_args(args) {}

    void Append(const Spec& spec, std::string& out)
    {
        std::string flags = spec.flags;
        int width = spec.width;
        int precision = spec.precision;
        if (spec.widthArg >= 0) {
            width = static_cast<int>(Value(spec.widthArg).integer);
            // A negative starred width means left justification with that magnitude, so -5 becomes
            // the '-' flag and width 5. INT32_MIN is mapped to 0, because negating it would
            // overflow.
            if (width < 0) {
                flags += '-';
                width = width == INT32_MIN ? 0 : -width;
            }
        }
        if (spec.precisionArg >= 0) {
            // A negative starred precision counts as no precision at all.
            precision = static_cast<int>(Value(spec.precisionArg).integer);
            if (precision < 0)
                precision = -1;
        }
        const Arg& arg = Value(spec.valueArg);
        std::string c = "%" + flags;
        if (width >= 0)
            c += std::to_string(width);
        if (precision >= 0)
            c.append(1, '.').append(std::to_string(precision));

        switch (spec.conversion) {
        case 'd': case 'i':
            // Every signed conversion is printed as "lld" after narrowing.
            out += CFormat(c + "lld", SignedValue(arg.integer, spec.length));
            break;
        case 'D':
            out += CFormat(c + "lld", SignedValue(arg.integer, Length::Long));
            break;
        case 'o': case 'u': case 'x': case 'X':
            out += CFormat(c + "ll" + spec.conversion, UnsignedValue(arg.integer, spec.length));
            break;
        case 'O': case 'U':
            // Adding 'a' - 'A' lowers the letter, so %O prints as "llo" and %U as "llu".
            out += CFormat(c + "ll" + static_cast<char>(spec.conversion + ('a' - 'A')),
                           UnsignedValue(arg.integer, Length::Long));
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            if (spec.length == Length::LongDouble)
                out += CFormat(c + "L" + spec.conversion, arg.longReal);
            else
                out += CFormat(c + spec.conversion, arg.real);
            break;
        case 'p':
            // The hexadecimal address is built by hand, so a null pointer prints "0x0". Only width
            // and the '-' flag apply to it.
            out += Pad(std::string("0x").append(CFormat(std::string("%llx"), static_cast<unsigned long long>(
                                                              reinterpret_cast<uintptr_t>(arg.pointer)))),
                       flags, width, -1);
            break;
        case 'c':
            // %lc takes a code point, while %c takes one byte.
            if (spec.length == Length::Long)
                out += Pad(Unit(static_cast<char32_t>(arg.integer)), flags, width, -1);
            else
                out += Pad(Byte(static_cast<unsigned char>(arg.integer)), flags, width, -1);
            break;
        case 'C':
            out += Pad(Unit(static_cast<char16_t>(arg.integer)), flags, width, -1);
            break;
        case 's':
            if (spec.length == Length::Long)
                out += Pad(UTF16Text(arg.pointer), flags, width, precision);
            else
                out += Pad(CText(arg.pointer), flags, width, precision);
            break;
        case 'S':
            out += Pad(UTF16Text(arg.pointer), flags, width, precision);
            break;
        case '@':
            out += Pad(arg.pointer ? static_cast<const UT_String*>(arg.pointer)->str() : "(null)", flags, width,
                       precision);
            break;
        case 'P':
            out += Pad(PascalText(arg.pointer), flags, width, precision);
            break;
        case 'n':
            // Writing through an argument is never needed and never safe.
            break;
        }
    }

private:
    const Arg& Value(int index) const
    {
        // An index with no slot reads a shared zeroed Arg, so text conversions print "(null)" and
        // numbers print 0.
        static const Arg none;
        return index >= 0 && static_cast<size_t>(index) < m_args.size() ? m_args[static_cast<size_t>(index)] : none;
    }

    static std::string CText(const void* p)
    {
        if (!p)
            return "(null)";
        const char* text = static_cast<const char*>(p);
        // Text that is not valid UTF-8 is replaced by an empty string rather than copied raw.
        return UnicodeText::IsValidUTF8(text) ? std::string(text) : std::string();
    }

    static std::string UTF16Text(const void* p)
    {
        if (!p)
            return "(null)";
        return UnicodeText::ToUTF8(std::u16string_view(static_cast<const char16_t*>(p))).value_or("");
    }

    static std::string PascalText(const void* p)
    {
        if (!p)
            return "(null)";
        const auto* bytes = static_cast<const unsigned char*>(p);
        // The first byte is the length, so the bytes {3, 'a', 'b', 'c'} decode as "abc".
        return UnicodeText::DecodeMacRoman(std::string_view(reinterpret_cast<const char*>(bytes + 1), bytes[0]))
            .value_or("");
    }

    // A byte of %c: ASCII as is, others read in Mac OS Roman like %P text.
    static std::string Byte(unsigned char byte)
    {
        if (byte == 0)
            return {};
        return UnicodeText::DecodeMacRoman(std::string_view(reinterpret_cast<const char*>(&byte), 1)).value_or("");
    }

    static std::string Unit(char32_t unit)
    {
        // Zero and values beyond U+10FFFF give empty text. U+1F600 becomes 0xF600 after
        // subtracting 0x10000, which yields the pair D83D DE00.
        if (unit == 0 || unit > 0x10FFFF)
            return {};
        std::u16string text;
        if (unit < 0x10000) {
            text = std::u16string(1, static_cast<char16_t>(unit));
        } else {
            unit -= 0x10000;
            text = {static_cast<char16_t>(0xD800 + (unit >> 10)), static_cast<char16_t>(0xDC00 + (unit & 0x3FF))};
        }
        return UnicodeText::ToUTF8(text).value_or("");
    }

    // Width and precision of texts count UTF-16 units, as the platform does.
    static std::string Pad(std::string text, const std::string& flags, int width, int precision)
    {
        // Width and precision apply to text in UTF-16 units. The '-' flag is honoured, and padding
        // is always spaces.
        if (width <= 0 && precision < 0)
            return text;
        std::u16string units = UnicodeText::ToUTF16(text).value_or(u"");
        if (precision >= 0 && units.size() > static_cast<size_t>(precision)) {
            size_t keep = static_cast<size_t>(precision);
            // For example, precision 1 on "😀x" would end inside the pair, so keep drops to 0 and
            // the result is empty.
            if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF)
                --keep; // never split a surrogate pair
            units.resize(keep);
            text = UnicodeText::ToUTF8(units).value_or("");
        }
        if (width > 0 && units.size() < static_cast<size_t>(width)) {
            const std::string padding(static_cast<size_t>(width) - units.size(), ' ');
            text = flags.find('-') != std::string::npos ? text + padding : padding + text;
        }
        return text;
    }

    const std::vector<Arg>& m_args;
};

} // namespace

std::string FormatText(std::string_view format, va_list args)
{
    const std::vector<Piece> pieces = Parse(format);
    // The arguments are read from a copy that is released at once, so the args parameter itself is
    // never advanced.
    va_list copy;
    va_copy(copy, args);
    const std::vector<Arg> values = ReadArguments(pieces, copy);
    va_end(copy);

    std::string out;
    Formatter formatter(values);
    for (const Piece& piece : pieces) {
        if (piece.isSpec)
            formatter.Append(piece.spec, out);
        else
            out += piece.literal;
    }
    return out;
}
