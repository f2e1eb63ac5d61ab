#pragma once

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_CurvePoint2d.h"
#include "Geometry/GR_Segment2d.h"

#include <cstdint>
#include <vector>

// Split points are snapped to the grid on which stroke points are stored.
inline constexpr double kGridStep = 0.0009765625; // 1/1024
// Pieces whose box measure 2 × (width + height) is below this are treated as
// their chord.
inline constexpr double kSmallCurve = 4.0;
// A piece halved d times that measures more than this / 2^d is given up (see
// MayHalve).
inline constexpr double kMaxHalvingMeasure = 68719476736.0; // 2^36

using GR_CurveIntersectionList = std::vector<GR_CurveIntersection>;

// One Bézier segment of degree 0 to 3 in doubles, the piece [t0, t1] of the
// curve it was cut from. The end flags say whether the end points belong to
// it, so that neighbouring pieces do not both report their shared point. The
// box caches the control-point bounds; its empty flag marks it out of date.
struct GR_Bezier2d {
    int32_t degree = 3;
    double t0 = 0.0;
    double t1 = 1.0;
    GR_Point2d points[4];
    int32_t startIncluded = 1;
    int32_t endIncluded = 1;
    GR_Box2d box;

    const GR_Point2d& First() const { return points[0]; }
    const GR_Point2d& Last() const { return points[degree]; }
    void Invalidate() { box.empty = 1; }

    // Local t in [0, 1].
    GR_Point2d Evaluate(double t) const;
    void GetDerivative(GR_Bezier2d& out) const;
    // Never beyond degree 3.
    void ElevateDegree(int k);
    // Keeps the end points; the inner points average the two one-sided fits.
    void ReduceDegree(int k);
    void Split(double t, GR_Bezier2d& left, GR_Bezier2d& right) const;
    void KeepStart(double t);
    void KeepEnd(double t);
    void KeepPart(double a, double b);
    // Chords of the small end pieces reached by halving; not normalised.
    GR_Point2d GetStartDirection() const;
    GR_Point2d GetEndDirection() const;
    // t in [t0, t1].
    GR_CurvePoint2d GetPointAt(double t) const;
    int IsStraight() const;
    int MakeStraight();
    void SnapToGrid(double step);
    // 0 plain, 1 one inflection, 2 two inflections, 3 cusp, 4 loop.
    int Classify() const;
    // Branch and bound below `best` (squared distance); bestT is in [t0, t1].
    int FindNearest(const GR_Point2d& q, double& best, double& bestT);

    void UpdateBounds();
    double Measure();
    bool IsSmall();
    // Whether a piece reached by `depth` halvings may be halved again. Within
    // the drawing range (coordinates within ±2^24) such a piece measures at
    // most 2^30 / 2^depth, far below the limit. Beyond it lie NaN and infinite
    // coordinates and pieces too large for the search to end in reasonable
    // time, or at all once rounding stops halving from shrinking them; they
    // are given up and meet nothing. The limit also bounds the depth by 35.
    bool MayHalve(int depth);
    GR_Segment2d Chord() const { return GR_Segment2d(points[0], points[degree], startIncluded, endIncluded); }
    // Split at 0.5 with the new point snapped to the grid in both halves.
    void Halve(GR_Bezier2d& first, GR_Bezier2d& second) const;

    static int Intersect(GR_Bezier2d& a, GR_Bezier2d& b, GR_CurveIntersectionList& records);
    static int IntersectSegment(GR_Bezier2d& a, const GR_Segment2d& s, GR_CurveIntersectionList& records);
    static int FindSelfIntersections(GR_Bezier2d& a, GR_CurveIntersectionList& records);
    // Sum of the crossing codes; sets endHit (never clears it) and lowers minT.
    static int SumCrossings(GR_Bezier2d& a, const GR_Segment2d& probe, int32_t& endHit, double& minT);
};

// floor(v / step + 0.5) × step: halves round up.
double GR_SnapToGrid(double v, double step = kGridStep);
GR_Point2d GR_SnapToGrid(const GR_Point2d& p, double step = kGridStep);
