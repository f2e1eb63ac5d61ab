#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One argument of a checked format: an integer, a floating-point number or a
// text (for %s and %@).
class FormatArgument {
public:
    FormatArgument(int value) : m_value(static_cast<int64_t>(value)) {}
    FormatArgument(long value) : m_value(static_cast<int64_t>(value)) {}
    FormatArgument(long long value) : m_value(static_cast<int64_t>(value)) {}
    FormatArgument(unsigned value) : m_value(static_cast<int64_t>(value)) {}
    FormatArgument(unsigned long value) : m_value(static_cast<int64_t>(value)) {}
    FormatArgument(double value) : m_value(value) {}
    FormatArgument(const char* text) : m_value(std::string(text ? text : "(null)")) {}
    FormatArgument(std::string text) : m_value(std::move(text)) {}
    FormatArgument(std::string_view text) : m_value(std::string(text)) {}

    const int64_t* Integer() const { return std::get_if<int64_t>(&m_value); }
    const double* Real() const { return std::get_if<double>(&m_value); }
    const std::string* Text() const { return std::get_if<std::string>(&m_value); }

private:
    std::variant<int64_t, double, std::string> m_value;
};

// printf-style formatting that checks every conversion against the argument
// actually passed: a conversion with no argument, or with one of another
// kind, is copied as it stands, and %n writes nothing and is copied too.
// Knows flags, width and precision (not "*"), the length modifiers (ignored),
// positions ("%2$s"), %d %i %u %x %X %o %c %e %E %f %F %g %G %a %A %s %@ and %%.
std::string CheckedFormat(std::string_view format, const std::vector<FormatArgument>& arguments);
