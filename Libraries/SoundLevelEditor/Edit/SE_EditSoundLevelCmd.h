#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_CellIterator.h"
#include "Levels/AS_SoundElement.h"

#include <vector>

// Edits a sound level as one undoable step: the editor works on copies of
// the level's elements, each on a duplicate of its sound in the engine, and
// the accepted copies replace the level's elements. The inverse holds copies
// of what was replaced. Sounds still held when the command dies (a cancelled
// edit, an inverse the history forgets) leave the engine with it.
class SE_EditSoundLevelCmd : public DC_Command {
public:
    // Mode 0 from the exposure sheet, non-zero from scene planning.
    SE_EditSoundLevelCmd(CAnimationSetObj* animationSet, const AS_CellIterator& cells, int32_t scenePlanning,
                         const int32_t& sceneId);
    ~SE_EditSoundLevelCmd() override;
    SE_EditSoundLevelCmd(const SE_EditSoundLevelCmd&) = delete;
    SE_EditSoundLevelCmd& operator=(const SE_EditSoundLevelCmd&) = delete;

    // Stops every sound, copies the level's elements and runs the editor on
    // them; false off a sound level or when the editor was cancelled.
    bool DoDialog();
    // Null off a sound level.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;
    void ActivateContext() override;

    const std::vector<AS_SoundElement>& GetElements() const { return m_elements; }

private:
    AS_CellIterator m_cells;
    std::vector<AS_SoundElement> m_elements;
};
