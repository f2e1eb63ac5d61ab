/*
 * Undoable edit of one rotation key, one or both scale keys, or one pivot-path point of a peg.
 * Execute finds the peg and builds the inverse from the current values. Only after that does Apply
 * write the new values, and then a peg-changed update is broadcast. The inverse is the same kind
 * of command with the old values at the same indexes, so executing it returns a command that makes
 * the change again.
 */
#include "MotionPathCommands/DC_UpdateSplineCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"

namespace {

double DC_UpdateSplineCommandKeyValue(const CFunctionBase* curve, int16_t index)
{
    // A missing curve or key id reads as 0.0, and the inverse would then write 0.0 back to that
    // key.
    const CFunctionPoint* key = curve ? curve->FindPointById(index) : nullptr;
    return key ? key->GetY() : 0.0;
}

void DC_UpdateSplineCommandSetKey(CFunctionBase* curve, int16_t index, double value)
{
    // The frame argument starts at 0 and is never read after the call.
    double frame = 0.0;
    if (curve)
        curve->SetPointValue(index, value, frame);
}

} // namespace

DC_UpdateSplineCommand::DC_UpdateSplineCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind,
                                               const DC_SplineChangeData* data, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, pegId, sceneId), m_kind(kind)
{
    // With null data, m_data keeps its defaults.
    if (data)
        m_data = *data;
}

std::unique_ptr<UT_Command> DC_UpdateSplineCommand::Execute()
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(FindLevel());
    if (!peg || !peg->GetCommon())
        return nullptr;
    // The inverse has to be built before Apply, or it would capture the new values instead of the
    // old ones.
    std::unique_ptr<UT_Command> inverse = MakeInverse(*peg);
    Apply(*peg);
    BroadcastLevelChange(peg, AS_DopeSheetUpdateData::kPegChanged);
    return inverse;
}

std::unique_ptr<UT_Command> DC_UpdateSplineCommand::MakeInverse(AS_PegLevelObj& peg) const
{
    const AS_CommonPegLevel& s = *peg.GetCommon();
    // Copying m_data keeps every index, so the inverse targets the same keys; only the value
    // fields below are replaced.
    DC_SplineChangeData old = m_data;
    switch (m_kind) {
    case kRotationKey: old.value = DC_UpdateSplineCommandKeyValue(s.GetRotationCurve(), m_data.index); break;
    case kPivotPoint:
        if (const C3DFunctionPoint* point = s.GetPivotPath() ? s.GetPivotPath()->GetPoint(m_data.index) : nullptr)
            old.point = C3DPoint(point->GetX(), point->GetY(), point->GetZ());
        break;
    // All three scale kinds capture both the EW and the NS value, but the inverse keeps m_kind, so
    // Apply writes only the curves that kind names.
    case kScaleKeys:
    case kScaleEWKey:
    case kScaleNSKey:
        old.horizontalValue = DC_UpdateSplineCommandKeyValue(s.GetScaleEWCurve(), m_data.horizontalIndex);
        old.verticalValue = DC_UpdateSplineCommandKeyValue(s.GetScaleNSCurve(), m_data.verticalIndex);
        break;
    default: break;
    }
    const int32_t sceneId = GetSceneId();
    return std::make_unique<DC_UpdateSplineCommand>(GetAnimationSet(), GetLevelId(), m_kind, &old, sceneId);
}

void DC_UpdateSplineCommand::Apply(AS_PegLevelObj& peg) const
{
    AS_CommonPegLevel& s = *peg.GetCommon();
    switch (m_kind) {
    case kRotationKey: DC_UpdateSplineCommandSetKey(s.GetRotationCurve(), m_data.index, m_data.value); break;
    case kPivotPoint:
        if (C3DFunction* path = s.GetPivotPath()) {
            double time = 0.0;
            path->MovePoint(m_data.index, m_data.point, time);
        }
        break;
    // kScaleKeys writes both scale curves, each at its own index; kScaleEWKey and kScaleNSKey
    // write one curve each.
    case kScaleKeys:
        DC_UpdateSplineCommandSetKey(s.GetScaleEWCurve(), m_data.horizontalIndex, m_data.horizontalValue);
        DC_UpdateSplineCommandSetKey(s.GetScaleNSCurve(), m_data.verticalIndex, m_data.verticalValue);
        break;
    case kScaleEWKey:
        DC_UpdateSplineCommandSetKey(s.GetScaleEWCurve(), m_data.horizontalIndex, m_data.horizontalValue);
        break;
    case kScaleNSKey: DC_UpdateSplineCommandSetKey(s.GetScaleNSCurve(), m_data.verticalIndex, m_data.verticalValue); break;
    default: break;
    }
}

UT_String DC_UpdateSplineCommand::GetTitle() const
{
    switch (m_kind) {
    case kRotationKey: return "Rotate Peg";
    case kPivotPoint: return "Move Pivot";
    case kScaleKeys:
    case kScaleEWKey:
    case kScaleNSKey: return "Scale Peg";
    // An unknown kind gets an empty title.
    default: return "";
    }
}
