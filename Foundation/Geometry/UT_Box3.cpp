/*
 * Keeps an axis-aligned box that starts empty: the first Extend copies the point into both corners
 * and clears the flag, and later points only widen min and max per axis through Grow.
 */
#include "Geometry/UT_Box3.h"

#include "Geometry/UT_Matrix4.h"

void UT_Box3::SetEmpty()
{
    min = UT_Vector3();
    max = UT_Vector3();
    isEmpty = 1;
}

void UT_Box3::Grow(const UT_Vector3& p)
{
    if (p.x < min.x)
        min.x = p.x;
    if (p.y < min.y)
        min.y = p.y;
    if (p.z < min.z)
        min.z = p.z;
    if (p.x > max.x)
        max.x = p.x;
    if (p.y > max.y)
        max.y = p.y;
    if (p.z > max.z)
        max.z = p.z;
}

void UT_Box3::Extend(const UT_Vector3& p)
{
    if (isEmpty == 1) {
        isEmpty = 0;
        min = p;
        max = p;
        return;
    }
    Grow(p);
}

void UT_Box3::Extend(const UT_Vector3& p, const UT_Vector3& q)
{
    Extend(p);
    Extend(q);
}

void UT_Box3::Transform(const UT_Matrix4& m)
{
    const UT_Vector3 lo = min;
    const UT_Vector3 hi = max;
    // Bits 0, 1 and 2 of i pick hi or lo for x, y and z, so i=5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i) {
        const UT_Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Grow(m.TransformPoint(corner));
    }
}
