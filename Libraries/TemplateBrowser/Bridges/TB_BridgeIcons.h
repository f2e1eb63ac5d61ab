#pragma once

#include "Images/NSImageRef.h"
#include "String/UT_String.h"

// The desktop's icons as the template library asks for them; each answers
// a new image the caller releases, or null.
NSImageRef TB_Bridges_iconForFile(const UT_String& path);
NSImageRef TB_Bridges_iconForFileType(const UT_String& type);
// The file's icon when something is there, else the icon of the path's
// extension.
NSImageRef TB_Bridges_iconForPath(const UT_String& path);
