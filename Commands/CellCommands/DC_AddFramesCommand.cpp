#include "CellCommands/DC_AddFramesCommand.h"

#include "Base/DC_DrawingLevelsUndo.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"

DC_AddFramesCommand::DC_AddFramesCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count, int32_t frame,
                                         const AS_DopeSheetCellIterator& cells, int32_t callerWord,
                                         const DS_CellRange& options, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_count(count), m_frame(frame), m_cells(cells),
      m_callerWord(callerWord), m_options(options)
{
}

void DC_AddFramesCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_AddFramesCommand::Execute()
{
    if (m_count <= 0 || !m_cells.GetLevel())
        return nullptr;
    const bool single = m_cells.IsDefaultRange();
    const AS_CellPos start = single ? m_cells.GetCell() : m_cells.GetRangeStart();
    // Frames inserted past a level's end extend it first, which removing
    // the frames again does not undo.
    auto mark = std::make_unique<DC_DrawingLevelsUndo>(GetAnimationSet(), GetSceneId());
    // A range reaching past the scene's levels (a window that still shows a
    // column of a removed level) changes only the levels that exist; the
    // undo must cover exactly those, or its snapshot finds a level missing
    // and the step undoes nothing.
    int32_t lastLevel = start.level;
    AS_DopeSheetCellIterator cells = m_cells;
    do {
        if (AS_DopeSheetLevelObj* level = cells.GetLevel()) {
            level->InsertCells(m_frame, true, m_count, false);
            lastLevel = cells.GetLevelPosition();
        }
    } while (!single && cells.NextLevel());
    AS_DopeSheetCellIterator removed = m_cells;
    const AS_CellPos first{m_frame, start.level};
    removed.Set(m_cells.GetScene(), m_cells.GetOrder(), first, {m_frame + m_count - 1, lastLevel}, first);
    DS_CellRange removal;
    removal.removal = m_options.mode == 2 ? 1 : 0;
    auto inverse = std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), GetNotify(), removed, removal,
                                                           IsScenePlanning(), GetSceneId());
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, m_cells.GetLevel(),
                                            m_frame, m_cells);
    return DC_DrawingLevelsUndo::Around(std::move(mark), std::move(inverse));
}
