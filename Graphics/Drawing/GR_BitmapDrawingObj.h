#pragma once

#include "Archive/DB_Archive.h"
#include "Bitmaps/Persistent/BM_ZVXBitmap.h"
#include "GR_DrawingObj.h"

#include <memory>

// A bitmap drawing: at most one persistent bitmap, owned. A drawing without
// a bitmap is not written to a file. Its inline stored form comes with the
// drawing model; until then it cannot be written or read inline, and says so
// instead of writing nothing.
class GR_BitmapDrawingObj : public GR_DrawingObj {
public:
    GR_BitmapDrawingObj() = default;

    void Load(DB_Archive& archive) override { archive.ThrowUnexpectedData(); }
    void Save(DB_Archive& archive) const override { archive.ThrowUnexpectedData(); }

    BM_ZVXBitmap* GetBitmap() const { return m_bitmap.get(); }
    // Takes the bitmap.
    void SetBitmap(BM_ZVXBitmap* bitmap) { m_bitmap.reset(bitmap); }

private:
    std::unique_ptr<BM_ZVXBitmap> m_bitmap;
};
