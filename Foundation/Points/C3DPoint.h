#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Points/FloatNarrowing.h"

// A point of the motion paths, kept as floats in memory and in the archive.
// Not a registered type: the owner saves and loads it inside its own record.
class C3DPoint : public CPersistentObjBase {
public:
    C3DPoint() = default;
    C3DPoint(double x, double y, double z)
        : m_x(NarrowToFloat(x)), m_y(NarrowToFloat(y)), m_z(NarrowToFloat(z))
    {
    }
    C3DPoint(const C3DPoint& other) = default;
    C3DPoint& operator=(const C3DPoint& other) = default;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~C3DPoint() override = default;
    // A new point on the heap with the same coordinates; the caller owns it.
    virtual C3DPoint* Clone() const;

    void Set(double x, double y, double z);
    void SetX(double x) { m_x = NarrowToFloat(x); }
    void SetY(double y) { m_y = NarrowToFloat(y); }
    void SetZ(double z) { m_z = NarrowToFloat(z); }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }

    C3DPoint& operator+=(const C3DPoint& other);
    // Computed in double from the float coordinates.
    double Distance(const C3DPoint& other) const;
    // this = (1 - t)·a + t·b per coordinate, in double, stored as float.
    void Interpolate(const C3DPoint& a, const C3DPoint& b, double t);

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
