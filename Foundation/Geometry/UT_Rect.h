#pragma once

#include "Geometry/UT_Point.h"
#include "Geometry/WinTypes.h"

// A rectangle of doubles given by two opposite corners, which need not be
// ordered; the queries accept either order unless they say otherwise.
class UT_Rect {
public:
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    UT_Rect() = default;
    UT_Rect(double ax0, double ay0, double ax1, double ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}
    UT_Rect(const UT_Point& a, const UT_Point& b) : x0(a.x), y0(a.y), x1(b.x), y1(b.y) {}
    UT_Rect(const UT_Rect&) = default;
    UT_Rect& operator=(const UT_Rect&) = default;

    void Set(double ax0, double ay0, double ax1, double ay1);
    void Set(const UT_Point& a, const UT_Point& b);
    void SetEmpty();

    // Zero width and zero height; a zero-width rectangle with height is not empty.
    bool IsEmpty() const;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    UT_Point GetSize() const { return UT_Point(Width(), Height()); }
    UT_Point GetCenter() const { return UT_Point((x0 + x1) * 0.5, (y0 + y1) * 0.5); }
    void Normalize();

    // Borders included, for either corner order.
    bool Contains(const UT_Point& p) const;
    bool Contains(const UT_Rect& other) const;
    bool ContainsProperly(const UT_Rect& other) const;
    bool operator==(const UT_Rect& other) const;

    // The inputs are taken as normalised. Rectangles touching along an edge
    // intersect in a rectangle of zero width or height (true); disjoint ones
    // leave this all zero and return false.
    bool IntersectRect(const UT_Rect& a, const UT_Rect& b);
    bool IntersectsSegment(const UT_Point& p, const UT_Point& q) const;

    void Inflate(double dx, double dy);
    void Offset(double dx, double dy);
    // Normalised bounds of both rectangles, either of them unordered.
    void Union(const UT_Rect& a, const UT_Rect& b);
    void UnionWith(const UT_Rect& other);

    RECT GetEnclosingIntRect() const;
};
