#pragma once

#include <cstdint>
#include <vector>

class BM_Bitmap;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// A Cairo context drawing into a bitmap with the y axis pointing up (row 0
// of the bitmap is the top of the picture, as a bitmap context shows it).
// Cairo only draws into its own premultiplied BGRA order, so every other
// pixel format is drawn through a shadow surface that is loaded from the
// bitmap when the context is made and written back on Flush.
class VS_CGBitmapContext
{
public:
    // Null when the bitmap's format cannot be drawn into (formats other than
    // 32-bit BGRA, RGBA and ARGB, 8-bit grey and 16-bit RGBA) or is empty.
    static VS_CGBitmapContext* Create(BM_Bitmap& bitmap);
    ~VS_CGBitmapContext();
    VS_CGBitmapContext(const VS_CGBitmapContext&) = delete;
    VS_CGBitmapContext& operator=(const VS_CGBitmapContext&) = delete;

    cairo_t* Context() const { return m_cr; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    // Makes what was drawn visible in the bitmap's own pixels.
    void Flush();

private:
    VS_CGBitmapContext() = default;
    void LoadShadow();

    BM_Bitmap* m_bitmap = nullptr;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint32_t> m_shadow;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// CGContextRelease: deletes the context (null allowed).
inline void VS_CGContextRelease(VS_CGBitmapContext* context)
{
    delete context;
}
