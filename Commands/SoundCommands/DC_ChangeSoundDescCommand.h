#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "MMX_SoundDescription.h"

// Gives the sound element at a frame another sound description; the inverse
// gives the present one back.
class DC_ChangeSoundDescCommand : public DC_Command {
public:
    DC_ChangeSoundDescCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                              int32_t frame, const MMX_SoundDescription& description, int32_t scenePlanning,
                              const int32_t& sceneId);

    // The name of a description change in the history, "Change Sound
    // Properties".
    static const char* GetName();

    // Null, changing nothing, off a sound level or where no element is.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 4; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_frame;
    MMX_SoundDescription m_description;
};
