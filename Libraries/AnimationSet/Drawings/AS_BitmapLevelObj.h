#pragma once

#include "Drawings/AS_DrawingLevelObj.h"

// A level of bitmap drawings: "tga" files in the scene's "Bitmap" folder.
class AS_BitmapLevelObj : public AS_DrawingLevelObj {
public:
    // For the archive.
    AS_BitmapLevelObj();
    AS_BitmapLevelObj(int32_t levelId, AS_CommonBitmapDrawingLevel* shared);

    // A level named as the payload says, with the given id (the payload's
    // when -1), then the payload's note and placement. Owned by the caller.
    static AS_BitmapLevelObj* CreateFromDragData(DD_DragDataStore& store, int32_t levelId);

protected:
    AS_DrawingLevelObj* NewLevelOnSharedData(int32_t levelId) override;
    bool IsOwnSharedData(const AS_CommonDrawingLevel& shared) const override;
};

// A new bitmap level on new shared data of that name. Owned by the caller.
AS_BitmapLevelObj* AS_CreateBitmapLevel(const UT_String& name, int32_t levelId);
