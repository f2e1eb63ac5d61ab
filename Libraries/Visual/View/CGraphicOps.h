#pragma once

#include "Color/CM_RGBA.h"
#include "Color/GR_Color.h"
#include "Geometry/GR_Affine2d.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Rect.h"
#include "Geometry/UT_Vector3.h"
#include "Geometry/WinTypes.h"

#include <cstdint>

class CM_Color;
class CM_PaletteList;
class GR_GraphicOpsColorTransform;
class GR_PickingColorTransform;
class VS_Canvas;

// The part of the view that the frame being drawn repaints, in view pixels:
// state 0 with a rectangle, 1 for none (the whole view). Layers may skip
// what lies outside it.
struct CGraphicOpsUpdateRegion {
    int32_t state = 1;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The transformation and colour state of one view: from the view parameters
// it builds the matrices between world and device pixels, hands the
// projection to its target canvas, answers pixel-size questions and resolves
// colour ids into painted bytes. A plain copyable value; the canvas, colour
// transform and palette list are shared, not owned.
class CGraphicOps
{
public:
    CGraphicOps();
    CGraphicOps(const CGraphicOps&) = default;
    CGraphicOps& operator=(const CGraphicOps&) = default;
    virtual ~CGraphicOps() = default;

    // View parameters. Every setter invalidates the matrices; none
    // recomputes anything.
    void SetZoom(double zoom) { m_zoom = zoom; m_matricesValid = 0; }
    double GetZoom() const { return m_zoom; }
    void SetFieldSize(int32_t size) { m_fieldSize = size; m_matricesValid = 0; }
    int32_t GetFieldSize() const { return m_fieldSize; }
    void SetCenter(double x, double y) { m_center = UT_Point(x, y); m_matricesValid = 0; }
    void SetCenter(const UT_Point& c) { SetCenter(c.x, c.y); }
    UT_Point GetCenter() const { return m_center; }
    void SetRotation(double degrees) { m_rotation = degrees; m_matricesValid = 0; }
    double GetRotation() const { return m_rotation; }
    void SetPixelScale(double horizontal, double vertical);
    UT_Point GetPixelScale() const { return UT_Point(m_pixelScaleX, m_pixelScaleY); }
    // Marks both bounding boxes stale.
    void SetViewRect(const RECT& r);
    // Marks only the visible-world box stale.
    void SetViewRect(const UT_Rect& r);
    void SetViewRect(double x0, double y0, double x1, double y1) { SetViewRect(UT_Rect(x0, y0, x1, y1)); }
    const UT_Rect& GetViewRect() const { return m_viewRect; }
    RECT GetViewRectInt() const { return m_viewRect.GetEnclosingIntRect(); }

    void SetFixedScale(int32_t flag) { m_fixedScale = flag; }
    int32_t IsFixedScale() const { return m_fixedScale; }
    // The picking-pass word: 0 an ordinary drawing, 1 a picking pass of the
    // scene views, 2 a picking pass of the drawing view.
    void SetRenderMode(int32_t mode) { m_renderMode = mode; }
    int32_t GetRenderMode() const { return m_renderMode; }
    // The kind of scene view drawing: 1 camera, 2 side, 3 top (0 elsewhere).
    void SetViewKind(int32_t kind) { m_viewKind = kind; }
    int32_t GetViewKind() const { return m_viewKind; }
    // Set while a scene element draws itself inside the scene layer.
    void SetElementPass(int32_t flag) { m_elementPass = flag; }
    int32_t GetElementPass() const { return m_elementPass; }
    void SetShowStrokePaths(int32_t flag) { m_showStrokePaths = flag; }
    int32_t GetShowStrokePaths() const { return m_showStrokePaths; }
    void SetHandleInteraction(int32_t flag) { m_handleInteraction = flag; }
    int32_t GetHandleInteraction() const { return m_handleInteraction; }

    // Gives the new canvas model-view · projection as its projection;
    // answers the previous canvas.
    VS_Canvas* SetCanvas(VS_Canvas* canvas);
    VS_Canvas* GetCanvas() const { return m_canvas; }
    GR_GraphicOpsColorTransform* SetColorTransform(GR_GraphicOpsColorTransform* transform);
    GR_GraphicOpsColorTransform* GetColorTransform() const { return m_colorTransform; }
    GR_PickingColorTransform* GetPickingColorTransform() const;
    CM_PaletteList* SetPaletteList(CM_PaletteList* list);
    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    void SetUpdateRegion(const CGraphicOpsUpdateRegion& region) { m_updateRegion = region; }
    const CGraphicOpsUpdateRegion& GetUpdateRegion() const { return m_updateRegion; }

