/*
 * Double and integer plane points, with just the vector arithmetic the geometry code uses.
 * Equality compares exactly, with no tolerance.
 */
#pragma once

#include <cstdint>

// A plane point or vector of doubles; all curve geometry computes in these.
struct GR_Point2d {
    double x = 0.0;
    double y = 0.0;

    constexpr GR_Point2d() = default;
    constexpr GR_Point2d(double px, double py) : x(px), y(py) {}

    friend constexpr GR_Point2d operator+(const GR_Point2d& a, const GR_Point2d& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr GR_Point2d operator-(const GR_Point2d& a, const GR_Point2d& b) { return {a.x - b.x, a.y - b.y}; }
    // Scaling is defined with the scalar on the left only.
    friend constexpr GR_Point2d operator*(double s, const GR_Point2d& a) { return {s * a.x, s * a.y}; }
    friend constexpr bool operator==(const GR_Point2d& a, const GR_Point2d& b) { return a.x == b.x && a.y == b.y; }

    constexpr double Dot(const GR_Point2d& o) const { return x * o.x + y * o.y; }
};

// An integer plane point.
struct GR_IntPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const GR_IntPoint& a, const GR_IntPoint& b) { return a.x == b.x && a.y == b.y; }
};
