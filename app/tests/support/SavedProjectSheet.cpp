/*
 * Loads a saved project into a document of its own and describes its first scene as text in a map.
 * Two keys come from the composition order: "order" holds the level names by position and "hidden"
 * holds the names of nodes that are not shown. Each drawing or sound level of the scene gets an
 * entry under its own name, built by DrawingCells or SoundCells. Every value is folded through
 * Join, so words are separated by single spaces with none leading. A failed load returns an empty
 * map.
 */
#include "SavedProjectSheet.h"

#include "ProjectOnItsOwn.h"

#include "Composition/AS_CompositionOrder.h"
#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_SoundElement.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// Leaves out the space when a is empty, so Join("", "a") is "a" and Join("a", "b") is "a b".
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + " " + b; }

std::string DrawingCells(const AS_DrawingLevelObj& level)
{
    std::string cells;
    // Every index below GetCellCount is written, and empty ones are written as ".". For example, a
    // level exposing f1, then nothing, then f2 locked with the note x reads "f1 . f2#[x]".
    for (int32_t frame = 0; frame < level.GetCellCount(); ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAt(frame);
        std::string cell = drawing ? drawing->GetName().str() : ".";
        if (drawing && drawing->IsLocked())
            cell += "#";
        const UT_String note = level.GetCellNote(frame);
        if (!note.IsEmpty())
            cell += "[" + note.str() + "]";
        cells = Join(cells, cell);
    }
    return cells;
}

std::string SoundCells(AS_SoundLevel& level)
{
    std::string cells;
    for (const AS_SoundElement& element : level.GetElements())
        cells = Join(cells, "<" + element.GetName().str() + ">");
    const int32_t last = level.GetLastExposedFrame();
    // Frames before zero are clamped away. Only frames with lip-sync on add their mouth value
    // after the sound names, as in "<Walk> 3 5".
    for (int32_t frame = std::max(0, level.GetFirstExposedFrame()); frame <= last; ++frame) {
        if (level.IsLipSyncOnAt(frame))
            cells = Join(cells, std::to_string(level.GetMouthValueAt(frame)));
    }
    return cells;
}

} // namespace

std::map<std::string, std::string> SavedProjectSheet(const std::string& folder)
{
    ProjectOnItsOwn project;
    CCorvaneDocImp& doc = project.doc;
    std::map<std::string, std::string> sheet;
    if (!doc.Load(UT_String(folder)))
        return sheet;
    CAnimationSetObj* set = doc.GetAnimationSet();
    CDopeSheetObj* scene = set->GetSceneCount() > 0 ? set->GetSceneAt(0) : nullptr;
    AS_CompositionOrder* order = scene ? scene->GetDSCompositionOrder() : nullptr;
    if (order) {
        // Set to empty first so the key exists even when no level is found.
        sheet["order"] = "";
        for (int32_t position = 0; position < order->GetCount(); ++position) {
            if (AS_DopeSheetLevelObj* level = order->GetLevelAt(position))
                sheet["order"] = Join(sheet["order"], level->GetName().str());
        }
        sheet["hidden"] = "";
        for (int32_t node = 0; node < order->GetNodeCount(); ++node) {
            AS_DopeSheetLevelObj* level = order->GetNodeLevel(node);
            if (level && !order->GetNodeShown(node))
                sheet["hidden"] = Join(sheet["hidden"], level->GetName().str());
        }
    }
    for (int32_t l = 0; scene && l < scene->GetLevelCount(); ++l) {
        AS_DopeSheetLevelObj* level = scene->GetLevelAtEntry(l);
        // Levels that are neither drawing nor sound levels get no entry. Two levels sharing a name
        // leave only the later one's cells.
        if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level))
            sheet[level->GetName().str()] = DrawingCells(*drawings);
        else if (auto* sound = dynamic_cast<AS_SoundLevel*>(level))
            sheet[level->GetName().str()] = SoundCells(*sound);
    }
    doc.Close();
    return sheet;
}
