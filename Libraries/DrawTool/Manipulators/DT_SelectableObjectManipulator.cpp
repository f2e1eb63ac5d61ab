/*
 * Draws and drives the box handles that move, scale and rotate a selection, keeping the result as
 * one affine matrix that TransformPoint applies. The box is measured in device pixels around every
 * selected contour and stroke, then cached. It is turned into nine world-space handles: four
 * corners, four side middles, and a rotate handle 20 pixels right of the right middle. A drag
 * starts in BeginHandleDrag (scale or rotate) or BeginDrag (a move when no mode is set). Each Drag
 * recomputes the matrix from the pointer and draws an overlay, and EndDrag returns to idle but
 * keeps the matrix. MakeHandle copies the handles that GetHandleSquares last computed.
 */
#include "Manipulators/DT_SelectableObjectManipulator.h"

#include "Selection/DT_DrawingSelection.h"

#include "Canvas/VS_Canvas.h"
#include "Color/GR_PickingColorTransform.h"
#include "Geometry/GR_Affine2d.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/WinTypes.h"
#include "Handles/SP_Handles.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using DT_SelectableObjectManipulatorHandle = GR_AnchorData<DT_SelectableObjectManipulator::HandlePoints>;

const uint8_t kDT_SelectableObjectManipulatorBlue[4] = {0x40, 0x80, 0xFF, 0xFF};
const uint8_t kDT_SelectableObjectManipulatorWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr double kDT_SelectableObjectManipulatorRotateOffset = 20.0;
constexpr double kDT_SelectableObjectManipulatorHandleHalf = 3.0;
constexpr double kDT_SelectableObjectManipulatorSamePixel = 1e-3;

// The nine handle points of a box in device pixels, drawing order; the
// tenth is the centre. Anchors follow kDT_SelectableObjectManipulatorAnchorOf.
void DT_SelectableObjectManipulatorFileDevicePoints(const RECT& b, GR_Point2d (&p)[10])
{
    // c1 to c4 run top-left, bottom-left, bottom-right, top-right in device coordinates; points 4
    // to 7 are the left, bottom, right and top middles.
    const GR_Point2d c1(b.left, b.top), c2(b.left, b.bottom), c3(b.right, b.bottom), c4(b.right, b.top);
    const GR_Point2d right = 0.5 * (c3 + c4);
    p[0] = c1, p[1] = c2, p[2] = c3, p[3] = c4;
    p[4] = 0.5 * (c1 + c2), p[5] = 0.5 * (c2 + c3), p[6] = right, p[7] = 0.5 * (c4 + c1);
    p[8] = right + GR_Point2d(kDT_SelectableObjectManipulatorRotateOffset, 0.0);
    p[9] = 0.5 * (c1 + c3);
}

// Each handle's scale anchor is the handle opposite it; the rotate handle
// is its own.
constexpr int kDT_SelectableObjectManipulatorAnchorOf[9] = {2, 3, 0, 1, 6, 7, 4, 5, 8};

UT_Vector3 DT_SelectableObjectManipulatorFileWorld(const CGraphicOps& ops, const GR_Point2d& device)
{
    const GR_Point2d w = ops.DeviceToWorld(device);
    return UT_Vector3(float(w.x), float(w.y), 0.0f);
}

// A 2D affine map (x' = a·x + b·y + tx, y' = c·x + d·y + ty) as the row-vector
// matrix the transformation is kept in.
UT_Matrix4 DT_SelectableObjectManipulatorFileMatrix(double a, double b, double c, double d, double tx, double ty)
{
    UT_Matrix4 m = UT_Matrix4::Identity();
    m.m[0] = float(a);
    m.m[4] = float(b);
    m.m[1] = float(c);
    m.m[5] = float(d);
    m.m[12] = float(tx);
    m.m[13] = float(ty);
    return m;
}

} // namespace

