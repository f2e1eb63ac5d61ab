#pragma once

// The export's texts: keys of the string tables "Export", "iMovieProject"
// and the application's default table; a missing entry shows its key.

#include <string>
#include <string_view>

std::string Export_text(std::string_view key);
std::string Export_iMovieText(std::string_view key);
std::string Export_mainText(std::string_view key);
