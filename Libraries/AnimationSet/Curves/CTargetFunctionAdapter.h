#pragma once

#include "Curves/CFunctionBase.h"

// The common part of the adapters that put a value curve of the document
// (not owned, never stored) in front of the curve editors: every operation
// goes to the target except those that act on the adapter's own, empty key
// list (storage, FindFrameForValue's search, FindPointAtFrame, colours,
// OffsetValues). Subclasses add their rule for the values a user may set.
class CTargetFunctionAdapter : public CFunctionBase {
public:
    explicit CTargetFunctionAdapter(CFunctionBase* target) : m_target(target) {}
    ~CTargetFunctionAdapter() override = default;

    int32_t GetLength() const override;
    void SetLength(int32_t frames) override;
    void ApplyShape(int32_t shape) override;
    void ApplyShapeToSegment(int16_t id, int32_t shape) override;
    void SetAllValues(double value) override;
    void FlattenSegment(int16_t id, double value) override;
    CUIControlPoint* GetHandle(int16_t kind) override;
    CFunctionPoint* FindPointById(int16_t id) const override;
    C2DPoint MoveHandle(int16_t kind, double frame, double value) override;
    int16_t PickHandle(double frame, double value) override;
    void AddPoint(double frame, double value) override;
    // The target's copy (a curve of the target's kind).
    CFunctionBase* Clone(int32_t mode) const override;
    void CopyFrom(const CFunctionBase& other, int32_t mode) override;
    void RemovePoint(int16_t id) override;
    CFunctionPoint* GetPoint(int16_t id) const override;
    double Evaluate(double frame) const override;
    void Discretize(CDiscretizedCurve& polyline, double steps) const override;
    double EvaluateSegment(int32_t i, int32_t j, double frame) const override;
    void AddSample(CDiscretizedCurve& polyline, double frame, double value) const override;
    void SetPointValue(int16_t id, double& value, double& frame) override;
    int16_t FindPointIndexAtFrame(double frame) const override;
    std::vector<CFunctionPoint*>& GetPoints() override;
    CFunctionPoint* CreatePoint() const override { return nullptr; }

    CFunctionBase* GetTarget() const { return m_target; }

protected:
    CFunctionBase* m_target;
};