void DT_HandleBoxHandles(const CGraphicOps& ops, const RECT& box,
                         DT_SelectableObjectManipulator::HandlePoints (&out)[9])
{
    GR_Point2d device[10];
    DT_SelectableObjectManipulatorFileDevicePoints(box, device);
    // Every handle carries the box centre, which is what a rotation turns about.
    const UT_Vector3 centre = DT_SelectableObjectManipulatorFileWorld(ops, device[9]);
    for (int i = 0; i < 9; ++i) {
        out[i].point = DT_SelectableObjectManipulatorFileWorld(ops, device[i]);
        // The rotate handle's anchor is the handle itself, and BeginHandleDrag tells it apart by
        // exactly that.
        out[i].anchor = DT_SelectableObjectManipulatorFileWorld(ops, device[kDT_SelectableObjectManipulatorAnchorOf[i]]);
        out[i].centre = centre;
    }
}

// ---- the canvas object ----

bool DT_SelectableObjectManipulator::ContourCanvasObj::GetBox(const CGraphicOps& ops, RECT& out)
{
    // A non-empty cached box wins over measuring again, so a box copied from m_handleBox keeps the
    // handles where they were last drawn.
    if (!IsRectEmpty(&box)) {
        out = box;
        return true;
    }
    if (!selection || selection->IsEmpty())
        return false;
    const GR_Affine2d& toDevice = ops.GetWorldToDeviceAffine();
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    GR_BezierPath2d path;
    path.points.reserve(128);
    path.anchors.reserve(32);
    // One path buffer serves every entry. Its points are transformed to device in place, which is
    // why stroke points are copied into it first.
    const auto add = [&](std::vector<UT_Point2f>& points) {
        toDevice.TransformPoints(points);
        for (const UT_Point2f& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    };
    for (const DT_DrawingSelection::ContourEntry& e : selection->GetContours()) {
        e.contour->GetPath(path);
        add(path.points);
    }
    for (const DT_DrawingSelection::StrokeEntry& e : selection->GetStrokes()) {
        path.points = e.stroke->GetPath().points;
        add(path.points);
    }
    // Fails when nothing was added (minima left at infinity) or when a coordinate is NaN.
    if (!(minX <= maxX) || !(minY <= maxY))
        return false;
    // The box is rounded outward to whole pixels; a zero width or height gives no handles.
    RECT r{int32_t(std::floor(minX)), int32_t(std::floor(minY)), int32_t(std::ceil(maxX)), int32_t(std::ceil(maxY))};
    if (IsRectEmpty(&r))
        return false;
    // A thin selection still gets a box of about 32 pixels to grab.
    const int32_t kx = (32 - (r.right - r.left)) / 2;
    // Integer halving: a 10-pixel width gives kx = 11 and a 32-pixel box, while 31 pixels gives kx
    // = 0 and stays as it is.
    if (kx >= 1)
        r.left -= kx, r.right += kx;
    const int32_t ky = (32 - (r.bottom - r.top)) / 2;
    if (ky >= 1)
        r.top -= ky, r.bottom += ky;
    // The widened box is cached for later calls.
    box = r;
    out = r;
    return true;
}

void DT_SelectableObjectManipulator::ContourCanvasObj::Draw(CGraphicOps& ops)
{
    if (selection)
        selection->Draw(ops);
    if (!drawHandles)
        return;
    RECT b;
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || !GetBox(ops, b))
        return;
    DT_SelectableObjectManipulator::HandlePoints handles[9];
    DT_HandleBoxHandles(ops, b, handles);
    canvas->SetColor(VS_Color(0x40, 0x80, 0xFF, 0xFF));
    canvas->BeginLineStrip();
    for (int i : {0, 1, 2, 3, 0})
        canvas->Vertex(handles[i].point);
    canvas->End();
    for (int i = 0; i < 4; ++i)
        SP_DrawRotatedSquareHandle(ops, handles[i].point, 0.0f, 6.0f, kDT_SelectableObjectManipulatorBlue,
                                   kDT_SelectableObjectManipulatorWhite);
    canvas->SetColor(VS_Color(0x40, 0x80, 0xFF, 0xFF));
    canvas->BeginLineStrip();
    // A stem joins the right middle to the rotate handle, which alone is drawn as an unrotated
    // 8-pixel square.
    canvas->Vertex(handles[6].point);
    canvas->Vertex(handles[8].point);
    canvas->End();
    for (int i = 4; i < 8; ++i)
        SP_DrawRotatedSquareHandle(ops, handles[i].point, 0.0f, 6.0f, kDT_SelectableObjectManipulatorBlue,
                                   kDT_SelectableObjectManipulatorWhite);
    SP_DrawSquareHandle(ops, handles[8].point, kDT_SelectableObjectManipulatorBlue, kDT_SelectableObjectManipulatorWhite, 8.0f);
}

