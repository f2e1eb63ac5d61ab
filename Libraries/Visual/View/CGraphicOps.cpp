/*
 * Implements one view's transformation state. The setters record zoom, field size, centre,
 * rotation, pixel scale and view rect, and clear m_matricesValid. UpdateViewMatrices or
 * UpdateMatrices then rebuilds world-to-device and device-to-world. SetCanvas and the two matrix
 * setters push model-view · projection to the target canvas. The const mapping calls use the
 * matrices as last built, while TransformToDevice, TransformToWorld and the pixel-size calls
 * rebuild them first when stale. Colour ids are looked up in the palette list, with a fallback to
 * the default id, then passed through the current colour transform.
 */
#include "View/CGraphicOps.h"

#include "Renderers/VS_RenderingServices.h"

#include "Canvas/VS_Canvas.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Color/GR_PickingColorTransform.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
int32_t Round(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}

// The colour transform starts as the shared normal instance, so the colour calls have a transform
// before any SetColorTransform.
CGraphicOps::CGraphicOps()
    : m_modelView(UT_Matrix4::Identity()), m_colorTransform(&GR_GraphicNormalColorTransform::Instance())
{
    // Drawings reach their renderers through the services the model holds.
    VS_RenderingServices::Install();
}

void CGraphicOps::SetPixelScale(double horizontal, double vertical)
{
    m_pixelScaleX = horizontal;
    m_pixelScaleY = vertical;
    m_matricesValid = 0;
}

void CGraphicOps::SetViewRect(const RECT& r)
{
    m_viewRect.Set(r.left, r.top, r.right, r.bottom);
    m_worldBox = GR_Box2d();
    m_deviceBox = GR_Box2d();
    m_matricesValid = 0;
}

void CGraphicOps::SetViewRect(const UT_Rect& r)
{
    m_viewRect = r;
    m_worldBox = GR_Box2d();
    m_matricesValid = 0;
}

VS_Canvas* CGraphicOps::SetCanvas(VS_Canvas* canvas)
{
    VS_Canvas* previous = m_canvas;
    m_canvas = canvas;
    if (m_canvas)
        ProjectToCanvas();
    return previous;
}

GR_GraphicOpsColorTransform* CGraphicOps::SetColorTransform(GR_GraphicOpsColorTransform* transform)
{
    GR_GraphicOpsColorTransform* previous = m_colorTransform;
    m_colorTransform = transform;
    return previous;
}

GR_PickingColorTransform* CGraphicOps::GetPickingColorTransform() const
{
    return dynamic_cast<GR_PickingColorTransform*>(m_colorTransform);
}

CM_PaletteList* CGraphicOps::SetPaletteList(CM_PaletteList* list)
{
    CM_PaletteList* previous = m_paletteList;
    m_paletteList = list;
    return previous;
}

// ---- matrices ----

void CGraphicOps::ComputeDeviceMatrices()
{
    // Transforms apply in call order, so normalised [-1,1] maps onto the view rect with y flipped.
    // For a rect 0..200 × 0..100, cx is 100 and cy is 50. Normalised (1,1) scales to (100,-50),
    // then translates to (200,0).
    const double w = m_viewRect.Width();
    const double h = m_viewRect.Height();
    const double cx = m_viewRect.x0 + w * 0.5;
    const double cy = m_viewRect.y0 + h * 0.5;
    m_normalisedToDevice.SetIdentity();
    m_normalisedToDevice.Scale(w * 0.5, -h * 0.5, 1.0);
    m_normalisedToDevice.Translate(UT_Vector3(cx, cy, 0.0));
    m_deviceToNormalised.SetIdentity();
    m_deviceToNormalised.Translate(UT_Vector3(-cx, -cy, 0.0));
    m_deviceToNormalised.Scale(2.0 / w, -2.0 / h, 1.0);
}

