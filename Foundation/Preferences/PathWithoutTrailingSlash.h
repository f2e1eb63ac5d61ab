#pragma once

#include <string>
#include <string_view>

// The path without its last "/" when it is longer than one character and
// ends in one; otherwise the path itself (so "/" stays "/").
inline std::string PathWithoutTrailingSlash(std::string_view path)
{
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}
