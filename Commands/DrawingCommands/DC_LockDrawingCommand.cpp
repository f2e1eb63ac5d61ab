/*
 * Sets or restores the locks of the drawings shown in the cells. Each run that finds a scene first
 * gathers every shown drawing's present lock with CollectLocks. It then applies m_lock to those
 * drawings or, in an inverse built by the private constructor, applies the saved locks. The
 * gathered locks become the next inverse, so undo and redo swap saved states. Drawings are found
 * again by level id and key in the scene, not kept as pointers.
 */
#include "DrawingCommands/DC_LockDrawingCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t lock,
                                             const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                             const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_lock(lock)
{
}

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, std::vector<DrawingLock> locks,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_lock(0), m_locks(std::move(locks))
{
}

void DC_LockDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

// Every drawing shown in the cells, once, with its present lock.
std::vector<DC_LockDrawingCommand::DrawingLock> DC_LockDrawingCommand::CollectLocks() const
{
    std::vector<DrawingLock> locks;
    AS_DopeSheetCellIterator cells = m_cells;
    // A single cell reads only its own frame; a range starts at its first column and reads the
    // range's frames in every column.
    const bool single = cells.IsDefaultRange();
    if (!single)
        cells.GoToRangeStart();
    const int32_t first = cells.GetFrame();
    const int32_t last = single ? first : cells.GetRangeEnd().frame;
    do {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(cells.GetLevel());
        for (int32_t frame = first; level && frame <= last; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
            if (!drawing)
                continue;
            // A drawing shown in several cells is recorded once, keyed by level id and drawing
            // key.
            const bool met = std::any_of(locks.begin(), locks.end(), [&](const DrawingLock& lock) {
                return lock.levelId == level->GetLevelId() && lock.drawingKey == drawing->GetKey();
            });
            if (!met)
                locks.push_back({level->GetLevelId(), drawing->GetKey(), drawing->IsLocked() ? 1 : 0});
        }
    } while (!single && cells.NextColumn());
    return locks;
}

std::unique_ptr<UT_Command> DC_LockDrawingCommand::Execute()
{
    CDopeSheetObj* scene = m_cells.GetScene();
    if (!scene)
        return nullptr;
    // Gathered before any change, so it holds the locks the inverse puts back.
    std::vector<DrawingLock> previous = CollectLocks();
    // Restoring depends only on whether saved locks exist; with none, m_lock is applied, and the
    // private constructor sets it to 0.
    const bool restoring = !m_locks.empty();
    for (const DrawingLock& lock : restoring ? m_locks : previous) {
        // A level or drawing no longer found is skipped.
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevel(lock.levelId));
        AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingByKey(lock.drawingKey) : nullptr;
        if (drawing)
            drawing->SetLocked(restoring ? lock.locked != 0 : m_lock != 0);
    }
    // Sent once, whether or not any lock changed.
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingLockChanged, -1, -1, -1, nullptr, 0,
                                     m_cells);
    return std::unique_ptr<UT_Command>(new DC_LockDrawingCommand(GetAnimationSet(), GetNotify(), m_cells,
                                                                 std::move(previous), IsScenePlanning(),
                                                                 GetSceneId()));
}
