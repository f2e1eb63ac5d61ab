#pragma once

#include "Canvas/VS_SharedBitmapCanvas.h"
#include "Quartz/VS_CoreBitmapCanvas.h"

// The off-screen canvas picking draws into and reads back pixel by pixel:
// an opaque RGBA bitmap over a pixel buffer of the scratch pool.
class VS_CorePickingCanvas : public VS_CoreBitmapCanvas, public VS_SharedBitmapCanvas
{
public:
    VS_CorePickingCanvas() = default;
    ~VS_CorePickingCanvas() override;

    void AttachToView(void*) override {}
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;
    uint32_t ReadPixel(int32_t x, int32_t y) override { return VS_CoreBitmapCanvas::ReadPixel(x, y); }
    void ReleaseBuffer() override;
    void SetBitmap(BM_Bitmap* bitmap, bool owns) override { VS_CoreBitmapCanvas::SetBitmap(bitmap, owns); }
    void DetachBitmap(BM_Bitmap** out) override { VS_CoreBitmapCanvas::DetachBitmap(out); }
};
