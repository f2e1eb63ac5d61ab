/*
 * Builds and combines 4x4 float transforms for row vectors: the Set methods rebuild the matrix,
 * the Scale, RotateZ and Translate steps post-multiply through operator*, and the Transform
 * methods apply it to points, offsets and 2D point lists. Inversion runs LUDecompose on a copy,
 * then LUBackSubstitute once per identity column, so the source is left as it was.
 */
#include "Geometry/UT_Matrix4.h"

#include <cfloat>
#include <cmath>
#include <cstring>

UT_Matrix4::UT_Matrix4()
{
    SetZero();
}

UT_Matrix4::UT_Matrix4(const UT_Matrix4& other)
{
    std::memcpy(m, other.m, sizeof m);
}

UT_Matrix4& UT_Matrix4::operator=(const UT_Matrix4& other)
{
    // Skipping self-assignment keeps memcpy from copying a buffer onto itself, which memcpy does
    // not allow.
    if (this != &other)
        std::memcpy(m, other.m, sizeof m);
    return *this;
}

bool UT_Matrix4::operator==(const UT_Matrix4& other) const
{
    // Because memcmp compares bytes, a NaN equals a NaN with the same bits.
    return std::memcmp(m, other.m, sizeof m) == 0;
}

UT_Matrix4 UT_Matrix4::Identity()
{
    UT_Matrix4 r;
    r.SetIdentity();
    return r;
}

UT_Matrix4 UT_Matrix4::Translation(const UT_Vector3& t)
{
    UT_Matrix4 r;
    r.SetTranslation(t);
    return r;
}

UT_Matrix4 UT_Matrix4::Scaling(const UT_Vector3& s)
{
    UT_Matrix4 r;
    r.SetScaling(s);
    return r;
}

void UT_Matrix4::SetZero()
{
    for (float& v : m)
        v = 0.0f;
}

void UT_Matrix4::SetIdentity()
{
    SetZero();
    // Indices 0, 5, 10 and 15 are the diagonal, 4r+r for r from 0 to 3.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void UT_Matrix4::SetTranslation(double tx, double ty, double tz)
{
    SetIdentity();
    // Row 3 holds the translation because points are row vectors with an implied w of 1.
    m[12] = float(tx);
    m[13] = float(ty);
    m[14] = float(tz);
}

void UT_Matrix4::SetTranslation(const UT_Vector3& t)
{
    SetTranslation(t.x, t.y, t.z);
}

void UT_Matrix4::SetScaling(double s)
{
    SetScaling(s, s, s);
}

void UT_Matrix4::SetScaling(double sx, double sy, double sz)
{
    SetIdentity();
    m[0] = float(sx);
    m[5] = float(sy);
    m[10] = float(sz);
}

void UT_Matrix4::SetScaling(const UT_Vector3& s)
{
    SetScaling(s.x, s.y, s.z);
}

void UT_Matrix4::SetRotationX(double a)
{
    SetIdentity();
    const float c = float(std::cos(a)), s = float(std::sin(a));
    m[5] = c;
    m[6] = -s;
    m[9] = s;
    m[10] = c;
}

void UT_Matrix4::SetRotationY(double a)
{
    SetIdentity();
    const float c = float(std::cos(a)), s = float(std::sin(a));
    m[0] = c;
    m[2] = s;
    m[8] = -s;
    m[10] = c;
}

void UT_Matrix4::SetRotationZ(double a)
{
    SetIdentity();
    const float c = float(std::cos(a)), s = float(std::sin(a));
    m[0] = c;
    m[1] = -s;
    m[4] = s;
    m[5] = c;
}

void UT_Matrix4::SetOrthographic(double left, double right, double top, double bottom, double near, double far)
{
    const float l = float(left), r = float(right), t = float(top), b = float(bottom);
    const float n = float(near), f = float(far);
    SetZero();
    // Maps left..right to -1..1: with left 0 and right 100, m[0] is 0.02 and m[12] is -1, so x=0
    // gives -1 and x=100 gives 1; likewise top maps to +1.
    m[0] = 2.0f / (r - l);
    m[5] = 2.0f / (t - b);
    // The negative z scale sends z=-near to -1 and z=-far to +1.
    m[10] = -2.0f / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1.0f;
}

void UT_Matrix4::SetFrustum(double left, double right, double top, double bottom, double near, double far)
{
    const float l = float(left), r = float(right), t = float(top), b = float(bottom);
    const float n = float(near), f = float(far);
    SetZero();
    m[0] = 2.0f * n / (r - l);
    m[5] = 2.0f * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    // m[11] of -1 with m[15] left 0 by SetZero makes w equal -z, so TransformPoint does the
    // perspective divide.
    m[11] = -1.0f;
    m[14] = -2.0f * f * n / (f - n);
}

void UT_Matrix4::SetLookAt(const UT_Vector3& eye, const UT_Vector3& target, const UT_Vector3& up, double roll)
{
    // If up is parallel to the view direction, side is zero and Normalized leaves both s and u
    // zero.
    const UT_Vector3 f = (target - eye).Normalized();
    const UT_Vector3 side = UT_Vector3::Cross(f, up);
    // u is rebuilt from side and f, so an up vector that is not perpendicular to the view still
    // gives three mutually perpendicular axes.
    const UT_Vector3 u = UT_Vector3::Cross(side, f).Normalized();
    const UT_Vector3 s = side.Normalized();
    SetIdentity();
    // The axes go in as columns, so a row vector times this matrix gives its coordinates along s,
    // u and -f.
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;
    // With the translation row still zero and m[15] at 1, TransformPoint yields the eye in camera
    // axes; negating it moves the eye to the origin.
    const UT_Vector3 t = TransformPoint(eye);
    m[12] = -t.x;
    m[13] = -t.y;
    m[14] = -t.z;
    // RotateZ post-multiplies, so the roll turns the view after the camera transform.
    if (roll != 0)
        RotateZ(-roll);
}

void UT_Matrix4::SetProduct(const UT_Matrix4& a, const UT_Matrix4& b)
{
    // Each (r,c) is written as soon as it is summed, which is why this must not alias a or b: a
    // later sum would read an overwritten element.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(r, k) * b(k, c);
            (*this)(r, c) = sum;
        }
    }
}

