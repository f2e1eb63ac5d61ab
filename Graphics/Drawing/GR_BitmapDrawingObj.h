#pragma once

#include "Drawing/GR_DrawingObj.h"

#include <memory>

class BM_ZVXBitmap;
class DB_Archive;

// A drawing that shows a bitmap instead of vector layers, placed 5000 units
// wide and centred on the origin, keeping the picture's aspect ratio.
class GR_BitmapDrawingObj : public GR_DrawingObj {
public:
    GR_BitmapDrawingObj();
    // Takes the bitmap.
    explicit GR_BitmapDrawingObj(BM_ZVXBitmap* bitmap);
    ~GR_BitmapDrawingObj() override;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    UT_Rect GetBounds() override;
    UT_Rect GetViewBounds(CGraphicOps& ops) override;
    // Pictures reach the canvas with the bitmap renderers; until a canvas can
    // draw a pixel map this draws nothing.
    void Draw(CGraphicOps& ops) override;
    // Drops the picture without marking the drawing modified.
    void Clear() override;

    BM_ZVXBitmap* GetBitmap() const { return m_bitmap.get(); }
    // Takes the bitmap.
    void SetBitmap(BM_ZVXBitmap* bitmap);

private:
    std::unique_ptr<BM_ZVXBitmap> m_bitmap;
};
