#pragma once

#include "Commands/UT_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;

// The undo of an edit of drawing cells, made exact. Cell snapshots put the
// cells back but not two things the edit may have changed besides: the
// drawings it made, which would stay in the drawing table without a cell and
// be saved, and the empty cells it added past a level's end. Taken before the
// edit, it runs the edit's own inverse, then retracts the drawings made since
// (newest first, so that the key counter returns to where it was and the redo
// hands out the same keys) and trims the cells added at the end. The redo it
// returns notes the levels again, so that undoing a redo is as exact.
class DC_DrawingLevelsUndo : public UT_Command {
public:
    // Notes the scene's drawing levels as they are now.
    DC_DrawingLevelsUndo(CAnimationSetObj* animationSet, int32_t sceneId);
    ~DC_DrawingLevelsUndo() override;

    // The command to record for the edit: `mark` around the edit's inverse,
    // or null when the edit left no inverse.
    static std::unique_ptr<UT_Command> Around(std::unique_ptr<DC_DrawingLevelsUndo> mark,
                                              std::unique_ptr<UT_Command> inverse);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    struct LevelMark {
        int32_t levelId = -1;
        int32_t cellCount = 0;
        uint32_t keyCounter = 0;
    };

    void Restore() const;

    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
    std::vector<LevelMark> m_levels;
    std::unique_ptr<UT_Command> m_inverse;
};
