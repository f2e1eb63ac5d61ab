#pragma once

#include "Color/GR_Color.h"
#include "Geometry/GR_Point2d.h"

#include <cstdint>

class GR_VectorStroke;

// A stroke walked in one direction: the half-edge of a layer's stroke graph.
// Walked forward (reversed 0) it starts at the stroke's first point and uses
// the ring link of that end; reversed, it starts at the last point.
class GR_StrokeAccess {
public:
    GR_VectorStroke* stroke = nullptr;
    uint32_t reversed = 0;

    GR_StrokeAccess() = default;
    GR_StrokeAccess(GR_VectorStroke* s, uint32_t r) : stroke(s), reversed(r) {}
    GR_StrokeAccess(const GR_StrokeAccess&) = default;
    GR_StrokeAccess& operator=(const GR_StrokeAccess&) = default;
    virtual ~GR_StrokeAccess() = default;

    bool operator==(const GR_StrokeAccess& o) const { return stroke == o.stroke && reversed == o.reversed; }
    bool operator!=(const GR_StrokeAccess& o) const { return !(*this == o); }
    bool IsNull() const { return stroke == nullptr; }

    GR_StrokeAccess Reversed() const { return GR_StrokeAccess(stroke, reversed ? 0u : 1u); }
    // Ring successor at the start joint: one field read.
    GR_StrokeAccess Next() const;
    void SetNext(const GR_StrokeAccess& next) const;
    // Walks the ring; itself in a ring of one.
    GR_StrokeAccess Previous() const;
    // The joint's valence, at least 1.
    int CountLinked() const;
    // The stroke after this one along its face: Reversed(Next()).
    GR_StrokeAccess ContourNext() const { return Next().Reversed(); }

    GR_Point2d GetStartPoint() const;
    // Points away from the stroke, out of the joint.
    GR_Point2d GetStartTangent() const;

    GR_ColorRef& GetLeftColor() const;
    GR_ColorRef& GetRightColor() const;
    void SetLeftColor(const GR_ColorRef& color) const { GetLeftColor() = color; }
    void SetRightColor(const GR_ColorRef& color) const { GetRightColor() = color; }
};

// Identity order: stroke address, then the flag.
struct GR_StrokeAccessLess {
    bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
};

// Ring order around a joint: by start tangent angle; strokes leaving in the
// same direction by identity (forward first, forward by lower address,
// reversed by higher address).
struct GR_StrokeAccessAngleLess {
    bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
};

// True only when a and b leave in the same direction and a comes first.
struct GR_StrokeAccessCoincidentLess {
    bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
};
