/*
 * Formats a printf-style template against a vector of tagged arguments, and checks each conversion
 * before snprintf sees it. CheckedFormat walks the template, copies literal text and turns "%%"
 * into one percent sign. Every other conversion is parsed by ParseCheckedConversion and matched to
 * an argument, either by its position or by a running counter. CheckedConvert then rebuilds a
 * narrow spec with CheckedSpec and prints it through CheckedPrint. A conversion whose argument is
 * missing or of another alternative is copied verbatim, and a conversion that cannot be parsed
 * ends formatting with the rest of the template copied as it stands.
 */
#include "String/CheckedFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

// One parsed conversion. Width and precision are kept as digit strings so CheckedSpec can paste
// them back unchanged.
struct CheckedConversion {
    std::string flags;
    std::string width;
    std::string precision;
    bool hasPrecision = false;
    int position = 0; // 1-based; 0: the next argument
    // The conversion letter as written. Any character may land here, and CheckedConvert refuses
    // the ones it does not know.
    char kind = 0;
    size_t end = 0;   // index after the conversion
};

// Expects format[start] to be '%'. Returns false when the template ends before a conversion
// letter, or when width or precision has more than four digits.
bool ParseCheckedConversion(std::string_view format, size_t start, CheckedConversion& c)
{
    size_t i = start + 1;
    // A position: digits followed by "$".
    size_t digits = i;
    while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits])))
        ++digits;
    // At least one digit must precede "$", so "%2$s" gives position 2 and resumes at 's'. Digits
    // without "$" are read again below as the width.
    if (digits > i && digits < format.size() && format[digits] == '$') {
        c.position = std::atoi(std::string(format.substr(i, digits - i)).c_str());
        i = digits + 1;
    }
    // The "'" flag is accepted here but stripped in CheckedSpec.
    while (i < format.size() && std::strchr("-+ #0'", format[i]))
        c.flags += format[i++];
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
        c.width += format[i++];
    if (i < format.size() && format[i] == '.') {
        c.hasPrecision = true;
        ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            c.precision += format[i++];
    }
    // Length modifiers are skipped, because CheckedConvert supplies the length that matches the
    // stored int64_t or double.
    while (i < format.size() && std::strchr("hlqjztL", format[i]))
        ++i;
    if (i >= format.size())
        return false;
    c.kind = format[i];
    c.end = i + 1;
    // Widths beyond any sensible panel are refused rather than allocated.
    return c.width.size() <= 4 && c.precision.size() <= 4;
}

// Builds a spec for snprintf. For example, flags "-", width "8", length "ll" and kind 'd' give
// "%-8lld". The kind is passed separately so %@ can be printed as 's'.
std::string CheckedSpec(const CheckedConversion& c, const char* length, char kind)
{
    std::string spec = "%" + c.flags;
    spec.erase(std::remove(spec.begin(), spec.end(), '\''), spec.end());
    spec += c.width;
    if (c.hasPrecision)
        spec += "." + c.precision;
    return spec + length + kind;
}

template <typename T>
std::string CheckedPrint(const std::string& spec, T value)
{
    // A null buffer of size zero only measures the output. A negative result is an encoding error,
    // and it yields an empty string.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size < 0)
        return {};
    // One extra byte holds the NUL that snprintf writes; the resize drops it again.
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<size_t>(size));
    return out;
}

// The converted text, or false when the argument does not fit the kind.
bool CheckedConvert(const CheckedConversion& c, const FormatArgument& argument, std::string& out)
{
    switch (c.kind) {
    case 'd': case 'i': case 'c':
        if (const int64_t* v = argument.Integer()) {
            // %c takes an int with no length modifier, so the value is narrowed. The integer
            // conversions are widened to long long and printed with "ll".
            out = c.kind == 'c' ? CheckedPrint(CheckedSpec(c, "", 'c'), static_cast<int>(*v)) : CheckedPrint(CheckedSpec(c, "ll", c.kind), static_cast<long long>(*v));
            return true;
        }
        return false;
    case 'u': case 'x': case 'X': case 'o':
        if (const int64_t* v = argument.Integer()) {
            // A negative value is reinterpreted as unsigned, so -1 under %x prints
            // ffffffffffffffff.
            out = CheckedPrint(CheckedSpec(c, "ll", c.kind), static_cast<unsigned long long>(*v));
            return true;
        }
        return false;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (const double* v = argument.Real()) {
            out = CheckedPrint(CheckedSpec(c, "", c.kind), *v);
            return true;
        }
        // Integer arguments are also accepted by the floating conversions, after conversion to
        // double.
        if (const int64_t* v = argument.Integer()) {
            out = CheckedPrint(CheckedSpec(c, "", c.kind), static_cast<double>(*v));
            return true;
        }
        return false;
    case 's': case '@':
        // %@ is printed as %s. A text with an embedded NUL is printed only up to that NUL.
        if (const std::string* v = argument.Text()) {
            out = CheckedPrint(CheckedSpec(c, "", 's'), v->c_str());
            return true;
        }
        return false;
    // Anything else, including 'n' and '*', fails. "%*d" is therefore copied as "%*", and "d"
    // follows as literal text.
    default:
        return false;
    }
}

} // namespace

std::string CheckedFormat(std::string_view format, const std::vector<FormatArgument>& arguments)
{
    std::string result;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            result.append(format.substr(i));
            break;
        }
        result.append(format.substr(i, percent - i));
        // A lone '%' at the very end is not doubled. It fails to parse below and is copied as is.
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            result += '%';
            i = percent + 2;
            continue;
        }
        CheckedConversion c;
        if (!ParseCheckedConversion(format, percent, c)) {
            result.append(format.substr(percent));
            break;
        }
        // Positional conversions do not move the counter. In "%2$s %s", the first conversion takes
        // argument 1 and the second takes argument 0.
        const size_t index = c.position > 0 ? static_cast<size_t>(c.position - 1) : next;
        std::string converted;
        if (index < arguments.size() && CheckedConvert(c, arguments[index], converted)) {
            result += converted;
            // The counter advances only after a successful conversion, so an unnumbered conversion
            // that was refused leaves the same argument for the next one.
            if (c.position == 0)
                ++next;
        } else {
            result.append(format.substr(percent, c.end - percent));
        }
        i = c.end;
    }
    return result;
}
