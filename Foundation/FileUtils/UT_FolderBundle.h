#pragma once

#include "String/UT_String.h"

// Project folders shown as one item. Linux file managers have no bundle
// flag, so setting and clearing it do nothing and succeed; a folder counts as
// a package when its extension is "zvpd", the rule of the file panels.
bool UT_SetFolderBundleFlag(const UT_String& folder);
bool UT_ClearFolderBundleFlag(const UT_String& folder);
bool UT_IsPackage(const UT_String& path);
