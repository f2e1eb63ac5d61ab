#pragma once

#include "Cells/AS_CellIterator.h"

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;

// Which drawing a cell shows, by ids that outlive the objects.
struct AS_CellRef {
    int32_t sceneId = -1;
    int32_t levelId = -1;
    int32_t drawingKey = -1;
};

// A cell iterator that also answers about the drawings of drawing levels.
// On any other column (or none) the queries answer 0, null or "NoLevel".
class AS_DopeSheetCellIterator : public AS_CellIterator {
public:
    AS_DopeSheetCellIterator() = default;
    AS_DopeSheetCellIterator(const AS_CellIterator& other) : AS_CellIterator(other) {}
    using AS_CellIterator::AS_CellIterator;
    ~AS_DopeSheetCellIterator() override = default;

    AS_DopeSheetDrawingObj* GetDrawing() const;
    // A new drawing in the current cell, replacing what it showed.
    AS_DopeSheetDrawingObj* MakeDrawing();
    // For a chosen range: whether any cell from the current one to the range
    // end shows a drawing; for the whole scene only the current cell counts.
    int32_t HasDrawing() const;
    UT_String GetCellName() const;
    // Leaves `ref` alone and answers 0 for an empty cell.
    int32_t GetCellRef(AS_CellRef& ref) const;
    // Each answers 1 when it moved to a frame showing another drawing.
    int32_t NextDrawingChange();
    int32_t PrevDrawingChange();

private:
    AS_DrawingLevelObj* GetDrawingLevel() const;
};
