#pragma once

#include "String/UT_String.h"

// Removal of a project's folder, reporting a failure both by its result
// and as an error line.

// Receives one failure: the key of its localized message ("%@" stands for
// the path) and the path. The project storage points it at its current
// error list while a save or open runs; none is set otherwise.
using DB_FileErrorReporter = void (*)(const char* key, const UT_String& path);
void DB_SetFileErrorReporter(DB_FileErrorReporter reporter);
DB_FileErrorReporter DB_GetFileErrorReporter();

// 1 when the path is not a folder or the folder and all it holds are
// removed; otherwise reports "DB_FILE_IS_READ_ONLY" (the folder cannot be
// written) or "DB_UNABLE_TO_REMOVE_FOLDER" and returns 0.
int DB_DeleteFolder(const UT_String& path);
