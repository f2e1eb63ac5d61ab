#pragma once

#include "Pickables/SP_PickableObject.h"

// One numbered handle of the current tool, with the angle its axis shows on
// screen (degrees), from which the tool chooses an oriented cursor.
class SP_PickableHandle : public SP_PickableObject {
public:
    explicit SP_PickableHandle(int32_t index, double screenAngle = 0.0) : m_index(index), m_screenAngle(screenAngle) {}
    void DispatchPick(SP_CanvasTool* tool) override;
    NSCursorRef CursorFor(SP_CanvasTool* tool) override;
    int32_t GetHandleIndex() const { return m_index; }
    double GetScreenAngle() const { return m_screenAngle; }

private:
    int32_t m_index;
    double m_screenAngle;
};
