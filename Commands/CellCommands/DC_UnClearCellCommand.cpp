/*
 * Writes recorded cells back into drawing levels to undo a clear, and returns a new clear over the
 * same iterator as its inverse. Levels are looked up again by id in the context scene at Execute
 * time. For that reason each Column carries only an id, a first frame and the cells, not a pointer
 * to the level.
 */
#include "CellCommands/DC_UnClearCellCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_ClearCellCommand.h"
#include "Scene/CDopeSheetObj.h"

DC_UnClearCellCommand::DC_UnClearCellCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, std::vector<Column> columns,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_columns(std::move(columns))
{
}

void DC_UnClearCellCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

uint32_t DC_UnClearCellCommand::GetMemoryCost() const
{
    uint32_t cost = 64;
    // The cost grows with the recorded cells. For example, a column of 10 cells adds ten times the
    // size of AS_DrawingCell to the base of 64.
    for (const Column& column : m_columns)
        cost += static_cast<uint32_t>(column.cells.size() * sizeof(AS_DrawingCell));
    return cost;
}

std::unique_ptr<UT_Command> DC_UnClearCellCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    // Without a scene nothing is restored and no inverse is made.
    if (!scene)
        return nullptr;
    for (const Column& column : m_columns) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevel(column.levelId));
        // A level that can no longer be found, or is no longer a drawing level, is skipped while
        // the other columns are still restored.
        if (!level)
            continue;
        for (size_t i = 0; i < column.cells.size(); ++i) {
            const int32_t frame = column.frame + static_cast<int32_t>(i);
            // Both the key and the note are written, so each cell gets back its drawing and its
            // note.
            level->SetCellKey(column.cells[i].drawingKey, frame);
            level->SetCellNote(frame, column.cells[i].note);
        }
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, m_cells.GetLevel(),
                                            m_cells.GetFrame(), m_cells);
    return std::make_unique<DC_ClearCellCommand>(GetAnimationSet(), GetNotify(), m_cells, IsScenePlanning(),
                                                 GetSceneId());
}
