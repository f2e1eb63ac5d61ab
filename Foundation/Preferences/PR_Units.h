#pragma once

#include "Preferences/PR_Base.h"

#include <cstdint>

// The coordinate unit of the preferences window's unit list, in the
// user-defaults dictionary "Units".
struct PR_UnitsRecord {
    // The stored place of the unit (0 cm, 1 in, 2 fields).
    int32_t storedUnit;
};

// Fills `record` when "Units" holds a number "CurrentCoordinateUnit" that is
// a place in the bundle's unit list; false otherwise.
bool PR_UnitsBridge_Load(PR_UnitsRecord* record);
bool PR_UnitsBridge_Store(const PR_UnitsRecord& record);

class PR_Units : public PR_Base {
public:
    PR_Units() = default;

    UT_String GetTitle() override { return "Unit Preferences"; }
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_Units"; }

    // A unit of UT_NumberConverter: 0 cm, 1 in, 3 east-west fields.
    int32_t GetCoordinateUnit() const { return m_coordinateUnit; }
    void SetCoordinateUnit(int32_t unit) { m_coordinateUnit = unit; }

private:
    int32_t m_coordinateUnit = 3;
};