void CGraphicOps::UpdateViewMatrices()
{
    // k maps the field to normalised units: with zoom 1 and field size 100, k is 0.02, so 50 world
    // units reach the edge at 1. The rotation is negated here, and m_inverseProjection undoes each
    // step in reverse order.
    const double theta = std::fmod(m_rotation, 360.0) * kPi / 180.0;
    const double k = 2.0 * m_zoom / m_fieldSize;
    m_worldBox = GR_Box2d();
    ComputeDeviceMatrices();
    // Device pixels per world unit along x: zoom 1, field 100, view width 200 and pixel scale 1
    // give 2.
    m_pixelFactor = m_zoom / m_fieldSize * m_viewRect.Width() * m_pixelScaleX;

    m_projection.SetIdentity();
    m_projection.Translate(UT_Vector3(-m_center.x, -m_center.y, 0.0));
    m_projection.Scale(k);
    m_projection.RotateZ(-theta);
    m_projection.Scale(m_pixelScaleX, m_pixelScaleY, 1.0);

    // The projection runs first. This product leaves out m_modelView, unlike UpdateMatrices.
    m_worldToDevice.SetProduct(m_projection, m_normalisedToDevice);
    m_worldToDeviceAffine.FromMatrix4(m_worldToDevice);

    m_inverseProjection.SetIdentity();
    m_inverseProjection.Scale(1.0 / m_pixelScaleX, 1.0 / m_pixelScaleY, 1.0);
    m_inverseProjection.RotateZ(theta);
    m_inverseProjection.Scale(m_fieldSize / (2.0 * m_zoom));
    m_inverseProjection.Translate(UT_Vector3(m_center.x, m_center.y, 0.0));

    m_deviceToWorld.SetProduct(m_deviceToNormalised, m_inverseProjection);
    m_matricesValid = 1;
}

// Derives both directions from the model-view and projection as set, not from the view parameters,
// and resets the cached pixel factor to 1.
void CGraphicOps::UpdateMatrices()
{
    m_pixelFactor = 1.0;
    // A singular matrix leaves the old inverse in place; nothing reports it.
    m_inverseModelView.SetInverse(m_modelView);
    m_inverseProjection.SetInverse(m_projection);
    ComputeDeviceMatrices();
    m_worldToDevice = m_modelView * m_projection * m_normalisedToDevice;
    m_worldToDeviceAffine.FromMatrix4(m_worldToDevice);
    m_deviceToWorld = m_deviceToNormalised * m_inverseProjection * m_inverseModelView;
    m_matricesValid = 1;
}

void CGraphicOps::ProjectToCanvas()
{
    m_canvas->SetProjectionMatrix(m_modelView * m_projection);
}

void CGraphicOps::SetProjectionMatrix(const UT_Matrix4& m)
{
    m_matricesValid = 0;
    m_projection = m;
    ProjectToCanvas();
}

void CGraphicOps::SetModelViewMatrix(const UT_Matrix4& m)
{
    m_matricesValid = 0;
    m_modelView = m;
    ProjectToCanvas();
}

void CGraphicOps::ConcatTransform(const GR_Affine2d& a)
{
    UT_Matrix4 m;
    a.ToMatrix4(m);
    // The affine applies before the current projection. Only the forward matrices are rebuilt;
    // m_deviceToWorld and m_matricesValid keep their values.
    m_projection = m * m_projection;
    m_worldToDevice.SetProduct(m_projection, m_normalisedToDevice);
    m_worldToDeviceAffine.FromMatrix4(m_worldToDevice);
}

// ---- pixel sizes ----

double CGraphicOps::GetPixelSize(double worldLength)
{
    // With a fixed scale or no canvas, the cached factor is used as it stands. Otherwise the
    // factor is recomputed from the view parameters, using the same formula UpdateViewMatrices
    // caches.
    if (m_fixedScale || !m_canvas)
        return worldLength * m_pixelFactor;
    if (!m_matricesValid)
        UpdateMatrices();
    return worldLength * (m_zoom / m_fieldSize * m_viewRect.Width() * m_pixelScaleX);
}

