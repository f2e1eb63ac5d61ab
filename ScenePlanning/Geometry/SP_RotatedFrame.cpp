#include "Geometry/SP_RotatedFrame.h"

#include "Geometry/UT_Vector3.h"

#include <algorithm>

void SP_RotatedFrame::Update()
{
    const UT_Point local[4] = {UT_Point(0.0, 0.0), UT_Point(width, 0.0), UT_Point(width, height),
                               UT_Point(0.0, height)};
    for (int i = 0; i < 4; ++i) {
        const UT_Vector3 p = placement.TransformPoint(UT_Vector3(local[i].x, local[i].y, 0.0));
        corners[i] = UT_Point(p.x, p.y);
    }
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    bounds = UT_Rect(x0, y0, x1, y1);
}
