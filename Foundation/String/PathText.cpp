/*
 * Path operations on plain slash-separated strings. POSIX password lookups and std::filesystem are
 * used only where a home folder or a real location is needed. Most public functions first pass
 * their input through FixSlashes, so results carry no doubled or trailing slash apart from a lone
 * root. Extension handling shares ExtensionDot, and tilde handling shares HomeOf, which prefers
 * $HOME for the current user. Standardizing and ResolvingSymlinks first expand a tilde, then
 * either tidy the path lexically through Components, Join and Lexical or, for an absolute path,
 * ask weakly_canonical for the real location.
 */
#include "String/PathText.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace PathText {
namespace {

// Collapses runs of slashes and drops a trailing slash, keeping a lone root.
std::string FixSlashes(std::string_view path)
{
    // For example, "a//b/" becomes "a/b", and "//" becomes "/".
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// Offset of the point before the extension of a slash-fixed path, or npos:
// a leading point (a hidden file) or a trailing one starts no extension.
size_t ExtensionDot(const std::string& fixed)
{
    // An empty path or a single character such as "/" has no extension.
    if (fixed.size() <= 1)
        return std::string::npos;
    const size_t slash = fixed.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fixed.rfind('.');
    // "dir/.profile" has its dot at the component start, so it has no extension. In "a.b/c" the
    // dot lies in an earlier component. "x.tar.gz" yields the last dot, so the extension is "gz".
    if (dot == std::string::npos || dot < start || dot == start || dot + 1 == fixed.size())
        return std::string::npos;
    return dot;
}

// A null user means the current user. Only that case consults $HOME, and an empty $HOME falls
// through to the password database.
std::string HomeOf(const char* user)
{
    if (!user) {
        const char* home = std::getenv("HOME");
        if (home && *home)
            return home;
    }
    // sysconf may report no limit as -1, so 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    const int error = user ? getpwnam_r(user, &entry, buffer.data(), buffer.size(), &found)
                           : getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // An empty result means no home was found, and every caller treats it that way.
    if (error != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// The views point into path, which must outlive the result. The loop runs to size inclusive so the
// part after the last slash is read. Empty parts and "." are dropped, so "/a//./b/" gives {"a",
// "b"}.
std::vector<std::string_view> Components(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(at, slash - at);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        at = slash + 1;
    }
    return parts;
}

std::string Join(bool absolute, const std::vector<std::string_view>& parts)
{
    // An absolute path with no parts joins to "/".
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    return out;
}

// Drops "." and empty components; ".." is resolved only when asked.
std::string Lexical(std::string_view path, bool resolveParents)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    for (std::string_view part : Components(path)) {
        // A ".." with nothing left to pop is dropped. "/../a" becomes "/a", and a relative "../a"
        // becomes "a".
        if (resolveParents && part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // A relative path with no parts, such as "." or "./", keeps its slash-fixed form ".". An empty
    // path stays empty.
    if (parts.empty() && !absolute)
        return FixSlashes(path);
    return Join(absolute, parts);
}

bool HasParentReference(std::string_view path)
{
    for (std::string_view part : Components(path))
        if (part == "..")
            return true;
    return false;
}

} // namespace

// A leading '~' also counts as absolute, because it expands to one.
bool IsAbsolute(std::string_view path) { return !path.empty() && (path.front() == '/' || path.front() == '~'); }

// "/" stays "/", and "a/b/" gives "b".
std::string LastComponent(std::string_view path)
{
    const std::string fixed = FixSlashes(path);
    if (fixed.size() <= 1)
        return fixed;
    const size_t slash = fixed.rfind('/');
    return slash == std::string::npos ? fixed : fixed.substr(slash + 1);
}

// "/a" gives "/", "a" gives "", and "a/b/" gives "a".
std::string DeletingLastComponent(std::string_view path)
{
    const std::string fixed = FixSlashes(path);
    if (fixed.empty() || fixed == "/")
        return fixed;
    const size_t slash = fixed.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : fixed.substr(0, slash);
}

std::string AppendingComponent(std::string_view path, std::string_view component)
{
    // An empty side returns the other side tidied. "a/" joined with "/b" gives "a///b", which
    // FixSlashes turns into "a/b".
    if (path.empty())
        return FixSlashes(component);
    if (component.empty())
        return FixSlashes(path);
    return FixSlashes(std::string(path) + "/" + std::string(component));
}

std::string Extension(std::string_view path)
{
    const std::string fixed = FixSlashes(path);
    const size_t dot = ExtensionDot(fixed);
    return dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
}

std::string DeletingExtension(std::string_view path)
{
    const std::string fixed = FixSlashes(path);
    const size_t dot = ExtensionDot(fixed);
    return dot == std::string::npos ? fixed : fixed.substr(0, dot);
}

std::optional<std::string> AppendingExtension(std::string_view path, std::string_view extension)
{
    // The trailing slash goes first, so "a/" with "txt" gives "a.txt". An empty extension still
    // adds the dot, giving "a.".
    const std::string fixed = FixSlashes(path);
    if (fixed.empty() || fixed == "/" || (!extension.empty() && extension.front() == '/'))
        return std::nullopt;
    return FixSlashes(fixed + "." + std::string(extension));
}

std::string AbbreviatingTilde(std::string_view path)
{
    const std::string fixed = FixSlashes(path);
    const std::string home = FixSlashes(HomeOf(nullptr));
    // A home of "/" is refused, since every absolute path would match it.
    if (fixed.empty() || home.empty() || home == "/")
        return fixed;
    if (fixed == home)
        return "~";
    // A slash must follow the home prefix. With home "/home/u", "/home/u/x" becomes "~/x", but
    // "/home/u2" is left unchanged.
    if (fixed.size() > home.size() && fixed.compare(0, home.size(), home) == 0 && fixed[home.size()] == '/')
        return std::string("~").append(fixed, home.size());
    return fixed;
}

// Only a leading '~' is expanded. "~/x" uses the current user, "~name/x" looks up name, and an
// unknown user leaves the path unchanged and untidied.
std::string ExpandingTilde(std::string_view path)
{
    if (path.empty() || path.front() != '~')
        return std::string(path);
    size_t end = path.find('/');
    if (end == std::string_view::npos)
        end = path.size();
    const std::string user(path.substr(1, end - 1));
    const std::string home = HomeOf(user.empty() ? nullptr : user.c_str());
    if (home.empty())
        return std::string(path);
    // With home "/home/u", "~/x" becomes "/home/u" + "/x", which is "/home/u/x".
    return FixSlashes(home + std::string(path.substr(end)));
}

std::string Standardizing(std::string_view path)
{
    const std::string expanded = ExpandingTilde(path);
    if (expanded.empty())
        return expanded;
    // ".." of an absolute path means the real parent, past symbolic links.
    if (expanded.front() == '/' && HasParentReference(expanded))
        return ResolvingSymlinks(expanded);
    // Parents are not resolved here, so a relative path keeps its ".." parts.
    return Lexical(expanded, false);
}

// Relative paths are only tidied lexically. For absolute ones, weakly_canonical resolves the
// existing prefix, and the final Lexical pass removes any ".." still left. If the lookup fails,
// ".." is resolved textually.
std::string ResolvingSymlinks(std::string_view path)
{
    const std::string expanded = ExpandingTilde(path);
    if (expanded.empty() || expanded.front() != '/')
        return Lexical(expanded, false);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(expanded, error);
    if (error)
        return Lexical(expanded, true);
    return Lexical(resolved.string(), true);
}

} // namespace PathText
