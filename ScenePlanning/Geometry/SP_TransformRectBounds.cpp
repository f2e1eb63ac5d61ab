/*
 * Maps a RECT through a matrix and returns the placed corners' extent, with y0 taken as the top
 * (largest y) and y1 as the bottom (smallest y).
 */
#include "Geometry/SP_TransformRectBounds.h"

#include "Geometry/UT_Matrix4.h"

#include <algorithm>

UT_Rect SP_TransformRectBounds(const RECT& rect, const UT_Matrix4& matrix)
{
    const float l = float(rect.left), t = float(rect.top), r = float(rect.right), b = float(rect.bottom);
    const UT_Vector3 corners[4] = {UT_Vector3(r, b, 0.0f), UT_Vector3(r, t, 0.0f), UT_Vector3(l, t, 0.0f),
                                   UT_Vector3(l, b, 0.0f)};
    UT_Rect bounds;
    for (int i = 0; i < 4; ++i) {
        const UT_Vector3 p = matrix.TransformPoint(corners[i]);
        // The first corner seeds all four edges. The later corners widen them, using max for y0
        // and min for y1.
        if (i == 0) {
            bounds = UT_Rect(p.x, p.y, p.x, p.y);
            continue;
        }
        bounds.x0 = std::min<double>(bounds.x0, p.x);
        bounds.y0 = std::max<double>(bounds.y0, p.y);
        bounds.x1 = std::max<double>(bounds.x1, p.x);
        bounds.y1 = std::min<double>(bounds.y1, p.y);
    }
    return bounds;
}
