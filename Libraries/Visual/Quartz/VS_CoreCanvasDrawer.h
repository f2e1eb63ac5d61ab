#pragma once

#include "Quartz/VS_CanvasDrawer.h"

#include "Geometry/UT_Matrix4.h"

class CGraphicOps;
class NSFontObject;
class UT_String;
typedef struct _cairo cairo_t;

// The drawer of the Cairo canvases: primitives, bezier paths, bitmaps and
// text as Cairo path and image calls on one context whose user space is the
// canvas's device space (pixels, y up). It keeps its own copy of the
// matrices to map model coordinates for text, bitmaps, gradients and the
// model-space path operations.
class VS_CoreCanvasDrawer : public VS_CanvasDrawer
{
public:
    VS_CoreCanvasDrawer() = default;

    void SetContext(cairo_t* context) { m_context = context; }
    cairo_t* GetContext() const { return m_context; }

    void DrawBitmap(const BM_Bitmap& bitmap) override;
    void DrawIndexedTriangles(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) override;
    void DrawIndexedTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) override;
    void DrawIndexedTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) override;
    void DrawIndexedLines(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) override;
    void DrawTriangles(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawLines(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawLineStrip(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void DrawPoints(const VS_VertexArray* v, const VS_ColorArray* c) override;
    void GetProjectionMatrix(UT_Matrix4* out) override { *out = m_projection; }
    void GetModelViewMatrix(UT_Matrix4* out) override { *out = m_modelView; }
    void SetProjectionMatrix(const UT_Matrix4& m) override;
    void SetModelViewMatrix(const UT_Matrix4& m) override;
    void SetAntialiasing(bool flag) override;
    void SetLineWidth(int32_t width) override;
    void SetPointSize(int32_t size) override { m_pointSize = size; }
    void SetViewportRect(const UT_Rect& r) override;
    void DrawPath(int32_t mode) override;
    void AddBezierPath(const std::vector<UT_Point2f>& points, const std::vector<uint16_t>& indices,
                       bool closed) override;
    void GetPathBounds(UT_Rect* out) override;
    void BeginPath() override;
    void ClosePath() override;
    void ProjectVector(const UT_Vector3& v, UT_Point* out) override;
    void SaveState() override;
    void RestoreState() override;
    void SetFillRGBA(float r, float g, float b, float a) override;
    void SetStrokeRGBA(float r, float g, float b, float a) override;

    // Fonts: a font by name and size (not retained), the font text uses.
    NSFontObject* CreateFont(const char* name, float size);
    void SetFont(NSFontObject* font) { m_font = font; }
    // Text at a model position, placed by the alignment flags and margin,
    // its glyphs the font's size in device pixels at every zoom.
    void DrawText(const UT_Point& position, const char* text, const CGraphicOps& ops, int32_t alignment, float margin);
    // 0 fill, 1 stroke; other values change nothing.
    void SetTextMode(int32_t mode);

    void DrawBitmapInFrame(const BM_Bitmap& bitmap, const UT_Vector3& p0, const UT_Vector3& p1,
                           const UT_Vector3& p2);
    void DrawPaths(const VS_PathList* paths, const VS_Color& color, int32_t mode);
    const UT_Matrix4& GetDeviceMatrix();
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void QuadCurveTo(float cx, float cy, float x, float y);
    void AddRect(float x, float y, float width, float height);
    void AddArc(float x, float y, float radius, float start, float end, int32_t clockwise);
    void ComputeDeviceMatrix();

    // Model-space path building.
    void MoveToModel(const UT_Point& p);
    void LineToModel(const UT_Point& p);
    void CurveToModel(const UT_Point& c1, const UT_Point& c2, const UT_Point& p);
    void QuadCurveToModel(const UT_Point& c, const UT_Point& p);
    void AddRectModel(const UT_Rect& r);
    void AddCircleModel(const UT_Point& centre, double radius);
    double DeviceRadius(double r);
    void DrawImageWithMatrix(const BM_Bitmap& bitmap, const UT_Matrix4& m, bool snap, bool pictureAlpha = false);

    // The model-space box of the paths being filled with a gradient.
    void SetGradientRect(const UT_Rect& r) { m_gradientRect = r; }
    const UT_Rect& GetGradientRect() const { return m_gradientRect; }
    int32_t GetPointSize() const { return m_pointSize; }

private:
    UT_Vector3 ToDevice(const UT_Point& p);
    void FillFromFirstColor(const VS_ColorArray* c);
    void StrokeFromFirstColor(const VS_ColorArray* c);
    void StripOutline(const VS_VertexArray& v, const uint16_t* indices, size_t count);
    void GradientFill(int32_t mode);

    UT_Matrix4 m_projection = UT_Matrix4::Identity();
    UT_Matrix4 m_modelView = UT_Matrix4::Identity();
    UT_Matrix4 m_device = UT_Matrix4::Identity();
    int32_t m_deviceValid = 0;
    cairo_t* m_context = nullptr;
    NSFontObject* m_font = nullptr;
    int32_t m_pointSize = 0;
    UT_Rect m_gradientRect;
    // Cairo keeps one source: fill and stroke colours are kept here and
    // installed before each fill or stroke.
    float m_fill[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_stroke[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_textStroke = 0;
};

// A Cairo rectangle's extents as a UT_Rect (min x, min y, max x, max y).
UT_Rect CGRectToUTRect(double x, double y, double width, double height);
