#pragma once

#include "Archive/DB_Archive.h"
#include "GR_DrawingObj.h"

// A bitmap drawing. Only the empty content that a drawing level makes for a
// new or not yet loaded drawing exists so far; its bitmap and stored form come
// with the persistent bitmap. Until then it cannot be written or read inline,
// and says so instead of writing nothing.
class GR_BitmapDrawingObj : public GR_DrawingObj {
public:
    GR_BitmapDrawingObj() = default;

    void Load(DB_Archive& archive) override { archive.ThrowUnexpectedData(); }
    void Save(DB_Archive& archive) const override { archive.ThrowUnexpectedData(); }
};
