#pragma once

#include "Curves/C3DFunction.h"

class CCatmullPoint;
class CDiscretizedCurve;
class CFunctionBase;

// The motion path a peg follows: a Kochanek-Bartels cubic through its keys
// (tension, continuity and bias per key, chord-length weighted), travelled in
// time under a velocity curve that says how far along the path the peg is at
// each frame (0 at the first key, 100 at the last). Keys locked in time pin
// the path to their frames; keys between them are re-timed to the frames at
// which the velocity curve carries the peg to them.
class CCatmullCurve : public C3DFunction {
public:
    // Empty, 40 steps per segment, no velocity curve.
    CCatmullCurve();
    // Two keys locked in time and space at the two frames and positions.
    CCatmullCurve(int32_t startFrame, const C3DPoint& start, int32_t endFrame, const C3DPoint& end,
                  CFunctionBase* velocity);
    ~CCatmullCurve() override;

    // The path's part, then the default step count. A step count outside
    // 1 to 1000, or more than about four million samples, is damaged data.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    // Locks floor the time; unlocking leaves it.
    void SetLockInTime(int16_t index, double time, bool lock) override;
    void SetLockInSpace(int16_t index, double time, bool lock) override;
    // Mode 1: the same velocity curve and a copy of the keys; else empty.
    C3DFunction* Clone(int32_t mode) const override;
    void CopyFrom(const C3DFunction& other) override;
    C3DPoint GetPositionAt(double frame) const override;
    // The samples follow `steps`; the keys not locked in time are always
    // timed on the path's own default count, so that their times depend on
    // the path alone.
    void Discretize(double steps) const override;
    // Only strictly between the end keys and at no key's time.
    void AddPoint(const C3DPoint& position, double time, int16_t& newIndex, bool lockedInTime) override;
    void MovePoint(int16_t index, const C3DPoint& position, double& time) override;
    C3DFunctionPoint* CreatePoint() const override;

    // The path's velocity curve; not owned and not stored.
    void SetVelocity(CFunctionBase* velocity) { m_velocity = velocity; }
    CFunctionBase* GetVelocity() const { return m_velocity; }

    // The length of the sample polyline from its start to the sample at
    // `position` (or to its end).
    double ArcLengthTo(const C3DPoint& position) const;
    // Among the keys locked in time and space: the first reaching at least as
    // far along the path as `position`, and the locked one before it.
    void FindLockedNeighbours(const C3DPoint& position, C3DFunctionPoint*& after, C3DFunctionPoint*& before) const;

private:
    C3DPoint SegmentPoint(size_t segment, double u) const;
    // The samples at `steps` per segment, timed; with `timeKeys` the keys
    // not locked in time take the times their samples reach.
    void Sample(double steps, bool timeKeys) const;
    void TimeSamples(bool timeKeys) const;
    void TimeStretch(size_t a, size_t b, CDiscretizedCurve& velocityPolyline, bool timeKeys) const;
    double Velocity(double frame) const;
    double VelocityInverse(double value, CDiscretizedCurve& velocityPolyline) const;

    CFunctionBase* m_velocity = nullptr;
};
