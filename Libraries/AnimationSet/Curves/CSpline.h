#pragma once

#include "Curves/CFunctionBase.h"

class CSplinePoint;

// The value curve of the animation: keys joined by cubic Bezier segments,
// each key with an incoming and an outgoing handle (absolute positions). Key
// k's incoming handle has kind 2k, its outgoing one 2k + 1.
class CSpline : public CFunctionBase {
public:
    CSpline() = default;
    // Two "G0" keys with handles a third of the span (in whole frames) inside,
    // at their keys' values; the two handles outside the segment at (-1, -1).
    CSpline(int32_t frame1, double value1, int32_t frame2, double value2);
    // Copies every key and handle, as CopyFrom with mode 1.
    CSpline& operator=(const CSpline& other);
    ~CSpline() override = default;

    // Shapes 0-6: 0 straight, 1 and 2 ease in and out, 3 jump at once, 4 hold
    // to the end, 5 and 6 leave and arrive steeply.
    void ApplyShape(int32_t shape) override;
    void ApplyShapeToSegment(int16_t id, int32_t shape) override;
    void SetAllValues(double value) override;
    void FlattenSegment(int16_t id, double value) override;
    CUIControlPoint* GetHandle(int16_t kind) override;
    // Moves a handle under its key's mode within its frame bounds; answers
    // where it ended, (-1, -1) when no handle has that kind.
    C2DPoint MoveHandle(int16_t kind, double frame, double value) override;
    // The kind of the first handle within 0.1 of (frame, value) on both
    // axes; 0 when none.
    int16_t PickHandle(double frame, double value) override;
    // Splits the segment around `frame` so that the curve keeps its shape
    // (exactly so when `value` is the curve's value there).
    void AddPoint(double frame, double value) override;
    CFunctionBase* Clone(int32_t mode) const override;
    void CopyFrom(const CFunctionBase& other, int32_t mode) override;
    // As BuildFromFunction.
    void ConvertFrom(const CFunctionBase& other) override { BuildFromFunction(other); }
    // Inner keys only.
    void RemovePoint(int16_t id) override;
    CFunctionPoint* GetPoint(int16_t id) const override;
    void Discretize(CDiscretizedCurve& polyline, double steps) const override;
    // The segment's value at `frame`, found by a 7-step bisection in single
    // precision; 0 outside the segment or when j is not i + 1.
    double EvaluateSegment(int32_t i, int32_t j, double frame) const override;
    void AddSample(CDiscretizedCurve& polyline, double frame, double value) const override;
    // The key and both its handles move by the same amount in value.
    void SetPointValue(int16_t id, double& value, double& frame) override;
    CFunctionPoint* CreatePoint() const override;
    // One key per key of `other`, with handles a third of each span inside
    // that follow `other`'s slope half a frame from the key.
    virtual void BuildFromFunction(const CFunctionBase& other);

private:
    CSplinePoint* KeyAt(size_t position) const;
    void ShapeSegment(size_t start, int32_t shape, bool forceG0);
    void RenumberAll();
};
