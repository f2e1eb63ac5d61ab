/*
 * Bitmap levels reuse the drawing level's machinery, fixing the kind to bitmap and accepting only
 * bitmap shared data; a level built from a payload reads the payload's header for its name and id.
 */
#include "Drawings/AS_BitmapLevelObj.h"

#include <memory>

AS_BitmapLevelObj::AS_BitmapLevelObj() : AS_DrawingLevelObj(-1, kAS_BitmapKind, nullptr) {}

AS_BitmapLevelObj::AS_BitmapLevelObj(int32_t levelId, AS_CommonBitmapDrawingLevel* shared)
    : AS_DrawingLevelObj(levelId, kAS_BitmapKind, shared)
{
}

AS_DrawingLevelObj* AS_BitmapLevelObj::NewLevelOnSharedData(int32_t levelId)
{
    // Only bitmap shared data is ever attached to a bitmap level.
    return new AS_BitmapLevelObj(levelId, static_cast<AS_CommonBitmapDrawingLevel*>(GetSharedData()));
}

bool AS_BitmapLevelObj::IsOwnSharedData(const AS_CommonDrawingLevel& shared) const
{
    // Any subclass of bitmap shared data passes.
    return dynamic_cast<const AS_CommonBitmapDrawingLevel*>(&shared) != nullptr;
}

AS_BitmapLevelObj* AS_BitmapLevelObj::CreateFromDragData(DD_DragDataStore& store, int32_t levelId)
{
    int32_t storedId = -1;
    UT_String name;
    ReadDragHeader(store, storedId, name);
    // The unique_ptr frees the level if LoadDragData throws; -1 picks the payload's stored id.
    std::unique_ptr<AS_BitmapLevelObj> level(AS_CreateBitmapLevel(name, levelId == -1 ? storedId : levelId));
    level->LoadDragData(store);
    return level.release();
}

AS_BitmapLevelObj* AS_CreateBitmapLevel(const UT_String& name, int32_t levelId)
{
    return new AS_BitmapLevelObj(levelId, new AS_CommonBitmapDrawingLevel(name));
}
