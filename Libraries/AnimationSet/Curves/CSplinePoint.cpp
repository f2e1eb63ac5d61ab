/*
 * Reads and writes a spline key in one fixed order, base key, outgoing handle, then incoming
 * handle, which Load and Save must share; GetModes lists its three modes.
 */
#include "Curves/CSplinePoint.h"

#include "Curves/CFunctionPointMode.h"

void CSplinePoint::Load(DB_Archive& archive)
{
    CFunctionPoint::Load(archive);
    m_out.Load(archive);
    m_in.Load(archive);
}

void CSplinePoint::Save(DB_Archive& archive) const
{
    CFunctionPoint::Save(archive);
    m_out.Save(archive);
    m_in.Save(archive);
}

std::vector<CFunctionPointMode> CSplinePoint::GetModes() const
{
    return {{kCurveModeG0, "G0"}, {kCurveModeG1, "G1"}, {kCurveModeC1, "C1"}};
}