UT_Matrix4 operator*(const UT_Matrix4& a, const UT_Matrix4& b)
{
    // A fresh result lets callers write m = m * step without making m an operand of its own
    // SetProduct.
    UT_Matrix4 r;
    r.SetProduct(a, b);
    return r;
}

bool UT_Matrix4::SetInverse(const UT_Matrix4& src)
{
    // Decomposing a copy leaves src intact and lets this be src, since *this is written only after
    // success.
    UT_Matrix4 lu(src);
    int index[4];
    float parity;
    if (!lu.LUDecompose(index, parity))
        return false;
    UT_Matrix4 inv;
    // Solving for each unit column j gives column j of the inverse.
    for (int j = 0; j < 4; ++j) {
        float col[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        col[j] = 1.0f;
        lu.LUBackSubstitute(index, col);
        for (int i = 0; i < 4; ++i)
            inv(i, j) = col[i];
    }
    *this = inv;
    return true;
}

void UT_Matrix4::SetTranspose(const UT_Matrix4& src)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            (*this)(r, c) = src(c, r);
}

void UT_Matrix4::Scale(double s)
{
    Scale(s, s, s);
}

void UT_Matrix4::Scale(double sx, double sy, double sz)
{
    UT_Matrix4 step;
    step.SetScaling(sx, sy, sz);
    *this = *this * step;
}

void UT_Matrix4::RotateZ(double a)
{
    UT_Matrix4 step;
    step.SetRotationZ(a);
    *this = *this * step;
}

void UT_Matrix4::Translate(const UT_Vector3& t)
{
    UT_Matrix4 step;
    step.SetTranslation(t);
    *this = *this * step;
}

UT_Vector3 UT_Matrix4::TransformPoint(const UT_Vector3& p) const
{
    // Row vector times matrix: column c of m supplies component c, and W comes from m[3], m[7],
    // m[11] and m[15].
    const float X = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float Y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float Z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float W = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    UT_Vector3 r;
    r.x = X / W;
    r.y = Y / W;
    r.z = Z / W;
    return r;
}

UT_Vector3 UT_Matrix4::TransformVector(const UT_Vector3& v) const
{
    const float X = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
    const float Y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
    const float Z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
    const float W = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
    // A W within FLT_EPSILON of zero is replaced by 1 instead of being divided by.
    const float f = std::fabs(W) > FLT_EPSILON ? 1.0f / W : 1.0f;
    UT_Vector3 tv, origin;
    tv.x = X * f;
    tv.y = Y * f;
    tv.z = Z * f;
    // Subtracting the image of the origin removes an affine translation: with translation (5,0,0)
    // and v=(1,0,0), tv is (6,0,0), origin is (5,0,0) and the result is (1,0,0).
    origin.x = m[12] / m[15];
    origin.y = m[13] / m[15];
    origin.z = m[14] / m[15];
    return tv - origin;
}

void UT_Matrix4::TransformPoints(std::vector<UT_Vector3>& points) const
{
    for (UT_Vector3& p : points)
        p = TransformPoint(p);
}

