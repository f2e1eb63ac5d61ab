/*
 * Feeds a property-list array of cursor entries to the cursor registry, one entry per callback,
 * walking it with a file-wide index. It releases the cursors again on unload. Standard ids map to
 * the shared system cursors, and any other id gets a cursor made from the entry's named image.
 */
#include "Shell/CursorList.h"

#include "Bundle/NSBundleRef.h"
#include "Cursors/CursorRegistry.h"
#include "Objects/NSObjectRef.h"

namespace {

size_t g_position = 0;

std::int64_t IntegerIn(const PlistValue& entry, std::string_view key)
{
    // A key that yields no integer reads as 0, so a hot spot without x and y sits at the image's
    // corner.
    return static_cast<std::int64_t>(entry.FindInteger(key).value_or(0));
}

NSCursorRef CursorFromImage(const PlistValue& entry)
{
    const PlistValue* name = entry.Find("name");
    if (!name || !name->AsString())
        return nullptr;
    // Tried in this order; the first extension that names a bundle resource wins.
    for (const char* extension : {"png", "tiff", "xpm"}) {
        const std::filesystem::path path = NSBundle_pathForResource(*name->AsString(), extension);
        if (!path.empty()) {
            return NSCursorRef_cursorWithImageFile(path.c_str(), static_cast<int>(IntegerIn(entry, "x")),
                                                   static_cast<int>(IntegerIn(entry, "y")));
        }
    }
    return nullptr;
}

} // namespace

int nextCursorFromList(NSCursor** cursor, std::uint32_t* id, void* context)
{
    const auto& list = *static_cast<const PlistValue::Array*>(context);
    if (g_position >= list.size()) {
        g_position = 0;
        return 0;
    }
    const PlistValue& entry = list[g_position++];
    const auto cursorID = static_cast<std::uint32_t>(IntegerIn(entry, "id"));
    *id = cursorID;
    // The shared cursors are retained so that the release in releaseListCursor at unload leaves
    // them their own reference.
    if (cursorID == kNSCursorArrowID)
        *cursor = static_cast<NSCursorRef>(NSObjectRef_retain(NSCursorRef_arrowCursor()));
    else if (cursorID == kNSCursorIBeamID)
        *cursor = static_cast<NSCursorRef>(NSObjectRef_retain(NSCursorRef_IBeamCursor()));
    else if (NSCursorRef resize = NSCursorRef_resizeCursor(cursorID))
        *cursor = static_cast<NSCursorRef>(NSObjectRef_retain(resize));
    else
        *cursor = CursorFromImage(entry);
    return 1;
}

void releaseListCursor(NSCursor* cursor, std::uint32_t, void*)
{
    if (cursor)
        NSObjectRef_release(cursor);
}

void CursorList_load(const PlistValue::Array& list)
{
    // Restarts the walk even if an earlier one stopped partway.
    g_position = 0;
    NSCursorRef_loadCursors(&nextCursorFromList, const_cast<PlistValue::Array*>(&list));
}

void CursorList_unload()
{
    NSCursorRef_unloadCursors(&releaseListCursor, nullptr);
}
