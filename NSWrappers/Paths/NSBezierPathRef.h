#pragma once

#include <vector>

// The platform's affine transform: x' = m11·x + m21·y + tX, y' = m12·x + m22·y + tY.
struct NSAffineTransformStruct {
    float m11, m12, m21, m22, tX, tY;
};

// A bezier path of the platform layer, drawn through Cairo into the current
// graphics context with the current colour.
class NSBezierPathObject {
public:
    enum class Element { MoveTo, LineTo, CurveTo, ClosePath };
    struct Segment {
        Element element;
        double points[3][2];  // curve: control 1, control 2, end; others: point 0
    };

    std::vector<Segment>& Segments() { return m_segments; }
    const std::vector<Segment>& Segments() const { return m_segments; }
    bool cachesBezierPath = false;

private:
    std::vector<Segment> m_segments;
};

using NSBezierPathRef = NSBezierPathObject*;

// A new empty path owned by the caller; ended with NSBezierPathRef_release.
NSBezierPathRef NSBezierPathRef_create();
void NSBezierPathRef_release(NSBezierPathRef path);
void NSBezierPathRef_moveTo(NSBezierPathRef path, float x, float y);
void NSBezierPathRef_lineTo(NSBezierPathRef path, float x, float y);
// A cubic segment to (x, y), control points in that order.
void NSBezierPathRef_curveTo(NSBezierPathRef path, float x, float y, float cp1x, float cp1y, float cp2x, float cp2y);
void NSBezierPathRef_closePath(NSBezierPathRef path);
void NSBezierPathRef_removeAllPoints(NSBezierPathRef path);
// Fill (non-zero winding) or stroke (one point wide) with the current colour.
void NSBezierPathRef_fill(NSBezierPathRef path);
void NSBezierPathRef_stroke(NSBezierPathRef path);
bool NSBezierPathRef_cachesBezierPath(NSBezierPathRef path);
void NSBezierPathRef_setCachesBezierPath(NSBezierPathRef path, bool flag);
// Maps every point through the inverse of `oldTransform`, then through
// `newTransform`. A path under a transform that cannot be inverted is left
// as it is.
void NSBezierPathRef_retransform(NSBezierPathRef path, const NSAffineTransformStruct* oldTransform,
                                 const NSAffineTransformStruct* newTransform);
