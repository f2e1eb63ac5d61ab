#pragma once

#include "Base/DC_Command.h"

#include <cstdint>

class SP_SelectionMgrObservable;

// Shows or hides a level in scene planning: sets the visibility word of a
// node of the scene-planning composition order of the command's scene (the
// selection's scene), and tells the selection's observers. The inverse gives the node the word it had.
class DC_SetSceneVisibleCommand : public DC_Command {
public:
    DC_SetSceneVisibleCommand(CAnimationSetObj* animationSet, int32_t notify, SP_SelectionMgrObservable* selection,
                              int32_t node, int32_t visible, int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, without an order or for a node it lacks.
    std::unique_ptr<UT_Command> Execute() override;

private:
    int32_t m_node;
    int32_t m_visible;
    SP_SelectionMgrObservable* m_selection;
};
