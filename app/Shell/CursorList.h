#pragma once

#include "PropertyList/PlistValue.h"

#include <cstdint>

class NSCursor;

// The bundle's cursor list in the cursor registry. An entry is a dictionary
// with "name" (an image resource), "x" and "y" (the hot spot) and "id";
// ids 32512 and 32513 are the window system's arrow and I-beam cursors,
// 32642 to 32645 its resize cursors.

// The registry's provider: hands out the next cursor of the list (the
// context, a PlistValue::Array) and answers 1, or answers 0 and starts over
// once the list is exhausted. An entry whose image cannot be read yields no
// cursor under its id.
int nextCursorFromList(NSCursor** cursor, std::uint32_t* id, void* list);
// The registry's unload callback: gives the list's reference back.
void releaseListCursor(NSCursor* cursor, std::uint32_t id, void* context);

// Loads the list into the registry / empties the registry.
void CursorList_load(const PlistValue::Array& list);
void CursorList_unload();
