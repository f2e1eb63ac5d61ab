#pragma once

#include "Drawing/SP_CameraDrawingObj.h"
#include "Levels/AS_ClonableLevel.h"
#include "Shared/AS_CommonLevel.h"

#include <cstdint>

class CFunctionBase;
class UT_Matrix4;
struct UT_Box3;

// The camera of a scene: where the scene is filmed from (a position in scene
// space), the size of the camera frame and a field of view that is either
// fixed or follows a value curve. Axes: x east-west, y north-south, z
// front-back; the field of view is horizontal, in degrees.
class AS_CameraLevelObj : public AS_ClonableLevel<AS_CommonCameraLevel, AS_ClonableBase> {
public:
    // For the persistent-type registry: no shared data, Init (10, 640, 480).
    AS_CameraLevelObj();
    AS_CameraLevelObj(const UT_String& name, int32_t levelId, AS_CommonCameraLevel* shared, int32_t length,
                      int32_t width, int32_t height);
    ~AS_CameraLevelObj() override;

    // A camera on new shared data; a zero width or height takes 640 or 480.
    static AS_CameraLevelObj* Create(const UT_String& name, int32_t levelId, int32_t length, int32_t width,
                                     int32_t height);
    // The payload header (level id, name, display name), the note and the
    // camera record; the stored id is used when `levelId` is -1.
    static AS_CameraLevelObj* CreateFromDragData(DD_DragDataStore& store, int32_t levelId);

    // The base part, then the camera record.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    void SaveWithoutShared(DB_Archive& archive) const override;
    void LoadWithoutShared(DB_Archive& archive) override;

    void SetSaved(int32_t) override {}
    int32_t GetExposedSpan() const override { return m_length; }
    int32_t GetFirstExposedFrame() const override { return m_startFrame; }
    // One past the curve's last key, unlike a peg.
    int32_t GetLastExposedFrame() const override { return m_startFrame + m_length; }
    UT_String GetFileExtension() const override { return ".Cam"; }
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
    AS_ClonableBase* Clone(int32_t newLevelId, bool copyFields) override;
    bool CanClone() const override { return true; }

    // Position, size, field of view, start and length, and a copy of the
    // other camera's curve.
    void CopyFrom(const AS_CameraLevelObj& other) { CopyCameraFields(other); }
    void CopyCameraFields(const AS_CameraLevelObj& other);
    void ReadCameraRecord(DB_Archive& archive);
    void WriteCameraRecord(DB_Archive& archive) const;

    // Field-of-view values outside [10, 150] are brought inside on every read.
    static double ClampFieldOfView(double degrees);
    double GetFieldOfViewAt(double frame) const;
    void SetFieldOfView(double degrees) { m_fieldOfView = ClampFieldOfView(degrees); }
    double GetFieldOfView() const { return m_fieldOfView; }
    void SetFixedFieldOfView(int32_t fixed) { m_fixedFieldOfView = fixed; }
    int32_t IsFixedFieldOfView() const { return m_fixedFieldOfView; }
    CFunctionBase* GetFieldOfViewCurve() const { return m_fieldOfViewCurve; }
    // The camera's lock word: the flag that records of versions 25 and 27
    // carry first. A locked camera shows no exposure in the timeline. Later
    // records have no place for it, so it lives only as long as the project
    // that read it stays open.
    int32_t GetLockFlag() const { return m_lockFlag; }
    void SetLockFlag(int32_t locked) { m_lockFlag = locked; }

    double GetPositionNS() const { return positionNS; }
    double GetPositionEW() const { return positionEW; }
    double GetPositionFB() const { return positionFB; }
    double GetWidth() const { return width; }
    void SetWidth(double value) { width = value; }
    double GetHeight() const { return height; }
    void SetHeight(double value) { height = value; }
    int32_t GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int32_t frame) { m_startFrame = frame; }
    int32_t GetCameraLength() const { return m_length; }
    // The length alone; the curve is the caller's to stretch.
    void SetCameraLength(int32_t length) { m_length = length; }
    SP_CameraDrawingObj* GetDrawingObject() { return &m_drawingObject; }
    // The box the camera's drawing covers at the frame in a view of the kind
    // `viewKind`, placed by `placement` (the camera's world matrix there);
    // measured by the drawing (AS_CameraViewBox.h), empty when none measures.
    void ComputeViewBox(UT_Box3& box, int32_t viewKind, const UT_Matrix4& placement, double frame) const;

    // The camera command writes the position directly; the scene gives every
    // camera the project's camera size.
    double positionNS = 0.0;
    double positionEW = 0.0;
    double positionFB = 0.0;
    double height = 480.0;
    double width = 640.0;

private:
    void Init(int32_t length, int32_t frameWidth, int32_t frameHeight);
    // A stored curve of another family leaves the current one.
    void ReadFieldOfViewCurve(DB_Archive& archive);

    int32_t m_length = 0;
    int32_t m_startFrame = 0;
    CFunctionBase* m_fieldOfViewCurve = nullptr;
    SP_CameraDrawingObj m_drawingObject;
    int32_t m_fixedFieldOfView = 1;
    int32_t m_lockFlag = 0;
    double m_fieldOfView = 30.0;
};