void UT_Matrix4::TransformPoints2D(std::vector<UT_Point2f>& points) const
{
    // Only m[15] serves as w; z and the perspective column are ignored.
    const float w = m[15];
    for (UT_Point2f& p : points) {
        const float x = p.x, y = p.y;
        p.x = (m[0] * x + m[4] * y + m[12]) / w;
        p.y = (m[1] * x + m[5] * y + m[13]) / w;
    }
}

void UT_Matrix4::GetScaleAndRotation2D(UT_Vector3& scale, double& angle) const
{
    // sx and sy are the lengths of the first two rows; for SetRotationZ(a), m[4] is sin a and m[5]
    // is cos a, so atan2 gives back a.
    double sx = std::sqrt(double(m[0]) * m[0] + double(m[1]) * m[1]);
    const double sy = std::sqrt(double(m[4]) * m[4] + double(m[5]) * m[5]);
    angle = std::atan2(double(m[4]), double(m[5]));
    bool mirrored;
    // Opposite diagonal signs mean a mirror: SetScaling(-1,1,1) gives m[0]=-1, m[5]=1 and so
    // sx=-1. At a quarter turn the diagonal is zero and a pure rotation has m[1] and m[4] of
    // opposite sign, so equal signs there mean a mirror.
    if (m[0] != 0 && m[5] != 0)
        mirrored = (m[0] < 0) != (m[5] < 0);
    else
        mirrored = (m[1] < 0 && m[4] < 0) || (m[1] > 0 && m[4] > 0);
    if (mirrored)
        sx = -sx;
    scale = UT_Vector3(sx, sy, 1.0);
}

bool UT_Matrix4::LUDecompose(int index[4], float& parity)
{
    float scale[4];
    parity = 1.0f;
    // Each row's largest magnitude sets its implicit scale; a row whose entries are all below
    // 1e-18 reports the matrix singular at once.
    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        for (int k = 0; k < 4; ++k)
            big = std::fmax(big, std::fabs((*this)(i, k)));
        if (big < 1e-18)
            return false;
        scale[i] = 1.0f / big;
    }
    for (int j = 0; j < 4; ++j) {
        // Crout step for column j: rows above the diagonal become entries of U.
        for (int i = 0; i < j; ++i) {
            float sum = (*this)(i, j);
            for (int k = 0; k < i; ++k)
                sum -= (*this)(i, k) * (*this)(k, j);
            (*this)(i, j) = sum;
        }
        float best = 0.0f;
        int p = j;
        // Rows from the diagonal down get their L sums, and the one with the largest scaled
        // magnitude becomes the pivot; because of >=, a later row wins a tie.
        for (int i = j; i < 4; ++i) {
            float sum = (*this)(i, j);
            for (int k = 0; k < j; ++k)
                sum -= (*this)(i, k) * (*this)(k, j);
            (*this)(i, j) = sum;
            const float merit = scale[i] * std::fabs(sum);
            if (merit >= best) {
                best = merit;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 0; k < 4; ++k) {
                const float t = (*this)(p, k);
                (*this)(p, k) = (*this)(j, k);
                (*this)(j, k) = t;
            }
            parity = -parity;
            // Row j's scale moves with its values to row p; scale[j] is not read again.
            scale[p] = scale[j];
        }
        // index records the swap at each step so LUBackSubstitute can replay it on b.
        index[j] = p;
        // On a zero pivot, 1e-20 is stored in its place and the matrix is reported singular.
        if ((*this)(j, j) == 0.0f) {
            (*this)(j, j) = 1e-20f;
            return false;
        }
        // The last column has no rows below the diagonal to divide.
        if (j < 3) {
            const float inv = 1.0f / (*this)(j, j);
            for (int i = j + 1; i < 4; ++i)
                (*this)(i, j) *= inv;
        }
    }
    return true;
}

void UT_Matrix4::LUBackSubstitute(const int index[4], float b[4]) const
{
    // ii is the first index with a non-zero b; leading zeros add nothing to the forward sums, so
    // they are skipped.
    int ii = -1;
    for (int i = 0; i < 4; ++i) {
        // Each pivot swap from LUDecompose is applied to b as it is consumed.
        const int ip = index[i];
        float sum = b[ip];
        b[ip] = b[i];
        if (ii >= 0) {
            for (int k = ii; k < i; ++k)
                sum -= (*this)(i, k) * b[k];
        } else if (sum != 0.0f) {
            ii = i;
        }
        b[i] = sum;
    }
    // Back substitution through U, dividing by its diagonal; L's diagonal is an implied 1.
    for (int i = 3; i >= 0; --i) {
        float sum = b[i];
        for (int k = i + 1; k < 4; ++k)
            sum -= (*this)(i, k) * b[k];
        b[i] = sum / (*this)(i, i);
    }
}
