#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/CDiscretized3DCurve.h"
#include "Points/C3DPoint.h"

#include <cstdint>
#include <memory>
#include <vector>


// A motion path: keys of position and time in time order, each key's index
// equal to its position, and the caches a concrete path builds from them (a
// dense sample polyline and one position per whole frame). The caches are
// rebuilt lazily on the first evaluation after a change.
class C3DFunction : public CPersistentObjBase {
public:
    C3DFunction();
    C3DFunction(const C3DFunction&) = delete;
    C3DFunction& operator=(const C3DFunction&) = delete;

    // ReadPoints, the flag and both colours. Keys out of time order, with
    // indexes other than their positions, or at times no scene reaches are
    // damaged data.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~C3DFunction() override;

    virtual bool HasPointAtTime(double time) const;
    virtual void SetLockInTime(int16_t index, double time, bool lock);
    virtual void SetLockInSpace(int16_t index, double time, bool lock);
    virtual C3DFunction* Clone(int32_t mode) const = 0;
    virtual void CopyFrom(const C3DFunction& other) = 0;
    virtual C3DPoint GetPositionAt(double frame) const = 0;
    // Rebuilds the caches when they are out of date (a count ≤ 0: the path's
    // default step count).
    virtual void Discretize(double steps) const = 0;
    virtual void AddPoint(const C3DPoint& position, double time, int16_t& newIndex, bool lockedInTime) = 0;
    // The index of the first key exactly at `time`, else -1.
    virtual int16_t FindPointAtTime(double time) const;
    virtual void MovePoint(int16_t index, const C3DPoint& position, double& time) = 0;
    // Stretches the path over `frames` frames from its first key's frame.
    virtual void SetLength(int32_t frames);
    // Appends the stored keys (a 4-byte count, then each key).
    virtual void ReadPoints(DB_Archive& archive);
    virtual C3DFunctionPoint* CreatePoint() const = 0;

    std::vector<C3DFunctionPoint*>& GetPoints() { return m_points; }
    const std::vector<C3DFunctionPoint*>& GetPoints() const { return m_points; }
    C3DFunctionPoint* GetPoint(int32_t i) const;
    // Takes `point` into the list in time order. A key at the same time is
    // taken out of the list and handed back. Indexes are not renumbered.
    std::unique_ptr<C3DFunctionPoint> InsertPointSorted(C3DFunctionPoint* point);
    // Deletes an inner key; the first and the last stay.
    void RemovePoint(int32_t index);
    void RenumberPoints();
    void ShiftFrames(int32_t fromFrame, int32_t delta);
    void Translate(const C3DPoint& offset);
    // The index of the first key after `time`, -1 when none.
    int32_t GetNextPointIndex(double time) const;
    int32_t GetPreviousPointIndex(double time) const;
    void Invalidate() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    const CDiscretized3DCurve& GetDiscretizedCurve() const { return m_discretized; }
    // The position at whole frame min(i, last); null when there is none.
    const C3DPoint* GetFramePosition(int32_t i) const;
    size_t GetFramePositionCount() const { return m_framePositions.size(); }
    bool GetFlag() const { return m_flag; }
    uint32_t GetPathColour() const { return m_pathColour; }
    void SetPathColour(uint32_t colour) { m_pathColour = colour; }
    uint32_t GetCurveColour() const { return m_curveColour; }
    void SetCurveColour(uint32_t colour) { m_curveColour = colour; }
    double GetDefaultSteps() const { return m_defaultSteps; }

protected:
    void DeletePoints();
    // Copies the flag, both colours and the samples of `other`.
    void CopyPathFields(const C3DFunction& other);

    std::vector<C3DFunctionPoint*> m_points;
    mutable std::vector<C3DPoint> m_framePositions;
    mutable CDiscretized3DCurve m_discretized;
    double m_defaultSteps = 0.0;
    bool m_flag = false;
    mutable bool m_dirty = true;
    uint32_t m_pathColour = 0xFF0000FFu;
    uint32_t m_curveColour = 0xFF000000u;
};