    // Matrices.
    void ComputeDeviceMatrices();
    void UpdateViewMatrices();
    void UpdateMatrices();
    // Both need a target canvas.
    void SetProjectionMatrix(const UT_Matrix4& m);
    void SetModelViewMatrix(const UT_Matrix4& m);
    void ConcatTransform(const GR_Affine2d& a);
    const UT_Matrix4& GetModelViewMatrix() const { return m_modelView; }
    const UT_Matrix4& GetProjectionMatrix() const { return m_projection; }
    const UT_Matrix4& GetWorldToDeviceMatrix() const { return m_worldToDevice; }
    const UT_Matrix4& GetDeviceToWorldMatrix() const { return m_deviceToWorld; }
    const GR_Affine2d& GetWorldToDeviceAffine() const { return m_worldToDeviceAffine; }
    int32_t AreMatricesValid() const { return m_matricesValid; }
    double GetCachedPixelFactor() const { return m_pixelFactor; }

    // Pixel sizes.
    double GetPixelSize(double worldLength);
    double GetPixelSizeLimited();
    float DeviceLengthToWorld(const UT_Point& p, double deviceLength) const;

    // Bounds, recomputed when asked for while stale.
    const GR_Box2d& GetWorldBounds();
    const GR_Box2d& GetDeviceBounds();

    // Mapping. Only the three-dimensional transforms refresh the matrices.
    UT_Point WorldToDevice(const UT_Point& p) const;
    GR_Point2d WorldToDevice(const GR_Point2d& p) const;
    POINT WorldToDeviceRounded(const UT_Point& p) const;
    POINT WorldToDeviceRounded(double x, double y) const { return WorldToDeviceRounded(UT_Point(x, y)); }
    POINT WorldToDeviceRounded(const POINT& p) const { return WorldToDeviceRounded(UT_Point(p.x, p.y)); }
    UT_Point DeviceToWorld(const UT_Point& p) const;
    UT_Point DeviceToWorld(double x, double y) const { return DeviceToWorld(UT_Point(x, y)); }
    UT_Point DeviceToWorld(const POINT& p) const { return DeviceToWorld(UT_Point(p.x, p.y)); }
    GR_Point2d DeviceToWorld(const GR_Point2d& p) const;
    UT_Vector3 TransformToDevice(const UT_Vector3& p);
    UT_Vector3 TransformToWorld(const UT_Vector3& p);
    void WorldRectToDevice(UT_Rect& r) const;
    void DeviceRectToWorld(const RECT& r, UT_Rect& out) const;
    void WorldRectToDeviceFlipped(const GR_GradientGeometry& in, GR_GradientGeometry& out) const;
    GR_Box2d WorldBoxToDevice(const GR_Box2d& box) const;
    GR_Box2d DeviceBoxToWorld(const GR_Box2d& box) const;

    // Colours.
    CM_Color* FindColorObject(uint64_t colorId) const;
    CM_RGBA GetColor(const GR_ColorRef& ref) const;
    CM_RGBA GetColorAt(const GR_ColorRef& ref, const UT_Point& p) const;
    CM_RGBA GetColorRGBA(uint64_t colorId) const;
    CM_RGBA ColorFromRGB(uint32_t rgb) const;

private:
    void ProjectToCanvas();
    static UT_Point Map(const UT_Matrix4& m, const UT_Point& p);
    static GR_Box2d MapBox(const UT_Matrix4& m, const GR_Box2d& box);

    int32_t m_viewKind = 0;
    int32_t m_elementPass = 0;
    int32_t m_handleInteraction = 0;
    int32_t m_fixedScale = 1;
    int32_t m_renderMode = 0;
    int32_t m_showStrokePaths = 0;
    double m_zoom = 1.0;
    int32_t m_fieldSize = 100;
    UT_Point m_center;
    double m_rotation = 0.0;
    UT_Rect m_viewRect{-100.0, -100.0, 100.0, 100.0};
    double m_pixelScaleX = 1.0;
    double m_pixelScaleY = 1.0;
    UT_Matrix4 m_projection;
    UT_Matrix4 m_normalisedToDevice;
    UT_Matrix4 m_inverseProjection;
    UT_Matrix4 m_deviceToNormalised;
    UT_Matrix4 m_modelView;
    UT_Matrix4 m_inverseModelView;
    UT_Matrix4 m_worldToDevice;
    GR_Affine2d m_worldToDeviceAffine;
    UT_Matrix4 m_deviceToWorld;
    int32_t m_matricesValid = 0;
    double m_pixelFactor = 1.0;
    VS_Canvas* m_canvas = nullptr;
    GR_GraphicOpsColorTransform* m_colorTransform = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    GR_Box2d m_worldBox;
    GR_Box2d m_deviceBox;
    CGraphicOpsUpdateRegion m_updateRegion;
};
