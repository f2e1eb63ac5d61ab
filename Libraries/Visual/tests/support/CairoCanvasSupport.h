#pragma once

// Off-screen Cairo canvases set up so that a model point (x, y) lands on
// bitmap pixel (x, y): x to the right, y down from the top row.

#include "Bitmap/BM_PixelMap.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Quartz/VS_CoreBitmapCanvas.h"

#include <cstdint>
#include <memory>

// Normalised coordinates of a W x H picture whose rows run downwards.
inline UT_Matrix4 CairoSupport_PixelProjection(int32_t width, int32_t height)
{
    UT_Matrix4 p = UT_Matrix4::Identity();
    p.Scale(2.0 / width, -2.0 / height, 1.0);
    p.Translate(UT_Vector3(-1.0, 1.0, 0.0));
    return p;
}

// A bitmap canvas over a new RGBA bitmap of that size, opaque, antialiasing
// and blending off, matrices set, background black.
inline std::unique_ptr<VS_CoreBitmapCanvas> CairoSupport_MakeCanvas(int32_t width, int32_t height)
{
    auto canvas = std::make_unique<VS_CoreBitmapCanvas>();
    auto* map = new BM_PixelMap<BM_PixelRgba32>(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    map->SetOpaque(true);
    canvas->SetBitmap(map, true);
    canvas->SetViewport(0, 0, width, height);
    canvas->SetProjectionMatrix(CairoSupport_PixelProjection(width, height));
    canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    canvas->SetAntialiasing(0);
    canvas->SetBlending(0);
    return canvas;
}

// Bytes red, green, blue, alpha of a pixel word.
struct CairoSupport_Rgba
{
    uint8_t r, g, b, a;
    bool operator==(const CairoSupport_Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline CairoSupport_Rgba CairoSupport_Pixel(VS_Canvas& canvas, int32_t x, int32_t y)
{
    const uint32_t word = canvas.ReadPixel(x, y);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&word);
    return {b[0], b[1], b[2], b[3]};
}

inline bool CairoSupport_IsSet(VS_Canvas& canvas, int32_t x, int32_t y)
{
    const CairoSupport_Rgba p = CairoSupport_Pixel(canvas, x, y);
    return p.r || p.g || p.b;
}

inline GR_BezierPath2d CairoSupport_RectPath(float x0, float y0, float x1, float y1)
{
    GR_BezierPath2d path;
    path.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    path.anchors = {0, 1, 2, 3, 4};
    return path;
}

// Fills the rectangle of pixels [x0, x1) x [y0, y1) in the colour.
inline void CairoSupport_FillRect(VS_Canvas& canvas, float x0, float y0, float x1, float y1, const VS_Color& color)
{
    canvas.BeginPathFill();
    canvas.AddBezierPath(CairoSupport_RectPath(x0, y0, x1, y1));
    canvas.Color(color);
    canvas.End();
}
