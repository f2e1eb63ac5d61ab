/*
 * Loads a saved project and counts the strokes of the vector drawings exposed in every drawing
 * level of every scene. Each drawing is counted once, however many cells or scenes expose it. The
 * result is -1 when the load fails.
 */
#include "SavedProjectStrokes.h"

#include "ProjectOnItsOwn.h"

#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <set>

namespace {

int SavedProjectDrawingStrokes(GR_VectorDrawingObj* drawing)
{
    int strokes = 0;
    // Sums the stroke counts of every layer of the drawing.
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        strokes += int(drawing->GetLayer(uint32_t(i))->GetStrokeCount());
    return strokes;
}

} // namespace

int SavedProjectStrokes(const std::string& folder)
{
    ProjectOnItsOwn project;
    CCorvaneDocImp& doc = project.doc;
    if (!doc.Load(UT_String(folder)))
        return -1;
    CAnimationSetObj* set = doc.GetAnimationSet();
    std::set<GR_DrawingObj*> seen;
    int strokes = 0;
    for (int32_t s = 0; s < set->GetSceneCount(); ++s) {
        CDopeSheetObj* scene = set->GetSceneAt(s);
        for (int32_t l = 0; l < scene->GetLevelCount(); ++l) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(l));
            for (int32_t frame = 0; level && frame < level->GetCellCount(); ++frame) {
                AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frame);
                auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
                // insert reports false for a drawing already in the set, so a drawing held over
                // three frames adds its strokes only once.
                if (drawing && seen.insert(drawing).second)
                    strokes += SavedProjectDrawingStrokes(drawing);
            }
        }
    }
    doc.Close();
    return strokes;
}
