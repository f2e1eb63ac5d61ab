/*
 * Builds circle gizmos and rectangles from vertices sent to a canvas builder. DT_DrawRotateHandle
 * samples a 512-entry cos/sin table built once. The ring and disc functions instead use
 * quarter-turn tables with 2^level entries per quarter, built on first use and kept for the run.
 * Rim points are placed by DT_GizmoRimPoint, which combines the radius-scaled axis components, so
 * the circle lies in the plane across that axis. Every shape is closed by repeating its angle-0
 * point.
 */
#include "Gizmos/DT_GizmoDrawing.h"

#include "Canvas/VS_CanvasObjBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kDT_GizmoTableSize = 512;

// The ring reads cos and sin from this table, built once, so that drawing a
// handle never calls the trigonometric functions; the detail only changes
// the stride.
struct DT_GizmoCircleTable
{
    std::array<float, kDT_GizmoTableSize> cosines;
    std::array<float, kDT_GizmoTableSize> sines;
};

const DT_GizmoCircleTable& DT_GizmoCircle()
{
    static const DT_GizmoCircleTable table = [] {
        DT_GizmoCircleTable t;
        // The 512 samples run from 0 up to, but not including, a full turn.
        const float step = 2.0f * 3.14159265358979f / float(kDT_GizmoTableSize);
        for (int32_t k = 0; k < kDT_GizmoTableSize; ++k) {
            const float angle = float(k) * step;
            t.cosines[size_t(k)] = std::cos(angle);
            t.sines[size_t(k)] = std::sin(angle);
        }
        return t;
    }();
    return table;
}

// A point of the circle across the axis; the axis components come already
// scaled by the radius.
UT_Vector3 DT_GizmoRimPoint(const UT_Vector3& c, const UT_Vector3& a, float s, float co)
{
    // For the axis (0, 0, r) this gives (cx + r·co, cy + r·s, cz), a circle in the xy plane.
    // Swapping the components makes the x and y axes work the same way.
    return UT_Vector3(c.x + a.y * s + a.z * co, c.y + a.z * s + a.x * co, c.z + a.x * s + a.y * co);
}

// Cos and sin of a quarter turn in n steps; the other three quarters are the
// same values exchanged and negated.
struct DT_GizmoQuarter
{
    std::vector<float> cosines;
    std::vector<float> sines;
};

constexpr int32_t kDT_GizmoMaxLevel = 16;

DT_GizmoQuarter DT_GizmoMakeQuarter(int32_t level)
{
    // Level 0 gives one step per quarter and level 3 gives 8. The angles j·π/(2n) stop short of
    // 90°, so the next quarter does not repeat a point.
    const int32_t n = std::max(1, static_cast<int32_t>(std::pow(2.0, level)));
    DT_GizmoQuarter q;
    q.cosines.resize(size_t(n));
    q.sines.resize(size_t(n));
    for (int32_t j = 0; j < n; ++j) {
        const double t = j * 3.14159265358979323846 / (2.0 * n);
        q.cosines[size_t(j)] = float(std::cos(t));
        q.sines[size_t(j)] = float(std::sin(t));
    }
    return q;
}

// Handles are drawn every frame at a few fixed levels: each level's quarter
// is built on first use and kept.
const DT_GizmoQuarter& DT_GizmoQuarterTables(int32_t level)
{
    static std::array<DT_GizmoQuarter, kDT_GizmoMaxLevel + 1> quarters;
    // The level is clamped to 0..16, so a level-16 ring has 4 · 65536 rim points.
    DT_GizmoQuarter& q = quarters[size_t(std::clamp(level, 0, kDT_GizmoMaxLevel))];
    if (q.cosines.empty())
        q = DT_GizmoMakeQuarter(std::clamp(level, 0, kDT_GizmoMaxLevel));
    return q;
}

// Rim point i of the 4n in order: quarter i / n, step i % n.
void DT_GizmoRimAngle(const DT_GizmoQuarter& q, size_t i, float& s, float& c)
{
    const size_t n = q.cosines.size();
    const float cs = q.cosines[i % n];
    const float sn = q.sines[i % n];
    // Each later quarter is the first turned by 90°. For example, cos(t + 90°) = −sin t and sin(t
    // + 90°) = cos t.
    switch (i / n) {
    case 0: c = cs, s = sn; break;
    case 1: c = -sn, s = cs; break;
    case 2: c = -cs, s = -sn; break;
    default: c = sn, s = -cs; break;
    }
}

UT_Vector3 DT_GizmoScaledAxis(const UT_Vector3& axis, double radius)
{
    const float r = float(radius);
    return UT_Vector3(axis.x * r, axis.y * r, axis.z * r);
}

