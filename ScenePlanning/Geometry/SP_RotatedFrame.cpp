/*
 * Keeps a placed rectangle's four corners and the upright box around them, and reads the angle and
 * centre back out. Update must run after width, height or placement change, because GetCorners and
 * GetAngle read the stored corners. GetCenter maps the midpoint through placement itself.
 */
#include "Geometry/SP_RotatedFrame.h"

#include "Geometry/UT_Vector3.h"

#include <algorithm>
#include <cmath>

void SP_RotatedFrame::Update()
{
    const UT_Point local[4] = {UT_Point(0.0, 0.0), UT_Point(width, 0.0), UT_Point(0.0, height),
                               UT_Point(width, height)};
    for (int i = 0; i < 4; ++i) {
        const UT_Vector3 p = placement.TransformPoint(UT_Vector3(local[i].x, local[i].y, 0.0));
        corners[i] = UT_Point(p.x, p.y);
    }
    // The corners are transformed first, so the min and max start from the first corner. That way
    // no sentinel value can leak into bounds.
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    bounds = UT_Rect(x0, y0, x1, y1);
}

void SP_RotatedFrame::GetCorners(UT_Point out[4]) const
{
    // Corners are stored row by row, with (width, 0) at index 1 and (0, height) at index 2.
    // Swapping the last two puts them in order around the perimeter.
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[3];
    out[3] = corners[2];
}

float SP_RotatedFrame::GetAngle() const
{
    // For example, a placement turned a quarter turn makes corners[1] minus corners[0] equal to
    // (0, width), which gives π/2.
    return float(std::atan2(corners[1].y - corners[0].y, corners[1].x - corners[0].x));
}

UT_Point SP_RotatedFrame::GetCenter() const
{
    const UT_Vector3 c = placement.TransformPoint(UT_Vector3(width * 0.5, height * 0.5, 0.0));
    return UT_Point(c.x, c.y);
}
