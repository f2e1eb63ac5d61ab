#pragma once

#include "Curves/CFunctionBase.h"

#include <memory>

// A value curve whose keys carry no handles: between two keys the value moves
// in step with another curve, its shape (a copy of a peg's velocity curve),
// so a scale linked to the velocity grows exactly as fast as the peg travels.
// The shape is owned and not stored; the owner hands it over after loading.
class CVelocityBased : public CFunctionBase {
public:
    CVelocityBased();
    // Copies the keys and a copy of the shape, as CopyFrom with mode 1.
    CVelocityBased& operator=(const CVelocityBased& other);
    ~CVelocityBased() override;

    // The shape's length first, then the keys'.
    void SetLength(int32_t frames) override;
    // Keys have no handles: the handle operations find nothing to act on.
    void ApplyShape(int32_t) override {}
    void ApplyShapeToSegment(int16_t, int32_t) override {}
    void SetAllValues(double value) override;
    void FlattenSegment(int16_t id, double value) override;
    CUIControlPoint* GetHandle(int16_t) override { return nullptr; }
    C2DPoint MoveHandle(int16_t, double, double) override { return C2DPoint(-1.0, -1.0); }
    int16_t PickHandle(double, double) override { return 0; }
    void AddPoint(double frame, double value) override;
    CFunctionBase* Clone(int32_t mode) const override;
    void CopyFrom(const CFunctionBase& other, int32_t mode) override;
    // As BuildFromFunction.
    void ConvertFrom(const CFunctionBase& other) override { BuildFromFunction(other); }
    void RemovePoint(int16_t id) override;
    CFunctionPoint* GetPoint(int16_t id) const override;
    void Discretize(CDiscretizedCurve& polyline, double steps) const override;
    // Without a shape, or where the shape is flat, the segment is straight.
    double EvaluateSegment(int32_t i, int32_t j, double frame) const override;
    void AddSample(CDiscretizedCurve& polyline, double frame, double value) const override;
    void SetPointValue(int16_t id, double& value, double& frame) override;
    CFunctionPoint* CreatePoint() const override;
    // Copies of the other curve's keys; the shape stays.
    virtual void BuildFromFunction(const CFunctionBase& other);

    // Takes ownership of `shape`, deleting the previous one.
    void SetShape(CFunctionBase* shape);
    CFunctionBase* GetShape() const { return m_shape.get(); }

private:
    double SegmentValue(size_t i, size_t j, double frame) const;

    std::unique_ptr<CFunctionBase> m_shape;
};
