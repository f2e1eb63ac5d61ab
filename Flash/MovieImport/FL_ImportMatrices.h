#pragma once

#include "Geometry/UT_Matrix4.h"

class flaMovie;

// The movie's stage (width 1, height 1 / aspect) fitted into the drawing
// field of 5000 by 3750 units: `scale` maps lengths (y up, depth flattened),
// `stage` maps stage points, the stage centre landing at the origin.
void FL_MakeImportMatrices(const flaMovie& movie, UT_Matrix4& scale, UT_Matrix4& stage);
