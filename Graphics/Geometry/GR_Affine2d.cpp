/*
 * A 2D affine map held as floats a, b, c, d, tx, ty, applying x' = a·x + b·y + tx and y' = c·x +
 * d·y + ty. Rotate and both Scale overloads go through Concatenate, Translate adds to the offsets
 * directly, and ToMatrix4 and FromMatrix4 move the same six values to and from a 4x4 matrix.
 * Decompose reads an angle and two scales off a linear part alone.
 */
#include "Geometry/GR_Affine2d.h"

#include "Geometry/GR_PlaneGeometry.h"
#include "Geometry/UT_Matrix4.h"

#include <cmath>
#include <numbers>

void GR_Affine2d::SetIdentity()
{
    *this = GR_Affine2d();
}

void GR_Affine2d::Concatenate(double p, double q, double r, double s)
{
    // The linear part becomes the old one times [p q; r s] and the offsets become [p q; r s] times
    // the old offsets; the inputs are narrowed to float first.
    const float fp = float(p), fq = float(q), fr = float(r), fs = float(s);
    const GR_Affine2d o = *this;
    a = o.a * fp + o.b * fr;
    b = o.a * fq + o.b * fs;
    c = o.c * fp + o.d * fr;
    d = o.c * fq + o.d * fs;
    tx = fp * o.tx + fq * o.ty;
    ty = fr * o.tx + fs * o.ty;
}

void GR_Affine2d::Rotate(double angle)
{
    const float cs = float(std::cos(angle));
    const float sn = float(std::sin(angle));
    Concatenate(cs, sn, -sn, cs);
}

void GR_Affine2d::Scale(double sx, double sy)
{
    Concatenate(sx, 0, 0, sy);
}

void GR_Affine2d::Scale(double s)
{
    Concatenate(s, 0, 0, s);
}

void GR_Affine2d::Translate(double dx, double dy)
{
    // The offsets move without passing through the linear part.
    tx += float(dx);
    ty += float(dy);
}

GR_Point2d GR_Affine2d::TransformPoint(const GR_Point2d& p) const
{
    // Coefficients are widened to double, and b·y + t is added before a·x, the same grouping
    // TransformPoints uses in float.
    return GR_Point2d(double(a) * p.x + (double(b) * p.y + double(tx)),
                      double(c) * p.x + (double(d) * p.y + double(ty)));
}

void GR_Affine2d::TransformPoints(UT_Point2f* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        const float x = points[i].x, y = points[i].y;
        points[i].x = a * x + (b * y + tx);
        points[i].y = c * x + (d * y + ty);
    }
}

void GR_Affine2d::TransformPoints(std::vector<UT_Point2f>& points) const
{
    TransformPoints(points.data(), int(points.size()));
}

void GR_Affine2d::ToMatrix4(UT_Matrix4& out) const
{
    // Starting from identity leaves m[15] at 1, so FromMatrix4 reads back the same six values.
    out.SetIdentity();
    out.m[0] = a;
    out.m[1] = c;
    out.m[4] = b;
    out.m[5] = d;
    out.m[12] = tx;
    out.m[13] = ty;
}

void GR_Affine2d::FromMatrix4(const UT_Matrix4& m)
{
    // Every entry is divided by m[15]: with m[15] = 2 each value is halved.
    const float w = 1.0f / m.m[15];
    a = m.m[0] * w;
    c = m.m[1] * w;
    b = m.m[4] * w;
    d = m.m[5] * w;
    tx = m.m[12] * w;
    ty = m.m[13] * w;
}

void GR_Affine2d::Decompose(float a, float b, float c, float d, float& angle, float& scaleX, float& scaleY)
{
    GR_Affine2d linear;
    linear.a = a;
    linear.b = b;
    linear.c = c;
    linear.d = d;
    // q1 - q0 and q1 - q2 are the images of the x and y axes scaled by 1000; their lengths over
    // 1000 are the scales, and the first one's direction is the angle. Identity gives angle 0 and
    // scales 1; a = 2, d = 3 gives scales 2 and 3.
    const GR_Point2d q0 = linear.TransformPoint(GR_Point2d(0, 0));
    const GR_Point2d q1 = linear.TransformPoint(GR_Point2d(1000, 0));
    const GR_Point2d q2 = linear.TransformPoint(GR_Point2d(1000, 1000));
    const GR_Point2d d10 = q1 - q0;
    const GR_Point2d d12 = q1 - q2;
    scaleX = float(std::sqrt(d10.Dot(d10)) / 1000.0);
    scaleY = float(std::sqrt(d12.Dot(d12)) / 1000.0);
    angle = float(std::atan2(double(float(d10.y)), double(float(d10.x))));
    if (GR_IsClockwise(q0, q1, q2)) {
        scaleX = -scaleX;
        angle = float(std::numbers::pi - double(angle));
    }
}
