#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Levels/AS_SoundElement.h"
#include "String/UT_String.h"

#include <optional>

// Gives the sound element's frame at the iterator's current cell a new
// lip-sync name (the text shown in its cell). The inverse gives the old one
// back, together with the rest of the element's lip-sync result as it was.
class DC_SetLipSyncNameCommand : public DC_Command {
public:
    DC_SetLipSyncNameCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                             const UT_String& oldName, const UT_String& newName, int32_t scenePlanning,
                             const int32_t& sceneId);

    // Null, changing nothing, off a sound level.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override
    {
        return static_cast<uint32_t>(m_oldName.GetLength() + m_newName.GetLength()) + 6;
    }

private:
    AS_DopeSheetCellIterator m_cells;
    UT_String m_oldName;
    UT_String m_newName;
    // Set on inverses: naming a frame past the stored names lengthens the
    // element's list of names, which giving back the old name alone would
    // leave longer.
    std::optional<AS_SoundElement> m_restore;
};
