#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"
#include "Types/WinRect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
// per pick, when the search first reaches that layer, and only the regions
// whose boxes meet the window (found through the layer's face index) are
// tested pixel by pixel. The search goes object by object from the top,
// each one tried only at the pixels its box covers that come before the
// best found so far, rather than pixel by pixel through every object.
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

    // The pixels of the search in the picking canvas's order: the
    // pointer's, then each ring's top and bottom rows column by column,
    // then its side columns. A pixel's place in that order, or -1 beyond
    // the window; and how many places there are.
    int32_t Rank(int32_t x, int32_t y) const;
    int32_t PixelCount() const { return (2 * m_radius + 1) * (2 * m_radius + 1); }

    // The object the search meets first among the pixels ranked before
    // `limit`: the top one at the first pixel that shows anything.
    Hit FirstBefore(int32_t limit) const;
    Hit Pick() const { return FirstBefore(PixelCount()); }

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
        mutable bool anyFilled = false;
        mutable GR_Contour* pointerRegion = nullptr;
        mutable std::vector<GR_Contour*> regions;
        // Where the painted ones among them may show, in device pixels.
        mutable GR_Box2d paintedPixels;
    };

    // Whether the pass draws the stroke, or it bounds a region, near
    // enough to the window to matter; most strokes stop here.
    bool MayShow(const GR_VectorStroke& stroke) const;
    // Takes a stroke that may show into its layer's part.
    void Consider(LayerPart& part, GR_VectorStroke* stroke) const;
    // Whether the stroke's points lie near enough to reach into the window
    // with a width of that many world units on either side.
    bool Reaches(const GR_VectorStroke& stroke, double worldWidth) const;
    // The first pixel before `limit` that the line covers: its rank, or
    // `limit` when there is none.
    int32_t FirstCovered(const Line& line, int32_t limit) const;
    // The same for the layer's painted regions, and the region there.
    int32_t FirstPainted(const LayerPart& part, int32_t limit, GR_Contour*& region) const;
    void FindRegions(const LayerPart& part) const;
    GR_Contour* RegionAt(const LayerPart& part, int32_t x, int32_t y) const;
    // Visits the pixels in the order of Rank until `visit` answers true.
    template <typename Visit>
    bool Search(Visit&& visit) const;
    GR_Point2d SnappedDevice(const GR_Point2d& world) const;

    const CGraphicOps& m_ops;
    POINT m_pointer;
    int32_t m_radius;
    // The window in device pixels, and in world units.
    GR_Box2d m_deviceWindow;
    GR_Box2d m_worldWindow;
    // The device window grown by a pixel: a boundary there may split the
    // window between regions.
    GR_Box2d m_deviceAround;
    // The window grown by what snapping moves a path; and by the widest
    // pen besides, where the index is asked for strokes.
    GR_Box2d m_worldNear;
    GR_Box2d m_worldReach;
    double m_pixelsPerUnit = 1.0;
    // Bottom layer first.
    std::vector<LayerPart> m_layers;
};

inline int32_t DT_PixelPick::Rank(int32_t x, int32_t y) const
{
    const int64_t dx = int64_t(x) - m_pointer.x, dy = int64_t(y) - m_pointer.y;
    const int64_t d = std::max(std::abs(dx), std::abs(dy));
    if (d > m_radius)
        return -1;
    if (d == 0)
        return 0;
    // Every inner ring comes first; then this ring's rows, a column at a
    // time, top before bottom; then its sides, a row at a time.
    const int64_t inner = (2 * d - 1) * (2 * d - 1);
    if (dy == -d || dy == d)
        return int32_t(inner + 2 * (dx + d) + (dy == d ? 1 : 0));
    return int32_t(inner + 2 * (2 * d + 1) + 2 * (dy + d - 1) + (dx == d ? 1 : 0));
}
