/*
 * Each function asks the workspace for an icon; the path-based one checks the disk first, so a
 * missing file still gets the generic icon of its extension.
 */
#include "Bridges/TB_BridgeIcons.h"

#include "FileManager/NSFileManagerRef.h"
#include "Workspace/NSWorkspaceIcons.h"

NSImageRef TB_Bridges_iconForFile(const UT_String& path) { return NSWorkspace_iconForFile(path.str()); }

NSImageRef TB_Bridges_iconForFileType(const UT_String& type) { return NSWorkspace_iconForFileType(type.str()); }

NSImageRef TB_Bridges_iconForPath(const UT_String& path)
{
    if (NSFileManagerRef_fileExistsAtPath(NSFileManagerRef_defaultManager(), path.str()))
        return TB_Bridges_iconForFile(path);
    return TB_Bridges_iconForFileType(path.GetPathExtension());
}
