#pragma once

#include "Archive/DB_Archive.h"
#include "GR_DrawingObj.h"

// A vector drawing. Only the empty content that a drawing level makes for a
// new or not yet loaded drawing exists so far; layers, strokes and their
// stored form come with the vector drawing model. Until then a vector drawing
// cannot be written or read inline, and says so instead of writing nothing.
class GR_VectorDrawingObj : public GR_DrawingObj {
public:
    GR_VectorDrawingObj() = default;

    void Load(DB_Archive& archive) override { archive.ThrowUnexpectedData(); }
    void Save(DB_Archive& archive) const override { archive.ThrowUnexpectedData(); }
};
