#pragma once

#include "Geometry/GR_BezierPath2d.h"

#include <cstdint>
#include <set>
#include <vector>

class CGraphicOps;
class GR_Layer;
class GR_VectorStroke;

// The stroke display of the drawing view: the centre lines of all strokes as
// they lie once every layer is merged into one, with the free ends and
// branch points of that network. A frozen copy between rebuilds: it holds
// no reference to the drawing.
class DT_ShowStroke {
public:
    struct ShownPath {
        GR_BezierPath2d path;
        // 1 when the stroke had a fill reference on both sides.
        int betweenFills = 0;
    };
    struct ShownJoint {
        double x = 0.0;
        double y = 0.0;
        // 1 when every stroke end meeting there had fill references on both
        // sides.
        int surrounded = 1;
    };
    struct ShownJointLess {
        bool operator()(const ShownJoint& a, const ShownJoint& b) const;
    };
    using JointSet = std::set<ShownJoint, ShownJointLess>;

    DT_ShowStroke() = default;
    DT_ShowStroke(const DT_ShowStroke&) = delete;
    DT_ShowStroke& operator=(const DT_ShowStroke&) = delete;
    virtual ~DT_ShowStroke() = default;

    virtual void Draw(CGraphicOps& ops, int showFilledStrokes, int showSurroundedJoints);

    // Recomputes from the current cell's drawing; empty when it is not a
    // vector drawing or has no strokes. Merges a copy of the whole drawing:
    // run on demand, never per frame.
    void Rebuild(CGraphicOps* owner);

    const std::vector<ShownPath>& GetPaths() const { return m_paths; }
    const JointSet& GetJoints() const { return m_joints; }

private:
    void CollectFromLayer(const GR_Layer& layer);
    // end: 0 the stroke's start, 1 its end.
    void AddJoint(GR_VectorStroke* stroke, uint32_t end);

    std::vector<ShownPath> m_paths;
    JointSet m_joints;
};
