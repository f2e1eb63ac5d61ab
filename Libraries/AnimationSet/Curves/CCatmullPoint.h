#pragma once

#include "Curves/C3DFunctionPoint.h"

// A key of a Kochanek-Bartels motion path: a path key with its tension,
// continuity and bias. New keys take the scene-planning preferences' values.
class CCatmullPoint : public C3DFunctionPoint {
public:
    CCatmullPoint();
    CCatmullPoint(bool lockedInSpace, bool lockedInTime);
    CCatmullPoint(bool lockedInSpace, bool lockedInTime, double tension, double continuity, double bias);
    CCatmullPoint(const CCatmullPoint& other) = default;
    CCatmullPoint& operator=(const CCatmullPoint& other) = default;

    // The path key's form, then tension, continuity and bias as floats.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~CCatmullPoint() override = default;
    CCatmullPoint* Clone() const override;

    float GetTension() const { return m_tension; }
    void SetTension(double tension);
    float GetContinuity() const { return m_continuity; }
    void SetContinuity(double continuity);
    float GetBias() const { return m_bias; }
    void SetBias(double bias);

private:
    void TakePreferenceDefaults();

    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    float m_bias = 0.0f;
};
