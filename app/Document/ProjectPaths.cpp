/*
 * Works out document types, project folders, extensions and archive names from paths, compares
 * paths by their canonical form, and judges whether a project folder can be opened and written.
 * Every rule first strips trailing slashes and "/." and takes the last name's extension, so
 * "Walk.zvpd/" and "Walk.zvpd" agree. The access checks walk the tree recursively for the
 * effective user, following a link only at the top.
 */
#include "ProjectPaths.h"

#include "FileManager/NSFileManagerRef.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Links below the top are never followed (a link loop cannot trap the walk)
// and never judged: a dangling link, a link loop, an unreadable drawing or
// a pipe is one drawing that cannot be read, which the open reports, not a
// project that cannot be used.
bool ProjectFoldersSearchable(const std::string& path, bool top)
{
    std::error_code error;
    // At the top a link is followed, so a project folder reached through a link is judged by its
    // target.
    const fs::file_status status = top ? fs::status(path, error) : fs::symlink_status(path, error);
    if (error || !fs::is_directory(status))
        return true;
    // Listing needs read and entering needs search permission; AT_EACCESS checks both for the
    // effective user and group.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
        return false;
    // An error opening or advancing the listing ends the loop, and what was walked so far decides.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (!ProjectFoldersSearchable(it->path().string(), false))
            return false;
    }
    return true;
}

// Saving writes every folder and replaces plain files; links and special
// files are left as they are.
bool ProjectTreeWritable(const std::string& path, bool top)
{
    std::error_code error;
    const fs::file_status status = top ? fs::status(path, error) : fs::symlink_status(path, error);
    // Only folders and plain files are checked for write permission; anything else passes.
    if (error || !(fs::is_directory(status) || fs::is_regular_file(status)))
        return true;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    if (!fs::is_directory(status))
        return true;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (!ProjectTreeWritable(it->path().string(), false))
            return false;
    }
    return true;
}


std::string ProjectExtensionOf(std::string_view path)
{
    const std::string name = fs::path(std::string(path)).filename().string();
    const auto dot = name.rfind('.');
    // A leading dot is part of the name, not an extension: ".zvpd" answers empty, "Walk.Zvpd"
    // answers "Zvpd".
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

bool ProjectEqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first so std::equal never reads past the end of b; characters pass
    // through unsigned char before tolower.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string ProjectWithoutTrailingSlashes(std::string_view path)
{
    std::string text(path);
    for (;;) {
        // Example: "Walk.zvpd/./" loses "/", then "/.", giving "Walk.zvpd"; the size checks keep a
        // lone "/" or "/." as it is.
        if (text.size() > 1 && text.back() == '/')
            text.pop_back();
        else if (text.size() > 2 && text.compare(text.size() - 2, 2, "/.") == 0)
            text.resize(text.size() - 2);
        else
            return text;
    }
}

} // namespace

std::string ProjectPaths_documentTypeForPath(std::string_view path)
{
    return ProjectEqualsIgnoringCase(ProjectExtensionOf(ProjectWithoutTrailingSlashes(path)), kDrawingFileExtension) ? kDrawingDocumentType
                                                                                                  : kProjectDocumentType;
}

std::string ProjectPaths_folderToOpen(std::string_view path, std::string_view type)
{
    const std::string text = ProjectWithoutTrailingSlashes(path);
    const std::string extension = ProjectExtensionOf(text);
    fs::path folder(text);
    // Unlike the type test, extensions here must match exactly, so "Walk.ZVP" opened as a project
    // is taken as the folder itself; a drawing "/P.zvpd/Scene-001/Drawing/Drawing-1.zvd" climbs to
    // "/P.zvpd".
    if (type == kProjectDocumentType) {
        if (extension == kProjectArchiveExtension)
            folder = folder.parent_path();
    } else if (type == kDrawingDocumentType) {
        if (extension == kDrawingFileExtension)
            folder = folder.parent_path().parent_path().parent_path();
    } else {
        return {};
    }
    return folder.string();
}

std::string ProjectPaths_withProjectExtension(std::string_view path)
{
    const std::string text = ProjectWithoutTrailingSlashes(path);
    const std::string extension = ProjectExtensionOf(text);
    if (extension == kProjectFolderExtension)
        return text;
    if (ProjectEqualsIgnoringCase(extension, kProjectFolderExtension))
        return text.substr(0, text.size() - extension.size()) + kProjectFolderExtension;
    // Example: "Walk.ZVPD" becomes "Walk.zvpd" above; "Walk" and "Walk.zvp" become "Walk.zvpd" and
    // "Walk.zvp.zvpd".
    return text + "." + kProjectFolderExtension;
}

std::string ProjectPaths_archiveName(std::string_view folder)
{
    return fs::path(ProjectWithoutTrailingSlashes(folder)).stem().string() + "." + kProjectArchiveExtension;
}

std::string ProjectPaths_canonical(std::string_view path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(ProjectWithoutTrailingSlashes(path)), error);
    if (error)
        absolute = fs::path(std::string(path));
    // Links are resolved in the part of the path that exists; the rest is only normalised.
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error)
        canonical = absolute.lexically_normal();
    // Normalising can leave a trailing separator ("/a/b/.." gives "/a/"), so slashes are stripped
    // once more.
    return ProjectWithoutTrailingSlashes(canonical.lexically_normal().string());
}

bool ProjectPaths_isSameFolder(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    // The same existing item reached by any spelling, hard links included.
    if (fs::equivalent(fs::path(std::string(a)), fs::path(std::string(b)), error) && !error)
        return true;
    return ProjectPaths_canonical(a) == ProjectPaths_canonical(b);
}

bool ProjectPaths_isInside(std::string_view path, std::string_view folder)
{
    if (path.empty() || folder.empty())
        return false;
    const fs::path child(ProjectPaths_canonical(path));
    const fs::path parent(ProjectPaths_canonical(folder));
    auto c = child.begin();
    // Every component of the folder must match in order: "/p/Walk.zvpd/Scene" matches all of
    // "/p/Walk.zvpd" with "Scene" left over, so it is inside.
    for (auto p = parent.begin(); p != parent.end(); ++p, ++c) {
        if (c == child.end() || *c != *p)
            return false;
    }
    // At least one component must remain, so a folder is never inside itself.
    return c != child.end();
}

ProjectAccess ProjectPaths_accessOfFolder(const std::string& folder)
{
    NSFileManagerRef fm = NSFileManagerRef_defaultManager();
    const std::string archive = (fs::path(folder) / ProjectPaths_archiveName(folder)).string();
    // A missing archive does not make the folder unreadable here; only one that exists and cannot
    // be read does.
    if (!ProjectFoldersSearchable(folder, true) ||
        (NSFileManagerRef_fileExistsAtPath(fm, archive) && !NSFileManagerRef_isReadableFileAtPath(fm, archive)))
        return kProjectUnreadable;
    // Readability is settled first, so kProjectReadOnly always means the project can at least be
    // read.
    if (!ProjectTreeWritable(folder, true))
        return kProjectReadOnly;
    return kProjectWritable;
}
