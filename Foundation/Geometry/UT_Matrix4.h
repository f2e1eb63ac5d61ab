#pragma once

#include "Geometry/UT_Point.h"
#include "Geometry/UT_Vector3.h"

#include <vector>

// A 4x4 float matrix in row-major order, element (r, c) at m[4r + c], applied
// to row vectors (p' = p·M) so the translation sits in m[12..14]; this is the
// element order OpenGL's matrix calls take. A product a·b applies a first.
class UT_Matrix4 {
public:
    float m[16];

    // All zero, not the identity.
    UT_Matrix4();
    UT_Matrix4(const UT_Matrix4& other);
    UT_Matrix4& operator=(const UT_Matrix4& other);
    // Bit for bit, so -0 differs from +0.
    bool operator==(const UT_Matrix4& other) const;

    float& operator()(int r, int c) { return m[4 * r + c]; }
    float operator()(int r, int c) const { return m[4 * r + c]; }

    static UT_Matrix4 Identity();
    static UT_Matrix4 Translation(const UT_Vector3& t);
    static UT_Matrix4 Scaling(const UT_Vector3& s);

    void SetZero();
    void SetIdentity();
    void SetTranslation(double tx, double ty, double tz);
    void SetTranslation(const UT_Vector3& t);
    void SetScaling(double s);
    void SetScaling(double sx, double sy, double sz);
    void SetScaling(const UT_Vector3& s);
    void SetRotationX(double a);
    void SetRotationY(double a);
    void SetRotationZ(double a);
    // The third argument is the top, the fourth the bottom.
    void SetOrthographic(double left, double right, double top, double bottom, double near, double far);
    void SetFrustum(double left, double right, double top, double bottom, double near, double far);
    void SetLookAt(const UT_Vector3& eye, const UT_Vector3& target, const UT_Vector3& up, double roll);

    // this = a·b; this must be neither operand.
    void SetProduct(const UT_Matrix4& a, const UT_Matrix4& b);
    // false, and this unchanged, when m is singular.
    bool SetInverse(const UT_Matrix4& src);
    // this must not be src.
    void SetTranspose(const UT_Matrix4& src);

    // Post-multiplying steps: the new step acts after the existing ones.
    void Scale(double s);
    void Scale(double sx, double sy, double sz);
    void RotateZ(double a);
    void Translate(const UT_Vector3& t);

    // Divided by w, with no guard on w.
    UT_Vector3 TransformPoint(const UT_Vector3& p) const;
    UT_Vector3 TransformVector(const UT_Vector3& v) const;
    void TransformPoints(std::vector<UT_Vector3>& points) const;
    // The 2D affine part, divided by m[15] once for all points.
    void TransformPoints2D(std::vector<UT_Point2f>& points) const;

    UT_Vector3 GetTranslation() const { return UT_Vector3(m[12], m[13], m[14]); }
    UT_Vector3 GetScaling() const { return UT_Vector3(m[0], m[5], m[10]); }
    // scale.x carries the sign of a mirror; scale.y is never negative.
    void GetScaleAndRotation2D(UT_Vector3& scale, double& angle) const;

    // Crout's method with implicit partial pivoting, in place. false for a
    // singular matrix.
    bool LUDecompose(int index[4], float& parity);
    // Solves in place for b with the matrix and pivots of LUDecompose.
    void LUBackSubstitute(const int index[4], float b[4]) const;
};

UT_Matrix4 operator*(const UT_Matrix4& a, const UT_Matrix4& b);
