/*
 * Removes the fill of the selected regions and the line of the selected strokes within the open
 * edit, then leaves the selection empty. Before anything changes, it drops the canvas cache of
 * each layer the selection touches. Each region is walked together with its nested islands through
 * an explicit stack rather than recursion.
 */
#include "Manipulators/DT_ClearSelectionPaint.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Selection/DT_DrawingSelection.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"

#include <set>
#include <vector>

namespace {

void DT_ClearSelectionPaintDropCache(GR_Layer* layer)
{
    if (!layer)
        return;
    // A layer id of 0 has no cache owner to drop.
    if (const uint32_t id = layer->GetId())
        VS_CanvasObjManager::Instance().RemoveOwner(int32_t(id));
}

// The region and every island inside it, however deep, without recursion.
void DT_ClearSelectionPaintRegion(DT_CurrentDrawingAccess& access, GR_Contour* contour)
{
    std::vector<GR_Contour*> pending{contour};
    // `seen` keeps a contour reached twice, whether through a duplicate or a shared island, from
    // being cleared again or looping forever.
    std::set<GR_Contour*> seen;
    while (!pending.empty()) {
        GR_Contour* c = pending.back();
        pending.pop_back();
        if (!c || !seen.insert(c).second)
            continue;
        access.SetContourFillWithNested(c, GR_ColorRef());
        for (GR_Component* island : c->nested)
            if (island && island->outer)
                pending.push_back(island->outer);
    }
}

} // namespace

void DT_ClearSelectionPaint(DT_CurrentDrawingAccess& access, DT_DrawingSelection& selection)
{
    // Every touched layer's cache is dropped before the first fill or line change.
    for (const DT_DrawingSelection::ContourEntry& e : selection.GetContours())
        DT_ClearSelectionPaintDropCache(e.layer);
    for (const DT_DrawingSelection::StrokeEntry& e : selection.GetStrokes())
        DT_ClearSelectionPaintDropCache(e.layer);
    for (const DT_DrawingSelection::ContourEntry& e : selection.GetContours())
        DT_ClearSelectionPaintRegion(access, e.contour);
    for (const DT_DrawingSelection::StrokeEntry& e : selection.GetStrokes())
        access.SetStrokeLineStyle(e.stroke, GR_LineStyle(0, 0, 1.0));
    // The selection is emptied last, because the loops above read its entries.
    selection.Clear();
}
