#pragma once

#include "Images/NSImageRef.h"

#include <string_view>

// The desktop's icons for files. Each answers a new image (one reference
// for the caller) or null; only the window side implements them.

// The icon of the file or folder at the path.
NSImageRef NSWorkspace_iconForFile(std::string_view path);
// The icon of a kind of file, given by its extension.
NSImageRef NSWorkspace_iconForFileType(std::string_view type);
