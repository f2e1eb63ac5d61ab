/*
 * Turns a map of copied strokes, keyed by source layer index, into new layers placed above their
 * sources. Then it frees every copied stroke and empties the map, whether or not any layer was
 * made.
 */
#include "Manipulators/DT_AddCopiesAboveSources.h"

#include "Access/DT_CurrentDrawingAccess.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <utility>

std::vector<GR_Layer*> DT_AddCopiesAboveSources(DT_CurrentDrawingAccess& access, LayerStrokeMap& copies)
{
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    std::vector<std::pair<GR_Layer*, std::vector<GR_StrokeData*>*>> targets;
    targets.reserve(copies.size());
    for (auto& [index, strokes] : copies) {
        // A layer the drawing no longer has takes its copies on top.
        GR_Layer* source = drawing && index < drawing->GetLayerCount() ? drawing->GetLayer(index) : nullptr;
        targets.emplace_back(source, &strokes);
    }
    std::vector<GR_Layer*> added;
    // The sources were all resolved into pairs above. An empty stroke list makes no layer, and a
    // null from AddStrokesAsNewLayer is left out of the result.
    for (auto& [source, strokes] : targets) {
        if (strokes->empty())
            continue;
        if (GR_Layer* layer = access.AddStrokesAsNewLayer(*strokes, source))
            added.push_back(layer);
    }
    for (auto& [index, strokes] : copies)
        for (GR_StrokeData* s : strokes)
            delete s;
    copies.clear();
    return added;
}
