#pragma once

#include "Drawing/SP_PegDrawingObj.h"
#include "Levels/AS_ClonableLevel.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Points/C3DPoint.h"

#include <cstdint>

class AS_SPCompositionOrder;
class C3DFunction;
struct UT_Box3;

// A level that carries motion and shows nothing: levels hung on it in the
// scene-planning order move with it. The motion is the shared peg data
// (clones move alike); the peg adds its start frame, an offset and the
// repetition of its curves, each repetition continuing from where the
// previous one ended. Axes: x east-west, y north-south, z front-back;
// angles in degrees.
class AS_PegLevelObj : public AS_ClonableLevel<AS_CommonPegLevel, AS_ClonableBase> {
public:
    enum RepeatMode : int32_t { kRepeatTimes = 0, kRepeatUntilFrame = 1, kRepeatForFrames = 2 };
    // How GetWorldMatrix takes the pegs above a level.
    enum WorldMode : int32_t {
        kFullMotion = 0,
        kWithoutScale = 1,
        kTranslationThenWithoutScale = 2,
        kInverseWithoutScale = 3,
        kTranslationOnly = 4,
        kTranslationThenFull = 5,
    };

    // For the persistent-type registry: no shared data.
    AS_PegLevelObj();
    AS_PegLevelObj(const UT_String& name, int32_t levelId, AS_CommonPegLevel* shared);
    AS_PegLevelObj(AS_PegLevelObj& other, int32_t levelId);
    ~AS_PegLevelObj() override = default;

    // A peg on new shared data of that length, which records the id.
    static AS_PegLevelObj* Create(const UT_String& name, int32_t levelId, int32_t length);
    static AS_PegLevelObj* CreateFromDragData(DD_DragDataStore& store, int32_t levelId);

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    void SaveWithoutShared(DB_Archive& archive) const override;
    void LoadWithoutShared(DB_Archive& archive) override;
    void ReadPegRecord(DB_Archive& archive);
    void WritePegRecord(DB_Archive& archive) const;

    void SetSaved(int32_t) override {}
    int32_t GetExposedSpan() const override;
    int32_t GetFirstExposedFrame() const override { return m_startFrame; }
    // The last frame itself; repetition is not counted.
    int32_t GetLastExposedFrame() const override;
    UT_String GetFileExtension() const override { return "Cam"; }
    UT_String GetSubfolderName() const override { return ""; }
    void SaveDragData(DD_DragDataStore& store) const override;
    void LoadDragDataWithHeader(DD_DragDataStore& store) override;
    DD_DragDataStore* CreateDragData() const override;
    bool PasteCells(int32_t, int32_t, CPersistentObjBase*, bool, int32_t, DD_SharedCellsBank*) override
    {
        return true;
    }
    CPersistentObjBase* CopyCells(int32_t frame, int32_t count) override;
    void InsertCells(int32_t, bool, int32_t, bool) override {}
    void DeleteCells(int32_t, int32_t) override {}
    AS_ClonableBase* Duplicate(const UT_String& name, int32_t newLevelId, bool withCells) override;
    AS_ClonableBase* Clone(int32_t newLevelId, bool withCells) override;
    bool CanClone() const override { return true; }

    void ResetRepeat();
    // Note, folder, repetition, start frame and the six offsets.
    void CopyFrom(const AS_PegLevelObj& other);
    // Start frame, the six offsets, repetition and the extra value.
    void CopyPegFields(const AS_PegLevelObj& other);

    // Curves at the frame: start frame subtracted, repetition applied.
    double GetRotationAt(double frame) const;
    double GetScaleYAt(double frame) const;
    double GetScaleXAt(double frame) const;
    double GetVelocityAt(double frame) const;
    C3DPoint GetPathPositionAt(double frame) const;
    C3DPoint GetInterpolatedPositionAt(double frame) const;
    double EvalFunction(const CFunctionBase& curve, double frame) const;
    C3DPoint Eval3DFunction(const C3DFunction& path, double frame) const;
    double ClampRepeatFrame(double relativeFrame, int32_t mode) const;

    // Each computes into the level's matrix and returns it.
    const UT_Matrix4& GetMatrixAt(double frame);
    const UT_Matrix4& GetMatrixWithoutScaleAt(double frame);
    const UT_Matrix4& GetTranslationMatrixAt(double frame);
    const UT_Matrix4& GetInverseMatrixWithoutScaleAt(double frame);
    const UT_Matrix4& GetOffsetMatrix();

    // The product of the matrices of the pegs the level hangs on, nearest
    // first (farthest first for the inverse mode). A null order is the
    // scene-planning selection's; no order or no peg above gives the
    // identity.
    static UT_Matrix4 GetWorldMatrix(AS_SPCompositionOrder* order, int32_t frame, int32_t levelId, int32_t mode);
    static UT_Matrix4 GetParentMatrix(int32_t frame, AS_DopeSheetLevelObj* level);
    // Elements, pegs and cameras have a position; others answer false.
    static bool GetLevelPosition(AS_DopeSheetLevelObj* level, C3DPoint& position);
    void GetPathBox(const UT_Matrix4& matrix, UT_Box3& box);
    void ComputePathBox(const UT_Matrix4& matrix);

    // The shared data's length (0 without shared data).
    int32_t GetPegLength() const;
    void SetPegLength(int32_t length);
    int32_t GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int32_t frame) { m_startFrame = frame; }
    void SetOffsetNS(double value) { m_offsetNS = value; }
    void SetOffsetEW(double value) { m_offsetEW = value; }
    void SetOffsetFB(double value) { m_offsetFB = value; }
    void SetExtraNS(double value) { m_extraNS = value; }
    void SetExtraEW(double value) { m_extraEW = value; }
    void SetExtraFB(double value) { m_extraFB = value; }
    double GetOffsetNS() const { return m_offsetNS; }
    double GetOffsetEW() const { return m_offsetEW; }
    double GetOffsetFB() const { return m_offsetFB; }
    double GetExtraNS() const { return m_extraNS; }
    double GetExtraEW() const { return m_extraEW; }
    double GetExtraFB() const { return m_extraFB; }
    int32_t GetRepeat() const { return m_repeat; }
    void SetRepeat(int32_t on) { m_repeat = on; }
    int32_t GetRepeatMode() const { return m_repeatMode; }
    void SetRepeatMode(int32_t mode) { m_repeatMode = mode; }
    double GetRepeatValue() const { return m_repeatValue; }
    void SetRepeatValue(double value) { m_repeatValue = value; }
    int32_t GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(int32_t value) { m_extraValue = value; }
    int32_t GetOwnerLevelId() const;
    SP_PegDrawingObj* GetDrawingObject() { return &m_drawingObject; }

private:
    const UT_Matrix4& Store(const UT_Matrix4& matrix);
    // The repetition count and the frame within the period for a relative
    // frame; false when the curve is read at the frame itself.
    bool RepeatPeriod(double relativeFrame, double& within, double& periods) const;

    int32_t m_startFrame = 0;
    double m_offsetNS = 0.0;
    double m_offsetEW = 0.0;
    double m_offsetFB = 0.0;
    double m_extraNS = 0.0;
    double m_extraEW = 0.0;
    double m_extraFB = 0.0;
    int32_t m_repeat = 0;
    int32_t m_repeatMode = kRepeatTimes;
    double m_repeatValue = 1.0;
    int32_t m_extraValue = 0;
    SP_PegDrawingObj m_drawingObject;
};
