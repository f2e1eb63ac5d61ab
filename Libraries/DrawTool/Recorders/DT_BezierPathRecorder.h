#pragma once

#include "Types/WinRect.h"

#include <cstdint>
#include <vector>

class CGraphicOps;
class DT_ToolContext;
class GR_BezierPath2d;

// The device points of one mouse gesture (a rubber-band rectangle or a
// free-hand outline), shown while it is drawn and turned into a world-space
// path when it ends. A tool makes one at button-down and deletes it at
// button-up or reset.
class DT_BezierPathRecorder {
public:
    DT_BezierPathRecorder() = default;
    DT_BezierPathRecorder(const DT_BezierPathRecorder&) = delete;
    DT_BezierPathRecorder& operator=(const DT_BezierPathRecorder&) = delete;
    virtual ~DT_BezierPathRecorder();

    // The closed rectangle p1, (p1.x, p2.y), p2, (p2.x, p1.y), p1.
    virtual void SetRectangle(const POINT& p1, const POINT& p2);
    // Shows the gesture in the view now; `passNumber` names the view's last
    // full redraw (the frame count of its canvas).
    virtual void Show(DT_ToolContext& context, uint32_t passNumber) = 0;
    virtual void Draw(CGraphicOps& ops) = 0;
    virtual void Begin(const POINT& point);
    virtual void AddPoints(const POINT* points, int32_t count);
    virtual void End(const POINT& point);

    void Clear() { m_points.clear(); }
    // A point equal to the last one adds nothing.
    void AddPoint(const POINT& point);
    void AddPointsDistinct(const POINT* points, int32_t count);
    // Every recorded point mapped to the world, each an anchor.
    void ToWorldPolyline(const CGraphicOps& ops, GR_BezierPath2d& out) const;
    // The polyline fitted with curves; `tolerance` in device pixels.
    void FitPath(CGraphicOps& ops, double tolerance, GR_BezierPath2d& out) const;

    const std::vector<POINT>& GetPoints() const { return m_points; }

protected:
    std::vector<POINT> m_points;
    int32_t m_shownPass = -1;
};

// The pass number a tool hands to Show: the frame count of the canvas of the
// context's layer list (0 without one).
uint32_t DT_RecorderPassNumber(DT_ToolContext& context);
