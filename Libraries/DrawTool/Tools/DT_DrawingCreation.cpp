/*
 * Makes sure the current dope sheet cell holds an editable drawing before a tool adds strokes. The
 * manager method first makes a drawing in the cell when there is none, notifies the level's
 * content change and narrows the current cell range to that one cell. It then reads the drawing's
 * content, stopping when the file cannot be read, and creates an empty drawing when there is no
 * content. A newly made drawing gets an undo entry that removes it again, and the view is
 * notified. The free function only forwards to the context's manager.
 */
#include "Tools/DT_DrawingCreation.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tool/DT_DrawingView.h"
#include "Tool/DT_ToolContext.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "DrawingCommands/DC_RemoveDrawingCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Storage/DB_AlertPanel.h"
#include "String/UT_String.h"

#include <memory>

namespace {

// A drawing whose file cannot be read is not replaced by an empty one: the
// next save would write the empty drawing over the file.
bool DT_DrawingCreationLoad(const AS_DopeSheetDrawingObj& cell, GR_DrawingObj** content)
{
    try {
        *content = cell.GetDrawing();
        // A null content still counts as readable; the caller then creates an empty drawing for
        // it.
        return true;
    } catch (const DB_Exception&) {
        DB_RunCriticalAlert("",
                            UT_String::Formatted("The drawing \xE2\x80\x9C%s\xE2\x80\x9D could not be read, so it "
                                                 "cannot be edited. Its file has been left as it is.",
                                                 cell.GetName().c_str()),
                            "OKButton");
        return false;
    }
}

} // namespace

bool DT_DrawingToolManager::CreateDrawingIfNeeded(bool* existed)
{
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_DopeSheetDrawingObj* cell = DT_GetCurrentDopeSheetDrawing();
    // had is what existed reports on every later path, so a cell made here reads false.
    const bool had = cell != nullptr;
    if (!cell) {
        AS_DopeSheetCellIterator cells(current);
        cell = cells.MakeDrawing();
        if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
            m_animationSet->GetDopeSheetNotifProxy()->NotifyLevelContentChanged(
                this, AS_DopeSheetUpdateData::kLevelContentChanged, cells.GetLevel(), cells.GetFrame(), cells);
        // The current cell becomes a one-cell range at its own position, also when MakeDrawing
        // returned null.
        const AS_CellPos position = current.GetCell();
        current.SetRange(position, position);
        current.SetCell(position.frame, position.level);
        if (!cell) {
            if (existed)
                *existed = false;
            if (m_view)
                m_view->NotifyViewChanged();
            return false;
        }
    }
    GR_DrawingObj* content = nullptr;
    // A failed read returns with no undo entry and no view notice, even for a cell made just
    // above.
    if (!DT_DrawingCreationLoad(*cell, &content)) {
        if (existed)
            *existed = had;
        return false;
    }
    if (!content)
        cell->CreateEmptyDrawing();
    if (!had) {
        UT_UndoRedoManager* history = m_animationSet ? m_animationSet->GetCommandHistory() : nullptr;
        CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentScene() : nullptr;
        // -1 is the scene id passed when there is no current scene.
        const int32_t sceneId = scene ? scene->GetSceneId() : -1;
        // Undoing the creation runs DC_RemoveDrawingCommand on a copy of the current cell
        // iterator.
        if (history)
            history->AddUndo(std::make_unique<DC_RemoveDrawingCommand>(m_animationSet, 1,
                                                                       AS_DopeSheetCellIterator(current), 0, sceneId),
                             "Create Drawing");
    }
    if (existed)
        *existed = had;
    if (m_view)
        m_view->NotifyViewChanged();
    // Success is whether the cell's drawing is loaded at the end, not just that the cell exists.
    return cell->IsLoaded();
}

bool DT_CreateDrawingIfNeeded(DT_ToolContext& context, bool* existed)
{
    DT_DrawingToolManager* manager = context.GetManager();
    // Without a manager nothing is created and existed reads false.
    if (!manager) {
        if (existed)
            *existed = false;
        return false;
    }
    return manager->CreateDrawingIfNeeded(existed);
}
