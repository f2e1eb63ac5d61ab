#pragma once

#include "Geometry/UT_Matrix4.h"

// Drawing coordinates to the movie's stage: the frame is 1 wide and aspect
// high with y pointing down, and drawing x from -2500 to 2500 spans it.
UT_Matrix4 FL_MakeStageMatrix(double aspect);
