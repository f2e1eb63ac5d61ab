/*
 * Explains why a drawing file cannot be read, turning the errno left by lstat, stat, open or fstat
 * into one localized line that names the path. DB_DrawingFileProblem inspects the path without
 * reading any bytes. DB_DrawingFileFailure prefers that diagnosis to a caught exception's text.
 * DB_UnreadableDrawingFiles walks every scene and level of a set and runs the check on each
 * unloaded drawing file.
 */
#include "Storage/DB_DrawingFileCheck.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CFileException.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Shared/AS_CommonDrawingLevel.h"
#include "Storage/DB_ErrorList.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

UT_String DrawingFileCheckLine(const char* key, const UT_String& path) { return DB_LocalizedMessage(key, path); }

UT_String DrawingFileCheckErrorLine(const UT_String& path, int error)
{
    // A missing entry anywhere on the path, including a component that is not a folder, counts as
    // not found; only errors other than these four carry the system's own text.
    if (error == ENOENT || error == ENOTDIR)
        return DrawingFileCheckLine("DB_FILE_NOT_FOUND", path);
    if (error == EACCES || error == EPERM)
        return DrawingFileCheckLine("DB_FILE_ACCESS_DENIED", path);
    const std::string cause = CFileException::ErrorText(error);
    return DB_LocalizedMessage("DB_CANNOT_READ_FILE", path, UT_String(std::string_view(cause)));
}

// What a link at the path leads to, when it leads nowhere readable.
std::optional<UT_String> DrawingFileCheckLink(const UT_String& path)
{
    struct stat target;
    // Reached only for a link: stat follows it, so success means the target exists and the open
    // below judges the target itself.
    if (::stat(path.c_str(), &target) == 0)
        return std::nullopt;
    // ELOOP means the chain of links never ends; ENOENT means the last target is absent.
    if (errno == ELOOP)
        return DrawingFileCheckLine("DB_FILE_LINK_LOOP", path);
    if (errno == ENOENT)
        return DrawingFileCheckLine("DB_FILE_DANGLING_LINK", path);
    return DrawingFileCheckErrorLine(path, errno);
}

} // namespace

std::optional<UT_String> DB_DrawingFileProblem(const UT_String& path)
{
    struct stat item;
    // lstat looks at a link itself rather than its target, so a dangling link can be told apart
    // from a missing file.
    if (::lstat(path.c_str(), &item) != 0)
        return DrawingFileCheckErrorLine(path, errno);
    if (S_ISLNK(item.st_mode)) {
        if (auto problem = DrawingFileCheckLink(path))
            return problem;
    }
    // Opened without blocking, so that a pipe is found out rather than
    // waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DrawingFileCheckErrorLine(path, errno);
    struct stat opened;
    const bool known = ::fstat(fd, &opened) == 0;
    // errno is copied before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    if (!known)
        return DrawingFileCheckErrorLine(path, error);
    // A folder opens read-only without error, so only its mode gives it away.
    if (S_ISDIR(opened.st_mode))
        return DrawingFileCheckLine("DB_FILE_IS_FOLDER", path);
    // Anything else that is not a plain file, such as a pipe or a device, is named as such.
    if (!S_ISREG(opened.st_mode))
        return DrawingFileCheckLine("DB_FILE_NOT_PLAIN", path);
    return std::nullopt;
}

UT_String DB_DrawingFileFailure(const UT_String& path, const CFileException& error)
{
    // The state on disk gives a more specific cause than the exception; a file removed after the
    // read began, for example, gives "DB_FILE_NOT_FOUND".
    if (auto problem = DB_DrawingFileProblem(path))
        return *problem;
    return DB_LocalizedMessage("DB_CANNOT_READ_FILE", path, UT_String(error.what()));
}

std::vector<UT_String> DB_UnreadableDrawingFiles(const CAnimationSetObj& set)
{
    std::vector<UT_String> lines;
    std::set<const AS_CommonDrawingLevel*> seen;
    for (int32_t index = 0; index < set.GetSceneCount(); ++index) {
        const CDopeSheetObj* scene = set.GetSceneAt(index);
        // A null scene skips the inner loop.
        for (int32_t entry = 0; scene && entry < scene->GetLevelCount(); ++entry) {
            // A level that is not a drawing level casts to null and is skipped below.
            const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevelAtEntry(entry));
            AS_CommonDrawingLevel* shared = level ? level->GetSharedData() : nullptr;
            // Clones share their drawings: each file is looked at once.
            if (scene->IsLevelRemoved(entry) || !shared || !seen.insert(shared).second)
                continue;
            for (const auto& [key, drawing] : shared->GetDrawings()) {
                // A drawing with no file, or one already in memory, needs nothing more from the
                // disk.
                if (!drawing.HasFile() || drawing.IsLoaded())
                    continue;
                if (auto problem = DB_DrawingFileProblem(shared->GetDrawingPath(drawing.GetFileName())))
                    lines.push_back(*problem);
            }
        }
    }
    return lines;
}
