#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Point2d.h"
#include "Geometry/UT_Point.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_StrokeData.h"

#include <cstdint>

class GR_Layer;

// A number that only grows, for ordering strokes and layers by creation
// rather than by address, so that work done in that order repeats from run
// to run.
uint64_t GR_NextCreationSerial();

// A stroke living in a layer: its record plus the ring links of its two ends
// and its end tangents. Geometry set through the constructors that take a
// path or stroke data, or SetGeometry, is snapped to the 1/1024 grid so that
// coincident points of different strokes compare exactly equal.
class GR_VectorStroke {
public:
    // Link 0 is used by the forward directed stroke (start point), link 1 by
    // the reversed one (end point).
    GR_StrokeAccess endLinks[2];
    GR_Layer* homeLayer = nullptr;
    GR_Layer* layer = nullptr;
    // Both point away from the stroke; chords of small end pieces.
    UT_Point2f startTangent;
    UT_Point2f endTangent;
    GR_StrokeData data;
    // Set by every constructor and by a new path; the drawing's merge clears
    // it once the stroke has been intersected with its layer.
    uint32_t geometryChanged = 1;
    // Creation order; copies get their own.
    const uint64_t serial = GR_NextCreationSerial();

    GR_VectorStroke() = default;
    // Copies everything but the ring links; the tangents are not recomputed.
    GR_VectorStroke(const GR_VectorStroke& other);
    GR_VectorStroke(const GR_StrokeData& strokeData, GR_Layer* aLayer);
    explicit GR_VectorStroke(const GR_BezierPath2d& path);
    GR_VectorStroke(const GR_BezierPath2d& path, const GR_VectorStroke& model);
    GR_VectorStroke& operator=(const GR_VectorStroke&) = delete;
    virtual ~GR_VectorStroke() = default;

    // 1 without a segment or with a zero end tangent.
    virtual int IsDegenerate() const;
    virtual GR_Point2d GetStartPoint() const;
    virtual GR_Point2d GetEndPoint() const;
    virtual GR_Point2d GetTangent(uint32_t atEnd) const;

    const GR_BezierPath2d& GetPath() const { return data.path; }
    void SetGeometry(const GR_BezierPath2d& path);
    void SetSideColor(const GR_ColorRef& color, int side);
    bool FindNearest(const GR_Point2d& q, double& best, double& t) const { return data.path.FindNearest(q, best, t); }
    void ComputeTangents();
    // Closed box of all points.
    GR_Box2d GetPointBounds() const { return data.path.GetBounds(); }

private:
    // Snap, straighten, tangents.
    void SettleGeometry();
};

// Creation order.
struct GR_StrokeSerialLess {
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const { return a->serial < b->serial; }
};

// Order by geometry alone, so that strokes of identical geometry meet.
struct GR_VectorStrokeLess {
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
};
