/*
 * Decides from an error dictionary whether a file-manager operation may go on: only an "Error
 * removing" whose path names nothing at all lets it proceed.
 */
#include "FileManager/FMHandler.h"

#include <cerrno>
#include <sys/stat.h>

std::unique_ptr<FMHandler> FMHandler::defaultHandler() { return std::make_unique<FMHandler>(); }

bool FMHandler::fileManagerShouldProceedAfterError(NSFileManagerRef, const PlistValue::Dictionary& errorInfo) const
{
    const auto error = errorInfo.find("Error");
    const std::string* what = error != errorInfo.end() ? error->second.AsString() : nullptr;
    // Missing or non-string keys, and every other kind of error, stop the operation.
    if (!what || *what != "Error removing")
        return false;
    const auto path = errorInfo.find("Path");
    const std::string* item = path != errorInfo.end() ? path->second.AsString() : nullptr;
    if (!item || item->empty())
        return false;
    // Nothing there any more, not even a dangling link.
    struct stat st;
    return ::lstat(item->c_str(), &st) != 0 && errno == ENOENT;
}

bool FMHandler::fileManagerWillProcessPath(NSFileManagerRef, std::string_view) const { return true; }
