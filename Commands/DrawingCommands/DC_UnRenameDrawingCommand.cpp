/*
 * Undoes a drawing rename in one cell. The constructor stores the content of the drawing that now
 * carries the new name in an in-memory snapshot. Execute reads that snapshot back and points the
 * cell at the drawing of the old name. It then either retracts the drawing the rename made, when
 * SetMadeKey gave its key, or puts the saved content back into the new-name drawing. Execute
 * returns a DC_RenameDrawingCommand over the same cells and names as the redo.
 */
#include "DrawingCommands/DC_UnRenameDrawingCommand.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawing/GR_DrawingObj.h"
#include "DrawingCommands/DC_DrawingSnapshot.h"
#include "DrawingCommands/DC_RenameDrawingCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"

DC_UnRenameDrawingCommand::DC_UnRenameDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                     const AS_DopeSheetCellIterator& cells, const UT_String& newName,
                                                     const UT_String& oldName, int32_t scenePlanning,
                                                     const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_snapshot(std::make_unique<CMemFile>(150)),
      m_cells(cells), m_oldName(oldName), m_newName(newName)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    const AS_DopeSheetDrawingObj* target = level ? level->FindDrawingByName(m_newName) : nullptr;
    // The snapshot is a presence flag, 1 followed by the drawing object or 0 alone, so Execute can
    // tell a missing drawing from one that has content; the true argument marks this as the
    // writing pass, and Execute's pass with false reads it back.
    DC_DrawingSnapshotPass(*m_snapshot, level ? level->GetPaletteList() : nullptr, true, [&](DB_Archive& archive) {
        const GR_DrawingObj* content = target ? target->GetDrawing() : nullptr;
        archive << int32_t(content ? 1 : 0);
        if (content)
            archive.WriteObject(content);
    });
}

DC_UnRenameDrawingCommand::~DC_UnRenameDrawingCommand() = default;

void DC_UnRenameDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

uint32_t DC_UnRenameDrawingCommand::GetMemoryCost() const
{
    // A byte estimate: snapshot length plus both name lengths plus a fixed 64; a 150-byte snapshot
    // with names of 5 and 7 characters costs 226.
    return m_snapshot->GetLength() + static_cast<uint32_t>(m_oldName.GetLength() + m_newName.GetLength()) + 64;
}

std::unique_ptr<UT_Command> DC_UnRenameDrawingCommand::Execute()
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    const int32_t frame = m_cells.GetFrame();
    AS_DopeSheetDrawingObj* shown = level ? level->GetDrawingAt(frame) : nullptr;
    // With no drawing exposed at the cell's frame there is nothing to undo, and the null result
    // leaves no redo.
    if (!shown)
        return nullptr;
    std::unique_ptr<GR_DrawingObj> previous;
    // A snapshot that does not read throws DB_Exception, and the command gives up before the level
    // is touched.
    try {
        DC_DrawingSnapshotPass(*m_snapshot, level->GetPaletteList(), false, [&](DB_Archive& archive) {
            int32_t present = 0;
            archive >> present;
            if (!present)
                return;
            // The object read is kept only if it is a drawing; anything else is freed when the
            // unique_ptr goes out of scope.
            std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
            if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
                object.release();
                previous.reset(drawing);
            }
        });
    } catch (const DB_Exception&) {
        return nullptr;
    }
    // If the old-name drawing has gone since the rename, it is made again so the cell has a key to
    // return to.
    AS_DopeSheetDrawingObj* original = level->FindDrawingByName(m_oldName);
    if (!original)
        original = level->CreateDrawing(m_oldName);
    if (!original)
        return nullptr;
    // Only the key changes: the cell keeps its note and the drawing of the
    // old name its content, both untouched by the rename.
    level->SetCellKey(original->GetKey(), frame);
    AS_CommonDrawingLevel* shared = level->GetSharedData();
    // A drawing the rename made, when its key still exists, is retracted whole; otherwise an
    // existing new-name drawing that is not the old one is cleared and given the snapshot content,
    // or left empty when the snapshot held none.
    if (m_madeKey != -1 && shared && shared->FindDrawingByKey(m_madeKey)) {
        shared->RetractNewDrawing(m_madeKey);
    } else if (AS_DopeSheetDrawingObj* target = level->FindDrawingByName(m_newName); target && target != original) {
        if (target->IsLoaded())
            target->ClearDrawing();
        if (previous)
            target->SetDrawing(previous.release());
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kCellRelabelled, GetSceneId(),
                                     level->GetLevelId(), original->GetKey(), level, 0, m_cells);
    // The redo renames the same cells to the new name again.
    return std::make_unique<DC_RenameDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells, m_newName,
                                                      IsScenePlanning(), GetSceneId());
}
