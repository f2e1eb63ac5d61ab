#include "Shell/CursorList.h"
// Temporary until the cursor registry is merged.
int nextCursorFromList(NSCursor**, std::uint32_t*, void*) { return 0; }
void releaseListCursor(NSCursor*, std::uint32_t, void*) {}
void CursorList_load(const PlistValue::Array&) {}
void CursorList_unload() {}
