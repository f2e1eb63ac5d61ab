#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <vector>

// Locks or unlocks the drawings shown in the cells of a range (or the current
// cell) of drawing levels. The inverse gives every drawing the lock it had,
// so undoing a lock over drawings of which some were locked already leaves
// those locked.
class DC_LockDrawingCommand : public DC_Command {
public:
    DC_LockDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t lock,
                          const AS_DopeSheetCellIterator& cells, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    struct DrawingLock {
        int32_t levelId;
        int32_t drawingKey;
        int32_t locked;
    };
    DC_LockDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          std::vector<DrawingLock> locks, int32_t scenePlanning, const int32_t& sceneId);
    std::vector<DrawingLock> CollectLocks() const;

    AS_DopeSheetCellIterator m_cells;
    int32_t m_lock;
    // Set in an inverse: the lock of each drawing to put back.
    std::vector<DrawingLock> m_locks;
};
