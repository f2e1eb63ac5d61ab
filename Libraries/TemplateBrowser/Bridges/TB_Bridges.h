#pragma once

#include "Dates/TB_Date.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TB_Node;

// The plain functions between the template library's engine and the window
// system: folder listings, workspace icons and date texts here; the
// template window answers the browser and controller functions.

// One folder being listed, one level deep. Entries are examined through
// the folder's own descriptor, never through the process's current folder.
class TB_FolderEnumerator;
using TB_FolderEnumeratorRef = std::unique_ptr<TB_FolderEnumerator, void (*)(TB_FolderEnumerator*)>;

// Null when the folder cannot be opened.
TB_FolderEnumeratorRef TB_Bridges_enumerateFolder(const UT_String& folder);
// The modification date of the listed folder itself.
bool TB_Bridges_folderDate(TB_FolderEnumerator* enumerator, TB_Date* date);
// The next entry's name, empty at the end. Links are followed to the end;
// a broken link or a loop of links is left out. The permission bits are the
// owner's (octal 700) when the entry belongs to this user, else the
// others' (octal 7). With `skipRootNames`, the system folders of the
// "StandartRootNames" list are left out (a listing of "/").
UT_String TB_Bridges_nextFolderEntry(TB_FolderEnumerator* enumerator, TB_Date* date, bool* isFolder, uint64_t* size,
                                     uint32_t* permissions, bool skipRootNames);
// The names of the bundle's "StandartRootNames" list, read once.
const std::vector<std::string>& TB_Bridges_rootNames();

// The date in a calendar format ("%Y-%m-%d %H:%M:%S" and the like, the
// strftime conversions) in the system time zone.
UT_String TB_Bridges_formatDate(const UT_String& format, const TB_Date& date);

// The window's side of the bridge, answered by the template window.
void TB_Controller_synchronizeLocal(void* controller, const char* folder);
void TB_Controller_synchronizeGlobal(void* controller, const char* folder);
TB_Node* TB_Browser_nodeAtDragPoint(void* browser, int x, int y);
TB_Node* TB_Browser_nodeAtPoint(void* browser, int x, int y);
void TB_Browser_selectNodeNamed(void* browser, const UT_String& fileName, bool edit);
void TB_Browser_refreshColumn(void* browser, int column);
