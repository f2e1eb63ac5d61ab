/*
 * Removes one point of a peg's motion path. The inverse is chosen before the removal. When the
 * index names a point, it is a full copy of the path, restored through DC_UpdatePegCommand; when
 * it does not, it is an add-point command with a default point.
 */
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"

DC_DeleteSplinePointCommand::DC_DeleteSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId,
                                                         int16_t index, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, pegId, sceneId), m_index(index)
{
}

std::unique_ptr<UT_Command> DC_DeleteSplinePointCommand::Execute()
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(FindLevel());
    CCatmullCurve* path = peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
    if (!path)
        return nullptr;
    std::unique_ptr<UT_Command> inverse;
    const int32_t sceneId = GetSceneId();
    // The copy has to be taken here, before RemovePoint changes the path.
    if (path->GetPoint(m_index)) {
        // Removing a point re-times the keys not locked in time: undo puts
        // the whole path back rather than inserting the point again.
        DC_PegChangeData data;
        data.path = path->Clone(1);
        inverse = std::make_unique<DC_UpdatePegCommand>(GetAnimationSet(), GetLevelId(),
                                                        DC_UpdatePegCommand::kMotionPath, data, sceneId);
    } else {
        // No such point: an inverse that inserts nothing.
        inverse = std::make_unique<DC_AddSplinePointCommand>(GetAnimationSet(), GetLevelId(), CCatmullPoint(),
                                                             -1.0e9, 0, sceneId);
    }
    // RemovePoint runs even when no point was found at the index, and the change is broadcast
    // either way.
    path->RemovePoint(m_index);
    BroadcastLevelChange(peg, AS_DopeSheetUpdateData::kPathPointDeleted);
    return inverse;
}
