/*
 * Declares the C-style entry points for the drawing view's commands. Most commands come as an
 * action plus a validation that takes the menu or toolbar item, so the caller asks before it acts.
 * The five tool cycles and the reset actions are paired differently: the cycles have no
 * validation, and one validation serves all three canvas resets.
 */
#pragma once

#include <cstdint>

// Forward declarations are enough because every parameter is a pointer. Callers need no other
// drawing-tool header.
class CCmdUI;
class DT_DrawingToolManager;

// Plain entry points through which the window side's responder reaches the
// drawing tool manager: one per command or validation. Each does nothing
// with a null manager (or a null item).
void DrawingToolManager_onToolCommand(DT_DrawingToolManager* manager, int32_t commandId);
// The validation reads the command number from the item's tag.
void DrawingToolManager_validateToolCommand(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_toggleSnapContour(DT_DrawingToolManager* manager);
void DrawingToolManager_validateSnapContour(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_extractCenterLine(DT_DrawingToolManager* manager);
void DrawingToolManager_validateExtractCenterLine(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_validateDeselectAll(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_validateSelectAll(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_validateDelete(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_selectAll(DT_DrawingToolManager* manager);
void DrawingToolManager_deselectAll(DT_DrawingToolManager* manager);
void DrawingToolManager_delete(DT_DrawingToolManager* manager);
void DrawingToolManager_validateMergeToTopLayer(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_toggleMergeToTopLayer(DT_DrawingToolManager* manager);
void DrawingToolManager_bringToFront(DT_DrawingToolManager* manager);
void DrawingToolManager_sendToBack(DT_DrawingToolManager* manager);
void DrawingToolManager_bringForward(DT_DrawingToolManager* manager);
void DrawingToolManager_sendBackward(DT_DrawingToolManager* manager);
void DrawingToolManager_validateArrange(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_resetCanvasZoom(DT_DrawingToolManager* manager);
void DrawingToolManager_resetCanvasRotation(DT_DrawingToolManager* manager);
void DrawingToolManager_resetCanvasCenter(DT_DrawingToolManager* manager);
void DrawingToolManager_validateViewReset(DT_DrawingToolManager* manager, CCmdUI* item);
// These return nothing, so the caller cannot tell whether a copy, cut or paste happened.
void DrawingToolManager_cut(DT_DrawingToolManager* manager);
void DrawingToolManager_copy(DT_DrawingToolManager* manager);
void DrawingToolManager_paste(DT_DrawingToolManager* manager);
void DrawingToolManager_validateCut(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_validateCopy(DT_DrawingToolManager* manager, CCmdUI* item);
void DrawingToolManager_validatePaste(DT_DrawingToolManager* manager, CCmdUI* item);
// Each cycle call runs one of the manager's five tool cycles. There is no validation counterpart.
void DrawingToolManager_cycleSelectTools(DT_DrawingToolManager* manager);
void DrawingToolManager_cycleBrushTools(DT_DrawingToolManager* manager);
void DrawingToolManager_cyclePaintTools(DT_DrawingToolManager* manager);
void DrawingToolManager_cycleEraserTools(DT_DrawingToolManager* manager);
void DrawingToolManager_cycleZoomTools(DT_DrawingToolManager* manager);
