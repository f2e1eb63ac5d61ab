/*
 * Keeps a four-corner lattice in world space and maps selection points bilinearly from the
 * reference corners onto the current ones. Init builds both lists as a screen rectangle around the
 * selection. HitTest and PickHandle find the corner or edge middle under the pointer.
 * BeginPointDrag records which corners follow the pointer, and DragPoints moves them, either
 * translated or spread on a circle. Draw previews the deformed copies and then paints the lattice.
 * Save and Load write and read both corner lists after the selection's own data.
 */
#include "Manipulators/DT_SelectableLatticeManipulator.h"

#include "Archive/DB_Archive.h"
#include "Canvas/VS_Canvas.h"
#include "Color/GR_PickingColorTransform.h"
#include "Handles/SP_Handles.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_ManipulableObj.h"
#include "Selection/DT_DrawingSelection.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <numbers>

namespace {

using DT_LatticeHandle = GR_AnchorData<DT_SelectableLatticeManipulator::PickedPoint>;

double DT_LatticeCross(const GR_Point2d& a, const GR_Point2d& b) { return a.x * b.y - a.y * b.x; }

// Snaps to multiples of 1/1024: 0.3 becomes floor(307.2 + 0.5) / 1024 = 307/1024.
double DT_LatticeRound(double x) { return std::floor(x / (1.0 / 1024.0) + 0.5) * (1.0 / 1024.0); }

// The root of A·u² + B·u + C = 0 that places the point inside the
// quadrilateral; a degenerate quadrilateral gives 0 rather than a division
// by zero.
double DT_LatticeSolveU(double a, double b, double c)
{
    // A zero quadratic term, as with any parallelogram reference, leaves the linear root.
    if (a == 0.0)
        return b == 0.0 ? 0.0 : -c / b;
    const double d = b * b - 4.0 * a * c;
    // A negative discriminant counts as zero, so both roots become -b/(2a).
    const double s = d > 0.0 ? std::sqrt(d) : 0.0;
    const double u1 = (-b + s) / (2.0 * a);
    const double u2 = (-b - s) / (2.0 * a);
    const bool in1 = u1 >= 0.0 && u1 <= 1.0;
    const bool in2 = u2 >= 0.0 && u2 <= 1.0;
    // When exactly one root lies in [0, 1] that root wins; otherwise the one nearer 0.5 is taken.
    if (in1 != in2)
        return in1 ? u1 : u2;
    return std::fabs(u1 - 0.5) < std::fabs(u2 - 0.5) ? u1 : u2;
}

void DT_LatticeReadPoints(DB_Archive& archive, std::vector<GR_Point2d>& points, uint32_t count)
{
    points.resize(count);
    for (GR_Point2d& p : points)
        archive >> p.x >> p.y;
}

// A selection of one straight line has a flat box: the lattice is kept at
// least 32 pixels (whole world units) across each way so that it can be
// grabbed and deformed at all.
GR_Box2d DT_LatticeAtLeast32Pixels(const CGraphicOps& ops, GR_Box2d box)
{
    const UT_Point centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
    // The length is truncated to whole world units. If 32 pixels span 16.7 units, least is 16 and
    // a flat box grows 8 each side of its centre. Under one unit, least is 0 and the box is left
    // as is.
    const double least = double(int32_t(ops.DeviceLengthToWorld(centre, 32.0)));
    if (box.maxX - box.minX < least) {
        box.minX = centre.x - least / 2;
        box.maxX = centre.x + least / 2;
    }
    if (box.maxY - box.minY < least) {
        box.minY = centre.y - least / 2;
        box.maxY = centre.y + least / 2;
    }
    return box;
}

const uint8_t kDT_LatticeBlue[4] = {0x40, 0x80, 0xFF, 0xFF};
const uint8_t kDT_LatticeWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};

} // namespace

DT_SelectableLatticeManipulator::~DT_SelectableLatticeManipulator() { Reset(); }

void DT_SelectableLatticeManipulator::Reset()
{
    m_corners.clear();
    m_referenceCorners.clear();
    m_dragPoints.clear();
}

