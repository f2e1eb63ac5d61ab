#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648 alphabet, '=' padding), as property lists hold
// their data.

// Encodes `bytes`, breaking lines every `lineLength` characters (0: one line).
std::string Base64_Encode(const std::uint8_t* bytes, std::size_t size, std::size_t lineLength = 0);

// Decodes `text`, skipping ASCII white space; padding may be left out.
// Empty when the text holds any other character, '=' before the end, or a
// length no encoder makes.
std::optional<std::vector<std::uint8_t>> Base64_Decode(std::string_view text);