double CGraphicOps::GetPixelSizeLimited()
{
    if (m_fixedScale || !m_canvas)
        return GetPixelSize(1.0);
    if (!m_matricesValid)
        UpdateMatrices();
    UT_Matrix4 modelView;
    m_canvas->GetModelViewMatrix(modelView);
    // The vector (0.707, 0.707) has a length of about 1. If it spans 2 device pixels, 2 × 1.25 =
    // 2.5 is returned. A span of 4 pixels would give 5, which is clipped to 4.
    const float k = 0.707f;
    const UT_Vector3 a = TransformToDevice(modelView.TransformPoint(UT_Vector3(0.0, 0.0, 0.0)));
    const UT_Vector3 b = TransformToDevice(modelView.TransformPoint(UT_Vector3(k, k, 0.0)));
    const float d = (a - b).Length();
    // The tessellation scale stops growing at 4 device pixels per unit.
    const double limited = d * 1.25;
    return limited < 4.0 ? limited : 4.0;
}

float CGraphicOps::DeviceLengthToWorld(const UT_Point& p, double deviceLength) const
{
    // Steps deviceLength pixels along device x from p's image, then measures the world distance
    // back to p, so rotation and unequal pixel scales are taken into account.
    UT_Point device = Map(m_worldToDevice, p);
    device.x += deviceLength;
    const UT_Point back = Map(m_deviceToWorld, device);
    const float dx = static_cast<float>(back.x - p.x);
    const float dy = static_cast<float>(back.y - p.y);
    return std::sqrt(dx * dx + dy * dy);
}

// ---- bounds ----

const GR_Box2d& CGraphicOps::GetWorldBounds()
{
    // Built only once the matrices are valid; while they are stale, an empty box is returned.
    // Adding all four corners covers a rotated view.
    if (m_worldBox.empty && m_matricesValid) {
        const UT_Rect& r = m_viewRect;
        const UT_Point corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
        for (const UT_Point& c : corners) {
            const UT_Point w = Map(m_deviceToWorld, c);
            m_worldBox.AddPoint(GR_Point2d(w.x, w.y), 1);
        }
    }
    return m_worldBox;
}

const GR_Box2d& CGraphicOps::GetDeviceBounds()
{
    // Only SetViewRect(RECT) empties this box, so after SetViewRect(UT_Rect) it keeps the corners
    // of the last RECT.
    if (m_deviceBox.empty) {
        const UT_Rect& r = m_viewRect;
        for (const GR_Point2d& c : {GR_Point2d(r.x0, r.y0), GR_Point2d(r.x1, r.y0), GR_Point2d(r.x1, r.y1),
                                    GR_Point2d(r.x0, r.y1)})
            m_deviceBox.AddPoint(c, 1);
    }
    return m_deviceBox;
}

// ---- mapping ----

UT_Point CGraphicOps::Map(const UT_Matrix4& m, const UT_Point& p)
{
    const UT_Vector3 v = m.TransformPoint(UT_Vector3(p.x, p.y, 0.0));
    return UT_Point(v.x, v.y);
}

UT_Point CGraphicOps::WorldToDevice(const UT_Point& p) const
{
    return Map(m_worldToDevice, p);
}

GR_Point2d CGraphicOps::WorldToDevice(const GR_Point2d& p) const
{
    const UT_Point d = Map(m_worldToDevice, UT_Point(p.x, p.y));
    return GR_Point2d{d.x, d.y};
}

POINT CGraphicOps::WorldToDeviceRounded(const UT_Point& p) const
{
    const UT_Point d = Map(m_worldToDevice, p);
    return POINT{Round(d.x), Round(d.y)};
}

UT_Point CGraphicOps::DeviceToWorld(const UT_Point& p) const
{
    return Map(m_deviceToWorld, p);
}

GR_Point2d CGraphicOps::DeviceToWorld(const GR_Point2d& p) const
{
    const UT_Point w = Map(m_deviceToWorld, UT_Point(p.x, p.y));
    return GR_Point2d{w.x, w.y};
}

UT_Vector3 CGraphicOps::TransformToDevice(const UT_Vector3& p)
{
    if (!m_matricesValid)
        UpdateMatrices();
    return m_worldToDevice.TransformPoint(p);
}

