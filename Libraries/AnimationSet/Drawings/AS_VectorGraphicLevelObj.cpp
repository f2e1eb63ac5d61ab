/*
 * Builds vector drawing levels. Both constructors pass the vector kind to the drawing level.
 * AS_CreateVectorLevel puts a new level on new vector shared data, and the drag-data path is built
 * on that factory: it reads the header's id and name, creates the level, then loads the rest of
 * the payload into it.
 */
#include "Drawings/AS_VectorGraphicLevelObj.h"

#include <memory>

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj() : AS_DrawingLevelObj(-1, kAS_VectorKind, nullptr) {}

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj(int32_t levelId, AS_CommonVectorDrawingLevel* shared)
    : AS_DrawingLevelObj(levelId, kAS_VectorKind, shared)
{
}

AS_DrawingLevelObj* AS_VectorGraphicLevelObj::NewLevelOnSharedData(int32_t levelId)
{
    // Only vector shared data is ever attached to a vector level.
    return new AS_VectorGraphicLevelObj(levelId, static_cast<AS_CommonVectorDrawingLevel*>(GetSharedData()));
}

bool AS_VectorGraphicLevelObj::IsOwnSharedData(const AS_CommonDrawingLevel& shared) const
{
    // A class derived from the vector shared data also counts as this level's own.
    return dynamic_cast<const AS_CommonVectorDrawingLevel*>(&shared) != nullptr;
}

AS_VectorGraphicLevelObj* AS_VectorGraphicLevelObj::CreateFromDragData(DD_DragDataStore& store, int32_t levelId)
{
    int32_t storedId = -1;
    UT_String name;
    ReadDragHeader(store, storedId, name);
    // If LoadDragData throws, the unique_ptr frees the half-built level; release hands ownership
    // to the caller only on success.
    std::unique_ptr<AS_VectorGraphicLevelObj> level(AS_CreateVectorLevel(name, levelId == -1 ? storedId : levelId));
    level->LoadDragData(store);
    return level.release();
}

AS_VectorGraphicLevelObj* AS_CreateVectorLevel(const UT_String& name, int32_t levelId)
{
    return new AS_VectorGraphicLevelObj(levelId, new AS_CommonVectorDrawingLevel(name));
}
