#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <memory>

class AS_CompositionOrder;
class CMemFile;

// Puts a composition order back as a snapshot holds it: the undo of moving
// levels. Its inverse holds the order as it was before.
class DC_ReSwitchLevelCommand : public DC_Command {
public:
    // Takes the snapshot.
    DC_ReSwitchLevelCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                            std::unique_ptr<CMemFile> snapshot, int32_t scenePlanning, const int32_t& sceneId);
    ~DC_ReSwitchLevelCommand() override;

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

    // The order's stored form, in a rewound memory file.
    static std::unique_ptr<CMemFile> Snapshot(const AS_CompositionOrder& order);

private:
    AS_DopeSheetCellIterator m_cells;
    std::unique_ptr<CMemFile> m_snapshot;
};