// The rim's vertices, once round and back to where it started.
void DT_GizmoRimVertices(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& a,
                         const DT_GizmoQuarter& q)
{
    float s = 0, c = 0;
    for (size_t i = 0; i < 4 * q.cosines.size(); ++i) {
        DT_GizmoRimAngle(q, i, s, c);
        builder.Vertex(DT_GizmoRimPoint(centre, a, s, c));
    }
    // Angle 0 is appended again, so fans and strips close without a gap.
    builder.Vertex(DT_GizmoRimPoint(centre, a, 0.0f, 1.0f));
}

void DT_GizmoFan(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis, double radius,
                 const DT_GizmoQuarter& q)
{
    const UT_Vector3 a = DT_GizmoScaledAxis(axis, radius);
    builder.BeginTriangleFan();
    builder.Vertex(centre);
    DT_GizmoRimVertices(builder, centre, a, q);
    builder.End();
}

} // namespace

void DT_DrawRotateHandle(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis,
                         double radius, int32_t detail)
{
    const DT_GizmoCircleTable& circle = DT_GizmoCircle();
    // Detail 8 gives a stride of 1, or 512 segments. Detail 5 gives a stride of 8, or 64 segments.
    // Detail 2 gives a stride of 64, or 8 segments.
    const int32_t step = 1 << (8 - std::clamp(detail, 2, 8));
    const UT_Vector3 a = DT_GizmoScaledAxis(axis, radius);
    builder.BeginLineStrip();
    for (int32_t k = 0; k < kDT_GizmoTableSize; k += step)
        builder.Vertex(DT_GizmoRimPoint(centre, a, circle.sines[size_t(k)], circle.cosines[size_t(k)]));
    // Table entry 0 is repeated, which closes the strip.
    builder.Vertex(DT_GizmoRimPoint(centre, a, circle.sines[0], circle.cosines[0]));
    builder.End();
}

void DT_DrawRing(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis, double radius,
                 int32_t level, double width)
{
    const DT_GizmoQuarter& q = DT_GizmoQuarterTables(level);
    const float half = float(width) / 2.0f;
    const UT_Vector3 outer = DT_GizmoScaledAxis(axis, radius + half);
    const UT_Vector3 inner = DT_GizmoScaledAxis(axis, radius - half);
    builder.BeginTriangleStrip();
    float s = 0, c = 0;
    // Outer and inner points alternate, so each pair of triangles fills one step of the band. If
    // radius < width/2, the inner scale is negative.
    for (size_t i = 0; i < 4 * q.cosines.size(); ++i) {
        DT_GizmoRimAngle(q, i, s, c);
        builder.Vertex(DT_GizmoRimPoint(centre, outer, s, c));
        builder.Vertex(DT_GizmoRimPoint(centre, inner, s, c));
    }
    // The angle-0 pair is added again, so the band closes on its first two vertices.
    builder.Vertex(DT_GizmoRimPoint(centre, outer, 0.0f, 1.0f));
    builder.Vertex(DT_GizmoRimPoint(centre, inner, 0.0f, 1.0f));
    builder.End();
}

void DT_DrawDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis, double radius,
                 int32_t level)
{
    DT_GizmoFan(builder, centre, axis, radius, DT_GizmoQuarterTables(level));
}

void DT_DrawOutlinedDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis,
                         double radius, int32_t level, const VS_Color& fill, const VS_Color& outline)
{
    const DT_GizmoQuarter& q = DT_GizmoQuarterTables(level);
    builder.SetColor(fill);
    // The fill and the outline share the same quarter table, so the outline's vertices lie exactly
    // on the fan's rim.
    DT_GizmoFan(builder, centre, axis, radius, q);
    builder.SetColor(outline);
    const UT_Vector3 a = DT_GizmoScaledAxis(axis, radius);
    builder.BeginLineStrip();
    DT_GizmoRimVertices(builder, centre, a, q);
    builder.End();
}

void DT_DrawCenteredRect(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, double width, double height)
{
    const float hw = float(width) / 2.0f;
    const float hh = float(height) / 2.0f;
    // The vertex order is bottom-left, bottom-right, top-left, top-right. This makes the strip's
    // two triangles cover the rectangle with no overlap.
    builder.BeginTriangleStrip();
    builder.Vertex(UT_Vector3(centre.x - hw, centre.y - hh, centre.z));
    builder.Vertex(UT_Vector3(centre.x + hw, centre.y - hh, centre.z));
    builder.Vertex(UT_Vector3(centre.x - hw, centre.y + hh, centre.z));
    builder.Vertex(UT_Vector3(centre.x + hw, centre.y + hh, centre.z));
    builder.End();
}