void DT_SelectableLatticeManipulator::Init(const CGraphicOps& ops, const GR_Box2d& selectionBounds)
{
    m_corners.clear();
    m_referenceCorners.clear();
    // The box is widened in world, then boxed in device. So the four corners below form a screen
    // rectangle even in a rotated view, and are converted back to world.
    const GR_Box2d d = ops.WorldBoxToDevice(DT_LatticeAtLeast32Pixels(ops, selectionBounds));
    // Corners 0 to 3 run min/min, min/max, max/max, max/min. Edge i joins corner i to corner i +
    // 1, which HitTest and BeginPointDrag rely on.
    const GR_Point2d device[4] = {{d.minX, d.minY}, {d.minX, d.maxY}, {d.maxX, d.maxY}, {d.maxX, d.minY}};
    for (const GR_Point2d& p : device)
        m_corners.push_back(ops.DeviceToWorld(p));
    // The reference equals the corners, so TransformPoint starts as the identity apart from the
    // 1/1024 rounding.
    m_referenceCorners = m_corners;
}

void DT_SelectableLatticeManipulator::SetCorners(const std::vector<GR_Point2d>& corners,
                                                 const std::vector<GR_Point2d>& reference)
{
    m_corners = corners;
    m_referenceCorners = reference;
}

int32_t DT_SelectableLatticeManipulator::HitTest(const CGraphicOps& ops, const GR_Point2d& device) const
{
    const size_t n = m_corners.size();
    if (n == 0)
        return 0;
    const GR_Point2d p = ops.DeviceToWorld(device);
    const double tolerance = ops.DeviceLengthToWorld(UT_Point(p.x, p.y), 7.0);
    const auto near = [&](const GR_Point2d& q) { return std::hypot(q.x - p.x, q.y - p.y) < tolerance; };
    for (size_t i = n; i-- > 0;) {
        const GR_Point2d middle = 0.5 * (m_corners[i] + m_corners[(i + 1) % n]);
        if (near(middle))
            return int32_t(2 * i + 2);
        if (near(m_corners[i]))
            return int32_t(2 * i + 1);
    }
    return 0;
}

GR_ManipulableObj* DT_SelectableLatticeManipulator::PickHandle(const CGraphicOps& ops, const GR_Point2d& device,
                                                               const DT_DrawingSelection*, double& distance)
{
    const int32_t hit = HitTest(ops, device);
    if (hit == 0)
        return nullptr;
    distance = 0.0;
    // (hit - 1) / 2 and (hit - 1) % 2 undo HitTest's numbering: 6 gives index 2, kind 1, and 5
    // gives index 2, kind 0.
    return KeepPicked(new DT_LatticeHandle(PickedPoint{(hit - 1) / 2, (hit - 1) % 2}));
}

bool DT_SelectableLatticeManipulator::BeginPointDrag(const GR_PickableObj* picked)
{
    const auto* handle = dynamic_cast<const DT_LatticeHandle*>(picked);
    if (!handle)
        return false;
    // try_emplace keeps the last offset of a corner already in the drag, so a second handle
    // sharing that corner does not reset it. An edge middle drags both of its ends, and & 3 wraps
    // corner 3 round to 0.
    m_dragPoints.try_emplace(handle->value.index, GR_Point2d(0, 0));
    if (handle->value.kind == 1)
        m_dragPoints.try_emplace((handle->value.index + 1) & 3, GR_Point2d(0, 0));
    return true;
}

bool DT_SelectableLatticeManipulator::DragPoints(const GR_Point2d& offset, bool arrange)
{
    if (m_dragPoints.empty() || m_corners.empty())
        return false;
    // A single drag point is always translated, even with `arrange`.
    if (arrange && m_dragPoints.size() >= 2)
        ArrangeDragged(offset);
    else
        TranslateDragged(offset);
    return true;
}

void DT_SelectableLatticeManipulator::TranslateDragged(const GR_Point2d& offset)
{
    std::vector<GR_Point2d> moved = m_corners;
    for (auto& [index, last] : m_dragPoints) {
        if (index < 0 || size_t(index) >= moved.size())
            continue;
        // Each call moves by the change since the previous offset. Offsets (2, 0) then (5, 0) move
        // a corner by 2 and then by 3.
        moved[size_t(index)] = moved[size_t(index)] + (offset - last);
        last = offset;
    }
    m_corners = moved;
}

