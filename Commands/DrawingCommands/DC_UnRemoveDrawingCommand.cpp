/*
 * Puts back a removed drawing at the current cell and returns a remove command as its undo. The
 * constructor writes a presence flag and, for a shown drawing, its name, key, content flag, lock
 * and the cell note, then the content. Execute reads them back in that same order and hands them
 * to RestoreDrawingAt.
 */
#include "DrawingCommands/DC_UnRemoveDrawingCommand.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawing/GR_DrawingObj.h"
#include "DrawingCommands/DC_DrawingSnapshot.h"
#include "DrawingCommands/DC_RemoveDrawingCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"

DC_UnRemoveDrawingCommand::DC_UnRemoveDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                     const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                                     const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_snapshot(std::make_unique<CMemFile>(150)),
      m_cells(cells)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    // The drawing is taken from the cell at construction, so the command must be built before the
    // drawing is removed.
    const AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(m_cells.GetFrame()) : nullptr;
    DC_DrawingSnapshotPass(*m_snapshot, level ? level->GetPaletteList() : nullptr, true, [&](DB_Archive& archive) {
        archive << int32_t(drawing ? 1 : 0);
        if (!drawing)
            return;
        // Read on demand: the drawing goes with its file, so its content
        // must be kept even when nothing had read it yet.
        const GR_DrawingObj* content = drawing->GetDrawing();
        // Erasing the drawing empties its cell, note included.
        archive << drawing->GetName() << drawing->GetKey() << int32_t(content ? 1 : 0) << int32_t(drawing->IsLocked())
                << level->GetCellNote(m_cells.GetFrame());
        if (content)
            archive.WriteObject(content);
    });
}

DC_UnRemoveDrawingCommand::~DC_UnRemoveDrawingCommand() = default;

void DC_UnRemoveDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

// Grows with the snapshot's length.
uint32_t DC_UnRemoveDrawingCommand::GetMemoryCost() const { return m_snapshot->GetLength() + 68; }

std::unique_ptr<UT_Command> DC_UnRemoveDrawingCommand::Execute()
{
    auto inverse = std::make_unique<DC_RemoveDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                             IsScenePlanning(), GetSceneId());
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    // A non-drawing level changes nothing but still returns the inverse.
    if (!level)
        return inverse;
    const int32_t frame = m_cells.GetFrame();
    try {
        DC_DrawingSnapshotPass(*m_snapshot, level->GetPaletteList(), false, [&](DB_Archive& archive) {
            int32_t present = 0;
            archive >> present;
            // A snapshot of an empty cell restores nothing, yet the inverse is still returned.
            if (!present)
                return;
            UT_String name;
            int32_t key = -1;
            int32_t hasContent = 0;
            int32_t locked = 0;
            UT_String note;
            archive >> name >> key >> hasContent >> locked >> note;
            std::unique_ptr<GR_DrawingObj> content;
            // content stays null when none was saved or the object read is not a drawing, and
            // RestoreDrawingAt then receives null.
            if (hasContent) {
                std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
                if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
                    object.release();
                    content.reset(drawing);
                }
            }
            level->RestoreDrawingAt(frame, key, name, content.release());
            // The lock is set on the drawing found again by its saved key after the restore.
            AS_DopeSheetDrawingObj* restored = level->GetDrawingByKey(key);
            if (restored)
                restored->SetLocked(locked != 0);
            // The note is written only when the frame lies within the level's cells.
            if (frame < level->GetCellCount())
                level->SetCellNote(frame, note);
            // Sent once the drawing, its lock and the note are back.
            if (AS_DopeSheetNotifProxy* notifier = Notifier())
                notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingRestored, GetSceneId(),
                                             level->GetLevelId(), key, level, 0, m_cells);
        });
    } catch (const DB_Exception&) {
        // A failed read returns null and no inverse.
        return nullptr;
    }
    return inverse;
}
