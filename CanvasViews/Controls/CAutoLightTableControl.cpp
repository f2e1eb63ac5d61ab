#include "Controls/CAutoLightTableControl.h"

#include "Controls/AutoLightTableResponder.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Interface/CCmdUI.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

CAutoLightTableControl::~CAutoLightTableControl() = default;

NSResponder* CAutoLightTableControl::CreateResponder() { return AutoLightTableResponder_create(this); }

void CAutoLightTableControl::OnAutoLightTable()
{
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
    GR_GraphicOpsWashColorTransform wash(kWashAmount);
    GR_GraphicOpsColorTransform* previous = nullptr;
    if (m_showAll == 0) {
        previous = ops.SetColorTransform(&wash);
        cell.GoToLevelZero();
    } else {
        cell.GoToFirstLevel();
    }
    const AS_CellPos here = current.GetCell();
    do {
        // The current level is the drawing view's own drawing layer.
        if (cell.GetCell() == here)
            continue;
        if (AS_DopeSheetLevelObj* level = cell.GetLevel())
            level->DrawFrame(ops, cell.GetFrame());
    } while (m_showAll == 0 ? cell.NextLevelUnbounded() : cell.NextLevel());
    if (m_showAll == 0)
        ops.SetColorTransform(previous);
}

void AutoLightTableControl_onAutoLightTable(CAutoLightTableControl* control) { control->OnAutoLightTable(); }

void AutoLightTableControl_updateAutoLightTable(CAutoLightTableControl* control, CCmdUI* item)
{
    control->OnUpdateAutoLightTable(item);
}
