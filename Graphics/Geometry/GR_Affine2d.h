#pragma once

#include "Geometry/GR_Point2d.h"

#include "Geometry/UT_Point.h"

#include <vector>

class UT_Matrix4;

// A plane affine map in single precision: x' = a·x + b·y + tx,
// y' = c·x + d·y + ty. A new map is the identity.
struct GR_Affine2d {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    void SetIdentity();
    // The arguments are used as floats; the translation is mapped like a
    // point, so a step acts on translations already applied.
    void Concatenate(double p, double q, double r, double s);
    void Rotate(double angle);
    void Scale(double sx, double sy);
    void Scale(double s);
    void Translate(double dx, double dy);

    GR_Point2d TransformPoint(const GR_Point2d& p) const;
    void TransformPoints(UT_Point2f* points, int count) const;
    void TransformPoints(std::vector<UT_Point2f>& points) const;

    void ToMatrix4(UT_Matrix4& out) const;
    void FromMatrix4(const UT_Matrix4& m);

    // Rotation and scales of the linear part; a mirror shows as a negative
    // x scale.
    static void Decompose(float a, float b, float c, float d, float& angle, float& scaleX, float& scaleY);
};
