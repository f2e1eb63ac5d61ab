#pragma once

#include "Quartz/VS_CoreCanvasDrawer.h"

#include <cstdint>
#include <vector>

template <class T> class BM_PixelMap;
struct BM_PixelGray8;

// A point of the 8-bit raster's polygon records: v down, h right.
struct VS_QDPoint
{
    int16_t v = 0;
    int16_t h = 0;
    bool operator==(const VS_QDPoint& o) const { return v == o.v && h == o.h; }
};

// One polygon as the raster painter takes it: its byte size (10 + 4 per
// point, a 16-bit field), bounding box and points, closed.
struct VS_QDPolygon
{
    int16_t size = 10;
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    std::vector<VS_QDPoint> points;
};

// The drawer of the vectorising canvas: triangle fans become polygons painted
// 255 and line lists become lines of a square pen, both into an 8-bit grey
// raster without antialiasing (the brush tool traces what it finds there).
// Every other primitive paints nothing; colours are ignored.
class VS_VectorizingCanvasQDDrawer : public VS_CoreCanvasDrawer
{
public:
    // The size field is 16 bits: 10 + 4 x 8189 is the largest record.
    static constexpr size_t kMaxPolygonPoints = 8189;

    VS_VectorizingCanvasQDDrawer() = default;

    // The raster painted into (not owned); none paints nothing.
    void SetRaster(BM_PixelMap<BM_PixelGray8>* raster) { m_raster = raster; }
    // The matrix the canvas maps vertices with, kept as it was given.
    void SetStoredDeviceMatrix(const UT_Matrix4& m) { m_storedDevice = m; }
    const UT_Matrix4& GetStoredDeviceMatrix() const { return m_storedDevice; }
    int32_t GetPenSize() const { return m_penSize; }
    // Pen 1 x 1, the state a new frame starts with.
    void PenNormal() { m_penSize = 1; }
    // Paints the whole raster 0 (white).
    void EraseAll();

    // `count` vertices from `first`, each truncated toward zero and clamped
    // to 16 bits, closed when the last differs from the first. The caller
    // keeps count within kMaxPolygonPoints - 1.
    static VS_QDPolygon BuildPolygon(const VS_VertexArray& vertices, size_t first, size_t count);
    static int16_t ToQDCoordinate(float value);
    // Even-odd fill of the pixels whose centres lie inside.
    void PaintPoly(const VS_QDPolygon& polygon);
    // The pen's square, top left on each point of the line, both ends
    // included.
    void PaintLine(VS_QDPoint from, VS_QDPoint to);

    void DrawTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawLines(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void SetProjectionMatrix(const UT_Matrix4&) override {}
    void SetModelViewMatrix(const UT_Matrix4&) override {}
    void SetLineWidth(int32_t width) override;
    void ProjectRect(const UT_Rect& r, UT_Rect* out) override { *out = r; }

    // Nothing else reaches the raster.
    void SetColor(const VS_Color&) override {}
    void DrawBitmap(const BM_Bitmap&) override {}
    void DrawIndexedTriangles(const VS_VertexArray*, const VS_ColorArray*, const VS_IndexArray*) override {}
    void DrawIndexedTriangleFan(const VS_VertexArray*, const VS_ColorArray*, const VS_IndexArray*) override {}
    void DrawIndexedTriangleStrip(const VS_VertexArray*, const VS_ColorArray*, const VS_IndexArray*) override {}
    void DrawIndexedLines(const VS_VertexArray*, const VS_ColorArray*, const VS_IndexArray*) override {}
    void DrawTriangles(const VS_VertexArray*, const VS_ColorArray*) override {}
    void DrawTriangleStrip(const VS_VertexArray*, const VS_ColorArray*) override {}
    void DrawLineStrip(const VS_VertexArray*, const VS_ColorArray*) override {}
    void DrawPoints(const VS_VertexArray*, const VS_ColorArray*) override {}
    void DrawPath(int32_t) override {}
    void AddBezierPath(const std::vector<UT_Point2f>&, const std::vector<uint16_t>&, bool) override {}
    void BeginPath() override {}
    void ClosePath() override {}
    void SaveState() override {}
    void RestoreState() override {}

private:
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    BM_PixelMap<BM_PixelGray8>* m_raster = nullptr;
    UT_Matrix4 m_storedDevice = UT_Matrix4::Identity();
    int32_t m_penSize = 1;
};
