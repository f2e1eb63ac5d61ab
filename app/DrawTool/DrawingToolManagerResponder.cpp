/*
 * Routes drawing-tool actions, named by selector strings, to the drawing tool manager through two
 * tables. Tool-choice selectors map to a command id that goes to the manager's single tool command
 * and tool validator; the other selectors carry their own command function, an optional validator
 * and an optional tag. The constructor registers one closure per table entry, and validation walks
 * the same tables, so an entry added to a table is both performed and validated. install makes
 * every manager build this responder through a maker function.
 */
#include "DrawTool/DrawingToolManagerResponder.h"

#include "Manager/DT_DrawingToolManagerEntries.h"
#include "Manager/DT_ToolFactory.h"

#include "Interface/CCmdUI.h"

namespace {

// One tool choice: the selector and the command id handed to the manager both to perform and to
// validate it.
struct DrawingToolManagerResponderTool {
    const char* selector;
    int32_t commandId;
};

// Two actions choose the contour editing tool: both carry its mark.
const DrawingToolManagerResponderTool kDrawingToolManagerResponderTools[] = {
    {"onSelectTool:", 47002},         {"onZoomTool:", 47011},          {"onLineTool:", 47007},
    {"onRectTool:", 47008},           {"onEllipseTool:", 47009},       {"onBrushTool:", 47006},
    {"onHairlineTool:", 47021},       {"onCutterTool:", 47012},        {"onEraserTool:", 47020},
    {"onStrokeTool:", 47018},         {"onCloseGapTool:", 47022},      {"onPerspectiveTool:", 47019},
    {"onContourEditingTool:", 47005}, {"onPaintTool:", 47013},         {"onUnpaintTool:", 47014},
    {"onPaintUnpaintedTool:", 47015}, {"onRepaintTool:", 47016},       {"onPickColorTool:", 47017},
    {"onGrabberTool:", 47023},        {"onEditStroke:", 47005},
};

using DrawingToolManagerResponderCommand = void (*)(DT_DrawingToolManager*);
using DrawingToolManagerResponderUpdate = void (*)(DT_DrawingToolManager*, CCmdUI*);

struct DrawingToolManagerResponderAction {
    const char* selector;
    DrawingToolManagerResponderCommand command;
    DrawingToolManagerResponderUpdate update; // null: always enabled
    int tag;                                  // set before the update when not 0
};

// Thin wrappers that give the clipboard calls the table's command type.
void DrawingToolManagerResponderCut(DT_DrawingToolManager* m) { DrawingToolManager_cut(m); }
void DrawingToolManagerResponderCopy(DT_DrawingToolManager* m) { DrawingToolManager_copy(m); }
void DrawingToolManagerResponderPaste(DT_DrawingToolManager* m) { DrawingToolManager_paste(m); }

// The three view resets share one validator, and the four arrange actions share another, so each
// arrange entry sets its own tag before that validator runs.
const DrawingToolManagerResponderAction kDrawingToolManagerResponderActions[] = {
    {"onCommandSnapContour:", DrawingToolManager_toggleSnapContour, DrawingToolManager_validateSnapContour, 0},
    {"onMergeToTopLayer:", DrawingToolManager_toggleMergeToTopLayer, DrawingToolManager_validateMergeToTopLayer,
     0},
    {"onSelectAll:", DrawingToolManager_selectAll, DrawingToolManager_validateSelectAll, 0},
    {"onDeselectAll:", DrawingToolManager_deselectAll, DrawingToolManager_validateDeselectAll, 0},
    {"clear:", DrawingToolManager_delete, DrawingToolManager_validateDelete, 0},
    {"onExtractCenterLine:", DrawingToolManager_extractCenterLine, DrawingToolManager_validateExtractCenterLine, 0},
    {"onResetCanvasZoom:", DrawingToolManager_resetCanvasZoom, DrawingToolManager_validateViewReset, 0},
    {"onResetCanvasRotation:", DrawingToolManager_resetCanvasRotation, DrawingToolManager_validateViewReset, 0},
    {"onResetCanvasCenter:", DrawingToolManager_resetCanvasCenter, DrawingToolManager_validateViewReset, 0},
    {"cut:", DrawingToolManagerResponderCut, DrawingToolManager_validateCut, 0},
    {"copy:", DrawingToolManagerResponderCopy, DrawingToolManager_validateCopy, 0},
    {"paste:", DrawingToolManagerResponderPaste, DrawingToolManager_validatePaste, 0},
    {"onSendToFront:", DrawingToolManager_bringToFront, DrawingToolManager_validateArrange, 47210},
    {"onSendUpOneLayer:", DrawingToolManager_bringForward, DrawingToolManager_validateArrange, 47211},
    {"onSendToBack:", DrawingToolManager_sendToBack, DrawingToolManager_validateArrange, 47212},
    {"onSendDownOneLayer:", DrawingToolManager_sendBackward, DrawingToolManager_validateArrange, 47213},
    {"onCommandDrawingCycleSelect:", DrawingToolManager_cycleSelectTools, nullptr, 0},
    {"onCommandDrawingCycleBrush:", DrawingToolManager_cycleBrushTools, nullptr, 0},
    {"onCommandDrawingCyclePaint:", DrawingToolManager_cyclePaintTools, nullptr, 0},
    {"onCommandDrawingCycleEraser:", DrawingToolManager_cycleEraserTools, nullptr, 0},
    {"onCommandDrawingCycleZoom:", DrawingToolManager_cycleZoomTools, nullptr, 0},
};

} // namespace

