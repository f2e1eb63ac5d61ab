#pragma once

// Plane-geometry values of the vector-graphics library that rendering needs
// before that library provides them: the 2D point, bounding box, affine
// transform and bezier path, reduced to what the canvases and the view state
// use. When the vector-graphics library's own classes arrive this header
// becomes a list of includes of theirs.

#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <vector>

struct GR_Point2d
{
    double x = 0.0;
    double y = 0.0;
};

// Two-dimensional bounding box with an empty flag and a flag per edge.
struct GR_Box2d
{
    int32_t empty = 1;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int32_t edgeFlags[4] = {0, 0, 0, 0};

    bool IsEmpty() const { return empty != 0; }
    void SetEmpty() { *this = GR_Box2d(); }

    // The first point sets both corners; later points widen the box, moving
    // an edge (and setting its flag) also when they lie exactly on it.
    void Extend(double x, double y)
    {
        if (empty) {
            empty = 0;
            x0 = x1 = x;
            y0 = y1 = y;
            for (int32_t& f : edgeFlags)
                f = 1;
            return;
        }
        if (x <= x0) { x0 = x; edgeFlags[0] = 1; }
        if (y <= y0) { y0 = y; edgeFlags[1] = 1; }
        if (x >= x1) { x1 = x; edgeFlags[2] = 1; }
        if (y >= y1) { y1 = y; edgeFlags[3] = 1; }
    }
    void Extend(const GR_Point2d& p) { Extend(p.x, p.y); }
};

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct GR_Affine2d
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // The 2D part of a row-vector matrix, divided by its last element.
    static GR_Affine2d FromMatrix4(const UT_Matrix4& m)
    {
        const float w = m.m[15];
        GR_Affine2d r;
        r.a = m.m[0] / w;
        r.b = m.m[1] / w;
        r.c = m.m[4] / w;
        r.d = m.m[5] / w;
        r.tx = m.m[12] / w;
        r.ty = m.m[13] / w;
        return r;
    }

    // The affine as a 4x4 matrix that is the identity elsewhere.
    void ToMatrix4(UT_Matrix4& out) const
    {
        out.SetIdentity();
        out.m[0] = a;
        out.m[1] = b;
        out.m[4] = c;
        out.m[5] = d;
        out.m[12] = tx;
        out.m[13] = ty;
    }
};

// A chain of bezier segments: float points and the 16-bit indices of the
// on-curve points (anchors). A value: copying copies both arrays.
struct GR_BezierPath2d
{
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        friend bool operator==(const Point&, const Point&) = default;
    };

    std::vector<Point> points;
    std::vector<uint16_t> anchors;

    friend bool operator==(const GR_BezierPath2d&, const GR_BezierPath2d&) = default;
};

// Every point (x, y) of the path becomes ((m0 x + m4 y + m12) / m15,
// (m1 x + m5 y + m13) / m15); the anchors are unchanged.
inline void VS_TransformPath(const UT_Matrix4& m, GR_BezierPath2d& path)
{
    if (path.points.empty())
        return;
    const float w = m.m[15];
    for (GR_BezierPath2d::Point& p : path.points) {
        const float x = p.x;
        const float y = p.y;
        p.x = (m.m[0] * x + m.m[4] * y + m.m[12]) / w;
        p.y = (m.m[1] * x + m.m[5] * y + m.m[13]) / w;
    }
}
