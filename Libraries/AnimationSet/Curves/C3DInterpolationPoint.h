#pragma once

#include "Curves/C3DFunctionPoint.h"

// A key of a straight-line path; made locked in time.
class C3DInterpolationPoint : public C3DFunctionPoint {
public:
    C3DInterpolationPoint() : C3DFunctionPoint(false, true) {}
    C3DInterpolationPoint(const C3DInterpolationPoint& other) = default;
    C3DInterpolationPoint& operator=(const C3DInterpolationPoint& other) = default;
    ~C3DInterpolationPoint() override = default;
    C3DInterpolationPoint* Clone() const override { return new C3DInterpolationPoint(*this); }
};
