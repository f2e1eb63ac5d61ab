#pragma once

#include "Canvas/VS_BitmapCanvas.h"

class GR_PixelBuffer;

// A bitmap canvas whose pixel memory is lent by the process's scratch pool
// instead of allocated for it.
class VS_SharedBitmapCanvas : public virtual VS_BitmapCanvas
{
public:
    VS_SharedBitmapCanvas() = default;
    ~VS_SharedBitmapCanvas() override;

    // Gives the buffer back to the pool.
    virtual void ReleaseBuffer();
    // Borrows a buffer (keeping the one it holds) and sizes it.
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;

    GR_PixelBuffer* GetPixelBuffer() const { return m_pixelBuffer; }

protected:
    GR_PixelBuffer* m_pixelBuffer = nullptr;
    int32_t m_pooled = 1;
};
