/*
 * Holds a path key's tension, continuity and bias, each narrowed to float through NarrowToFloat. A
 * key made without explicit values copies the scene preference defaults, and Load and Save put
 * these three values after the base key's fields.
 */
#include "Curves/CCatmullPoint.h"

#include "Archive/DB_Archive.h"
#include "Points/FloatNarrowing.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"

CCatmullPoint::CCatmullPoint() { TakePreferenceDefaults(); }

CCatmullPoint::CCatmullPoint(bool lockedInSpace, bool lockedInTime) : C3DFunctionPoint(lockedInSpace, lockedInTime)
{
    TakePreferenceDefaults();
}

// Explicit values skip the preferences entirely.
CCatmullPoint::CCatmullPoint(bool lockedInSpace, bool lockedInTime, double tension, double continuity, double bias)
    : C3DFunctionPoint(lockedInSpace, lockedInTime), m_tension(NarrowToFloat(tension)),
      m_continuity(NarrowToFloat(continuity)), m_bias(NarrowToFloat(bias))
{
}

void CCatmullPoint::TakePreferenceDefaults()
{
    // Without a PR_Scene entry, the three values keep their member initialisers.
    if (const auto* scene = dynamic_cast<const PR_Scene*>(PR_Preferences::Instance().Find("PR_Scene"))) {
        m_tension = scene->GetTension();
        m_continuity = scene->GetContinuity();
        m_bias = scene->GetBias();
    }
}

void CCatmullPoint::Load(DB_Archive& archive)
{
    C3DFunctionPoint::Load(archive);
    archive >> m_tension >> m_continuity >> m_bias;
}

void CCatmullPoint::Save(DB_Archive& archive) const
{
    C3DFunctionPoint::Save(archive);
    archive << m_tension << m_continuity << m_bias;
}

CCatmullPoint* CCatmullPoint::Clone() const { return new CCatmullPoint(*this); }

void CCatmullPoint::SetTension(double tension) { m_tension = NarrowToFloat(tension); }

void CCatmullPoint::SetContinuity(double continuity) { m_continuity = NarrowToFloat(continuity); }

void CCatmullPoint::SetBias(double bias) { m_bias = NarrowToFloat(bias); }
