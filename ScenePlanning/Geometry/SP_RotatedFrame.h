#pragma once

#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Rect.h"

// An oriented rectangle: (0, 0) to (width, height) placed by a matrix, with
// its four corners and the upright rectangle around them.
struct SP_RotatedFrame {
    UT_Rect bounds;
    UT_Point corners[4];
    double width = 0.0;
    double height = 0.0;
    UT_Matrix4 placement = UT_Matrix4::Identity();

    // Recomputes the corners and the enclosing rectangle.
    void Update();
};
