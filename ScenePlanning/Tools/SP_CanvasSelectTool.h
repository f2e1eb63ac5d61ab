#pragma once

#include "Tools/SP_CanvasTool.h"

// The default tool of the scene views: picks the camera, pegs, elements,
// camera handles and path points, selects what it picked and moves it. Only
// it reacts to a ghost path (SP_PickableGhostSpline).
class SP_CanvasSelectTool : public SP_CanvasTool {
public:
    SP_CanvasSelectTool() = default;
    ~SP_CanvasSelectTool() override = default;
};
