#pragma once

#include "String/UT_String.h"

// Small name and folder utilities of the template library and the drop
// handling. A "skip" flag is passed by pointer; non-zero means: do not
// probe, succeed.

// Creates every missing folder along the directory part of `path` (the
// last component too when the path ends with "/"). Failures show later,
// when the folders are used.
void UT_CreateDirectories(const UT_String& path);

bool UT_FileExistsWithSuffix(const UT_String& text, const UT_String& suffix);
// "<base> (<n>)" for the first n from `start` such that nothing exists at
// that name + suffix; the suffix is not part of the result.
UT_String UT_MakeNumberedName(const UT_String& base, int start, const UT_String& suffix);
// The path itself when path + suffix is free; otherwise a numbered name
// counted from 2, a number the last component already carries ("Scene
// (7)") being replaced, not continued.
UT_String UT_MakeUniqueName(const UT_String& path, const UT_String& suffix);
// Byte index of `pattern` in `text`, ignoring the case of ASCII letters;
// -1 when absent.
int UT_FindNoCase(const UT_String& text, const UT_String& pattern);

// 0 when skipped or the path exists, else 2.
int UT_CheckExists(const UT_String& path, const int* skip);
// 0 when skipped or writable, 2 when missing, 1 when not writable.
int UT_CheckWritable(const UT_String& path, const int* skip);
// Whether a file can be made in `folder`: 1 at once when skipped; else a
// file of a fresh name is created exclusively there and removed again,
// and the answer is 1. A failure throws CFileException.
int UT_TestCreateFile(const UT_String& folder, const int* skip);
