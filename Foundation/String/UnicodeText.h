#pragma once

#include <optional>
#include <string>
#include <string_view>

// Unicode services behind UT_String: UTF-8 checks and conversions, the
// platform's UTF-16 ordering, case mapping and folding (ICU) and the old
// archives' Mac OS Roman text (iconv).
namespace UnicodeText {

bool IsValidUTF8(std::string_view bytes);

// Empty optional when the input is not well-formed (lone surrogates included).
std::optional<std::u16string> ToUTF16(std::string_view utf8);
std::optional<std::string> ToUTF8(std::u16string_view utf16);

// -1, 0 or +1 by UTF-16 code units; a proper prefix orders first. Both texts
// are read as UTF-8; malformed bytes order by their byte value.
int CompareUTF16Order(std::string_view a, std::string_view b);
// The same after full Unicode case folding.
int CompareFolded(std::u16string_view a, std::u16string_view b);

// Full case mapping with the root locale.
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

// Empty optional when a byte has no Unicode mapping.
std::optional<std::string> DecodeMacRoman(std::string_view bytes);

} // namespace UnicodeText
