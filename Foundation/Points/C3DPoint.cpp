/*
 * Float coordinates are archived unchanged. Every double input passes through NarrowToFloat, via
 * the setters or Mix.
 */
#include "Points/C3DPoint.h"

#include "Archive/DB_Archive.h"
#include "Points/FloatNarrowing.h"

#include <cmath>

void C3DPoint::Load(DB_Archive& archive) { archive >> m_x >> m_y >> m_z; }

void C3DPoint::Save(DB_Archive& archive) const { archive << m_x << m_y << m_z; }

C3DPoint* C3DPoint::Clone() const { return new C3DPoint(*this); }

void C3DPoint::Set(double x, double y, double z)
{
    SetX(x);
    SetY(y);
    SetZ(z);
}

C3DPoint& C3DPoint::operator+=(const C3DPoint& other)
{
    // Float addition; a sum beyond the float range becomes infinity.
    m_x += other.m_x;
    m_y += other.m_y;
    m_z += other.m_z;
    return *this;
}

double C3DPoint::Distance(const C3DPoint& other) const
{
    // Widening before subtracting keeps the differences from being rounded to float.
    const double dx = static_cast<double>(m_x) - other.m_x;
    const double dy = static_cast<double>(m_y) - other.m_y;
    const double dz = static_cast<double>(m_z) - other.m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

static float Mix(float a, float b, double t)
{
    // Blends in double and rounds once: a = 1, b = 3, t = 0.25 gives 1.5.
    return NarrowToFloat((1.0 - t) * a + t * b);
}

void C3DPoint::Interpolate(const C3DPoint& a, const C3DPoint& b, double t)
{
    m_x = Mix(a.m_x, b.m_x, t);
    m_y = Mix(a.m_y, b.m_y, t);
    m_z = Mix(a.m_z, b.m_z, t);
}
