#pragma once

#include "Color/GR_Color.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Segment2d.h"
#include "Vector/GR_StrokeAccess.h"

#include <cstdint>
#include <set>
#include <vector>

class CGraphicOps;
class GR_Component;
class GR_VectorStroke;

using GR_StrokeSet = std::set<GR_VectorStroke*>;

// One face boundary of a layer's stroke graph: the cycle of directed strokes
// reached from the first by the contour successor. All of them have the face
// on their left; its fill colour is their left colour.
class GR_Contour {
public:
    GR_Box2d bounds;
    GR_StrokeAccess first;
    GR_Component* component = nullptr;
    std::vector<GR_Component*> nested;

    GR_Contour() = default;
    // Traces the cycle and measures it.
    explicit GR_Contour(const GR_StrokeAccess& aFirst);
    GR_Contour(const GR_Contour&) = delete;
    GR_Contour& operator=(const GR_Contour&) = delete;
    virtual ~GR_Contour() = default;

    // Calls f for each directed stroke of the cycle, from the first.
    template <class F> void ForEach(F&& f) const
    {
        if (first.IsNull())
            return;
        GR_StrokeAccess cur = first;
        do {
            f(cur);
            cur = cur.ContourNext();
        } while (cur != first && !cur.IsNull());
    }

    // One closed path around the face, with the face on its right.
    void GetPath(GR_BezierPath2d& path) const;
    GR_Box2d GetAnchorBounds() const;
    // 0 outside, on the outline, or outside the bounds.
    int Contains(const GR_Point2d& point, int nonZero, double* crossingX) const;
    int IsOuter() const;
    GR_ColorRef GetFillColor() const { return first.IsNull() ? GR_ColorRef() : first.GetLeftColor(); }

    // Painting and queries on the finished region.
    void SetFillColor(const GR_ColorRef& color) const;
    // This face on all its boundaries, around its islands too.
    void PaintRegion(const GR_ColorRef& color) const;
    void CollectStrokes(GR_StrokeSet& out) const;
    void CollectRegionStrokes(GR_StrokeSet& out) const;
    int IsOutsidePath(const GR_BezierPath2d& path, int nonZero) const;
    int ContainsPath(const GR_BezierPath2d& path, int nonZero) const;
    int GetCutLine(GR_Segment2d& segment, int& vertical) const;
    int IntersectSegment(const GR_Segment2d& segment, GR_CurveIntersectionList& records) const;
    // Needs the view's colour registry; lives beside the drawing code.
    int IsOpaqueFilled(CGraphicOps& ops) const;
};
