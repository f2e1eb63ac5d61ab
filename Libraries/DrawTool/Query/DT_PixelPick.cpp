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

// The pixels from `lo` to `hi` along one axis whose centres a closed box
// side may hold, within `first` to `last`; false when none. Beyond the
// window and not-a-number sides hold none.
bool DT_PixelPickSpan(double lo, double hi, int32_t first, int32_t last, int32_t& from, int32_t& to)
{
    if (!(lo <= hi) || !(hi >= double(first)) || !(lo <= double(last) + 1.0))
        return false;
    from = std::max(first, int32_t(std::floor(std::max(lo, double(first))) - 1.0));
    to = std::min(last, int32_t(std::ceil(std::min(hi, double(last) + 1.0))));
    return from <= to;
}

} // namespace

template <typename Visit>
bool DT_PixelPick::Search(Visit&& visit) const
{
    // The picture of a pass ends at the view's edge; the search looks on
    // beyond it, so that what lies half outside can be picked by its part
    // outside as well.
    const int32_t x = m_pointer.x, y = m_pointer.y;
    if (visit(x, y))
        return true;
    for (int32_t d = 1; d <= m_radius; ++d) {
        for (int32_t c = x - d; c <= x + d; ++c)
            if (visit(c, y - d) || visit(c, y + d))
                return true;
        for (int32_t r = y - d + 1; r <= y + d - 1; ++r)
            if (visit(x - d, r) || visit(x + d, r))
                return true;
    }
    return false;
}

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
    m_deviceAround = m_deviceWindow;
    m_deviceAround.AddPoint(GR_Point2d(m_deviceWindow.minX - 1.0, m_deviceWindow.minY - 1.0), 1);
    m_deviceAround.AddPoint(GR_Point2d(m_deviceWindow.maxX + 1.0, m_deviceWindow.maxY + 1.0), 1);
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
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i)
        if (GR_Layer* layer = drawing.GetLayer(uint32_t(i))) {
            m_layers.emplace_back();
            m_layers.back().layer = layer;
        }
    if (!index) {
        for (LayerPart& part : m_layers)
            for (GR_VectorStroke* s : part.layer->Strokes())
                if (s->layer == part.layer && MayShow(*s))
                    Consider(part, s);
    } else {
        std::vector<GR_VectorStroke*> found;
        index->CollectInBox(m_worldReach, found);
        // One walk over what the index gives: a drawing has a handful of
        // layers, and the strokes of one tend to come together.
        LayerPart* part = nullptr;
        for (GR_VectorStroke* s : found) {
            // Most strokes end here, before their layer is looked at.
            if (!MayShow(*s))
                continue;
            if (!part || part->layer != s->layer) {
                const auto it = std::find_if(m_layers.begin(), m_layers.end(),
                                             [&](const LayerPart& p) { return p.layer == s->layer; });
                if (it == m_layers.end())
                    continue;
                part = &*it;
            }
            Consider(*part, s);
        }
    }
    // Top first: the reverse of the order the renderer draws them in.
    for (LayerPart& part : m_layers)
        std::sort(part.lines.begin(), part.lines.end(),
                  [](const Line& a, const Line& b) { return GR_LayerRendererCG::DrawsBefore(b.stroke, a.stroke); });
}

bool DT_PixelPick::Reaches(const GR_VectorStroke& stroke, double worldWidth) const
{
    return DT_PixelPickOverlaps(stroke.GetPointBounds(), m_worldNear, std::max(worldWidth, 0.0));
}

bool DT_PixelPick::MayShow(const GR_VectorStroke& s) const
{
    if (s.GetPath().SegmentCount() == 0)
        return false;
    const GR_LineStyle& style = s.data.lineStyle;
    const bool drawn = DT_PixelPickDrawn(style, m_ops);
    if (!drawn && !s.data.leftColor && !s.data.rightColor)
        return false;
    const bool wide = drawn && style.GetType() == GR_LineStyle::kColorAndWidth;
    return Reaches(s, wide ? double(style.GetWidth()) : 0.0);
}

void DT_PixelPick::Consider(LayerPart& part, GR_VectorStroke* s) const
{
    const GR_LineStyle& style = s->data.lineStyle;
    const bool drawn = DT_PixelPickDrawn(style, m_ops);
    const bool bounds = s->data.leftColor || s->data.rightColor;
    const bool wide = drawn && style.GetType() == GR_LineStyle::kColorAndWidth;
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
    if (bounds && part.uniform && box.Overlaps(m_deviceAround))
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
}

void DT_PixelPick::FindRegions(const LayerPart& part) const
{
    part.regionsKnown = true;
    if (part.uniform) {
        part.pointerRegion =
            part.layer->FindContourAt(m_ops.DeviceToWorld(GR_Point2d(m_pointer.x + 0.5, m_pointer.y + 0.5)));
        part.anyFilled = part.pointerRegion && part.pointerRegion->GetFillColor();
        return;
    }
    part.layer->ContourIndex().CollectInBox(m_worldWindow, part.regions);
    // The region a pixel shows is one of these, and paint shows only within
    // the box of a painted one: the boxes in device pixels, a pixel wider
    // on every side than rounding could move them.
    for (const GR_Contour* c : part.regions) {
        if (!c->GetFillColor() || c->bounds.empty)
            continue;
        part.anyFilled = true;
        const GR_Box2d& b = c->bounds;
        for (const GR_Point2d& corner : {GR_Point2d(b.minX, b.minY), GR_Point2d(b.maxX, b.minY),
                                         GR_Point2d(b.minX, b.maxY), GR_Point2d(b.maxX, b.maxY)}) {
            const GR_Point2d d = m_ops.WorldToDevice(corner);
            // A box too large to map may cover any pixel.
            if (std::isfinite(d.x) && std::isfinite(d.y))
                part.paintedPixels.AddPoint(d, 1);
            else
                part.paintedPixels.AddBox(m_deviceWindow);
        }
    }
    if (part.anyFilled) {
        const GR_Box2d b = part.paintedPixels;
        part.paintedPixels.AddPoint(GR_Point2d(b.minX - 1.0, b.minY - 1.0), 1);
        part.paintedPixels.AddPoint(GR_Point2d(b.maxX + 1.0, b.maxY + 1.0), 1);
    }
}

