#pragma once

#include <cstdint>

// The units the camera, drawing and peg tabs show their numbers in, from the
// scene-planning preferences.

// The coordinate unit: 0 centimetres, 1 inches, 3 fields.
int32_t PR_Scene_GetMode();
// The angle unit: 0 degrees, 1 radians.
int32_t PR_Scene_GetFlag();
