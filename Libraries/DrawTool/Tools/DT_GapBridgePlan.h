#pragma once

#include "Vector/GR_VectorStroke.h"

#include <cstddef>
#include <map>
#include <vector>

// A stroke the close-gap line came near, and the path parameter of its
// point nearest the line.
struct DT_CloseGapHit {
    GR_VectorStroke* stroke = nullptr;
    double position = 0.0;
};

// Where the bridges of one close-gap line go: the hits fall into groups of
// one place each; consecutive groups are joined at their closest points.
// Each joined stroke gets the list of positions where it is cut so that the
// bridges meet it at anchors. Strokes of identical geometry share one list
// (cutting one cuts all of them), so every bridge end names its own entry
// in the list it ended up in.
struct DT_GapBridgePlan {
    struct End {
        // The stroke whose list holds the entry: the hit's own stroke, or
        // the earlier stroke of the same geometry it was merged into.
        GR_VectorStroke* stroke = nullptr;
        size_t entry = 0;
    };
    struct Link {
        End a;
        End b;
    };
    using CutLists = std::map<GR_VectorStroke*, std::vector<double>, GR_StrokeSerialLess>;

    std::vector<std::vector<DT_CloseGapHit>> groups;
    std::vector<Link> links;
    CutLists cuts;
};

// False when the two hits lie at one place: on the same stroke less than one
// segment apart, or on either side of a closed stroke's closing point.
bool DT_IsDifferentGapHit(const DT_CloseGapHit& a, const DT_CloseGapHit& b);

// Groups, links and cut lists of the hits, in the order the line reached
// them.
void DT_PlanGapBridges(const std::vector<DT_CloseGapHit>& hits, DT_GapBridgePlan& plan);

// Same number of points, all points equal, same anchors.
bool DT_SameStrokeGeometry(const GR_BezierPath2d& a, const GR_BezierPath2d& b);
