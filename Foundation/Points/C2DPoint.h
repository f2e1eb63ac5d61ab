#pragma once

#include "Archive/CPersistentObjBase.h"

// A point of the document's curves and views. The coordinates are doubles in
// memory but floats in the archive, so a save and load rounds them to float.
// Not a registered type: the owner saves and loads it inside its own record.
class C2DPoint : public CPersistentObjBase {
public:
    C2DPoint() = default;
    C2DPoint(double x, double y) : m_x(x), m_y(y) {}

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~C2DPoint() override = default;
    virtual void Assign(const C2DPoint& other);

    void Set(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }

    // this = (1 - t)·a + t·b per coordinate.
    void Interpolate(const C2DPoint& a, const C2DPoint& b, double t);

private:
    double m_x = 0.0;
    double m_y = 0.0;
};
