#pragma once

// A 3D vector of 32-bit floats; constructors take doubles and round them.
struct UT_Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr UT_Vector3() = default;
    constexpr UT_Vector3(double ax, double ay) : x(float(ax)), y(float(ay)), z(0.0f) {}
    constexpr UT_Vector3(double ax, double ay, double az) : x(float(ax)), y(float(ay)), z(float(az)) {}

    void Set(double ax, double ay, double az)
    {
        x = float(ax);
        y = float(ay);
        z = float(az);
    }

    float Dot(const UT_Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    static UT_Vector3 Cross(const UT_Vector3& a, const UT_Vector3& b);
    float Length() const;
    // The zero vector stays zero.
    UT_Vector3 Normalized() const;

    friend constexpr bool operator==(const UT_Vector3& a, const UT_Vector3& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

UT_Vector3 operator+(const UT_Vector3& a, const UT_Vector3& b);
UT_Vector3 operator-(const UT_Vector3& a, const UT_Vector3& b);
// A factor of exactly 0 gives the zero vector (never -0 or NaN from infinities).
UT_Vector3 operator*(const UT_Vector3& v, double f);
// A divisor of exactly 0 gives the zero vector.
UT_Vector3 operator/(const UT_Vector3& v, double d);

// Sorts point lists by x.
struct UT_Vector3LessX {
    bool operator()(const UT_Vector3& a, const UT_Vector3& b) const { return a.x < b.x; }
};
