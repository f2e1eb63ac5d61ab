#pragma once

#include "Curves/C3DCurvePoint.h"

#include <cstdint>
#include <vector>

// A motion path's sample polyline and the step count (samples per key
// segment) it was built with.
class CDiscretized3DCurve {
public:
    CDiscretized3DCurve() = default;
    virtual ~CDiscretized3DCurve() = default;
    CDiscretized3DCurve(const CDiscretized3DCurve&) = default;
    CDiscretized3DCurve& operator=(const CDiscretized3DCurve&) = default;

    void Clear() { m_points.clear(); }
    void Append(const C3DCurvePoint& point) { m_points.push_back(point); }

    const std::vector<C3DCurvePoint>& GetPoints() const { return m_points; }
    std::vector<C3DCurvePoint>& GetPoints() { return m_points; }
    double GetSteps() const { return m_steps; }
    void SetSteps(double steps) { m_steps = steps; }
    uint32_t GetHeader() const { return m_header; }

private:
    uint32_t m_header = 0;
    std::vector<C3DCurvePoint> m_points;
    double m_steps = 0.0;
};
