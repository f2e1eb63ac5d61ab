/*
 * Keeps cursors in a function-local static map keyed by id. Load fills it from a provider, Find
 * reads it, and Unload hands each entry to a callback and empties it.
 */
#include "Cursors/CursorRegistry.h"

#include <map>

namespace {

std::map<std::uint32_t, NSCursorRef>& CursorRegistryMap()
{
    static std::map<std::uint32_t, NSCursorRef> registry;
    return registry;
}

} // namespace

void CursorRegistry_Load(CursorRegistryProvider provider, void* context)
{
    if (!provider)
        return;
    NSCursorRef cursor = nullptr;
    std::uint32_t id = 0;
    while (provider(&cursor, &id, context) != 0) {
        auto [it, inserted] = CursorRegistryMap().emplace(id, cursor);
        if (!inserted && cursor)
            cursor->release();
        // These are reset so a provider that leaves an output unset yields null or 0, not the
        // previous pair. A null cursor is still stored under its id.
        cursor = nullptr;
        id = 0;
    }
}

void CursorRegistry_Unload(CursorRegistryUnloader callback, void* context)
{
    // Emptied first, so a callback that looks a cursor up finds none.
    std::map<std::uint32_t, NSCursorRef> entries = std::move(CursorRegistryMap());
    // A moved-from map is valid but not known to be empty; clear makes sure it is.
    CursorRegistryMap().clear();
    if (callback) {
        for (const auto& [id, cursor] : entries)
            callback(cursor, id, context);
    }
}

NSCursorRef CursorRegistry_Find(std::uint32_t id)
{
    auto it = CursorRegistryMap().find(id);
    return it == CursorRegistryMap().end() ? nullptr : it->second;
}

void NSCursorRef_loadCursors(CursorRegistryProvider provider, void* context) { CursorRegistry_Load(provider, context); }

void NSCursorRef_unloadCursors(CursorRegistryUnloader callback, void* context)
{
    CursorRegistry_Unload(callback, context);
}

NSCursorRef NSCursorRef_cursorWithID(std::uint32_t id) { return CursorRegistry_Find(id); }
