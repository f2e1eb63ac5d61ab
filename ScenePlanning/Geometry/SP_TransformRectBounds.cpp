#include "Geometry/SP_TransformRectBounds.h"

#include "Geometry/UT_Matrix4.h"

#include <algorithm>

UT_Rect SP_TransformRectBounds(const RECT& rect, const UT_Matrix4& matrix)
{
    const double xs[2] = {static_cast<double>(rect.left), static_cast<double>(rect.right)};
    const double ys[2] = {static_cast<double>(rect.top), static_cast<double>(rect.bottom)};
    UT_Rect bounds;
    bool first = true;
    for (double x : xs) {
        for (double y : ys) {
            const UT_Vector3 p = matrix.TransformPoint(UT_Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
            if (first) {
                bounds.Set(p.x, p.y, p.x, p.y);
                first = false;
                continue;
            }
            bounds.x0 = std::min<double>(bounds.x0, p.x);
            bounds.y0 = std::min<double>(bounds.y0, p.y);
            bounds.x1 = std::max<double>(bounds.x1, p.x);
            bounds.y1 = std::max<double>(bounds.y1, p.y);
        }
    }
    return bounds;
}
