#pragma once

#include "Drawings/AS_DrawingLevelObj.h"

// A level of vector drawings: "zvd" files in the scene's "Drawing" folder.
class AS_VectorGraphicLevelObj : public AS_DrawingLevelObj {
public:
    // For the archive.
    AS_VectorGraphicLevelObj();
    AS_VectorGraphicLevelObj(int32_t levelId, AS_CommonVectorDrawingLevel* shared);

    bool IsVectorDrawing() const override { return true; }

    // A level named as the payload says, with the given id (the payload's
    // when -1), then the payload's note and placement. Owned by the caller.
    static AS_VectorGraphicLevelObj* CreateFromDragData(DD_DragDataStore& store, int32_t levelId);

protected:
    AS_DrawingLevelObj* NewLevelOnSharedData(int32_t levelId) override;
    bool IsOwnSharedData(const AS_CommonDrawingLevel& shared) const override;
};

// A new vector level on new shared data of that name. Owned by the caller.
AS_VectorGraphicLevelObj* AS_CreateVectorLevel(const UT_String& name, int32_t levelId);
