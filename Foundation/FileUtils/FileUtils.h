#pragma once

#include <optional>
#include <string>
#include <string_view>

// File utilities on platform texts (UTF-8 paths). Failures are results:
// false, none, the empty text, -1 or a non-zero status; nothing throws.
// Copy, move and remove go through the file manager's shared rules (a
// failed removal stops unless the path is gone anyway).

// A located file-system item: its path as it was found.
struct FSRef {
    std::string path;
};

// Path texts. Trailing slashes are ignored, a name that begins with a dot
// and has no other dot has no extension.
std::string FileUtils_GetPathExtension(std::string_view path);
std::string FileUtils_GetLastPathComponent(std::string_view path, bool keepExtension);
std::string FileUtils_DeleteLastPathComponent(std::string_view path);
std::string FileUtils_ReplacePathExtension(std::string_view path, std::string_view extension);
std::string FileUtils_AddTrailingSlash(std::string_view path);
// "~" expanded, "." and ".." folded away by text.
std::string FileUtils_StandardizePath(std::string_view path);

bool FileUtils_FileExists(std::string_view path);

// The newest file of the folder (not of its sub-folders) with exactly this
// extension, dot-files left out; a later entry wins a tie.
std::optional<std::string> FileUtils_FindNewestFile(std::string_view folder, std::string_view extension);
// Removes every file of the folder but the one named; sub-folders stay.
void FileUtils_RemoveFilesExcept(std::string_view folder, std::string_view name);

// A free name "zvq<n>.<extension of templatePath>" in `folder` (the
// private temporary folder when none), n counting up from the seconds
// since 1 January 2001. With `create`, the file is made empty with an
// exclusive create, so two callers never get the same name. "" on failure.
std::string FileUtils_MakeTempFilePath(std::string_view templatePath, std::optional<std::string_view> folder, bool create);
// A new folder "ZvqDir<n>" in the private temporary folder; "" on failure.
std::string FileUtils_MakeTempFolder();

bool FileUtils_CopyOrMovePath(std::string_view destination, std::string_view source, bool move);
bool FileUtils_RemovePath(std::string_view path);
// Creates an empty file, replacing one that is there: 0, or -1.
int FileUtils_CreateEmptyFile(std::string_view path);
// The permission bits for a file (or, with `folder`, a folder) written to
// take the place of `target`: the target's own when it is there, else what
// the user's umask leaves of 0666 (0777), as a plain creation gives. For
// writers that make their file under a scratch name first (mkstemp gives
// 0600, mkdtemp 0700).
unsigned FileUtils_ModeForReplacing(std::string_view target, bool folder);
// 0 and the reference of an existing item, or the errno of the failure.
int FileUtils_MakeFSRef(std::string_view path, FSRef* ref);

// At most 1024 UTF-16 units, none of \ / : * ? " < > | and "."; an empty
// name passes.
bool FileUtils_IsValidFileName(std::string_view name);

// Aliases are symbolic links. `isFolder` (when given) tells whether the
// item itself is a folder. False when the item cannot be examined.
bool FileUtils_IsAliasFile(std::string_view path, bool* isFolder);
// Follows a chain of links to an existing item; a path that is not a link
// resolves to itself. None when the chain is broken, loops or the result
// does not fit 2048 bytes.
std::optional<std::string> FileUtils_ResolveAlias(std::string_view path);

// A package is a folder with the extension "zvpd". Linux keeps no package
// bit, so setting or clearing it only checks that the path is a folder.
bool FileUtils_SetPackageFlag(std::string_view folder);
bool FileUtils_ClearPackageFlag(std::string_view folder);
bool FileUtils_IsPackage(std::string_view folder);
