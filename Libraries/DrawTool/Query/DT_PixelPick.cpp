#include "Query/DT_PixelPick.h"

#include "Canvas/VS_CanvasObjBuilder.h"
#include "Quartz/GR_LayerRendererCG.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>

namespace {

// How far beyond the window the index is asked for strokes: a hairline
// moved to its pixel middles stays within 2 pixels, and a line of the
// widest pen of the pen list (12 units on either side of its path) within
// 12 units more. Wider pens are found where their path comes that near.
constexpr double kDT_PixelPickNearPixels = 2.0;
constexpr double kDT_PixelPickWidestPen = 12.0;

// Whether the picking pass draws the pen: colour lines, widths and the
// invisible boundary lines (as hairlines); the cutter's lines only while
// stroke paths are shown; the empty pen never.
bool DT_PixelPickDrawn(const GR_LineStyle& style, const CGraphicOps& ops)
{
    switch (style.GetType()) {
    case GR_LineStyle::kColorOnly:
    case GR_LineStyle::kColorAndWidth:
    case GR_LineStyle::kBoundary:
        return true;
    case GR_LineStyle::kCutter:
        return ops.GetShowStrokePaths() != 0;
    default:
        return false;
    }
}

// Whether the straight segment a-b covers the point with a line of the half
// width, its ends cut square as the canvas draws each segment.
bool DT_PixelPickSegmentCovers(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& q, double half)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0.0)
        return false;
    const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / length2;
    if (t < 0.0 || t > 1.0)
        return false;
    const double across = std::abs((q.x - a.x) * dy - (q.y - a.y) * dx) / std::sqrt(length2);
    return across < half;
}

// Whether the device path covers the pixel centre q with the half width.
bool DT_PixelPickPathCovers(const GR_BezierPath2d& path, const GR_Point2d& q, double half)
{
    for (int k = 0; k < path.SegmentCount(); ++k) {
        const size_t a = path.anchors[size_t(k)], b = path.anchors[size_t(k) + 1];
        if (b == a + 1) {
            if (DT_PixelPickSegmentCovers(path.GetPoint(int(a)), path.GetPoint(int(b)), q, half))
                return true;
            continue;
        }
        GR_BezierPath2d curve;
        curve.AddSegment(path.GetSegment(k));
        double best = half * half;
        double t = 0.0;
        if (curve.FindNearest(q, best, t) && best < half * half)
            return true;
    }
    return false;
}

// Every box of the pick is built from points, so all its sides are closed:
// these are the box's own tests for that case, without a call per pixel.
bool DT_PixelPickOverlaps(const GR_Box2d& a, const GR_Box2d& b, double grow)
{
    return !a.empty && !b.empty && a.minX <= b.maxX + grow && b.minX - grow <= a.maxX && a.minY <= b.maxY + grow &&
           b.minY - grow <= a.maxY;
}

bool DT_PixelPickInside(const GR_Box2d& box, const GR_Point2d& p)
{
    return !box.empty && p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

} // namespace

DT_PixelPick::DT_PixelPick(const CGraphicOps& ops, const POINT& pointer, int32_t radius)
    : m_ops(ops), m_pointer(pointer), m_radius(std::max(radius, 0))
{
    m_deviceWindow.AddPoint(GR_Point2d(pointer.x - m_radius, pointer.y - m_radius), 1);
    m_deviceWindow.AddPoint(GR_Point2d(pointer.x + m_radius + 1, pointer.y + m_radius + 1), 1);
    for (const GR_Point2d& corner :
         {GR_Point2d(m_deviceWindow.minX, m_deviceWindow.minY), GR_Point2d(m_deviceWindow.maxX, m_deviceWindow.minY),
          GR_Point2d(m_deviceWindow.minX, m_deviceWindow.maxY), GR_Point2d(m_deviceWindow.maxX, m_deviceWindow.maxY)})
        m_worldWindow.AddPoint(ops.DeviceToWorld(corner), 1);
    const GR_Affine2d& m = ops.GetWorldToDeviceAffine();
    const double area = std::abs(double(m.a) * m.d - double(m.b) * m.c);
    m_pixelsPerUnit = area > 0.0 && std::isfinite(area) ? std::sqrt(area) : 1.0;
    const double near = kDT_PixelPickNearPixels / m_pixelsPerUnit;
    m_worldNear.AddPoint(GR_Point2d(m_worldWindow.minX - near, m_worldWindow.minY - near), 1);
    m_worldNear.AddPoint(GR_Point2d(m_worldWindow.maxX + near, m_worldWindow.maxY + near), 1);
    const double reach = near + kDT_PixelPickWidestPen;
    m_worldReach.AddPoint(GR_Point2d(m_worldWindow.minX - reach, m_worldWindow.minY - reach), 1);
    m_worldReach.AddPoint(GR_Point2d(m_worldWindow.maxX + reach, m_worldWindow.maxY + reach), 1);
}

GR_Point2d DT_PixelPick::SnappedDevice(const GR_Point2d& world) const
{
    // Without antialiasing the canvas moves every point to the middle of
    // its pixel.
    const GR_Point2d d = m_ops.GetWorldToDeviceAffine().TransformPoint(world);
    return GR_Point2d(std::floor(d.x) + 0.5, std::floor(d.y) + 0.5);
}

