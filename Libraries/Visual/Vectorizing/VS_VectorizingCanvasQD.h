#pragma once

#include "Canvas/VS_SharedBitmapCanvas.h"
#include "Quartz/VS_CoreBitmapCanvas.h"

class CGraphicOps;
class VS_VectorizingCanvasQDDrawer;

// The canvas the brush tool paints its stamps into before tracing them: an
// 8-bit grey raster from the scratch pool, erased to 0 and painted 255 by
// triangle fans and lines, without antialiasing. World points reach raster
// pixels through one matrix: the view's world-to-device matrix, then the
// brush matrix that places the stroke's part of the view in the raster.
class VS_VectorizingCanvasQD : public VS_CoreBitmapCanvas, public VS_SharedBitmapCanvas
{
public:
    VS_VectorizingCanvasQD() = default;
    ~VS_VectorizingCanvasQD() override;

    void SetBrushMatrix(const UT_Matrix4& m) { m_brushMatrix = m; }
    const UT_Matrix4& GetBrushMatrix() const { return m_brushMatrix; }
    // A copy of `ops` drawing into this canvas; the device matrix becomes
    // ops' world-to-device matrix followed by the brush matrix.
    CGraphicOps PrepareGraphicOps(const CGraphicOps& ops);

    bool CreateDrawer() override;
    VS_VectorizingCanvasQDDrawer* GetRasterDrawer() const;

    void SetColor(const VS_Color&) override {}
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;
    bool BeginDrawing(const RECT* rect, int32_t clear) override;
    void EndDrawing(int32_t swap) override;
    void GetDeviceMatrix(UT_Matrix4& out) override;
    void ReleaseBuffer() override;

    // The canvas is the raster: both bases' answers are this one.
    BM_Bitmap* GetBitmap() override { return m_bitmap; }
    void SetBitmap(BM_Bitmap*, bool) override {}
    void DetachBitmap(BM_Bitmap** out) override { *out = nullptr; }

private:
    UT_Matrix4 m_brushMatrix = UT_Matrix4::Identity();
    int32_t m_attached = 0;
};
