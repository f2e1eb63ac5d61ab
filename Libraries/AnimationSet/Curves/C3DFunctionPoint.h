#pragma once

#include "Points/C3DPoint.h"

#include <cstdint>

// A key of a motion path: a position in scene space, the frame at which the
// path passes it, its position in the path's list and two locks. A key
// locked in time keeps its frame when the path re-times its keys.
class C3DFunctionPoint : public C3DPoint {
public:
    C3DFunctionPoint() = default;
    C3DFunctionPoint(bool lockedInSpace, bool lockedInTime)
        : m_lockedInTime(lockedInTime), m_lockedInSpace(lockedInSpace)
    {
    }
    C3DFunctionPoint(const C3DFunctionPoint& other) = default;
    C3DFunctionPoint& operator=(const C3DFunctionPoint& other) = default;

    // Position, index, time, locked in space, locked in time.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~C3DFunctionPoint() override = default;
    C3DFunctionPoint* Clone() const override;
    virtual void SetLockedInTime(bool locked) { m_lockedInTime = locked; }
    virtual void SetLockedInSpace(bool locked) { m_lockedInSpace = locked; }
    virtual double GetTime() const { return m_time; }
    virtual void SetTime(double time) { m_time = time; }

    int16_t GetIndex() const { return m_index; }
    void SetIndex(int16_t index) { m_index = index; }
    bool IsLockedInTime() const { return m_lockedInTime; }
    bool IsLockedInSpace() const { return m_lockedInSpace; }
    void SetPosition(const C3DPoint& position) { Set(position.GetX(), position.GetY(), position.GetZ()); }

private:
    int16_t m_index = 0;
    double m_time = 0.0;
    bool m_lockedInTime = false;
    bool m_lockedInSpace = false;
};
