#pragma once

#include "Commands/UT_StreamCommand.h"

#include <cstdint>

class AS_DopeSheetObserverInterface;
class CAnimationSetObj;

// Takes a scene out of the project; the inverse stores it first and puts it
// back at the same order position.
class DC_DeleteScene : public UT_StreamCommand {
public:
    DC_DeleteScene(CAnimationSetObj* animationSet, int32_t sceneId, int32_t removal,
                   const AS_DopeSheetObserverInterface* skip);

    // Declines an unknown scene and the only scene of the project, so that
    // the history keeps its steps.
    bool CanExecute() override;
    // Null for an unknown scene, or the only scene of the project.
    std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
    int32_t m_removal;
    const AS_DopeSheetObserverInterface* m_skip;
};
