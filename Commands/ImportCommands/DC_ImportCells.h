#pragma once

#include <cstdint>

class AS_DrawingLevelObj;

// Where an import puts its next drawing: the next frame of the level showing
// another drawing than `frame`, else the frame after the level's last
// non-empty cell.
int32_t DC_ImportCells_NextFrame(const AS_DrawingLevelObj& level, int32_t frame);
