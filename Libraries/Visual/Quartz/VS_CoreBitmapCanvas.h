#pragma once

#include "Canvas/VS_BitmapCanvas.h"
#include "Quartz/VS_CoreCanvas.h"

class VS_CGBitmapContext;

// A Cairo canvas that draws into its bitmap: the light tables, thumbnails
// and gradient images draw off screen with it. Device row 0 is the bottom
// of the picture; bitmap row 0 its top.
class VS_CoreBitmapCanvas : public VS_CoreCanvas, public virtual VS_BitmapCanvas
{
public:
    VS_CoreBitmapCanvas() = default;
    ~VS_CoreBitmapCanvas() override;

    void CopyStateFrom(VS_Canvas& other) { VS_BitmapCanvas::CopyStateFrom(other); }
    // A drawing context over the bitmap; false when there is none.
    virtual bool CreateBitmapContext();

    void SetBitmap(BM_Bitmap* bitmap, bool owns) override;
    void DetachBitmap(BM_Bitmap** out) override;

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;
    bool BeginDrawing(const RECT* rect, int32_t clear) override;
    void EndDrawing(int32_t swap) override;
    uint32_t ReadPixel(int32_t x, int32_t y) override;

    int32_t GetDepth() const { return m_depth; }

protected:
    void ReleaseBitmapContext();

    int32_t m_depth = 32;
    VS_CGBitmapContext* m_bitmapContext = nullptr;
};
