#pragma once

// A plane point of doubles.
struct UT_Point {
    double x = 0.0;
    double y = 0.0;

    constexpr UT_Point() = default;
    constexpr UT_Point(double px, double py) : x(px), y(py) {}

    friend constexpr bool operator==(const UT_Point& a, const UT_Point& b) { return a.x == b.x && a.y == b.y; }
};

// A plane point of 32-bit floats, as stored in point arrays.
struct UT_Point2f {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(const UT_Point2f& a, const UT_Point2f& b) { return a.x == b.x && a.y == b.y; }
};
