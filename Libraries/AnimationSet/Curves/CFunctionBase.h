#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Points/C2DPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDiscretizedCurve;
class CFunctionPoint;
class CUIControlPoint;

// A value curve: a scalar function of the frame through keys of (frame,
// value) in frame order, each key's id equal to its position. The base holds
// the keys and what every curve kind shares (storage, evaluation by segment,
// inversion over a polyline, rescaling); the kinds supply the segments, the
// handles and their own key class.
class CFunctionBase : public CPersistentObjBase {
public:
    CFunctionBase() = default;
    CFunctionBase(const CFunctionBase&) = delete;
    CFunctionBase& operator=(const CFunctionBase&) = delete;

    // Deletes the keys, then ReadPoints. Keys out of frame order, with ids
    // other than their positions or with frames that are no numbers are
    // damaged data.
    void Load(DB_Archive& archive) override;
    // A 4-byte key count, then each key's own form.
    void Save(DB_Archive& archive) const override;
    ~CFunctionBase() override;

    // trunc(last key frame + 1); 0 without keys.
    virtual int32_t GetLength() const;
    // Stretches the keys over `frames` frames from the first, snapping them to
    // whole frames and merging keys that land on one frame.
    virtual void SetLength(int32_t frames);
    virtual void ApplyShape(int32_t shape) = 0;
    virtual void ApplyShapeToSegment(int16_t id, int32_t shape) = 0;
    virtual void SetAllValues(double value) = 0;
    virtual void FlattenSegment(int16_t id, double value) = 0;
    virtual CUIControlPoint* GetHandle(int16_t kind) = 0;
    virtual CFunctionPoint* FindPointById(int16_t id) const;
    virtual C2DPoint MoveHandle(int16_t kind, double frame, double value) = 0;
    virtual int16_t PickHandle(double frame, double value) = 0;
    virtual void AddPoint(double frame, double value) = 0;
    virtual CFunctionBase* Clone(int32_t mode) const = 0;
    virtual void CopyFrom(const CFunctionBase& other, int32_t mode) = 0;
    // Fills this curve from a curve of any class: one key of this curve's own
    // kind at each of the other's keys. The base takes a copy with keys.
    virtual void ConvertFrom(const CFunctionBase& other);
    virtual void RemovePoint(int16_t id) = 0;
    // The key with that id; null in the base.
    virtual CFunctionPoint* GetPoint(int16_t id) const;
    // The first key's value before it, the last key's after it, the segment's
    // value between them; 0 without keys.
    virtual double Evaluate(double frame) const;
    // The first frame, from the polyline sample before `startFrame` on, where
    // the polyline reaches `value`; -1 when it never does. An empty polyline
    // is filled with 35 samples per segment first.
    virtual double FindFrameForValue(double value, CDiscretizedCurve& polyline, double startFrame) const;
    virtual void Discretize(CDiscretizedCurve& polyline, double steps) const = 0;
    virtual double EvaluateSegment(int32_t i, int32_t j, double frame) const = 0;
    virtual void AddSample(CDiscretizedCurve& polyline, double frame, double value) const = 0;
    virtual void SetPointValue(int16_t id, double& value, double& frame) = 0;
    // The id of the first key exactly at `frame`, else -1.
    virtual int16_t FindPointIndexAtFrame(double frame) const;
    virtual bool FindPointAtFrame(double frame) const;
    virtual void SetCurveColour(uint32_t colour);
    virtual uint32_t GetCurveColour() const;
    virtual int32_t GetAuxiliary() const { return 0; }
    virtual std::vector<CFunctionPoint*>& GetPoints();
    // Appends the stored keys (a 4-byte count, then each key).
    virtual void ReadPoints(DB_Archive& archive);
    virtual CFunctionPoint* CreatePoint() const = 0;
    // Adds `delta` to every key's value; handles stay.
    virtual void OffsetValues(double delta);

    // The keys as they are, without the rebuild an adapter's GetPoints does.
    const std::vector<CFunctionPoint*>& GetPointList() const { return m_points; }
    // Keys at or after `fromFrame` move by `delta` frames; handles stay.
    void ShiftKeys(int32_t fromFrame, int32_t delta);
    // Takes `key` into the list in frame order. A key at the same frame is
    // taken out of the list and handed back.
    std::unique_ptr<CFunctionPoint> InsertPoint(CFunctionPoint* key);
    // Ids to positions; handle kinds to 2i (in) and 2i + 1 (out).
    void RenumberPoints();

protected:
    void DeletePoints();
    // The keys, in frame order.
    std::vector<CFunctionPoint*> m_points;
};
