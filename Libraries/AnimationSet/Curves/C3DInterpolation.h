#pragma once

#include "Curves/C3DFunction.h"

// The straight-line motion path: a position in space going in straight lines
// from key to key. A peg keeps one for its pivot, linked to its motion path.
class C3DInterpolation : public C3DFunction {
public:
    // Empty, no linked path.
    C3DInterpolation();
    // Keys 0 and 1 at the two frames and positions; `flag` is the stored flag.
    C3DInterpolation(int32_t frame1, const C3DPoint& position1, int32_t frame2, const C3DPoint& position2,
                     C3DFunction* linkedPath, bool flag = false);
    ~C3DInterpolation() override;

    // Deep (1): a copy of the keys over the same linked path; else empty.
    C3DFunction* Clone(int32_t mode) const override;
    void CopyFrom(const C3DFunction& other) override;
    C3DPoint GetPositionAt(double frame) const override;
    // One sample per key; the step count is not used.
    void Discretize(double steps) const override;
    // Only strictly inside the path and at no key's whole frame.
    void AddPoint(const C3DPoint& position, double time, int16_t& newIndex, bool lockedInTime) override;
    void MovePoint(int16_t index, const C3DPoint& position, double& time) override;
    // Snaps the inner keys to whole frames and merges keys that meet; the end
    // keys always stay.
    void SetLength(int32_t frames) override;
    C3DFunctionPoint* CreatePoint() const override;

    // Not owned and not stored: the owner links it again after loading.
    void SetLinkedPath(C3DFunction* path) { m_linkedPath = path; }
    C3DFunction* GetLinkedPath() const { return m_linkedPath; }

private:
    C3DFunction* m_linkedPath = nullptr;
};
