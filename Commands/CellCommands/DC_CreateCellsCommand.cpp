/*
 * Inserts m_count cells at the selection on each level it covers and returns an undo that removes
 * them. Execute first settles the target range. It then builds the removal inverse over that range
 * before inserting anything. A DC_DrawingLevelsUndo mark is also taken before the insertion, and
 * Around joins the mark and the inverse into the returned command.
 */
#include "CellCommands/DC_CreateCellsCommand.h"

#include "Base/DC_DrawingLevelsUndo.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"

DC_CreateCellsCommand::DC_CreateCellsCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count,
                                             int32_t createDrawings, const AS_DopeSheetCellIterator& cells,
                                             const DS_CellRange& options, int32_t scenePlanning,
                                             const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_target(cells), m_source(cells), m_count(count),
      m_createDrawings(createDrawings), m_options(options)
{
}

void DC_CreateCellsCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_target);
    RebindCellIterator(m_source);
}

std::unique_ptr<UT_Command> DC_CreateCellsCommand::Execute()
{
    // A zero or negative count, or a selection with no level, gives no command and changes
    // nothing.
    if (m_count <= 0 || !m_source.GetLevel())
        return nullptr;
    AS_DopeSheetCellIterator source = m_source;
    const bool single = source.IsDefaultRange();
    if (!single)
        source.GoToRangeStart();
    const int32_t frame = source.GetFrame();
    // The target is the stretch the new cells will occupy, which is exactly what the inverse
    // removes.
    AS_DopeSheetCellIterator target = single ? m_target : source;
    if (single) {
        const AS_CellPos start{frame, source.GetLevelPosition()};
        // For a single cell the target runs m_count frames down from it. For example, frame 10
        // with a count of 3 gives frames 10 to 12 on that level.
        target.Set(source.GetScene(), source.GetOrder(), start, {frame + m_count - 1, start.level}, start);
    } else if (source.GetRangeStart().frame == source.GetRangeEnd().frame) {
        const AS_CellPos start{frame, source.GetRangeStart().level};
        target.Set(source.GetScene(), source.GetOrder(), start, {frame + m_count - 1, source.GetRangeEnd().level},
                   start);
    }
    // Named cells make drawings, and cells inserted past a level's end extend
    // it first: removing the cells again undoes neither.
    auto mark = std::make_unique<DC_DrawingLevelsUndo>(GetAnimationSet(), GetSceneId());
    DS_CellRange removal;
    // Removal mode 0 deletes the cells so that later cells move back up. This undoes the insertion
    // instead of leaving empty cells behind.
    removal.removal = 0;
    auto inverse = std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), GetNotify(), target, removal,
                                                           IsScenePlanning(), GetSceneId());
    if (single) {
        // m_createDrawings acts only as a flag, nonzero meaning make drawings.
        source.GetLevel()->InsertCells(frame, true, m_count, m_createDrawings != 0);
    } else {
        AS_DopeSheetCellIterator columns = target;
        columns.GoToRangeStart();
        do {
            // Every column inserts at the range's first frame. Columns without a level are
            // skipped.
            if (AS_DopeSheetLevelObj* level = columns.GetLevel())
                level->InsertCells(frame, true, m_count, m_createDrawings != 0);
        } while (columns.NextColumn());
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kCellsCreated, target.GetLevel(), 0,
                                            target);
    return DC_DrawingLevelsUndo::Around(std::move(mark), std::move(inverse));
}
