/*
 * Adds drawing queries to the cell iterator for columns whose level is a drawing level, found by a
 * dynamic cast of the current level. Drawings and keys are looked up at the current frame, and a
 * key of -1 means an empty cell. The change searches compare keys down the current column only.
 */
#include "Cells/AS_DopeSheetCellIterator.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

AS_DrawingLevelObj* AS_DopeSheetCellIterator::GetDrawingLevel() const
{
    return dynamic_cast<AS_DrawingLevelObj*>(GetLevel());
}

AS_DopeSheetDrawingObj* AS_DopeSheetCellIterator::GetDrawing() const
{
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    return level ? level->GetDrawingAt(m_frame) : nullptr;
}

AS_DopeSheetDrawingObj* AS_DopeSheetCellIterator::MakeDrawing()
{
    AS_DrawingLevelObj* level = GetDrawingLevel();
    if (!level)
        return nullptr;
    // Asks the level to insert one cell at the current frame, then answers whatever drawing that
    // cell now shows.
    level->InsertCells(m_frame, false, 1, true);
    return GetDrawing();
}

int32_t AS_DopeSheetCellIterator::HasDrawing() const
{
    if (m_wholeScene)
        return GetDrawing() ? 1 : 0;
    // A copy does the walk so this iterator stays where it is; it goes down the current column,
    // then moves on to the next column from the range's first frame.
    AS_DopeSheetCellIterator walker(*this);
    do {
        if (walker.GetDrawing())
            return 1;
    } while (walker.NextFrame() || walker.NextColumn());
    return 0;
}

UT_String AS_DopeSheetCellIterator::GetCellName() const
{
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    return level ? level->GetCellFileName(m_frame) : UT_String("NoLevel");
}

int32_t AS_DopeSheetCellIterator::GetCellRef(AS_CellRef& ref) const
{
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    const int32_t key = level ? level->GetCellKey(m_frame) : -1;
    if (key == -1)
        return 0;
    ref.sceneId = m_scene ? m_scene->GetSceneId() : -1;
    ref.levelId = level->GetLevelId();
    ref.drawingKey = key;
    return 1;
}

int32_t AS_DopeSheetCellIterator::NextDrawingChange()
{
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    if (!level)
        return 0;
    const int32_t current = level->GetCellKey(m_frame);
    // Frames beyond the cells are empty: no need to look at them.
    const int32_t last = std::min(m_rangeEnd.frame, level->GetCellCount() - 1);
    for (int32_t frame = m_frame + 1; frame <= last; ++frame) {
        const int32_t key = level->GetCellKey(frame);
        // Empty cells are skipped, so a gap followed by the same drawing is not a change.
        if (key != -1 && key != current) {
            m_frame = frame;
            return 1;
        }
    }
    return 0;
}

// Lands on the first frame of the previous drawing's run, so that stepping
// back shows each drawing from where it starts. The range start is no bound.
int32_t AS_DopeSheetCellIterator::PrevDrawingChange()
{
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    if (!level)
        return 0;
    const int32_t current = level->GetCellKey(m_frame);
    // Starts one frame above the current one, or at the last cell when the current frame lies past
    // the cells.
    for (int32_t frame = std::min(m_frame, level->GetCellCount()) - 1; frame >= 0; --frame) {
        const int32_t key = level->GetCellKey(frame);
        if (key == -1 || key == current)
            continue;
        // Walks up while the frame above shows the same key: keys 5,5,5,7 at frames 0 to 3,
        // searched from frame 3, land on frame 0.
        while (frame > 0 && level->GetCellKey(frame - 1) == key)
            --frame;
        m_frame = frame;
        return 1;
    }
    return 0;
}