// ---- the manipulator ----

DT_SelectableObjectManipulator::DT_SelectableObjectManipulator() : m_transform(UT_Matrix4::Identity()) {}

DT_SelectableObjectManipulator::~DT_SelectableObjectManipulator() = default;

void DT_SelectableObjectManipulator::Reset() { m_transform = UT_Matrix4::Identity(); }

const char* DT_SelectableObjectManipulator::GetCommandName() const
{
    switch (m_mode) {
    case kMove:
        return "Move Object";
    case kCopy:
        return "Copy Object";
    case kScale:
        return "Scale Object";
    case kRotate:
        return "Rotate Object";
    default:
        return "";
    }
}

void DT_SelectableObjectManipulator::BeginHandleDrag(const GR_ManipulableObj* picked)
{
    const auto* handle = dynamic_cast<const DT_SelectableObjectManipulatorHandle*>(picked);
    if (!handle)
        return;
    const HandlePoints& h = handle->value;
    // Only the rotate handle has anchor equal to point. It turns about the box centre; every other
    // handle scales about the opposite handle.
    if (h.anchor.x == h.point.x && h.anchor.y == h.point.y) {
        m_mode = kRotate;
        m_origin = GR_Point2d(h.centre.x, h.centre.y);
    } else {
        m_mode = kScale;
        m_origin = GR_Point2d(h.anchor.x, h.anchor.y);
    }
    m_handleStart = GR_Point2d(h.point.x, h.point.y);
}

void DT_SelectableObjectManipulator::BeginDrag(const POINT& point, CCanvasObjList* list, const CGraphicOps& ops,
                                               const DT_DrawingSelection* selection)
{
    // A handle drag has already set the mode; otherwise the press starts a move from its own world
    // point.
    if (m_mode == kIdle) {
        m_mode = kMove;
        m_origin = ops.DeviceToWorld(GR_Point2d(point.x, point.y));
    }
    m_transform = UT_Matrix4::Identity();
    // A given but empty selection sets the mode back to idle; a null selection leaves the mode as
    // it is.
    if (selection && selection->IsEmpty())
        m_mode = kIdle;
    if (list)
        list->BeginOverlay();
}

