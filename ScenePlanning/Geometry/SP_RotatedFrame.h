#pragma once

#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Point.h"
#include "Geometry/UT_Rect.h"

// An oriented rectangle: (0, 0) to (width, height) placed by a matrix, with
// its four corners and the upright rectangle around them. Users fill width,
// height and placement, then call Update.
struct SP_RotatedFrame {
    UT_Rect bounds;
    // The placed (0, 0), (width, 0), (0, height), (width, height).
    UT_Point corners[4];
    double width = 0.0;
    double height = 0.0;
    UT_Matrix4 placement = UT_Matrix4::Identity();

    // Recomputes the corners and the enclosing rectangle.
    void Update();
    // The corners around the perimeter: (0, 0), (width, 0), (width, height),
    // (0, height).
    void GetCorners(UT_Point out[4]) const;
    // The direction of the placed bottom edge, in radians.
    float GetAngle() const;
    // The placed centre.
    UT_Point GetCenter() const;
};