UT_Vector3 CGraphicOps::TransformToWorld(const UT_Vector3& p)
{
    if (!m_matricesValid)
        UpdateMatrices();
    return m_deviceToWorld.TransformPoint(p);
}

void CGraphicOps::WorldRectToDevice(UT_Rect& r) const
{
    // Uses m_projection and normalised-to-device without m_modelView, and maps only two opposite
    // corners.
    r.Set(Map(m_projection, UT_Point(r.x0, r.y0)), Map(m_projection, UT_Point(r.x1, r.y1)));
    r.Set(Map(m_normalisedToDevice, UT_Point(r.x0, r.y0)), Map(m_normalisedToDevice, UT_Point(r.x1, r.y1)));
}

void CGraphicOps::DeviceRectToWorld(const RECT& r, UT_Rect& out) const
{
    out.Set(Map(m_deviceToNormalised, UT_Point(r.left, r.top)),
            Map(m_deviceToNormalised, UT_Point(r.right, r.bottom)));
    out.Set(Map(m_inverseProjection, UT_Point(out.x0, out.y0)), Map(m_inverseProjection, UT_Point(out.x1, out.y1)));
}

void CGraphicOps::WorldRectToDeviceFlipped(const GR_GradientGeometry& in, GR_GradientGeometry& out) const
{
    out = in;
    // Flips y against the view height, so y counts up from the bottom: with height 100, device y
    // 20 becomes 80.
    const double height = m_viewRect.Height();
    const UT_Point a = Map(m_worldToDevice, UT_Point(in.x0, in.y0));
    const UT_Point b = Map(m_worldToDevice, UT_Point(in.x1, in.y1));
    out.x0 = a.x;
    out.y0 = height - a.y;
    out.x1 = b.x;
    out.y1 = height - b.y;
}

GR_Box2d CGraphicOps::MapBox(const UT_Matrix4& m, const GR_Box2d& box)
{
    GR_Box2d out;
    // All four corners are mapped, so the box encloses the image even under rotation.
    const UT_Point corners[4] = {{box.minX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY},
                                 {box.maxX, box.minY}};
    for (const UT_Point& c : corners) {
        const UT_Point p = Map(m, c);
        out.AddPoint(GR_Point2d(p.x, p.y), 1);
    }
    return out;
}

GR_Box2d CGraphicOps::WorldBoxToDevice(const GR_Box2d& box) const
{
    return MapBox(m_worldToDevice, box);
}

GR_Box2d CGraphicOps::DeviceBoxToWorld(const GR_Box2d& box) const
{
    return MapBox(m_deviceToWorld, box);
}

// ---- colours ----

CM_Color* CGraphicOps::FindColorObject(uint64_t colorId) const
{
    // An unknown id falls back to the palette's default colour. With no palette list, null is
    // returned.
    if (!m_paletteList)
        return nullptr;
    if (CM_Color* color = m_paletteList->FindColor(colorId))
        return color;
    return m_paletteList->FindColor(CM_PaletteList::kDefaultColorId);
}

CM_RGBA CGraphicOps::GetColor(const GR_ColorRef& ref) const
{
    // A null ref passes a null colour object on to the transform.
    const CM_Color* color = ref ? FindColorObject(ref->GetColorId()) : nullptr;
    return m_colorTransform->TransformColorObj(ref, color);
}

CM_RGBA CGraphicOps::GetColorAt(const GR_ColorRef& ref, const UT_Point& p) const
{
    const CM_Color* color = ref ? FindColorObject(ref->GetColorId()) : nullptr;
    return m_colorTransform->TransformGradientAt(ref, color, p.x, p.y);
}

CM_RGBA CGraphicOps::GetColorRGBA(uint64_t colorId) const
{
    return m_colorTransform->TransformSolid(FindColorObject(colorId));
}

CM_RGBA CGraphicOps::ColorFromRGB(uint32_t rgb) const
{
    // A picking pass paints everything in the current pick colour.
    if (m_renderMode != 0) {
        if (GR_PickingColorTransform* picking = GetPickingColorTransform())
            return picking->TransformSolid(nullptr);
    }
    return m_colorTransform->FromRGB(rgb);
}
