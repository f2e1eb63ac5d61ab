#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text forms in which the preferences keep colours and sizes in the
// user defaults, shared with the preferences window.
//
// A colour is "r:g:b:a", each component between 0 and 1 with six decimals
// (always with a "."). A packed colour is 0xAABBGGRR: red in the low byte.

// A colour as the window's colour wells hand it over, in device RGB.
struct PreferencesColor {
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double alpha = 1.0;
};

struct PreferencesSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

constexpr std::uint32_t PR_PackColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
{
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(alpha) << 24;
}

std::string PreferencesConverter_StringFromColor(const PreferencesColor& color);
// Components the text lacks stay 1.0; no text at all gives opaque white.
PreferencesColor PreferencesConverter_ColorFromString(const std::optional<std::string_view>& text);

std::string PreferencesConverter_StringFromPackedColor(std::uint32_t packed);
// Each component times 255, rounded to the nearest byte (so that what
// StringFromPackedColor wrote reads back unchanged) and kept within 0..255.
std::uint32_t PreferencesConverter_PackedColorFromString(const std::optional<std::string_view>& text);
PreferencesColor PreferencesConverter_ColorFromPackedColor(std::uint32_t packed);
std::uint32_t PreferencesConverter_PackedColorFromColor(const PreferencesColor& color);

// "320 x 240".
std::string PreferencesConverter_StringFromSize(std::int32_t width, std::int32_t height);
// An integer, "x", an integer, blanks around them skipped; scanning stops at
// the first part that does not match and keeps what it read (0 otherwise).
PreferencesSize PreferencesConverter_SizeFromString(std::string_view text);
