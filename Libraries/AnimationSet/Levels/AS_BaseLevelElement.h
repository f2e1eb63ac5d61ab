#pragma once

#include "Drawing/SP_ElementDrawingObj.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Rect.h"
#include "Geometry/WinTypes.h"
#include "Levels/AS_ClonableBase.h"
#include "Points/C3DPoint.h"

#include <cstdint>

// A level that is placed in the scene of scene-planning mode (drawing,
// bitmap and media-link levels): a position, a turn about a rotation pivot,
// two scale factors about a scaling pivot, a fourth point, a start frame, a
// type and a keep-proportions flag. The placement is per level, not per
// frame; the element moves over time only through its pegs.
//
// Axes: x is east-west (EW), y north-south (NS), z front-back (FB). Angles
// are degrees.
class AS_BaseLevelElement : public AS_ClonableBase {
public:
    AS_BaseLevelElement();
    ~AS_BaseLevelElement() override;

    // The placement matrix, computed afresh on every call into the level's
    // matrix: scale about the scaling pivot, turn about the rotation pivot,
    // then move by the position (the pivots act in the drawing's plane).
    virtual const UT_Matrix4& GetTransform();

    virtual void SetPositionNS(double value) { m_position.SetY(value); }
    virtual void SetPositionEW(double value) { m_position.SetX(value); }
    virtual void SetPositionFB(double value) { m_position.SetZ(value); }
    virtual void SetRotationPivotNS(double value) { m_rotationPivot.SetY(value); }
    virtual void SetRotationPivotEW(double value) { m_rotationPivot.SetX(value); }
    virtual void SetRotationPivotFB(double value) { m_rotationPivot.SetZ(value); }
    virtual void SetRotationPivot(const C3DPoint& point) { CopyCoordinates(m_rotationPivot, point); }
    virtual void SetScalingPivotNS(double value) { m_scalingPivot.SetY(value); }
    virtual void SetScalingPivotEW(double value) { m_scalingPivot.SetX(value); }
    virtual void SetScalingPivotFB(double value) { m_scalingPivot.SetZ(value); }
    virtual void SetScalingPivot(const C3DPoint& point) { CopyCoordinates(m_scalingPivot, point); }
    virtual void SetAuxiliaryPointNS(double value) { m_auxiliaryPoint.SetY(value); }
    virtual void SetAuxiliaryPointEW(double value) { m_auxiliaryPoint.SetX(value); }
    virtual void SetAuxiliaryPointFB(double value) { m_auxiliaryPoint.SetZ(value); }
    virtual void SetAuxiliaryPoint(const C3DPoint& point) { CopyCoordinates(m_auxiliaryPoint, point); }
    // Truncated toward zero.
    virtual void SetStartFrame(double frame);
    virtual void SetAngle(double degrees) { m_angle = degrees; }
    virtual void SetScaleNS(double scale) { m_scaleNS = scale; }
    virtual void SetScaleEW(double scale) { m_scaleEW = scale; }
    virtual void SetType(int32_t type) { m_type = type; }
    virtual void SetKeepProportions(int32_t keep) { m_keepProportions = keep; }

    virtual double GetPositionNS() const { return m_position.GetY(); }
    virtual double GetPositionEW() const { return m_position.GetX(); }
    virtual double GetPositionFB() const { return m_position.GetZ(); }
    virtual double GetRotationPivotNS() const { return m_rotationPivot.GetY(); }
    virtual double GetRotationPivotEW() const { return m_rotationPivot.GetX(); }
    virtual double GetRotationPivotFB() const { return m_rotationPivot.GetZ(); }
    virtual C3DPoint GetRotationPivot() const { return m_rotationPivot; }
    virtual double GetScalingPivotNS() const { return m_scalingPivot.GetY(); }
    virtual double GetScalingPivotEW() const { return m_scalingPivot.GetX(); }
    virtual double GetScalingPivotFB() const { return m_scalingPivot.GetZ(); }
    virtual C3DPoint GetScalingPivot() const { return m_scalingPivot; }
    virtual double GetAuxiliaryPointNS() const { return m_auxiliaryPoint.GetY(); }
    virtual double GetAuxiliaryPointEW() const { return m_auxiliaryPoint.GetX(); }
    virtual double GetAuxiliaryPointFB() const { return m_auxiliaryPoint.GetZ(); }
    virtual C3DPoint GetAuxiliaryPoint() const { return m_auxiliaryPoint; }
    virtual int32_t GetStartFrame() const { return m_startFrame; }
    virtual double GetAngle() const { return m_angle; }
    virtual double GetScaleNS() const { return m_scaleNS; }
    virtual double GetScaleEW() const { return m_scaleEW; }
    virtual int32_t GetType() const { return m_type; }
    virtual int32_t GetKeepProportions() const { return m_keepProportions; }

    // What the element shows at the frame, as integers; all zero for nothing.
    virtual RECT GetBoundsAt(int32_t frame) = 0;
    // GetBoundsAt mapped through the matrix: the box around its corners.
    virtual UT_Rect GetSceneBoundsAt(int32_t frame, const UT_Matrix4& matrix);
    virtual SP_ElementDrawingObj* GetDrawingObject() { return &m_drawingObject; }
    virtual bool IsVectorDrawing() const { return false; }

    // The placement does not change with a project save.
    void SetSaved(int32_t) override {}
    // In an element's payload the placement takes the place of the note; it
    // is read only from payloads above version 25.
    void LoadDragData(DD_DragDataStore& store) override;
    void SaveDragData(DD_DragDataStore& store) const override;

    // The 81-byte element record: the four points, start frame, angle, the
    // two scales, type and keep-proportions. No tag, count or version.
    void WriteElementRecord(DB_Archive& archive) const;
    void ReadElementRecord(DB_Archive& archive);

protected:
    AS_BaseLevelElement(int32_t levelId, int32_t kind);
    // Everything of the placement but the auxiliary point, which belongs to
    // the interactive select command of the element it was set on.
    void CopyPlacementTo(AS_BaseLevelElement& target) const;

private:
    static void CopyCoordinates(C3DPoint& target, const C3DPoint& source)
    {
        target.Set(source.GetX(), source.GetY(), source.GetZ());
    }

    double m_angle = 0.0;
    double m_scaleNS = 1.0;
    double m_scaleEW = 1.0;
    int32_t m_type = 0;
    int32_t m_keepProportions = 0;
    C3DPoint m_position;
    C3DPoint m_rotationPivot;
    C3DPoint m_scalingPivot;
    C3DPoint m_auxiliaryPoint;
    int32_t m_startFrame = 0;
    SP_ElementDrawingObj m_drawingObject;
};
