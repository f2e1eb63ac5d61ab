/*
 * Puts back the contents of drawings a clear emptied, from a snapshot the constructor writes, and
 * returns a clear command as its undo. The constructor and Execute each walk the list from
 * DC_DrawingCellsOf and skip cells without a drawing, so the stream is read in the order it was
 * written. That holds only while the cells show the same drawings as at construction.
 */
#include "DrawingCommands/DC_UnClearDrawingCommand.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "DrawingCommands/DC_ClearDrawingCommand.h"
#include "DrawingCommands/DC_DrawingSnapshot.h"
#include "Files/CMemFile.h"
#include "Drawing/GR_DrawingObj.h"

namespace {

CM_PaletteList* DC_UnClearDrawingCommandPalettes(const std::vector<std::pair<AS_DrawingLevelObj*, int32_t>>& cells)
{
    // One palette list, that of the first listed level, serves every level of the range; it is
    // null when no cell is listed.
    return cells.empty() ? nullptr : cells.front().first->GetPaletteList();
}

} // namespace

DC_UnClearDrawingCommand::DC_UnClearDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                   const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                                   const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_snapshot(std::make_unique<CMemFile>(150)),
      m_cells(cells)
{
    const auto visited = DC_DrawingCellsOf(m_cells);
    DC_DrawingSnapshotPass(*m_snapshot, DC_UnClearDrawingCommandPalettes(visited), true, [&](DB_Archive& archive) {
        for (const auto& [level, frame] : visited) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
            if (!drawing)
                continue;
            // Read on demand: a drawing still in its file is kept as well.
            const GR_DrawingObj* content = drawing->GetDrawing();
            // Each drawing gets a flag first, so a drawing without content still takes its place
            // in the stream; a drawing listed twice is written twice.
            archive << int32_t(content ? 1 : 0);
            if (content)
                archive.WriteObject(content);
        }
    });
}

// Defined here, where CMemFile is complete, because the unique_ptr member needs the full type to
// delete it.
DC_UnClearDrawingCommand::~DC_UnClearDrawingCommand() = default;

void DC_UnClearDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

// Grows with the snapshot's length, as trimmed by the writing pass.
uint32_t DC_UnClearDrawingCommand::GetMemoryCost() const { return m_snapshot->GetLength() + 68; }

std::unique_ptr<UT_Command> DC_UnClearDrawingCommand::Execute()
{
    const auto visited = DC_DrawingCellsOf(m_cells);
    auto inverse = std::make_unique<DC_ClearDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                            IsScenePlanning(), GetSceneId());
    AS_DopeSheetNotifProxy* notifier = Notifier();
    try {
        DC_DrawingSnapshotPass(*m_snapshot, DC_UnClearDrawingCommandPalettes(visited), false, [&](DB_Archive& archive) {
            for (const auto& [level, frame] : visited) {
                AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
                if (!drawing)
                    continue;
                int32_t present = 0;
                archive >> present;
                if (present) {
                    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
                    // An object that is not a drawing is deleted, and the drawing keeps its
                    // present content.
                    if (auto* content = dynamic_cast<GR_DrawingObj*>(object.get())) {
                        object.release();
                        drawing->SetDrawing(content);
                    }
                }
                // Sent for each listed drawing, including those whose flag said no content.
                if (notifier)
                    notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingRestored, GetSceneId(),
                                                 level->GetLevelId(), drawing->GetKey(), level, 0, m_cells);
            }
        });
    } catch (const DB_Exception&) {
        // Drawings restored before the failure keep their restored content; no inverse is
        // returned.
        return nullptr;
    }
    if (notifier)
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingRestoredNoKeys, -1, -1, -1, nullptr, 0,
                                     m_cells);
    return inverse;
}
