#pragma once

#include <optional>
#include <string>
#include <string_view>

// File URLs as the user defaults keep folder locations ("file:///a%20b/").

// The URL of an absolute path (a relative one is taken from the working
// folder), percent-encoded; empty for an empty path.
std::optional<std::string> FileURLText_FromPath(std::string_view path);
// The decoded path of a URL text: after the scheme and the host when there
// are any; a text without a scheme is a path already.
std::string FileURLText_Path(std::string_view url);
