/*
 * Passes each plain entry point on to the DT_DrawingToolManager member of the same meaning,
 * keeping no state of its own. Every function first checks the manager pointer. The validation
 * functions also check the item pointer and then hand the member a reference to it. The order the
 * calls need and their effects are therefore those of the manager's members. The bool results of
 * Copy, Cut and Paste are dropped here.
 */
#include "Manager/DT_DrawingToolManagerEntries.h"

#include "Manager/DT_DrawingToolManager.h"

#include "Interface/CCmdUI.h"

// The command number is looked up in the manager's command table. A number with no tool in that
// table leaves the current tool active.
void DrawingToolManager_onToolCommand(DT_DrawingToolManager* manager, int32_t commandId)
{
    if (manager)
        manager->OnToolCommand(commandId);
}

// The item's tag is read as a command number. The item is marked as a radio choice when that tool
// is current, and enabled when the current level kind has the tool and zoom-only mode does not
// rule it out.
void DrawingToolManager_validateToolCommand(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateToolCommand(*item);
}

void DrawingToolManager_toggleSnapContour(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ToggleSnapContour();
}

void DrawingToolManager_validateSnapContour(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateSnapContour(*item);
}

// Acts only when the current context is a vector one; otherwise nothing happens.
void DrawingToolManager_extractCenterLine(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ExtractCenterLine();
}

void DrawingToolManager_validateExtractCenterLine(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateExtractCenterLine(*item);
}

void DrawingToolManager_validateDeselectAll(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateDeselectAll(*item);
}

void DrawingToolManager_validateSelectAll(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateSelectAll(*item);
}

void DrawingToolManager_validateDelete(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateDelete(*item);
}

// Selects only when the current cell belongs to a drawing level and a drawing is loaded.
void DrawingToolManager_selectAll(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->SelectAll();
}

void DrawingToolManager_deselectAll(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->DeselectAll();
}

// Deletes only when the edit target supports deletion, has a selection and the drawing is not
// locked.
void DrawingToolManager_delete(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->Delete();
}

void DrawingToolManager_validateMergeToTopLayer(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateMergeToTopLayer(*item);
}

void DrawingToolManager_toggleMergeToTopLayer(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ToggleMergeToTopLayer();
}

void DrawingToolManager_bringToFront(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->BringToFront();
}

void DrawingToolManager_sendToBack(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->SendToBack();
}

void DrawingToolManager_bringForward(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->BringForward();
}

void DrawingToolManager_sendBackward(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->SendBackward();
}

void DrawingToolManager_validateArrange(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateArrange(*item);
}

// This and the two resets after it do nothing without a current context, although their items are
// always enabled.
void DrawingToolManager_resetCanvasZoom(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ResetCanvasZoom();
}

void DrawingToolManager_resetCanvasRotation(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ResetCanvasRotation();
}

void DrawingToolManager_resetCanvasCenter(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->ResetCanvasCenter();
}

void DrawingToolManager_validateViewReset(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateViewReset(*item);
}

// The manager copies the selection to the pasteboard first and then deletes it under the undo name
// "Cut Object".
void DrawingToolManager_cut(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->Cut();
}

void DrawingToolManager_copy(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->Copy();
}

// Pasteboard bytes that cannot be read are skipped, and the drawing stays unchanged.
void DrawingToolManager_paste(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->Paste();
}

void DrawingToolManager_validateCut(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateCut(*item);
}

void DrawingToolManager_validateCopy(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidateCopy(*item);
}

void DrawingToolManager_validatePaste(DT_DrawingToolManager* manager, CCmdUI* item)
{
    if (manager && item)
        manager->ValidatePaste(*item);
}

// Each cycle function picks one fixed cycle by index: select, brush, paint, eraser or zoom.
void DrawingToolManager_cycleSelectTools(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->CycleSelectTools();
}

void DrawingToolManager_cycleBrushTools(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->CycleBrushTools();
}

void DrawingToolManager_cyclePaintTools(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->CyclePaintTools();
}

void DrawingToolManager_cycleEraserTools(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->CycleEraserTools();
}

void DrawingToolManager_cycleZoomTools(DT_DrawingToolManager* manager)
{
    if (manager)
        manager->CycleZoomTools();
}
