/*
 * Points the current cell at a drawing with a new name that holds a copy of the cell's content,
 * and returns an un-rename command as its undo. The content is copied before anything changes, so
 * each early return leaves the level as it was.
 */
#include "DrawingCommands/DC_RenameDrawingCommand.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawing/GR_DrawingObj.h"
#include "DrawingCommands/DC_DrawingSnapshot.h"
#include "DrawingCommands/DC_UnRenameDrawingCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"

DC_RenameDrawingCommand::DC_RenameDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                 const AS_DopeSheetCellIterator& cells, const UT_String& newName,
                                                 int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_newName(newName)
{
}

void DC_RenameDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

uint32_t DC_RenameDrawingCommand::GetMemoryCost() const
{
    // The cost grows with the lengths of both names; m_oldName is empty until Execute has run.
    return static_cast<uint32_t>(m_oldName.GetLength() + m_newName.GetLength()) + 60;
}

std::unique_ptr<UT_Command> DC_RenameDrawingCommand::Execute()
{
    if (!m_cells.IsDefaultRange())
        return nullptr;
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    const int32_t frame = m_cells.GetFrame();
    AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(frame) : nullptr;
    if (!drawing)
        return nullptr;
    std::unique_ptr<GR_DrawingObj> copy;
    // The try covers both reading the content and copying it, so a failure in either returns null
    // before any change.
    try {
        const GR_DrawingObj* content = drawing->GetDrawing();
        if (!content)
            return nullptr;
        copy = DC_DuplicateDrawing(*content, level->GetPaletteList());
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (!copy)
        return nullptr;
    m_oldName = drawing->GetName();
    // Written before anything changes: what the drawing of the new name holds.
    auto inverse = std::make_unique<DC_UnRenameDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells, m_newName,
                                                               m_oldName, IsScenePlanning(), GetSceneId());
    // If the new name is that of the cell's own drawing, that drawing is found here, emptied if
    // loaded, and given its own copy back.
    AS_DopeSheetDrawingObj* target = level->FindDrawingByName(m_newName);
    if (!target) {
        target = level->CreateDrawing(m_newName);
        if (!target)
            return nullptr;
        // The inverse is told the key of the drawing made here; an existing target gives it no
        // key.
        inverse->SetMadeKey(target->GetKey());
    } else if (target->IsLoaded()) {
        target->ClearDrawing();
    }
    // Released so that the unique_ptr no longer deletes the copy once SetDrawing holds it.
    target->SetDrawing(copy.release());
    // Only the key changes, so the cell keeps its note.
    level->SetCellKey(target->GetKey(), frame);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kCellRelabelled, GetSceneId(),
                                     level->GetLevelId(), target->GetKey(), level, 0, m_cells);
    return inverse;
}
