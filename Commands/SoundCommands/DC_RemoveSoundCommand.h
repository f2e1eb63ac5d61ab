#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Takes the sound element at a frame out of the iterator's sound level. The
// inverse puts the same sound file back at the element's first frame with
// its description and lip-sync result.
class DC_RemoveSoundCommand : public DC_Command {
public:
    DC_RemoveSoundCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          int32_t frame, int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, off a sound level. Where no element is,
    // nothing changes and the inverse does nothing.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 4; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_frame;
};
