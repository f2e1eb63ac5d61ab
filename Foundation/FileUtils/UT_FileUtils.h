#pragma once

#include "FileUtils/FileUtils.h"
#include "String/UT_String.h"

// The file utilities for the engine, on UT_Strings; each calls the
// FileUtils_ function of the same role (FileUtils.h).

UT_String UT_GetExtension(const UT_String& path);
UT_String UT_GetFileTitle(const UT_String& path, bool keepExtension);
UT_String UT_GetDirectory(const UT_String& path);
UT_String UT_ReplaceExtension(const UT_String& path, const UT_String& extension);
UT_String UT_AddTrailingSlash(const UT_String& path);
bool UT_FileExists(const UT_String& path);
// Something (a dangling link too) stands at the folder path followed by the
// name.
bool UT_FileExistsInFolder(const UT_String& folder, const UT_String& name);
// Creates every missing folder along the path from the root; the last
// component is a folder only when the path ends with "/". Failures are
// not reported.
void UT_CreateFolders(const UT_String& path);
bool UT_DeleteFile(const UT_String& path);
// `folder` null: the private temporary folder.
UT_String UT_MakeTempFilePath(const UT_String& templatePath, const UT_String* folder, bool create);
UT_String UT_MakeTempFolder();
int UT_MakeFSRef(const UT_String& path, FSRef* ref);
// Creates (or empties) the file, then makes its reference; the first
// non-zero status.
int UT_CreateFileFSRef(const UT_String& path, FSRef* ref);
// Never overwrites: false when the source is missing or the destination
// exists; otherwise the result of the copy or move.
bool UT_CopyFile(const UT_String& destination, const UT_String& source, bool move);
// 0 when `skip` is set (the disk is not looked at) or the path can be
// written by this user, 1 when it exists but cannot be written, 2 when
// nothing is there (a link to nothing counts as nothing). Writable means
// the permission bits of the user's class allow writing and the system
// agrees, so a file marked read-only stays read-only for the superuser too.
int UT_CheckFileAccess(const UT_String& path, bool skip);
// True when `skip` is set or a new file can be made in the folder. The
// check makes a file no other program can see or open (or, where the file
// system cannot, a uniquely named hidden file made exclusively) and removes
// it at once: nothing of the folder is opened, changed or left behind.
bool UT_CanCreateInFolder(const UT_String& folder, bool skip);
// At most 1024 bytes, not empty, none of \ / : * ? " < > | and ".".
bool UT_IsValidFileName(const char* name);
