#pragma once

#include "FileManager/NSFileManagerRef.h"
#include "PropertyList/PlistValue.h"

#include <memory>
#include <string_view>

// The handler the program gives the file manager's copy, move, link and
// remove: after an error it decides whether the operation goes on. Only a
// failed removal of something that is gone anyway (removed by someone else
// meanwhile) lets it go on; every other error stops it, and the operation
// answers false.
//
// The error dictionary holds "Error" (what failed: "Error removing",
// "Error copying", "Error linking", "Error moving") and "Path" (the item).
class FMHandler {
public:
    // A new handler on every call; it lives for one file-manager call.
    static std::unique_ptr<FMHandler> defaultHandler();

    bool fileManagerShouldProceedAfterError(NSFileManagerRef fm, const PlistValue::Dictionary& errorInfo) const;
    // Every path is processed.
    bool fileManagerWillProcessPath(NSFileManagerRef fm, std::string_view path) const;
};
