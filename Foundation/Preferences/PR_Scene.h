#pragma once

#include "Preferences/PR_Base.h"

#include <cstdint>

// Scene-planning settings in the user-defaults dictionary "Scene": the
// tension, continuity and bias new motion-path keys get, and the units the
// property tabs show coordinates and angles in.
struct PR_SceneRecord {
    float tension;
    float continuity;
    float bias;
    // The stored place of the unit (0 cm, 1 in, 2 fields); 3 when none.
    int32_t storedUnit;
};

// Fills `record` from "Scene"; false, leaving it, when there is no such
// dictionary. A stored unit outside 0 to 3 is ignored.
bool PR_SceneBridge_Load(PR_SceneRecord* record);
bool PR_SceneBridge_Store(const PR_SceneRecord& record);

class PR_Scene : public PR_Base {
public:
    PR_Scene() = default;

    UT_String GetTitle() override { return "Scene"; }
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_Scene"; }

    float GetTension() const { return m_tension; }
    void SetTension(float tension) { m_tension = tension; }
    float GetContinuity() const { return m_continuity; }
    void SetContinuity(float continuity) { m_continuity = continuity; }
    float GetBias() const { return m_bias; }
    void SetBias(float bias) { m_bias = bias; }
    // A unit of UT_NumberConverter: 0 cm, 1 in, 3 east-west fields.
    int32_t GetCoordinateUnit() const { return m_coordinateUnit; }
    void SetCoordinateUnit(int32_t unit) { m_coordinateUnit = unit; }
    // 0 degrees, 1 radians. Kept for the session only: "Scene" has no key for
    // it, so older and newer dictionaries read alike.
    int32_t GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(int32_t unit) { m_angleUnit = unit; }

private:
    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    float m_bias = 0.0f;
    int32_t m_coordinateUnit = 3;
    int32_t m_angleUnit = 0;
};
