#pragma once

#include "Pegs/AS_PegLevelObj.h"

// The placement of a level by the pegs it hangs on, under the names the
// scene-planning tools use.

// The chain of pegs above the level at the frame (a null order is the
// scene-planning selection's scene); mode 0 takes each peg whole, mode 1
// without its scale. The identity when the level hangs on no peg.
inline void AS_GetLevelMatrix(UT_Matrix4& matrix, AS_SPCompositionOrder* order, int32_t frame, int32_t levelId,
                              int32_t mode)
{
    matrix = AS_PegLevelObj::GetWorldMatrix(order, frame, levelId, mode);
}

// The same, mode 0, for the level (null: the selected level); the identity
// when there is none.
inline void AS_GetSelectedLevelMatrix(UT_Matrix4& matrix, int32_t frame, AS_DopeSheetLevelObj* level)
{
    matrix = AS_PegLevelObj::GetParentMatrix(frame, level);
}
