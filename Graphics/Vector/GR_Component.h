#pragma once

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Segment2d.h"

#include <set>
#include <vector>

class CGraphicOps;
class GR_Contour;
class GR_VectorStroke;

// The contours of one connected part of a layer's stroke graph: one outer
// contour around it and the inner ones, its faces.
class GR_Component {
public:
    std::vector<GR_Contour*> inner;
    GR_Contour* parent = nullptr;
    GR_Contour* outer = nullptr;
    GR_Box2d bounds;
    GR_Box2d anchorBounds;

    GR_Component() = default;
    GR_Component(const GR_Component&) = delete;
    GR_Component& operator=(const GR_Component&) = delete;
    virtual ~GR_Component() = default;

    void AddContour(GR_Contour* contour);
    void ChooseOuterContour();
    // A line across the component half a grid step off its extreme anchor.
    int GetProbeLine(GR_Segment2d& segment, int& vertical) const;
    int GetProbePoint(GR_Point2d& point) const;
    void SetParentContour(GR_Contour* contour) { parent = contour; }

    void CollectStrokes(std::set<GR_VectorStroke*>& out) const;
    int IsOpaqueFilled(CGraphicOps& ops) const;
};
