/*
 * Draws the light table and handles its on/off command. When the table is on and show-all is off,
 * it draws every level except the current cell, starting from level zero, under a wash colour
 * transform that it removes afterwards. Show-all draws from the first level in the levels' own
 * colours, and can then record the next frame's vector drawings. The command flips m_on and asks
 * the layer list to redraw.
 */
#include "Controls/CAutoLightTableControl.h"

#include "Controls/AutoLightTableResponder.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Interface/CCmdUI.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Renderers/GR_DrawingRendering.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

namespace {

// Records the vector drawings every level shows at the cell's frame.
void CAutoLightTableControl_recordFrame(CGraphicOps& ops, AS_DopeSheetCellIterator cell)
{
    // Always restarts at the first level, so every level of the frame is recorded, including the
    // drawing view's own.
    cell.GoToFirstLevel();
    do {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(cell.GetLevel());
        const AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(cell.GetFrame()) : nullptr;
        // Only drawing levels whose drawing at that frame is a vector drawing are recorded. Other
        // levels are passed over.
        if (auto* vector = drawing ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr)
            GR_RecordVectorDrawing(*vector, ops);
    } while (cell.NextLevel());
}

} // namespace

CAutoLightTableControl::~CAutoLightTableControl() = default;

NSResponder* CAutoLightTableControl::CreateResponder() { return AutoLightTableResponder_create(this); }

void CAutoLightTableControl::OnAutoLightTable()
{
    // m_on starts at 0 and changes only here, so it alternates between 0 and 1.
    m_on ^= 1;
    if (m_canvasObjList)
        m_canvasObjList->Invalidate();
}

void CAutoLightTableControl::OnUpdateAutoLightTable(CCmdUI* item)
{
    item->Enable(true);
    item->SetLocalizedTitle(m_on ? "TurnAutolightTableOff" : "TurnAutolightTableOn");
    item->SetCheck(m_on != 0);
}

void CAutoLightTableControl::Draw(CGraphicOps& ops)
{
    if (m_on == 0 && m_showAll == 0)
        return;
    const AS_CellIterator& current = AS_GetCurrentCell();
    AS_DopeSheetCellIterator cell(current);
    // The wash is built on every draw but installed only in light-table mode.
    GR_GraphicOpsWashColorTransform wash(kWashAmount);
    GR_GraphicOpsColorTransform* previous = nullptr;
    if (m_showAll == 0) {
        // Keeps the transform that was in place, so it can be restored once the levels are drawn.
        previous = ops.SetColorTransform(&wash);
        cell.GoToLevelZero();
    } else {
        cell.GoToFirstLevel();
    }
    const AS_CellPos here = current.GetCell();
    // In a do-while loop, continue jumps to the loop condition, so the skipped current cell still
    // advances the iterator.
    do {
        // The current level is the drawing view's own drawing layer.
        if (cell.GetCell() == here)
            continue;
        if (AS_DopeSheetLevelObj* level = cell.GetLevel())
            level->DrawFrame(ops, cell.GetFrame());
    } while (m_showAll == 0 ? cell.NextLevelUnbounded() : cell.NextLevel());
    if (m_showAll == 0) {
        ops.SetColorTransform(previous);
        return;
    }
    // Only show-all reaches this point, because light-table mode returns above.
    if (m_recordsAhead) {
        AS_DopeSheetCellIterator next(current);
        // The next frame at the current level. The recording then restarts from the first level.
        next.SetCell(here.frame + 1, here.level);
        CAutoLightTableControl_recordFrame(ops, next);
    }
}

// The plain entry points do not check for null controls.
void AutoLightTableControl_onAutoLightTable(CAutoLightTableControl* control) { control->OnAutoLightTable(); }

void AutoLightTableControl_updateAutoLightTable(CAutoLightTableControl* control, CCmdUI* item)
{
    control->OnUpdateAutoLightTable(item);
}
