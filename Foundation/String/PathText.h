#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path rules of Foundation's NSString path methods, on UTF-8 paths.
// Results have no doubled slashes and no trailing slash (except the root).
namespace PathText {

bool IsAbsolute(std::string_view path);
std::string LastComponent(std::string_view path);
std::string DeletingLastComponent(std::string_view path);
std::string AppendingComponent(std::string_view path, std::string_view component);
std::string Extension(std::string_view path);
std::string DeletingExtension(std::string_view path);
// None for an empty path, the root, or an extension that starts with a slash.
std::optional<std::string> AppendingExtension(std::string_view path, std::string_view extension);
// The home folder is $HOME, or the password database's entry when unset.
std::string AbbreviatingTilde(std::string_view path);
std::string ExpandingTilde(std::string_view path);
std::string Standardizing(std::string_view path);
std::string ResolvingSymlinks(std::string_view path);

} // namespace PathText
