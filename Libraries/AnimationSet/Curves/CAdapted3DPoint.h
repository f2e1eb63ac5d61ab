#pragma once

#include "Curves/CFunctionPoint.h"

// A key that a motion-path adapter shows for one key of the path: the key's
// time and one coordinate. Path keys have no value handles to drag.
class CAdapted3DPoint : public CFunctionPoint {
public:
    CAdapted3DPoint() = default;
    CAdapted3DPoint(double frame, double value) : CFunctionPoint(frame, value) {}
    ~CAdapted3DPoint() override = default;

    int16_t GetOutHandleId() const override { return -1; }
    int16_t GetInHandleId() const override { return -1; }
    void SetInHandleId(int16_t) override {}
    void SetOutHandleId(int16_t) override {}
    CUIControlPoint* GetOutHandle() override { return nullptr; }
    CUIControlPoint* GetInHandle() override { return nullptr; }
    uint32_t GetSource() const override { return GetSourceWord(); }
    C2DPoint GetAdaptedPosition() const override { return {GetX(), GetY()}; }
};
