#pragma once

#include "String/UT_String.h"

#include <cstdarg>
#include <string>

// Plain functions over the platform's text services: the bundle's string
// tables, path operations and formatting. UT_String builds on them.

// Text of a UTF-8 key in the default string table; a missing key yields the
// key itself, a null key the empty string.
UT_String CString_localizedString(const char* key);
// The same in the named table (null: the default table).
UT_String CString_localizedStringFromTable(const char* key, const char* table);

bool CString_isAbsolutePath(const UT_String& path);
UT_String CString_lastPathComponent(const UT_String& path);
UT_String CString_deleteLastPathComponent(const UT_String& path);
UT_String CString_appendPathComponent(const UT_String& path, const UT_String& component);
UT_String CString_pathExtension(const UT_String& path);
UT_String CString_deletePathExtension(const UT_String& path);
// Empty for an empty path, the root, or an extension starting with a slash.
UT_String CString_appendPathExtension(const UT_String& path, const UT_String& extension);
UT_String CString_abbreviateTildeInPath(const UT_String& path);
UT_String CString_expandTildeInPath(const UT_String& path);
UT_String CString_standardizePath(const UT_String& path);
UT_String CString_resolveSymlinksInPath(const UT_String& path);
std::string CString_fileSystemRepresentation(const UT_String& path);

// The text of a format and its arguments (String/TextFormat.h).
UT_String CString_formattedString(const UT_String& format, va_list args);
