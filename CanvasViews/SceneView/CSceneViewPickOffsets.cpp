#include "SceneView/CSceneViewPickOffsets.h"

// Within one distance the order is the one the pick has always used, not a
// sorted one: which of two equally near objects wins depends on it.
const CSceneViewPickOffset kCSceneViewPickOffsets[kCSceneViewPickOffsetCount] = {
    {0, -1}, {1, 0},  {0, 1},  {-1, 0},  // 1
    {1, 1},  {-1, 1}, {-1, -1}, {1, -1}, // sqrt 2
    {2, 0},  {0, -2}, {-2, 0}, {0, 2},   // 2
    {2, 1},  {2, -1}, {-2, 1}, {-2, -1}, {1, -2}, {-1, -2}, {1, 2}, {-1, 2}, // sqrt 5
    {2, 2},  {2, -2}, {-2, 2}, {-2, -2}, // 2 sqrt 2
};
