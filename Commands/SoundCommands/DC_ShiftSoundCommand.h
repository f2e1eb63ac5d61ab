#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Moves every sound element of the iterator's sound level that starts between
// two frames (inclusive) by a number of frames; the inverse moves them back.
class DC_ShiftSoundCommand : public DC_Command {
public:
    DC_ShiftSoundCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                         int32_t shift, int32_t firstFrame, int32_t lastFrame, int32_t scenePlanning,
                         const int32_t& sceneId);

    // Null, changing nothing, off a sound level.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 4; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_shift;
    int32_t m_firstFrame;
    int32_t m_lastFrame;
};
