/*
 * Draws the level at the process's current cell and frame, with a wash applied while strokes are
 * shown.
 */
#include "View/CGlobalCellIteratorCanvasAdapter.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "View/CGraphicOps.h"

CGlobalCellIteratorCanvasAdapter::~CGlobalCellIteratorCanvasAdapter() = default;

void CGlobalCellIteratorCanvasAdapter::Draw(CGraphicOps& ops)
{
    GR_GraphicOpsWashColorTransform wash(kStrokeWashAmount);
    GR_GraphicOpsColorTransform* previous = nullptr;
    if (m_showStrokes)
        previous = ops.SetColorTransform(&wash);
    const AS_CellIterator& current = AS_GetCurrentCell();
    if (AS_DopeSheetLevelObj* level = current.GetLevel())
        level->DrawFrame(ops, current.GetFrame());
    // The wash lives on this stack frame, so the previous transform is restored before the wash
    // goes out of scope.
    if (m_showStrokes)
        ops.SetColorTransform(previous);
}
