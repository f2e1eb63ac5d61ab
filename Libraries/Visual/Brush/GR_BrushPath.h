#pragma once

#include "Brush/GR_PressureProfile.h"
#include "Geometry/GR_BezierPath2d.h"

#include <cstdint>

class CGraphicOps;
class UT_Rect;
struct POINT;

// One brush stroke being dragged: the pointer path in drawing units, its arc
// length and the pressure along it. The radius follows the pressure from
// minRadius (pressure 0) to maxRadius (pressure 1).
class GR_BrushPath : public GR_PressureProfile {
public:
    GR_BezierPath2d path;
    double length = 0.0;
    int32_t minRadius = 0;
    int32_t maxRadius = 0;

    GR_BrushPath();

    void SetWidthRange(int32_t minimum, int32_t maximum);
    void AddDevicePoint(const CGraphicOps& ops, const POINT& device);
    void AddPoint(const CGraphicOps& ops, const POINT& device, double pressure);
    void RenderLastSegment(CGraphicOps& ops) const;
    void Render(CGraphicOps& ops) const;
    // tolerance in device pixels.
    void Fit(CGraphicOps& ops, double tolerance);
    UT_Rect GetDeviceBounds(CGraphicOps& ops) const;

    double RadiusAt(double s) const;
    double RadiusAt(int32_t& cache, double s) const;
};