DrawingToolManagerResponder::DrawingToolManagerResponder(DT_DrawingToolManager* manager)
    : m_manager(manager)
{
    // The id is copied into each closure, while m_manager is read through this when the action
    // fires, so the closures rely on the responder still being alive.
    for (const DrawingToolManagerResponderTool& t : kDrawingToolManagerResponderTools) {
        const int32_t commandId = t.commandId;
        addAction(t.selector, [this, commandId](NSValidatedUserInterfaceItem*) {
            DrawingToolManager_onToolCommand(m_manager, commandId);
        });
    }
    // Only the command is bound here; the entry's validator and tag are used by
    // validateUserInterfaceItemBridge.
    for (const DrawingToolManagerResponderAction& a : kDrawingToolManagerResponderActions) {
        auto command = a.command;
        addAction(a.selector, [this, command](NSValidatedUserInterfaceItem*) { command(m_manager); });
    }
    // Gap closing is the close-gap tool's own option; the action is taken
    // here so that it does not travel further, and does nothing.
    addAction("onAutoGapClosing:", [](NSValidatedUserInterfaceItem*) {});
}

DrawingToolManagerResponder*
DrawingToolManagerResponder::drawingToolManagerResponderWithManager(DT_DrawingToolManager* manager)
{
    return new DrawingToolManagerResponder(manager);
}

void DrawingToolManagerResponder::install()
{
    // The maker keeps no state: each call makes a fresh responder for the manager it is given.
    DT_SetResponderMaker([](DT_DrawingToolManager* manager) -> NSResponder* {
        return drawingToolManagerResponderWithManager(manager);
    });
}

bool DrawingToolManagerResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    // The tools table is searched first and the first matching selector wins; both contour editing
    // selectors set the same id, so their items validate alike.
    for (const DrawingToolManagerResponderTool& t : kDrawingToolManagerResponderTools) {
        if (action == t.selector) {
            cmdui->SetTag(t.commandId);
            DrawingToolManager_validateToolCommand(m_manager, cmdui);
            return true;
        }
    }
    for (const DrawingToolManagerResponderAction& a : kDrawingToolManagerResponderActions) {
        if (action != a.selector)
            continue;
        // A zero tag leaves the item's tag unchanged.
        if (a.tag)
            cmdui->SetTag(a.tag);
        // Entries without a validator, the tool cycles, are always enabled.
        if (a.update)
            a.update(m_manager, cmdui);
        else
            cmdui->Enable(true);
        return true;
    }
    // Any other action is not this responder's: its item stays disabled.
    return true;
}
