/*
 * Picks an import's next frame: the first later frame whose non-empty cell shows a different
 * drawing from `frame`, else one past the last non-empty cell.
 */
#include "ImportCommands/DC_ImportCells.h"

#include "Drawings/AS_DrawingLevelObj.h"

int32_t DC_ImportCells_NextFrame(const AS_DrawingLevelObj& level, int32_t frame)
{
    const int32_t current = level.GetCellKey(frame);
    int32_t lastUsed = -1;
    for (int32_t f = 0; f < level.GetCellCount(); ++f) {
        const int32_t key = level.GetCellKey(f);
        if (key == -1)
            continue;
        lastUsed = f;
        if (f > frame && key != current)
            return f;
    }
    return lastUsed + 1;
}