void DT_SelectableLatticeManipulator::ArrangeDragged(const GR_Point2d& offset)
{
    GR_Point2d centre(0, 0), lastMean(0, 0);
    size_t n = 0;
    for (const auto& [index, last] : m_dragPoints) {
        if (index < 0 || size_t(index) >= m_corners.size())
            continue;
        centre = centre + m_corners[size_t(index)];
        lastMean = lastMean + last;
        ++n;
    }
    if (n == 0)
        return;
    centre = (1.0 / double(n)) * centre;
    lastMean = (1.0 / double(n)) * lastMean;
    // The circle's centre is the mean of the dragged corners, and its radius is the pointer's
    // distance from the mean stored offset. Two drag points stored at (0, 0) with offset (3, 4)
    // give r = 5, and the corners land at centre ± (3, 4).
    const GR_Point2d d = offset - lastMean;
    const double r = std::hypot(d.x, d.y);
    const double alpha = (d.x == 0.0 && d.y == 0.0) ? 0.0 : std::atan2(d.y, d.x);
    std::vector<GR_Point2d> moved = m_corners;
    size_t k = 0;
    for (const auto& [index, last] : m_dragPoints) {
        if (index < 0 || size_t(index) >= m_corners.size())
            continue;
        // Corners take the angles alpha, alpha + 2π/n, and so on, in the map's ascending index
        // order.
        const double angle = alpha + double(k++) * 2.0 * std::numbers::pi / double(n);
        moved[size_t(index)] = centre + r * GR_Point2d(std::cos(angle), std::sin(angle));
    }
    m_corners = moved;
}

GR_Point2d DT_SelectableLatticeManipulator::TransformPoint(double x, double y) const
{
    GR_Point2d out(x, y);
    // Fewer than four corners in either list leave the point unmapped, though it is still rounded.
    if (m_corners.size() >= 4 && m_referenceCorners.size() >= 4) {
        const GR_Point2d* r = m_referenceCorners.data();
        const GR_Point2d* c = m_corners.data();
        const GR_Point2d p(x, y);
        const GR_Point2d e = r[1] - r[0];
        const GR_Point2d h = r[3] - r[0];
        const GR_Point2d g = (r[2] - r[3]) - e;
        const GR_Point2d q = p - r[0];
        // Write the reference as r0 + u·e + v·h + u·v·g. Crossing q with h + u·g gives (e×g)·u² +
        // (e×h + g×q)·u + h×q = 0. Example: corners (0,0), (0,1), (1,1), (1,0) make g zero, and q
        // = (0.25, 0.5) gives u = 0.5 and v = 0.25.
        const double u = DT_LatticeSolveU(DT_LatticeCross(e, g), DT_LatticeCross(e, h) + DT_LatticeCross(g, q),
                                          DT_LatticeCross(h, q));
        const double dx = g.x * u + h.x;
        const double dy = g.y * u + h.y;
        double v = 0.0;
        // v is read from whichever component of h + u·g is non-zero; if both are zero, v stays 0.
        if (dx != 0.0)
            v = (p.x - (r[0].x + e.x * u)) / dx;
        else if (dy != 0.0)
            v = (p.y - (r[0].y + e.y * u)) / dy;
        // The same u and v are applied to the current corners: c0 + u·(c1 − c0) + v·(c3 − c0) +
        // u·v·(c2 − c1 − c3 + c0).
        out = c[0] + u * (c[1] - c[0]) + v * ((c[3] - c[0]) + u * (((c[2] - c[3]) - c[1]) + c[0]));
    }
    return GR_Point2d(DT_LatticeRound(out.x), DT_LatticeRound(out.y));
}

