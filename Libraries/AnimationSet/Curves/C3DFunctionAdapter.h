#pragma once

#include "Curves/CFunctionBase.h"

class C3DFunction;
class C3DPoint;

// Shows one coordinate of a motion path (axis 0 x, 1 y, 2 z; any other shows
// 0) as a value curve over the frames, and turns edits of that curve into
// edits of the path's keys. The path is not owned; the adapter is never
// stored. Its own keys are a cache that GetPoints rebuilds from the path.
class C3DFunctionAdapter : public CFunctionBase {
public:
    C3DFunctionAdapter(int32_t axis, C3DFunction* path) : m_axis(axis), m_path(path) {}
    ~C3DFunctionAdapter() override = default;

    // The path has no value handles and no shapes: these change nothing.
    void SetLength(int32_t) override {}
    void ApplyShape(int32_t) override {}
    void ApplyShapeToSegment(int16_t, int32_t) override {}
    void SetAllValues(double) override {}
    void FlattenSegment(int16_t, double) override {}
    CUIControlPoint* GetHandle(int16_t) override { return nullptr; }
    C2DPoint MoveHandle(int16_t, double, double) override { return C2DPoint(0.0, 0.0); }
    int16_t PickHandle(double, double) override { return 0; }
    // A path key at `frame`: the path's position there with this axis set.
    void AddPoint(double frame, double value) override;
    // An adapter over a deep copy of the path, which the caller owns
    // (GetPath of the new adapter).
    CFunctionBase* Clone(int32_t mode) const override;
    // The cache takes copies of the other curve's keys.
    void CopyFrom(const CFunctionBase& other, int32_t mode) override;
    void RemovePoint(int16_t id) override;
    double Evaluate(double frame) const override;
    // The path's samples at its own count; `steps` is not used.
    void Discretize(CDiscretizedCurve& polyline, double steps) const override;
    double EvaluateSegment(int32_t, int32_t, double frame) const override { return Evaluate(frame); }
    void AddSample(CDiscretizedCurve&, double, double) const override {}
    // Moves only this coordinate of the path key; its time stays.
    void SetPointValue(int16_t id, double& value, double& frame) override;
    int16_t FindPointIndexAtFrame(double frame) const override;
    bool FindPointAtFrame(double frame) const override;
    void SetCurveColour(uint32_t colour) override;
    uint32_t GetCurveColour() const override;
    std::vector<CFunctionPoint*>& GetPoints() override;
    CFunctionPoint* CreatePoint() const override { return nullptr; }
    void OffsetValues(double delta) override;

    void SetLockInTime(int16_t index, double time, bool lock);
    bool IsPointLockedInTime(int16_t index) const;
    void SetLockInSpace(int16_t index, double time, bool lock);

    int32_t GetAxis() const { return m_axis; }
    C3DFunction* GetPath() const { return m_path; }

private:
    double AxisValue(const C3DPoint& point) const;
    void SetAxisValue(C3DPoint& point, double value) const;

    int32_t m_axis;
    C3DFunction* m_path;
};
