#pragma once

#include "Color/GR_Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_Color;
class CPersistentObjBase;
class DB_Archive;

// Stroke side colours are shared references in the archive: written in full
// once, then by number.
void GR_WriteColorRef(DB_Archive& archive, const GR_ColorRef& color);
// The reference read; null when the stored object is not a colour
// reference. What is read is kept alive by the open GR_LoadScope, so that a
// later reference to the same number never meets a deleted object.
GR_ColorRef GR_ReadColorRef(DB_Archive& archive);

// While one exists on the stack, objects that the vector loaders read but
// nobody takes (a side object of the wrong class, a colour of a skipped
// stroke) are held; the outermost scope frees them when it ends.
class GR_LoadScope {
public:
    GR_LoadScope();
    GR_LoadScope(const GR_LoadScope&) = delete;
    GR_LoadScope& operator=(const GR_LoadScope&) = delete;
    ~GR_LoadScope();

    static void Keep(CPersistentObjBase* stray);
    static void Keep(const GR_ColorRef& color);

private:
    bool m_outermost = false;
};

// The palette colours a drawing carries, by id in signed order.
using GR_ColorTable = std::map<int64_t, const CM_Color*>;

// Entry of one id: the context's colour, else its "NoColor" colour, under
// the id looked up; an id already present keeps its entry.
void GR_EnterColor(GR_ColorTable& table, void* context, uint64_t colorId);
void GR_WriteColorTable(DB_Archive& archive, const GR_ColorTable& table);
// Reads M entries; palette colours are kept (the last of an id wins) and
// handed to the context's recovery, other objects are dropped. Everything
// read is freed before returning, also when reading fails.
void GR_ReadColorTable(DB_Archive& archive);
