#include "Preferences/PreferencesConverter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// A scanner over the text, skipping blanks before each item as the
// platform's text scanner did. Numbers are read in the "C" form.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool ScanFloat(float* value)
    {
        SkipBlanks();
        // strtof_l needs a terminated text and must not read past the view.
        const std::string rest(m_text.substr(m_pos));
        static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        char* end = nullptr;
        const float parsed = ::strtof_l(rest.c_str(), &end, c);
        if (end == rest.c_str() || !IsPlainNumber(rest, end - rest.c_str()))
            return false;
        m_pos += static_cast<std::size_t>(end - rest.c_str());
        *value = parsed;
        return true;
    }

    bool ScanInt(std::int32_t* value)
    {
        SkipBlanks();
        std::size_t pos = m_pos;
        if (pos < m_text.size() && m_text[pos] == '+')
            ++pos;
        std::int32_t parsed = 0;
        const auto [end, ec] = std::from_chars(m_text.data() + pos, m_text.data() + m_text.size(), parsed);
        if (ec == std::errc::invalid_argument)
            return false;
        m_pos = static_cast<std::size_t>(end - m_text.data());
        // Out of range: the nearest integer, as the platform's scanner gave.
        if (ec == std::errc::result_out_of_range)
            parsed = m_text[pos] == '-' ? INT32_MIN : INT32_MAX;
        *value = parsed;
        return true;
    }

    bool ScanString(std::string_view expected)
    {
        SkipBlanks();
        if (!m_text.substr(m_pos).starts_with(expected))
            return false;
        m_pos += expected.size();
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r'))
            ++m_pos;
    }

    // strtof also reads "inf", "nan" and hexadecimal forms, which the
    // platform's scanner did not.
    static bool IsPlainNumber(const std::string& text, std::ptrdiff_t length)
    {
        for (std::ptrdiff_t i = 0; i < length; ++i) {
            const char ch = text[static_cast<std::size_t>(i)];
            if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E'))
                return false;
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::string Fixed6(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.000000");
}

std::string JoinComponents(double red, double green, double blue, double alpha)
{
    return Fixed6(red) + ":" + Fixed6(green) + ":" + Fixed6(blue) + ":" + Fixed6(alpha);
}

// The four components of "r:g:b:a"; the ones the text lacks stay 1.0.
void ScanComponents(std::string_view text, float components[4])
{
    Scanner scanner(text);
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !scanner.ScanString(":"))
            return;
        if (!scanner.ScanFloat(&components[i]))
            return;
    }
}

// A component already multiplied by 255, rounded rather than truncated:
// 185/255 written with six decimals reads back as 184.99994, which must give
// 185 again, or every round trip darkens the colour.
std::uint8_t ByteFromScaled(double scaled)
{
    const double rounded = std::round(scaled);
    if (!(rounded > 0.0))
        return 0;
    return rounded >= 255.0 ? 255 : static_cast<std::uint8_t>(rounded);
}

std::uint8_t ToByte(double component) { return ByteFromScaled(component * 255.0); }

} // namespace

std::string PreferencesConverter_StringFromColor(const PreferencesColor& color)
{
    return JoinComponents(color.red, color.green, color.blue, color.alpha);
}

PreferencesColor PreferencesConverter_ColorFromString(const std::optional<std::string_view>& text)
{
    float components[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (text)
        ScanComponents(*text, components);
    return PreferencesColor{components[0], components[1], components[2], components[3]};
}

std::string PreferencesConverter_StringFromPackedColor(std::uint32_t packed)
{
    const auto component = [packed](int shift) { return ((packed >> shift) & 0xFF) / 255.0; };
    return JoinComponents(component(0), component(8), component(16), component(24));
}

std::uint32_t PreferencesConverter_PackedColorFromString(const std::optional<std::string_view>& text)
{
    float components[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (text)
        ScanComponents(*text, components);
    // The products in single precision, as the components were scanned.
    const auto byte = [&](int i) { return ByteFromScaled(components[i] * 255.0f); };
    return PR_PackColor(byte(0), byte(1), byte(2), byte(3));
}

PreferencesColor PreferencesConverter_ColorFromPackedColor(std::uint32_t packed)
{
    const auto component = [packed](int shift) { return ((packed >> shift) & 0xFF) / 255.0; };
    return PreferencesColor{component(0), component(8), component(16), component(24)};
}

std::uint32_t PreferencesConverter_PackedColorFromColor(const PreferencesColor& color)
{
    return PR_PackColor(ToByte(color.red), ToByte(color.green), ToByte(color.blue), ToByte(color.alpha));
}

std::string PreferencesConverter_StringFromSize(std::int32_t width, std::int32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

PreferencesSize PreferencesConverter_SizeFromString(std::string_view text)
{
    PreferencesSize size;
    Scanner scanner(text);
    if (scanner.ScanInt(&size.width) && scanner.ScanString("x"))
        scanner.ScanInt(&size.height);
    return size;
}
