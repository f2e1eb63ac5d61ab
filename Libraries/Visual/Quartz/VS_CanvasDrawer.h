/*
 * Declares the abstract drawer through which a canvas paints. Subclasses supply the drawing
 * primitives and the path, matrix, projection and state-saving calls. The base keeps the viewport,
 * current paint and flags, which its non-pure setters write and its getters read. The base colour
 * setters update m_color and forward to the pure SetFillRGBA and SetStrokeRGBA, and the fill and
 * stroke calls all funnel into DrawPath with a mode number.
 */
#pragma once

#include "Canvas/VS_CanvasArrays.h"
#include "Canvas/VS_Color.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Rect.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>

class BM_Bitmap;

// What a two-dimensional drawer of a canvas shares whatever it paints with:
// viewport, current colour, antialiasing and blending flags and the colour
// mode (0 full colour, 1 black and white). Primitive operations take device
// coordinates; the owning canvas transforms before it hands them over.
class VS_CanvasDrawer
{
public:
    VS_CanvasDrawer() = default;
    // Not copyable; drawers are used through this base, hence the virtual destructor.
    VS_CanvasDrawer(const VS_CanvasDrawer&) = delete;
    VS_CanvasDrawer& operator=(const VS_CanvasDrawer&) = delete;
    virtual ~VS_CanvasDrawer() = default;

    virtual void SetColor(const VS_Color& color);
    virtual void DrawBitmap(const BM_Bitmap& bitmap) = 0;
    virtual void DrawIndexedTriangles(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) = 0;
    virtual void DrawIndexedTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) = 0;
    virtual void DrawIndexedTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c,
                                          const VS_IndexArray* i) = 0;
    virtual void DrawIndexedLines(const VS_VertexArray* v, const VS_ColorArray* c, const VS_IndexArray* i) = 0;
    virtual void DrawTriangles(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void DrawTriangleFan(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void DrawTriangleStrip(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void DrawLines(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void DrawLineStrip(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void DrawPoints(const VS_VertexArray* v, const VS_ColorArray* c) = 0;
    virtual void GetProjectionMatrix(UT_Matrix4* out) = 0;
    virtual void GetModelViewMatrix(UT_Matrix4* out) = 0;
    virtual void SetProjectionMatrix(const UT_Matrix4& m) = 0;
    virtual void SetModelViewMatrix(const UT_Matrix4& m) = 0;
    // Stored as 1 or 0, off by default.
    virtual void SetAntialiasing(bool flag) { m_antialiasing = flag ? 1 : 0; }
    // Stored inverted so that the zero default means on: GetBlending returns 1 until
    // SetBlending(false).
    virtual void SetBlending(bool flag) { m_blendingOff = !flag; }
    virtual void SetLineWidth(int32_t width) = 0;
    virtual void SetPointSize(int32_t size) = 0;
    virtual void SetColorMode(int32_t mode) { m_colorMode = mode; }
    virtual int32_t GetColorMode() const { return m_colorMode; }
    virtual void SetFillColor(uint32_t rgba);
    virtual void SetStrokeColor(uint32_t rgba);
    // Replaces the current paint without calling SetFillRGBA or SetStrokeRGBA.
    virtual void SetGradient(const VS_GradientData& paint) { m_color = paint; }
    virtual void SetViewportRect(const UT_Rect& r) { m_viewport = r; }
    virtual const UT_Rect& GetViewportRect() const { return m_viewport; }
    virtual const VS_GradientData& GetCurrentColor() const { return m_color; }
    virtual int32_t GetAntialiasing() const { return m_antialiasing; }
    virtual int32_t GetBlending() const { return !m_blendingOff; }
    // DrawPath modes: 0 fill, 1 stroke, 2 fill and stroke.
    virtual void FillPath() { DrawPath(0); }
    virtual void StrokePath() { DrawPath(1); }
    virtual void FillAndStrokePath() { DrawPath(2); }
    virtual void DrawPath(int32_t mode) = 0;
    virtual void AddBezierPath(const std::vector<UT_Point2f>& points, const std::vector<uint16_t>& indices,
                               bool closed) = 0;
    virtual void GetPathBounds(UT_Rect* out) = 0;
    virtual void BeginPath() = 0;
    virtual void ClosePath() = 0;
    // A 2D point is projected as a 3D vector with z = 0.
    virtual void ProjectPoint(const UT_Point& p, UT_Point* out) { ProjectVector(UT_Vector3(p.x, p.y, 0.0), out); }
    virtual void ProjectRect(const UT_Rect& r, UT_Rect* out);
    virtual void ProjectVector(const UT_Vector3& v, UT_Point* out) = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    virtual void SetFillRGBA(float r, float g, float b, float a) = 0;
    virtual void SetStrokeRGBA(float r, float g, float b, float a) = 0;

    // The path's point and anchor lists through AddBezierPath.
    void AddPath(const GR_BezierPath2d& path, bool closed) { AddBezierPath(path.points, path.anchors, closed); }

protected:
    UT_Rect m_viewport;
    int32_t m_colorMode = 0;
    VS_GradientData m_color;
    // Inverted flag: 0 means blending is on.
    int32_t m_blendingOff = 0;
    int32_t m_antialiasing = 0;
};
