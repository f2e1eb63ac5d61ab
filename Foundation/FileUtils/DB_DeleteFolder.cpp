/*
 * A folder is deleted through the shared file manager. On failure, a message key and the path go
 * to a process-wide reporter that callers install, and a null reporter turns reporting off.
 */
#include "FileUtils/DB_DeleteFolder.h"

#include "FileManager/NSFileManagerRef.h"

namespace {

DB_FileErrorReporter gReporter = nullptr;

} // namespace

void DB_SetFileErrorReporter(DB_FileErrorReporter reporter) { gReporter = reporter; }

DB_FileErrorReporter DB_GetFileErrorReporter() { return gReporter; }

int DB_DeleteFolder(const UT_String& path)
{
    const auto fm = NSFileManagerRef_defaultManager();
    // A path that is not a folder, or that is missing, counts as success, so nothing is reported.
    if (!NSFileManagerRef_isDirectory(fm, path.str()) || NSFileManagerRef_removeFileAtPath(fm, path.str()))
        return 1;
    if (gReporter) {
        const bool writable = NSFileManagerRef_isWritableFileAtPath(fm, path.str());
        gReporter(writable ? "DB_UNABLE_TO_REMOVE_FOLDER" : "DB_FILE_IS_READ_ONLY", path);
    }
    return 0;
}
