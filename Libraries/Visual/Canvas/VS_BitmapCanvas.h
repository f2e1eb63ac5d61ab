#pragma once

#include "Canvas/VS_Canvas.h"

class BM_Bitmap;

// The part of an off-screen canvas that holds its pixels: a bitmap it owns
// or borrows. The classes that combine it with a drawing canvas draw into
// it.
class VS_BitmapCanvas : public virtual VS_Canvas
{
public:
    VS_BitmapCanvas() = default;
    ~VS_BitmapCanvas() override;

    virtual BM_Bitmap* GetBitmap() { return m_bitmap; }
    // The caller takes the bitmap over; the canvas forgets it.
    virtual void DetachBitmap(BM_Bitmap** out);
    // Deletes an owned bitmap first.
    virtual void SetBitmap(BM_Bitmap* bitmap, bool owns);

    // A bitmap of width x height at depth 8 (grey), 16 (RGBA, 4 bits a
    // component) or 32 (RGBA); a canvas that holds one already keeps it.
    bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) override;

    // Takes over another canvas's viewport, background, matrices, depth,
    // XOR, antialiasing and blending settings (the other keeps its XOR mode).
    void CopyStateFrom(VS_Canvas& other);

    int32_t OwnsBitmap() const { return m_ownsBitmap; }
    uint32_t GetBufferSize() const { return m_bufferSize; }

protected:
    BM_Bitmap* m_bitmap = nullptr;
    int32_t m_ownsBitmap = 1;
    uint32_t m_bufferSize = 0;
};
