#pragma once

#include "Geometry/UT_Rect.h"
#include "Geometry/WinTypes.h"

class UT_Matrix4;

// The upright rectangle around the rectangle's four corners mapped through
// the matrix, with y growing upwards: x0 the smallest x, y0 the largest y,
// x1 the largest x, y1 the smallest y.
UT_Rect SP_TransformRectBounds(const RECT& rect, const UT_Matrix4& matrix);
