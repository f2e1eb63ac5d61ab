/*
 * Undoable edit of the points on a peg's Catmull motion path. Execute needs the peg to have a
 * path, builds the inverse from that path and applies the change. It then broadcasts a path-point
 * change. For bias, tension or continuity with m_applyToAll == 1, the values travel in
 * m_data.records and are matched to the path's points by position. Every other case works on the
 * one point whose index is m_data.index.
 */
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"

namespace {

CCatmullPoint* DC_UpdateSplinePointCommandPoint(CCatmullCurve& path, int16_t index)
{
    // A linear scan where the first point with that index wins; returns null when no point matches
    // or the match is not a CCatmullPoint.
    for (C3DFunctionPoint* point : path.GetPoints())
        if (point->GetIndex() == index)
            return dynamic_cast<CCatmullPoint*>(point);
    return nullptr;
}

} // namespace

DC_UpdateSplinePointCommand::DC_UpdateSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind,
                                                         int32_t applyToAll, const DC_SplinePointData* data,
                                                         const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, pegId, sceneId), m_kind(kind), m_applyToAll(applyToAll)
{
    if (data)
        m_data = *data;
}

std::unique_ptr<UT_Command> DC_UpdateSplinePointCommand::Execute()
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(FindLevel());
    CCatmullCurve* path = peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
    if (!path)
        return nullptr;
    std::unique_ptr<UT_Command> inverse = MakeInverse(*path);
    Apply(*peg, *path);
    BroadcastLevelChange(peg, AS_DopeSheetUpdateData::kPathPointChanged);
    return inverse;
}

std::unique_ptr<UT_Command> DC_UpdateSplinePointCommand::MakeInverse(CCatmullCurve& path) const
{
    DC_SplinePointData old = m_data;
    // The records are cleared so that single-point inverses carry none; the apply-to-all branch
    // refills them from the path.
    old.records.clear();
    // Kinds 1 to 3 equal the `which` codes of DC_CollectPointValues, so m_kind is passed to it
    // unchanged.
    const bool valueKind = m_kind >= kBias && m_kind <= kContinuity;
    if (m_kind == kMove) {
        if (const C3DFunctionPoint* point = path.GetPoint(m_data.index))
            old.point = C3DPoint(point->GetX(), point->GetY(), point->GetZ());
    } else if (valueKind && m_applyToAll == 1) {
        DC_CollectPointValues(path.GetPoints(), old.records, m_kind);
    } else if (valueKind) {
        const CCatmullPoint* point = DC_UpdateSplinePointCommandPoint(path, m_data.index);
        // A point that is not found saves 0, which the inverse would then write.
        old.value = !point ? 0.0f
                    : m_kind == kBias ? point->GetBias()
                    : m_kind == kTension ? point->GetTension()
                                         : point->GetContinuity();
    } else if (m_kind == kLockInTime || m_kind == kLockInSpace) {
        // The inverse flips the lock flag instead of reading the path; e.g. lock 1 gives an
        // inverse with lock 0 at the same index and frame.
        old.lock = m_data.lock ? 0 : 1;
    }
    const int32_t sceneId = GetSceneId();
    return std::make_unique<DC_UpdateSplinePointCommand>(GetAnimationSet(), GetLevelId(), m_kind, m_applyToAll, &old,
                                                         sceneId);
}

void DC_UpdateSplinePointCommand::Apply(AS_PegLevelObj& peg, CCatmullCurve& path) const
{
    // m_data.frame is a scene frame, and the path counts from the peg's start; e.g. frame 30 with
    // start 10 gives path frame 20.
    const double pathFrame = m_data.frame - peg.GetStartFrame();
    switch (m_kind) {
    case kMove: {
        double time = 0.0;
        path.MovePoint(m_data.index, m_data.point, time);
        break;
    }
    case kBias:
    case kTension:
    case kContinuity:
        if (m_applyToAll == 1) {
            // Records beyond the point count are ignored, and points beyond the record count keep
            // their values.
            DC_ApplyPointValues(path.GetPoints(), m_data.records, m_kind);
        } else {
            CCatmullPoint* point = DC_UpdateSplinePointCommandPoint(path, m_data.index);
            // Returning here also skips the Invalidate below.
            if (!point)
                return;
            if (m_kind == kBias)
                point->SetBias(m_data.value);
            else if (m_kind == kTension)
                point->SetTension(m_data.value);
            else
                point->SetContinuity(m_data.value);
        }
        // Both value branches reach this call after writing, so the path is marked invalid whether
        // one point or all points changed.
        path.Invalidate();
        break;
    case kLockInTime:
        path.SetLockInTime(m_data.index, pathFrame, m_data.lock != 0);
        break;
    case kLockInSpace:
        path.SetLockInSpace(m_data.index, pathFrame, m_data.lock != 0);
        break;
    default: break;
    }
}

UT_String DC_UpdateSplinePointCommand::GetTitle() const
{
    switch (m_kind) {
    case kMove: return "Move Point";
    case kBias: return "Change Bias";
    case kTension: return "Change Tension";
    case kContinuity: return "Change Continuity";
    case kLockInTime: return "Lock in Time";
    case kLockInSpace: return "Lock in Space";
    // An unknown kind gets an empty title.
    default: return "";
    }
}
