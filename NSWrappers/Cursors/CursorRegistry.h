#pragma once

#include "Cursors/NSCursorRef.h"

#include <cstdint>

// The process's cursors by id, filled once when the application finishes
// launching and emptied at termination; the tools look theirs up by the
// cursor resource numbers they were written with. The registry holds the
// reference the provider hands over and releases nothing itself: the unload
// callback does.

// Hands out the next (cursor, id) and returns non-zero, or returns 0 after
// the last one.
using CursorRegistryProvider = int (*)(NSCursorRef* cursor, std::uint32_t* id, void* context);
using CursorRegistryUnloader = void (*)(NSCursorRef cursor, std::uint32_t id, void* context);

// Calls the provider until it returns 0 and keeps every cursor under its id;
// an id already present keeps its first cursor, and the reference handed
// over with the later one is released at once.
void CursorRegistry_Load(CursorRegistryProvider provider, void* context);
// Calls the callback for every entry in ascending id order, then empties the
// registry.
void CursorRegistry_Unload(CursorRegistryUnloader callback, void* context);
// The cursor of `id`, or null when it was never loaded.
NSCursorRef CursorRegistry_Find(std::uint32_t id);

// The same three under the names the view layer exports them by.
void NSCursorRef_loadCursors(CursorRegistryProvider provider, void* context);
void NSCursorRef_unloadCursors(CursorRegistryUnloader callback, void* context);
NSCursorRef NSCursorRef_cursorWithID(std::uint32_t id);
