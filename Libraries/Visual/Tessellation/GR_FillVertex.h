#pragma once

#include <cstddef>
#include <cstdint>

// One point of the fill tessellator: linked into its contour's ring and into
// the list of all points sorted in sweep order (y descending, then x
// ascending). Records refer to each other by index into one array.
struct GR_FillVertex {
    double x = 0.0;
    double y = 0.0;
    int32_t ringPrev = -1;
    int32_t ringNext = -1;
    int32_t orderUp = -1;   // toward the front of the sweep
    int32_t orderDown = -1; // toward the back of the sweep
    uint8_t eventKind = 0;
    int32_t coincident = 0; // another vertex has exactly this point

    // Kinds of sweep event written into eventKind.
    static constexpr uint8_t kStart = 4;
    static constexpr uint8_t kEnd = 2;
    static constexpr uint8_t kSpikeEnd = 8;
    static constexpr uint8_t kRegular = 16;
};

// An edge of the intersection stage. The coordinates run down the sweep
// (start above end); the indices run along the ring (v1 is v0's ring next).
struct GR_FillSegment {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int32_t startIncluded = 1;
    int32_t endIncluded = 1;
    int32_t v0 = -1;
    int32_t v1 = -1;

    bool SameEdge(const GR_FillSegment& o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && startIncluded == o.startIncluded &&
               endIncluded == o.endIncluded;
    }
};

// One output triangle: indices into the tessellator's vertex array.
struct GR_FillTriangle {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

// One edge at a junction: the direction from the junction to the other end,
// and how many times the contours run along it (+1 toward the junction's
// ring previous, -1 toward its ring next).
struct GR_FillFanEdge {
    double dx = 0.0;
    double dy = 0.0;
    int32_t vertex = -1;
    int32_t other = -1;
    int32_t multiplicity = 0;
    // The other end's point, read without going through the vertex array.
    double otherX = 0.0;
    double otherY = 0.0;

    bool GoesDown() const { return dy < 0.0 || (dy == 0.0 && dx > 0.0); }
};
