/*
 * Command that sets both scales of a drawing element at once; it serves as the inverse of a
 * single-scale change under keep proportions. Execute builds its own inverse from the current pair
 * before writing, so undo and redo pass between two such commands, and it broadcasts a camera
 * change.
 */
#include "ElementCommands/DC_UpdateElementProportionalScaling.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Levels/AS_BaseLevelElement.h"

DC_UpdateElementProportionalScaling::DC_UpdateElementProportionalScaling(CAnimationSetObj* animationSet,
                                                                         int32_t elementId, double scaleEW,
                                                                         double scaleNS, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, elementId, sceneId), m_scaleEW(scaleEW), m_scaleNS(scaleNS)
{
}

std::unique_ptr<UT_Command> DC_UpdateElementProportionalScaling::Execute()
{
    AS_DopeSheetLevelObj* level = FindLevel();
    auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (!element)
        return nullptr;
    const int32_t sceneId = GetSceneId();
    auto inverse = std::make_unique<DC_UpdateElementProportionalScaling>(
        GetAnimationSet(), GetLevelId(), element->GetScaleEW(), element->GetScaleNS(), sceneId);
    // Both values are written as given, without the sign matching of the single-scale path.
    element->SetScaleEW(m_scaleEW);
    element->SetScaleNS(m_scaleNS);
    BroadcastLevelChange(level, AS_DopeSheetUpdateData::kCameraChanged);
    return inverse;
}
