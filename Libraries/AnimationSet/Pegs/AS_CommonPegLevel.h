#pragma once

#include "Geometry/UT_Box3.h"
#include "Points/C2DPoint.h"
#include "Shared/AS_CommonLevel.h"

#include <cstdint>

class C3DFunction;
class C3DInterpolation;
class CCatmullCurve;
class CFunctionBase;
class DD_DragDataStore;
class UT_Matrix4;

// The motion a peg and its clones share: a motion path timed by a velocity
// curve, a pivot path timed by the motion path, a rotation and two scale
// curves, with base values they are combined with. Owns its curves and
// paths; the links between them are plain pointers, set again whenever the
// curves change.
class AS_CommonPegLevel : public AS_CommonLevel {
public:
    // Length 3 with curves.
    AS_CommonPegLevel();
    explicit AS_CommonPegLevel(int32_t length);
    // Clones of the other's curves and paths, linked among themselves; the
    // proportional-scaling flag and the owner id keep their defaults.
    AS_CommonPegLevel(const AS_CommonPegLevel& other);
    AS_CommonPegLevel& operator=(const AS_CommonPegLevel&) = delete;
    ~AS_CommonPegLevel() override;

    // The shared-level part, then the shared peg record.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    void ReadPegData(DB_Archive& archive);
    void WritePegData(DB_Archive& archive) const;
    void SaveToDragData(DD_DragDataStore& store) const;
    void LoadFromDragData(DD_DragDataStore& store);

    // A length below 2 becomes 2; without `withCurves` every curve and path
    // pointer is null.
    void Init(int32_t length, bool withCurves);

    int32_t GetLength() const { return m_length; }
    // Repetition runs in periods of length - 1 frames, so a length below 2
    // is raised to 2 as at construction.
    void SetLength(int32_t length);

    CFunctionBase* GetRotationCurve() const { return m_rotationCurve; }
    CFunctionBase* GetScaleNSCurve() const { return m_scaleNSCurve; }
    CFunctionBase* GetScaleEWCurve() const { return m_scaleEWCurve; }
    CFunctionBase* GetVelocityCurve() const { return m_velocityCurve; }
    CCatmullCurve* GetPath() const { return m_path; }
    C3DInterpolation* GetPivotPath() const { return m_pivotPath; }
    // Take ownership; the replaced curve is deleted.
    void SetScaleNSCurve(CFunctionBase* curve);
    void SetScaleEWCurve(CFunctionBase* curve);

    int32_t GetPathOption() const { return m_pathOption; }
    void SetPathOption(int32_t option) { m_pathOption = option; }
    double GetBaseScaleX() const { return m_baseScale.GetX(); }
    double GetBaseScaleY() const { return m_baseScale.GetY(); }
    void SetBaseScaleX(double value) { m_baseScale.SetX(value); }
    void SetBaseScaleY(double value) { m_baseScale.SetY(value); }
    double GetBaseAngle() const { return m_baseAngle; }
    void SetBaseAngle(double degrees) { m_baseAngle = degrees; }
    int32_t GetProportionalScaling() const { return m_proportionalScaling; }
    void SetProportionalScaling(int32_t on) { m_proportionalScaling = on; }
    // 0: the pivot is the centre of rotation; otherwise of scaling.
    int32_t GetPivotType() const { return m_pivotType; }
    void SetPivotType(int32_t type) { m_pivotType = type; }
    int32_t GetOwnerLevelId() const { return m_ownerLevelId; }
    void SetOwnerLevelId(int32_t levelId) { m_ownerLevelId = levelId; }

    // The box around the path's samples, each transformed by the matrix.
    void ComputePathBox(const UT_Matrix4& matrix);
    void GetPathBox(const UT_Matrix4& matrix, UT_Box3& box);

private:
    void DeleteCurves();
    void Relink();

    int32_t m_length = 2;
    CFunctionBase* m_rotationCurve = nullptr;
    CFunctionBase* m_scaleNSCurve = nullptr;
    CFunctionBase* m_scaleEWCurve = nullptr;
    CFunctionBase* m_velocityCurve = nullptr;
    C3DInterpolation* m_pivotPath = nullptr;
    int32_t m_pathOption = 0;
    CCatmullCurve* m_path = nullptr;
    C2DPoint m_baseScale{1.0, 1.0};
    double m_baseAngle = 0.0;
    int32_t m_proportionalScaling = 0;
    int32_t m_pivotType = 0;
    int32_t m_pathBoxValid = 0;
    UT_Box3 m_pathBox;
    int32_t m_ownerLevelId = -1;
};