void DT_SelectableLatticeManipulator::DrawPreview(CGraphicOps& ops, const LayerStrokeMap& copies)
{
    VS_Canvas* canvas = ops.GetCanvas();
    GR_LayerRenderer* renderer = canvas ? canvas->GetLayerRenderer(ops) : nullptr;
    if (!renderer)
        return;
    const CM_RGBA blue(kDT_LatticeBlue[0], kDT_LatticeBlue[1], kDT_LatticeBlue[2], kDT_LatticeBlue[3]);
    for (const auto& [layer, strokes] : copies)
        for (const GR_StrokeData* data : strokes)
            if (data)
                renderer->DrawStrokeWithColor(data->path, blue, 0, 0.0, 1.0);
}

void DT_SelectableLatticeManipulator::Draw(CGraphicOps& ops, const DT_DrawingSelection* selection)
{
    // The deformed copies are drawn only in the normal pass; they are built fresh on each call and
    // freed right after.
    if (selection && !ops.GetPickingColorTransform()) {
        LayerStrokeMap copies;
        BuildTransformedCopies(*selection, copies);
        DrawPreview(ops, copies);
        DeleteCopies(copies);
    }
    const size_t n = m_corners.size();
    if (n == 0)
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    // The picking pass skips the lattice lines, so only the handles can be picked.
    if (canvas && !ops.GetPickingColorTransform()) {
        canvas->SetColor(VS_Color(0x40, 0x80, 0xFF, 0xFF));
        for (size_t i = 0; i < n; ++i) {
            const GR_Point2d& a = m_corners[i];
            const GR_Point2d& b = m_corners[(i + 1) % n];
            canvas->BeginLineStrip();
            canvas->Vertex(UT_Vector3(a.x, a.y));
            canvas->Vertex(UT_Vector3(b.x, b.y));
            canvas->End();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        DrawHandle(ops, m_corners[i], PickedPoint{int32_t(i), 0});
        DrawHandle(ops, 0.5 * (m_corners[i] + m_corners[(i + 1) % n]), PickedPoint{int32_t(i), 1});
    }
}

void DT_SelectableLatticeManipulator::DrawHandle(CGraphicOps& ops, const GR_Point2d& at, PickedPoint picked) const
{
    const UT_Vector3 point(at.x, at.y);
    GR_PickingColorTransform* picking = ops.GetPickingColorTransform();
    if (!picking) {
        SP_DrawRotatedSquareHandle(ops, point, 0.0f, 6.0f, kDT_LatticeBlue, kDT_LatticeWhite);
        return;
    }
    // In the picking pass each handle is drawn 7 pixels wide instead of 6, under a fresh
    // pickable's colour. The previous pick colour is restored afterwards.
    const CM_RGBA previous = picking->PushPickable(new DT_LatticeHandle(picked));
    SP_DrawRotatedSquareHandle(ops, point, 0.0f, 7.0f, kDT_LatticeBlue, kDT_LatticeWhite);
    picking->SetPickColor(previous);
}

bool DT_SelectableLatticeManipulator::Save(DB_Archive& archive, const DT_DrawingSelection& selection) const
{
    const bool result = DT_SelectionManipulator::Save(archive, selection);
    // Both counts come first, so Load can check them before reading any point.
    archive << uint32_t(m_corners.size()) << uint32_t(m_referenceCorners.size());
    for (const GR_Point2d& p : m_corners)
        archive << p.x << p.y;
    for (const GR_Point2d& p : m_referenceCorners)
        archive << p.x << p.y;
    return result;
}

bool DT_SelectableLatticeManipulator::Load(DB_Archive& archive, DT_DrawingSelection& selection,
                                           DT_ToolContext* context)
{
    const bool result = DT_SelectionManipulator::Load(archive, selection, context);
    Reset();
    uint32_t cornerCount = 0;
    uint32_t referenceCount = 0;
    archive >> cornerCount >> referenceCount;
    // The counts are summed in 64 bits, so two large 32-bit values cannot wrap; each point is
    // taken as 16 bytes.
    archive.CheckCount(int64_t(cornerCount) + int64_t(referenceCount), 16);
    std::vector<GR_Point2d> corners, reference;
    DT_LatticeReadPoints(archive, corners, cornerCount);
    DT_LatticeReadPoints(archive, reference, referenceCount);
    m_corners = std::move(corners);
    m_referenceCorners = std::move(reference);
    return result;
}