void DT_SelectableObjectManipulator::ComputeTransform(const CGraphicOps& ops, const GR_Point2d& c, uint32_t flags)
{
    if (m_mode == kMove || m_mode == kCopy) {
        m_transform = DT_SelectableObjectManipulatorFileMatrix(1, 0, 0, 1, c.x - m_origin.x, c.y - m_origin.y);
        return;
    }
    if (m_mode == kRotate) {
        GR_Point2d u = m_handleStart - m_origin;
        GR_Point2d v = c - m_origin;
        const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
        double phi = 0.0;
        if (lu * lv != 0.0) {
            u = (1.0 / lu) * u;
            v = (1.0 / lv) * v;
            // phi is the signed angle from the start direction to the pointer's. Start (10, 0) and
            // pointer (0, 10) about the centre give cross 1 and dot 0, so phi = π/2. A pointer
            // exactly on the centre keeps phi at 0.
            phi = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
        }
        const double cs = std::cos(phi), sn = std::sin(phi);
        const GR_Point2d o = m_origin;
        // The translation o − R·o keeps the centre fixed.
        m_transform = DT_SelectableObjectManipulatorFileMatrix(cs, -sn, sn, cs, o.x - (cs * o.x - sn * o.y), o.y - (sn * o.x + cs * o.y));
        return;
    }
    if (m_mode != kScale)
        return;
    // Scaling is measured in device pixels: p0 is the pointer, p1 the anchor and p2 the handle's
    // start.
    GR_Point2d p0 = ops.WorldToDevice(c);
    const GR_Point2d p1 = ops.WorldToDevice(m_origin);
    const GR_Point2d p2 = ops.WorldToDevice(m_handleStart);
    // The pointer on the anchor's line comes back from the world a hair
    // off it in a turned view: it still counts as on it.
    if (std::abs(p0.x - p1.x) < kDT_SelectableObjectManipulatorSamePixel)
        p0.x = p1.x;
    if (std::abs(p0.y - p1.y) < kDT_SelectableObjectManipulatorSamePixel)
        p0.y = p1.y;
    // A side handle lies level with its anchor on one axis: that axis keeps
    // its scale.
    if (std::abs(std::trunc(p1.x - p2.x)) <= 1.0)
        p0.x = p1.x;
    else if (std::abs(std::trunc(p1.y - p2.y)) <= 1.0)
        p0.y = p1.y;
    double sx = 1.0, sy = 1.0;
    // A pointer on the anchor's line leaves that axis at 1 rather than collapsing it to 0.
    if (p2.x - p1.x != 0.0 && p0.x - p1.x != 0.0)
        sx = (p0.x - p1.x) / (p2.x - p1.x);
    if (p2.y - p1.y != 0.0 && p0.y - p1.y != 0.0)
        sy = (p0.y - p1.y) / (p2.y - p1.y);
    // With flag 4 and the pointer off both anchor lines, the smaller factor takes the larger one's
    // size but keeps its own sign: sx 0.5 and sy −2 give sx = 2.
    if (p1.x != p0.x && p1.y != p0.y && (flags & 4u)) {
        if (std::abs(sx) <= std::abs(sy))
            sx = std::copysign(std::abs(sy), sx < 0.0 ? -1.0 : 1.0);
        else
            sy = std::copysign(std::abs(sx), sy < 0.0 ? -1.0 : 1.0);
    }
    // The scale acts along the screen's axes: L⁻¹·diag(sx, sy)·L with L the
    // linear part of the world-to-device map, about the anchor.
    const GR_Affine2d& m = ops.GetWorldToDeviceAffine();
    const double la = m.a, lb = m.b, lc = m.c, ld = m.d;
    const double det = la * ld - lb * lc;
    // A singular view leaves the previous matrix in place.
    if (det == 0.0)
        return;
    // S·L
    const double sa = sx * la, sb = sx * lb, sc = sy * lc, sd = sy * ld;
    // L⁻¹·(S·L)
    const double a = (ld * sa - lb * sc) / det, b = (ld * sb - lb * sd) / det;
    const double cc = (-lc * sa + la * sc) / det, d = (-lc * sb + la * sd) / det;
    const GR_Point2d o = m_origin;
    m_transform = DT_SelectableObjectManipulatorFileMatrix(a, b, cc, d, o.x - (a * o.x + b * o.y), o.y - (cc * o.x + d * o.y));
}

void DT_SelectableObjectManipulator::Drag(const POINT& point, CCanvasObjList* list, const CGraphicOps& ops,
                                          const DT_DrawingSelection* selection, uint32_t flags)
{
    // Modes outside kMove to kRotate, in enum order, return at once.
    if (m_mode < kMove || m_mode > kRotate)
        return;
    CGraphicOps moved = ops;
    if (!moved.AreMatricesValid())
        moved.UpdateViewMatrices();
    // The pointer is mapped to world through the view before the step is concatenated onto it.
    ComputeTransform(moved, moved.DeviceToWorld(GR_Point2d(point.x, point.y)), flags);
    GR_Affine2d step;
    step.FromMatrix4(m_transform);
    moved.ConcatTransform(step);
    // Without a list the matrix is still updated for TransformPoint; only the preview is skipped.
    if (!list)
        return;
    ContourCanvasObj preview(selection, 0);
    CGraphicOps layers = ops;
    list->DrawOverlayRestoring(layers, moved, &preview, 0);
}

void DT_SelectableObjectManipulator::EndDrag(CCanvasObjList* list)
{
    if (list)
        list->EndOverlay();
    // m_transform stays as the last drag left it until Reset or the next BeginDrag.
    m_mode = kIdle;
}

