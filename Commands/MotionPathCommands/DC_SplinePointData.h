#pragma once

#include "Points/C3DPoint.h"

#include <cstdint>
#include <vector>

// One motion-path point's new values for DC_UpdateSplinePointCommand: its
// position (relative to the peg's position), a bias, tension or continuity,
// and a lock at a scene frame. `records` holds one value per path point when
// a change applies to all points.
struct DC_SplinePointData {
    int16_t index = 0;
    C3DPoint point;
    float value = 0.0f;
    double frame = 0.0;
    uint8_t lock = 0;
    std::vector<DC_SplinePointData> records;
};

class C3DFunctionPoint;

// `which`: 1 bias, 2 tension, 3 continuity. Points of other classes than
// CCatmullPoint give and take nothing.
// Empties the records and appends one per point {its index, its value}.
void DC_CollectPointValues(const std::vector<C3DFunctionPoint*>& points, std::vector<DC_SplinePointData>& records,
                           int32_t which);
// Point i takes the value of record i (by position, not by index); points
// without a record keep theirs.
void DC_ApplyPointValues(const std::vector<C3DFunctionPoint*>& points, const std::vector<DC_SplinePointData>& records,
                         int32_t which);
// Applies the records, then refills them with one record per point holding
// `value`.
void DC_SetAllPointValues(const std::vector<C3DFunctionPoint*>& points, std::vector<DC_SplinePointData>& records,
                          int32_t which, float value);
