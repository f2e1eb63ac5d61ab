/*
 * Key type for the shape-following curve that holds only a frame and a value: every handle getter
 * returns 0 or null and the handle setters do nothing, so code that walks keys must check handles
 * for null.
 */
#pragma once

#include "Curves/CFunctionPoint.h"

// A key of a velocity-shaped curve: a frame and a value, no handles.
class CVelocityBasedPoint : public CFunctionPoint {
public:
    CVelocityBasedPoint() = default;
    CVelocityBasedPoint(double frame, double value) : CFunctionPoint(frame, value) {}
    ~CVelocityBasedPoint() override = default;

    int16_t GetOutHandleId() const override { return 0; }
    int16_t GetInHandleId() const override { return 0; }
    void SetInHandleId(int16_t) override {}
    void SetOutHandleId(int16_t) override {}
    CUIControlPoint* GetOutHandle() override { return nullptr; }
    CUIControlPoint* GetInHandle() override { return nullptr; }
    uint32_t GetSource() const override { return 0; }
    C2DPoint GetAdaptedPosition() const override { return {}; }
};
