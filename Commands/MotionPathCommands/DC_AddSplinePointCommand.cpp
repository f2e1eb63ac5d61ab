#include "MotionPathCommands/DC_AddSplinePointCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Curves/CCatmullCurve.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"

DC_AddSplinePointCommand::DC_AddSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId,
                                                   const C3DFunctionPoint& point, double sceneFrame,
                                                   int32_t lockInTime, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, pegId, sceneId), m_point(point.Clone()), m_sceneFrame(sceneFrame),
      m_lockInTime(lockInTime)
{
}

DC_AddSplinePointCommand::~DC_AddSplinePointCommand() = default;

std::unique_ptr<UT_Command> DC_AddSplinePointCommand::Execute()
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(FindLevel());
    CCatmullCurve* path = peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
    if (!path)
        return nullptr;
    m_index = -1;
    // Inserting a point re-times the keys not locked in time; removing it
    // again would not give their frames back, so undo restores the path as
    // it was.
    std::unique_ptr<C3DFunction> before(path->Clone(1));
    path->AddPoint(*m_point, m_sceneFrame - peg->GetStartFrame(), m_index, m_lockInTime != 0);
    // A point removed and put back by undo keeps its lock in space too.
    if (C3DFunctionPoint* added = m_index >= 0 ? path->GetPoint(m_index) : nullptr)
        added->SetLockedInSpace(m_point->IsLockedInSpace());
    const int32_t sceneId = GetSceneId();
    std::unique_ptr<UT_Command> inverse;
    if (m_index >= 0) {
        DC_PegChangeData data;
        data.path = before.release();
        inverse = std::make_unique<DC_UpdatePegCommand>(GetAnimationSet(), GetLevelId(),
                                                        DC_UpdatePegCommand::kMotionPath, data, sceneId);
    } else {
        inverse = std::make_unique<DC_DeleteSplinePointCommand>(GetAnimationSet(), GetLevelId(), m_index, sceneId);
    }
    BroadcastLevelChange(peg, AS_DopeSheetUpdateData::kPathPointChanged);
    return inverse;
}
