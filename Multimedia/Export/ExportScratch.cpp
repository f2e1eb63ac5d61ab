/*
 * Creates hidden scratch files and folders beside a target, swaps them in by rename, and removes
 * them. Names come from one template, filled in by mkstemps or mkdtemp. The new entry gets the
 * mode that FileUtils_ModeForReplacing gives for the target. Because the scratch entry sits in the
 * target's own folder, the renames in ExportScratch_replace stay within one folder.
 */
#include "Export/ExportScratch.h"

#include "FileUtils/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string ExportScratchTemplate(const fs::path& target, const std::string& extension)
{
    // For a target of /a/movie.mov this gives /a/.movie-XXXXXX.mov, and for a folder target with
    // no extension it gives /a/.movie-XXXXXX.
    return (target.parent_path() / ("." + target.stem().string() + "-XXXXXX" + extension)).string();
}

} // namespace

std::string ExportScratch_newFileBeside(const std::string& target)
{
    const fs::path path(target);
    const std::string extension = path.extension().string();
    std::string name = ExportScratchTemplate(path, extension);
    // The suffix length (4 for ".mov") tells mkstemps to keep the extension, so only the six X's
    // are replaced.
    const int fd = mkstemps(name.data(), int(extension.size()));
    if (fd < 0)
        return {};
    // The mode is set through the open descriptor before the descriptor is closed.
    fchmod(fd, mode_t(FileUtils_ModeForReplacing(target, false)));
    close(fd);
    return name;
}

std::string ExportScratch_newFolderBeside(const std::string& target)
{
    std::string name = ExportScratchTemplate(fs::path(target), std::string());
    if (!mkdtemp(name.data()))
        return {};
    chmod(name.c_str(), mode_t(FileUtils_ModeForReplacing(target, true)));
    return name;
}

bool ExportScratch_replace(const std::string& written, const std::string& target)
{
    std::error_code error;
    // A missing target, or one that is not a folder, takes a single rename that replaces any file
    // already there.
    if (!fs::is_directory(target, error))
        return std::rename(written.c_str(), target.c_str()) == 0;
    // A folder cannot be renamed over one that has contents: the old one
    // steps aside first and goes only once the new one is in place.
    const std::string aside = ExportScratch_newFolderBeside(target);
    if (aside.empty())
        return false;
    // The old folder moves inside the aside folder, so removing aside also removes it.
    const std::string old = aside + "/old";
    if (std::rename(target.c_str(), old.c_str()) != 0) {
        ExportScratch_remove(aside);
        return false;
    }
    if (std::rename(written.c_str(), target.c_str()) != 0) {
        // Puts the old folder back before clearing aside, so a failed swap leaves the target as it
        // was.
        std::rename(old.c_str(), target.c_str());
        ExportScratch_remove(aside);
        return false;
    }
    ExportScratch_remove(aside);
    return true;
}

void ExportScratch_remove(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool ExportScratch_isEmptyFile(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a final link, so a link to an empty file answers false.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}
