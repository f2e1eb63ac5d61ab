/*
 * Float vector arithmetic. Normalized divides through operator/, whose zero-divisor branch is why
 * a zero-length vector comes back as zero rather than NaN.
 */
#include "Geometry/UT_Vector3.h"

#include <cmath>

// Component by component, (1,0,0)×(0,1,0) gives (0,0,1).
UT_Vector3 UT_Vector3::Cross(const UT_Vector3& a, const UT_Vector3& b)
{
    UT_Vector3 r;
    r.x = a.y * b.z - a.z * b.y;
    r.y = a.z * b.x - a.x * b.z;
    r.z = a.x * b.y - a.y * b.x;
    return r;
}

float UT_Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

UT_Vector3 UT_Vector3::Normalized() const
{
    return *this / Length();
}

UT_Vector3 operator+(const UT_Vector3& a, const UT_Vector3& b)
{
    UT_Vector3 r;
    r.x = a.x + b.x;
    r.y = a.y + b.y;
    r.z = a.z + b.z;
    return r;
}

UT_Vector3 operator-(const UT_Vector3& a, const UT_Vector3& b)
{
    UT_Vector3 r;
    r.x = a.x - b.x;
    r.y = a.y - b.y;
    r.z = a.z - b.z;
    return r;
}

UT_Vector3 operator*(const UT_Vector3& v, double f)
{
    if (f == 0)
        return UT_Vector3();
    return UT_Vector3(v.x * f, v.y * f, v.z * f);
}

UT_Vector3 operator/(const UT_Vector3& v, double d)
{
    if (d == 0)
        return UT_Vector3();
    return UT_Vector3(v.x / d, v.y / d, v.z / d);
}
