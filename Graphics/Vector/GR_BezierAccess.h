#pragma once

#include "Geometry/GR_Bezier2d.h"
#include "Geometry/GR_Point2d.h"
#include "Vector/GR_StrokeAccess.h"

#include <cstdint>

class GR_Layer;
class GR_VectorStroke;

// One segment of a stroke seen from one of its anchors: at anchor index when
// the direction flag is clear, at anchor index + 1 when it is set. Stepping
// around an anchor visits every segment end there, across strokes at joints.
class GR_BezierAccess {
public:
    GR_StrokeAccess access;
    uint32_t index = 0;

    // The segment next to the stroke end the access denotes.
    explicit GR_BezierAccess(const GR_StrokeAccess& strokeAccess);
    GR_BezierAccess(const GR_StrokeAccess& strokeAccess, uint32_t segment) : access(strokeAccess), index(segment) {}
    GR_BezierAccess(const GR_BezierAccess&) = default;
    GR_BezierAccess& operator=(const GR_BezierAccess&) = default;
    virtual ~GR_BezierAccess() = default;

    bool operator==(const GR_BezierAccess& o) const { return index == o.index && access == o.access; }
    bool operator!=(const GR_BezierAccess& o) const { return !(*this == o); }
    bool operator<(const GR_BezierAccess& o) const;
    bool IsSameSegment(const GR_BezierAccess& o) const { return access.stroke == o.access.stroke && index == o.index; }
    bool IsSameStroke(const GR_BezierAccess& o) const;

    GR_VectorStroke* GetStroke() const { return access.stroke; }
    GR_Layer* GetHomeLayer() const;
    uint32_t GetIndex() const { return index; }
    bool IsReversed() const { return access.reversed != 0; }
    uint32_t GetSegmentCount() const;
    uint32_t GetDegree() const;
    bool IsAtStrokeEnd() const;
    GR_Point2d GetStartPoint() const;
    GR_Point2d GetHandlePoint() const;
    GR_BezierAccess Reversed() const { return GR_BezierAccess(access.Reversed(), index); }
    GR_BezierAccess Next() const;
    GR_BezierAccess Previous() const;
    int GetValence() const;
    // Degree and control points in stroke order; the box is marked empty and
    // the parameter interval and end flags are left as the caller set them.
    void FillBezier(GR_Bezier2d& out) const;

    static bool LessByStartPoint(const GR_BezierAccess& a, const GR_BezierAccess& b);
    static bool LessByIndex(const GR_BezierAccess& a, const GR_BezierAccess& b);
};
