/*
 * Stores doubles but archives floats. Load widens what it reads; Save narrows through
 * NarrowToFloat, so out-of-range coordinates become infinities.
 */
#include "Points/C2DPoint.h"

#include "Archive/DB_Archive.h"
#include "Points/FloatNarrowing.h"

void C2DPoint::Load(DB_Archive& archive)
{
    float x = 0.0f;
    float y = 0.0f;
    archive >> x >> y;
    m_x = x;
    m_y = y;
}

void C2DPoint::Save(DB_Archive& archive) const
{
    archive << NarrowToFloat(m_x) << NarrowToFloat(m_y);
}

void C2DPoint::Assign(const C2DPoint& other)
{
    m_x = other.m_x;
    m_y = other.m_y;
}

void C2DPoint::Interpolate(const C2DPoint& a, const C2DPoint& b, double t)
{
    // t = 0.5 gives the midpoint; t outside 0..1 extrapolates.
    m_x = (1.0 - t) * a.m_x + t * b.m_x;
    m_y = (1.0 - t) * a.m_y + t * b.m_y;
}
