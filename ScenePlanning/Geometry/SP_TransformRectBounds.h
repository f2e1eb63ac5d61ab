#pragma once

#include "Geometry/UT_Rect.h"
#include "Geometry/WinTypes.h"

class UT_Matrix4;

// The axis-aligned rectangle around the rectangle's four corners mapped
// through the matrix.
UT_Rect SP_TransformRectBounds(const RECT& rect, const UT_Matrix4& matrix);
