#pragma once

#include "Commands/UT_CommandContext.h"
#include "Commands/UT_StreamCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CDopeSheetObj;

// The undo entry of a level removal: a snapshot of the levels, taken before
// they go, and of the scene's two composition orders. A level whose clone
// stays in the scene is stored without its shared data, with the id of that
// clone, so that putting it back makes the two share one object again;
// any other level is stored whole.
class DC_RemovedLevels : public UT_StreamCommand {
public:
    // Writes the snapshot now; the levels must still be in the scene.
    DC_RemovedLevels(CAnimationSetObj* animationSet, int32_t notify, CDopeSheetObj& scene,
                     std::vector<int32_t> levelIds, int32_t scenePlanning);
    ~DC_RemovedLevels() override;

    // Puts the levels back and restores both orders; the inverse removes the
    // same levels again. Null when the scene is gone.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { m_context.Activate(); }

    const std::vector<int32_t>& GetLevelIds() const { return m_levelIds; }

private:
    void WriteSnapshot(const CDopeSheetObj& scene);
    void ReadSnapshot(CDopeSheetObj& scene);

    CAnimationSetObj* m_animationSet;
    int32_t m_notify;
    UT_CommandContext m_context;
    int32_t m_sceneId;
    std::vector<int32_t> m_levelIds;
};
