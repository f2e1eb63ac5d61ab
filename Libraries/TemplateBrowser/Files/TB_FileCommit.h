#pragma once

#include "String/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How the library puts files into the user's folders at a commit. A name
// in those folders may hold a file the library does not show (hidden, of
// an unknown kind, or differing only in letter case), so nothing here ever
// replaces, truncates or deletes a file it did not write.

enum class TB_FileStep { kCreate, kWrite, kFlush, kMove };

// Tests make a step fail: the hook answers an errno for the step at that
// path, or 0 to let it run. Returns the previous hook.
using TB_FileFaultHook = std::function<int(TB_FileStep step, const std::string& path)>;
TB_FileFaultHook TB_SetFileFaultHook(TB_FileFaultHook hook);

// Writes the bytes as a new file at `path`: into an exclusively created
// temporary file of the same folder, flushed to disk, then linked into
// place only when the name is free. Whatever fails, the temporary file is
// removed and nothing stands at `path` that was not there. 0, or the errno
// (EEXIST when the name is taken).
int TB_WriteNewFile(const UT_String& path, const uint8_t* bytes, size_t size);

// Moves a file or folder to a free name: 0, or the errno.
int TB_MoveToFreeName(const UT_String& from, const UT_String& to);

// Whether the file at `path` holds exactly these bytes.
bool TB_FileHolds(const UT_String& path, const uint8_t* bytes, size_t size);

// Removes the folder at `path` only when it is empty; a symbolic link is
// removed as a link, never followed. 0 (also when nothing is there), or
// the errno (ENOTEMPTY when it still holds anything).
int TB_RemoveEmptyFolder(const UT_String& path);

// Whether `path` itself is a symbolic link (not followed).
bool TB_IsSymbolicLink(const UT_String& path);