GR_Contour* DT_PixelPick::RegionAt(const LayerPart& part, int32_t x, int32_t y) const
{
    if (part.uniform)
        return part.anyFilled ? part.pointerRegion : nullptr;
    const GR_Point2d at = m_ops.DeviceToWorld(GR_Point2d(x + 0.5, y + 0.5));
    // The innermost region holding the point, as the layer finds it.
    for (auto it = part.regions.rbegin(); it != part.regions.rend(); ++it)
        if ((*it)->Contains(at, 1, nullptr))
            return (*it)->GetFillColor() ? *it : nullptr;
    return nullptr;
}

int32_t DT_PixelPick::FirstCovered(const Line& line, int32_t limit) const
{
    const int32_t px = m_pointer.x, py = m_pointer.y;
    int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    if (!DT_PixelPickSpan(line.box.minX - 0.5, line.box.maxX - 0.5, px - m_radius, px + m_radius, x0, x1) ||
        !DT_PixelPickSpan(line.box.minY - 0.5, line.box.maxY - 0.5, py - m_radius, py + m_radius, y0, y1))
        return limit;
    // The pixels that cross the box ring by ring, inner first, each ring
    // in the order of the search: ranks only grow, so the first pixel
    // covered is the answer, and one at `limit` ends the walk.
    int32_t first = limit;
    const auto stops = [&](int32_t x, int32_t y) {
        const int32_t rank = Rank(x, y);
        if (rank >= limit)
            return true;
        const GR_Point2d centre(x + 0.5, y + 0.5);
        if (!DT_PixelPickInside(line.box, centre) || !DT_PixelPickPathCovers(line.device, centre, line.halfWidth))
            return false;
        first = rank;
        return true;
    };
    const int32_t nearX = px < x0 ? x0 - px : (px > x1 ? px - x1 : 0);
    const int32_t nearY = py < y0 ? y0 - py : (py > y1 ? py - y1 : 0);
    const int32_t farthest = std::max({px - x0, x1 - px, py - y0, y1 - py});
    for (int32_t d = std::max(nearX, nearY); d <= farthest; ++d) {
        if (d == 0) {
            if (stops(px, py))
                return first;
            continue;
        }
        const bool top = py - d >= y0, bottom = py + d <= y1;
        if (top || bottom)
            for (int32_t c = std::max(px - d, x0); c <= std::min(px + d, x1); ++c)
                if ((top && stops(c, py - d)) || (bottom && stops(c, py + d)))
                    return first;
        const bool left = px - d >= x0, right = px + d <= x1;
        if (left || right)
            for (int32_t r = std::max(py - d + 1, y0); r <= std::min(py + d - 1, y1); ++r)
                if ((left && stops(px - d, r)) || (right && stops(px + d, r)))
                    return first;
    }
    return first;
}

int32_t DT_PixelPick::FirstPainted(const LayerPart& part, int32_t limit, GR_Contour*& region) const
{
    // Looked up when the search first reaches the layer: a pick that stops
    // in a higher layer never walks the regions of the lower ones.
    region = nullptr;
    if (limit <= 0)
        return limit;
    if (!part.regionsKnown)
        FindRegions(part);
    if (!part.anyFilled)
        return limit;
    if (part.uniform) {
        // One region under every pixel: the pointer's comes first.
        region = part.pointerRegion;
        return 0;
    }
    int32_t rank = 0;
    Search([&](int32_t x, int32_t y) {
        if (rank >= limit)
            return true;
        if (!DT_PixelPickInside(part.paintedPixels, GR_Point2d(x + 0.5, y + 0.5))) {
            ++rank;
            return false;
        }
        region = RegionAt(part, x, y);
        if (region)
            return true;
        ++rank;
        return false;
    });
    return region ? rank : limit;
}

DT_PixelPick::Hit DT_PixelPick::FirstBefore(int32_t limit) const
{
    // Objects from the top down, each taking the lead only at a pixel
    // before the lead's: the one left is the top object at the first pixel
    // that shows anything.
    Hit hit;
    int32_t best = std::min(limit, PixelCount());
    for (auto part = m_layers.rbegin(); part != m_layers.rend() && best > 0; ++part) {
        for (const Line& line : part->lines) {
            if (best == 0)
                return hit;
            const int32_t rank = FirstCovered(line, best);
            if (rank < best) {
                best = rank;
                hit = Hit{part->layer, line.stroke, nullptr};
            }
        }
        GR_Contour* region = nullptr;
        const int32_t rank = FirstPainted(*part, best, region);
        if (region && rank < best) {
            best = rank;
            hit = Hit{part->layer, nullptr, region};
        }
    }
    return hit;
}