void DT_PixelPick::Collect(GR_VectorDrawingObj& drawing, const GR_GeometricHashTable* index)
{
    m_layers.clear();
    std::vector<GR_VectorStroke*> found;
    if (index)
        index->CollectInBox(m_worldReach, found);
    // A drawing has a handful of layers: each takes its own strokes from
    // the one list.
    std::vector<GR_VectorStroke*> near;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayer(uint32_t(i));
        if (!layer)
            continue;
        if (!index) {
            CollectLayer(*layer, nullptr);
            continue;
        }
        near.clear();
        for (GR_VectorStroke* s : found)
            if (s->layer == layer)
                near.push_back(s);
        CollectLayer(*layer, &near);
    }
}

bool DT_PixelPick::Reaches(const GR_VectorStroke& stroke, double worldWidth) const
{
    return DT_PixelPickOverlaps(stroke.GetPointBounds(), m_worldNear, std::max(worldWidth, 0.0));
}

void DT_PixelPick::CollectLayer(GR_Layer& layer, const std::vector<GR_VectorStroke*>* candidates)
{
    LayerPart part;
    part.layer = &layer;
    // A boundary within a pixel of the window may split it between regions.
    GR_Box2d around = m_deviceWindow;
    around.AddPoint(GR_Point2d(m_deviceWindow.minX - 1.0, m_deviceWindow.minY - 1.0), 1);
    around.AddPoint(GR_Point2d(m_deviceWindow.maxX + 1.0, m_deviceWindow.maxY + 1.0), 1);
    const auto consider = [&](GR_VectorStroke* s) {
        if (s->layer != &layer || s->GetPath().SegmentCount() == 0)
            return;
        const GR_LineStyle& style = s->data.lineStyle;
        const bool drawn = DT_PixelPickDrawn(style, m_ops);
        const bool bounds = s->data.leftColor || s->data.rightColor;
        if (!drawn && !bounds)
            return;
        // Most strokes end here, before their points are mapped.
        const bool wide = drawn && style.GetType() == GR_LineStyle::kColorAndWidth;
        if (!Reaches(*s, wide ? double(style.GetWidth()) : 0.0))
            return;
        Line line;
        line.stroke = s;
        line.device = s->GetPath();
        for (UT_Point2f& p : line.device.points) {
            const GR_Point2d d = SnappedDevice(GR_Point2d(p.x, p.y));
            p.x = float(d.x);
            p.y = float(d.y);
        }
        const GR_Box2d box = line.device.GetBounds();
        if (box.empty)
            return;
        if (bounds && part.uniform && box.Overlaps(around))
            part.uniform = false;
        if (!drawn)
            return;
        if (wide) {
            // The renderer takes the pen's width on both sides of the path;
            // the canvas makes it whole pixels.
            const float width = 2.0f * style.GetWidth();
            line.halfWidth = VS_CanvasObjBuilder::LineWidthInPixels(m_ops.GetWorldToDeviceMatrix(), width) / 2.0;
        }
        line.box = box;
        line.box.AddPoint(GR_Point2d(box.minX - line.halfWidth, box.minY - line.halfWidth), 1);
        line.box.AddPoint(GR_Point2d(box.maxX + line.halfWidth, box.maxY + line.halfWidth), 1);
        if (line.box.Overlaps(m_deviceWindow))
            part.lines.push_back(std::move(line));
    };
    if (candidates) {
        for (GR_VectorStroke* s : *candidates)
            consider(s);
    } else {
        for (GR_VectorStroke* s : layer.Strokes())
            consider(s);
    }
    // Top first: the reverse of the order the renderer draws them in.
    std::sort(part.lines.begin(), part.lines.end(),
              [](const Line& a, const Line& b) { return GR_LayerRendererCG::DrawsBefore(b.stroke, a.stroke); });
    m_layers.push_back(std::move(part));
}

GR_Contour* DT_PixelPick::RegionAt(const LayerPart& part, int32_t x, int32_t y) const
{
    // Looked up when a pixel first reaches the layer: a pick that stops in
    // a higher layer never walks the regions of the lower ones.
    if (!part.regionsKnown) {
        part.regionsKnown = true;
        if (part.uniform) {
            part.pointerRegion =
                part.layer->FindContourAt(m_ops.DeviceToWorld(GR_Point2d(m_pointer.x + 0.5, m_pointer.y + 0.5)));
        } else {
            part.layer->ContourIndex().CollectInBox(m_worldWindow, part.regions);
        }
    }
    GR_Contour* face = part.pointerRegion;
    if (!part.uniform) {
        face = nullptr;
        const GR_Point2d at = m_ops.DeviceToWorld(GR_Point2d(x + 0.5, y + 0.5));
        // The innermost region holding the point, as the layer finds it.
        for (auto it = part.regions.rbegin(); it != part.regions.rend() && !face; ++it)
            if ((*it)->Contains(at, 1, nullptr))
                face = *it;
    }
    return face && face->GetFillColor() ? face : nullptr;
}

DT_PixelPick::Hit DT_PixelPick::ObjectAt(int32_t x, int32_t y) const
{
    const GR_Point2d centre(x + 0.5, y + 0.5);
    for (auto part = m_layers.rbegin(); part != m_layers.rend(); ++part) {
        for (const Line& line : part->lines) {
            if (!DT_PixelPickInside(line.box, centre))
                continue;
            if (DT_PixelPickPathCovers(line.device, centre, line.halfWidth))
                return Hit{part->layer, line.stroke, nullptr};
        }
        if (GR_Contour* region = RegionAt(*part, x, y))
            return Hit{part->layer, nullptr, region};
    }
    return Hit{};
}

DT_PixelPick::Hit DT_PixelPick::Pick() const
{
    Hit hit;
    Search([&](int32_t x, int32_t y) {
        hit = ObjectAt(x, y);
        return hit.Found();
    });
    return hit;
}
