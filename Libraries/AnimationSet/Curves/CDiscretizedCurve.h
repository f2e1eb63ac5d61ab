/*
 * Holds samples that a value curve's Discretize or AddSample appends. Clear empties the samples
 * but keeps the header, and FindFrameForValue fills an empty polyline before searching it.
 */
#pragma once

#include "Curves/CCurvePoint.h"

#include <cstdint>
#include <memory>
#include <vector>

// The polyline of a value curve, in the order the curve appends its samples.
class CDiscretizedCurve {
public:
    CDiscretizedCurve() = default;
    virtual ~CDiscretizedCurve() = default;

    void Clear() { m_points.clear(); }
    void Append(const CCurvePoint& point) { m_points.push_back(point); }
    // Copy-constructs, so the clone gets its own samples and the same header.
    std::unique_ptr<CDiscretizedCurve> Clone() const { return std::make_unique<CDiscretizedCurve>(*this); }

    const std::vector<CCurvePoint>& GetPoints() const { return m_points; }
    bool IsEmpty() const { return m_points.empty(); }
    uint32_t GetHeader() const { return m_header; }
    void SetHeader(uint32_t header) { m_header = header; }

private:
    uint32_t m_header = 0;
    std::vector<CCurvePoint> m_points;
};
