#pragma once

#include "Geometry/UT_Vector3.h"

#include <cstdint>

class UT_Matrix4;

// An axis-aligned box; min and max mean nothing while isEmpty is 1.
struct UT_Box3 {
    UT_Vector3 min;
    UT_Vector3 max;
    int32_t isEmpty = 1;

    UT_Box3() = default;
    UT_Box3(const UT_Vector3& lo, const UT_Vector3& hi) : min(lo), max(hi), isEmpty(0) {}

    void SetEmpty();
    void Extend(const UT_Vector3& p);
    void Extend(const UT_Vector3& p, const UT_Vector3& q);
    UT_Vector3 GetMin() const { return min; }
    UT_Vector3 GetMax() const { return max; }
    // Grows the box by its eight transformed corners: the result is the union
    // of the old box and its image. The empty flag is left alone.
    void Transform(const UT_Matrix4& m);

private:
    void Grow(const UT_Vector3& p);
};