void DT_SelectableObjectManipulator::SetTranslation(double dx, double dy)
{
    m_transform = DT_SelectableObjectManipulatorFileMatrix(1, 0, 0, 1, dx, dy);
}

bool DT_SelectableObjectManipulator::GetHandleBox(const DT_DrawingSelection* selection, const CGraphicOps& ops,
                                                  RECT& out) const
{
    ContourCanvasObj object(selection, 0);
    return object.GetBox(ops, out);
}

void DT_SelectableObjectManipulator::Draw(CGraphicOps& ops, const DT_DrawingSelection* selection)
{
    // Any mode but idle draws nothing here; a drag draws its own preview through Drag.
    if (m_mode != kIdle)
        return;
    // Only render mode 2 with a picking transform counts as the picking pass.
    GR_PickingColorTransform* picking = ops.GetRenderMode() == 2 ? ops.GetPickingColorTransform() : nullptr;
    if (!picking) {
        ContourCanvasObj object(selection, 1);
        object.Draw(ops);
        RECT b{0, 0, 0, 0};
        object.GetBox(ops, b);
        // The drawn box is cached, or an empty rect when none could be found. The picking pass and
        // GetHandleSquares then place their handles where they were seen.
        m_handleBox = b;
        return;
    }
    ContourCanvasObj object(selection, 0);
    if (!IsRectEmpty(&m_handleBox))
        object.box = m_handleBox;
    RECT b;
    if (!object.GetBox(ops, b))
        return;
    HandlePoints handles[9];
    DT_HandleBoxHandles(ops, b, handles);
    for (const HandlePoints& h : handles) {
        // Each of the nine handles, the rotate one included, is registered under its own pick
        // colour, and the previous colour is restored after it.
        const CM_RGBA previous = picking->PushPickable(new DT_SelectableObjectManipulatorHandle(h));
        SP_DrawRotatedSquareHandle(ops, h.point, 0.0f, 6.0f, kDT_SelectableObjectManipulatorBlue, kDT_SelectableObjectManipulatorWhite);
        picking->SetPickColor(previous);
    }
}

void DT_SelectableObjectManipulator::GetHandleSquares(const CGraphicOps& ops, const DT_DrawingSelection* selection,
                                                      std::vector<HandleSquare>& out)
{
    out.clear();
    if (m_mode != kIdle && m_mode != kOutline)
        return;
    if (!selection || selection->IsEmpty())
        return;
    ContourCanvasObj object(selection, 0);
    if (!IsRectEmpty(&m_handleBox))
        object.box = m_handleBox;
    RECT b;
    if (!object.GetBox(ops, b))
        return;
    // Stored in m_pickHandles for MakeHandle to copy from later.
    DT_HandleBoxHandles(ops, b, m_pickHandles);
    for (int32_t i = 0; i < 9; ++i) {
        // A square of 6 pixels about the handle whose corners the canvas
        // moves to pixel middles: its outline covers the pixels it runs
        // through.
        const GR_Point2d at = ops.WorldToDevice(GR_Point2d(m_pickHandles[i].point.x, m_pickHandles[i].point.y));
        const double h = kDT_SelectableObjectManipulatorHandleHalf;
        HandleSquare square;
        // With h = 3, a handle at (100.4, 50.7) gives the square 97, 47, 103, 53.
        square.pixels = RECT{int32_t(std::floor(at.x - h)), int32_t(std::floor(at.y - h)), int32_t(std::floor(at.x + h)),
                             int32_t(std::floor(at.y + h))};
        square.index = i;
        out.push_back(square);
    }
}

GR_ManipulableObj* DT_SelectableObjectManipulator::MakeHandle(int32_t index)
{
    // An index outside 0 to 8 gives null; indices follow the order GetHandleSquares uses.
    if (index < 0 || index >= 9)
        return nullptr;
    return new DT_SelectableObjectManipulatorHandle(m_pickHandles[index]);
}

GR_Point2d DT_SelectableObjectManipulator::TransformPoint(double x, double y) const
{
    // The point passes through float, so coordinates keep only float precision.
    const UT_Vector3 p = m_transform.TransformPoint(UT_Vector3(float(x), float(y), 0.0f));
    return GR_Point2d(double(p.x), double(p.y));
}
