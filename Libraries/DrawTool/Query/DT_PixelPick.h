#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <vector>

class CGraphicOps;
class GR_Contour;
class GR_GeometricHashTable;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// What a picking pass of a vector drawing would show in the pixels round a
// pointer, worked out from the geometry instead of drawn and read back. The
// pass draws the layers bottom first, in each layer the painted regions and
// then every pen but the invisible ones (colour lines, widths, and the
// invisible boundary lines of type 2 as hairlines), each path snapped to
// pixel centres; the pick takes the pointer's pixel, else the first pixel on
// square rings of growing distance that shows anything. Strokes come from
// the spatial index round the pointer; a layer's regions are looked up once
// per pick, when a pixel first reaches that layer, and only the regions
// whose boxes meet the window (found through the layer's face index) are
// tested pixel by pixel.
class DT_PixelPick {
public:
    struct Hit {
        GR_Layer* layer = nullptr;
        GR_VectorStroke* stroke = nullptr;
        GR_Contour* region = nullptr;
        bool Found() const { return stroke || region; }
    };

    // Pixels up to `radius` from the pointer's pixel, in the view of `ops`
    // (its matrices must be up to date).
    DT_PixelPick(const CGraphicOps& ops, const POINT& pointer, int32_t radius);

    // The drawing's objects near the pointer: the strokes that `index`
    // gives round it, or every stroke when there is no index.
    void Collect(GR_VectorDrawingObj& drawing, const GR_GeometricHashTable* index);

    // What the pass shows at pixel (x, y): the top object, or nothing.
    Hit ObjectAt(int32_t x, int32_t y) const;

    // Visits the pixels of the search in the picking canvas's order (the
    // pointer's, then each ring's top and bottom rows column by column, then
    // its side columns) until `visit` answers true. True when it did.
    template <typename Visit>
    bool Search(Visit&& visit) const;

    // The first object the search meets.
    Hit Pick() const;

private:
    struct Line {
        GR_VectorStroke* stroke = nullptr;
        GR_BezierPath2d device;
        GR_Box2d box;
        double halfWidth = 0.5;
    };
    struct LayerPart {
        GR_Layer* layer = nullptr;
        // Top first.
        std::vector<Line> lines;
        // When no boundary of a painted region crosses the window, the
        // region under the pointer stands for every pixel; otherwise the
        // layer's regions that may reach into the window, in the layer's
        // order. Both found on first use.
        bool uniform = true;
        mutable bool regionsKnown = false;
        mutable GR_Contour* pointerRegion = nullptr;
        mutable std::vector<GR_Contour*> regions;
    };

    // candidates: null for every stroke of the layer.
    void CollectLayer(GR_Layer& layer, const std::vector<GR_VectorStroke*>* candidates);
    // Whether the stroke's points lie near enough to reach into the window
    // with a width of that many world units on either side.
    bool Reaches(const GR_VectorStroke& stroke, double worldWidth) const;
    GR_Contour* RegionAt(const LayerPart& part, int32_t x, int32_t y) const;
    GR_Point2d SnappedDevice(const GR_Point2d& world) const;

    const CGraphicOps& m_ops;
    POINT m_pointer;
    int32_t m_radius;
    // The window in device pixels, and in world units.
    GR_Box2d m_deviceWindow;
    GR_Box2d m_worldWindow;
    // The window grown by what snapping moves a path; and by the widest
    // pen besides, where the index is asked for strokes.
    GR_Box2d m_worldNear;
    GR_Box2d m_worldReach;
    double m_pixelsPerUnit = 1.0;
    // Bottom layer first.
    std::vector<LayerPart> m_layers;
};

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
