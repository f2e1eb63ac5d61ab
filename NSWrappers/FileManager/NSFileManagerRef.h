#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shared file manager: plain functions over std::filesystem and POSIX.
// Paths are UTF-8 texts. Failures are results (false, empty, -1), never
// exceptions.
//
// Copy, move, link and remove ask a new FMHandler (FMHandler.h) after each
// error: they go on only when the error was a failed removal of a path
// that no longer exists; any other error stops them.

struct NSFileManager;
using NSFileManagerRef = NSFileManager*;

using NSFileDate = std::chrono::system_clock::time_point;

// The process's one file manager (an opaque handle; the functions below
// do not look at it).
NSFileManagerRef NSFileManagerRef_defaultManager();

std::string NSFileManagerRef_currentDirectoryPath(NSFileManagerRef fm);
bool NSFileManagerRef_changeCurrentDirectoryPath(NSFileManagerRef fm, std::string_view path);

// Symbolic links are followed: a dangling link does not exist.
bool NSFileManagerRef_fileExistsAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isDirectory(NSFileManagerRef fm, std::string_view path);

// Permission tests of this one item for the effective user. An item is
// deletable when its folder may be written and searched (and, in a sticky
// folder, when the user owns the item or the folder).
bool NSFileManagerRef_isReadableFileAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isWritableFileAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isExecutableFileAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isDeletableFileAtPath(NSFileManagerRef fm, std::string_view path);

// Same bytes, or for folders the same names holding equal contents.
bool NSFileManagerRef_contentsEqualAtPath(NSFileManagerRef fm, std::string_view path, std::string_view otherPath);

// None of these replaces an existing destination. A move across file
// systems copies, then removes the source; it fails when the removal
// stops, leaving both copies.
bool NSFileManagerRef_linkPath(NSFileManagerRef fm, std::string_view source, std::string_view destination);
bool NSFileManagerRef_copyPath(NSFileManagerRef fm, std::string_view source, std::string_view destination);
bool NSFileManagerRef_movePath(NSFileManagerRef fm, std::string_view source, std::string_view destination);

// Removes a file, a link or a folder with all it holds.
bool NSFileManagerRef_removeFileAtPath(NSFileManagerRef fm, std::string_view path);

// True when a folder is there already, false when a file is; otherwise
// creates the one folder (its parent must exist).
bool NSFileManagerRef_createDirectoryAtPath(NSFileManagerRef fm, std::string_view path);
// Creates an empty file, replacing a file that is there.
bool NSFileManagerRef_createFileAtPath(NSFileManagerRef fm, std::string_view path);

std::optional<std::vector<std::uint8_t>> NSFileManagerRef_contentsAtPath(NSFileManagerRef fm, std::string_view path);

// The target text of a symbolic link, empty when the path is not one.
std::string NSFileManagerRef_pathContentOfSymbolicLinkAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_createSymbolicLinkAtPath(NSFileManagerRef fm, std::string_view path, std::string_view target);

// Of the item itself (links are not followed); none / 0 when missing.
std::optional<NSFileDate> NSFileManagerRef_fileModificationDate(NSFileManagerRef fm, std::string_view path);
std::uint64_t NSFileManagerRef_fileSize(NSFileManagerRef fm, std::string_view path);

// Linux paths are UTF-8 bytes already; these only copy.
std::string NSFileManagerRef_fileSystemRepresentation(NSFileManagerRef fm, std::string_view path);
std::string NSFileManagerRef_stringWithFileSystemRepresentation(NSFileManagerRef fm, const char* bytes, std::size_t length);

// Bytes free for this user on the volume of the path; -1 when unknown.
std::int64_t NSFileManagerRef_freeSpace(NSFileManagerRef fm, std::string_view path);

// Whether the item, and for a folder everything below it, could be
// deleted. A missing path answers true. On false, `failingPath` (when
// given) receives the first item of a depth-first walk that failed: the
// deepest one, not the folder that holds it. It is cleared otherwise.
bool NSFileManagerRef_isRecursivelyDeletable(NSFileManagerRef fm, std::string_view path, std::string* failingPath);
bool NSFileManagerRef_isRecursivelyDeletableFileAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isRecursivelyReadableFileAtPath(NSFileManagerRef fm, std::string_view path);
bool NSFileManagerRef_isRecursivelyWritableFileAtPath(NSFileManagerRef fm, std::string_view path);
