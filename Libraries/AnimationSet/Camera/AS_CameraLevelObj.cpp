/*
 * A camera level: position, frame size, a field of view that is either a fixed value or a curve
 * over frames, and a start and length. Load, Save and the without-shared variants do the base
 * level first, then the camera record. Drag data writes a header and the base drag data before the
 * same record. The level owns its field-of-view curve: loading and copying replace it, and the
 * destructor deletes it. Duplicate gives the copy its own shared data, while Clone shares it.
 */
#include "Camera/AS_CameraLevelObj.h"

#include "Camera/AS_CameraViewBox.h"
#include "Cells/DD_DragSequence.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CSpline.h"
#include "Geometry/UT_Box3.h"
#include "Store/DD_DragDataStore.h"

#include <climits>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// In degrees; ClampFieldOfView keeps every returned field of view within 10 to 150.
constexpr double kDefaultFieldOfView = 30.0;
constexpr double kMinFieldOfView = 10.0;
constexpr double kMaxFieldOfView = 150.0;

// Archives of versions 25 and 27 carry a flag before the camera record that
// nothing uses any more.
bool CameraRecordHasLockFlag(int32_t version) { return version == 25 || version == 27; }

// Only these versions store the start and length; with any other version the values set by Init
// stay.
bool CameraRecordHasSpan(int32_t version) { return version == 27 || version == 30 || version == 31; }

} // namespace

// The default camera has 10 frames, a 640 by 480 frame, id -1 and no shared data.
AS_CameraLevelObj::AS_CameraLevelObj() : AS_ClonableLevel(-1, kAS_CameraKind, nullptr) { Init(10, 640, 480); }

AS_CameraLevelObj::AS_CameraLevelObj(const UT_String& name, int32_t levelId, AS_CommonCameraLevel* shared,
                                     int32_t length, int32_t frameWidth, int32_t frameHeight)
    : AS_ClonableLevel(levelId, kAS_CameraKind, shared)
{
    SetName(name);
    Init(length, frameWidth, frameHeight);
}

AS_CameraLevelObj::~AS_CameraLevelObj() { delete m_fieldOfViewCurve; }

void AS_CameraLevelObj::ComputeViewBox(UT_Box3& box, int32_t viewKind, const UT_Matrix4& placement,
                                       double frame) const
{
    // The box stays empty when no measurer is installed.
    box.SetEmpty();
    if (AS_CameraViewBoxMeasure measure = AS_GetCameraViewBox())
        measure(m_drawingObject, box, viewKind, placement, frame);
}

AS_CameraLevelObj* AS_CameraLevelObj::Create(const UT_String& name, int32_t levelId, int32_t length,
                                             int32_t frameWidth, int32_t frameHeight)
{
    // Each created camera gets its own new shared data.
    return new AS_CameraLevelObj(name, levelId, new AS_CommonCameraLevel(), length, frameWidth, frameHeight);
}

void AS_CameraLevelObj::Init(int32_t length, int32_t frameWidth, int32_t frameHeight)
{
    m_startFrame = 0;
    m_length = length;
    positionNS = 0.0;
    positionEW = 0.0;
    // The distance at which a 30-degree field of view spans 5000 units.
    positionFB = 2500.0 / std::tan(15.0 * std::numbers::pi / 180.0);
    // A zero width or height falls back to 640 or 480.
    width = frameWidth != 0 ? static_cast<double>(frameWidth) : 640.0;
    height = frameHeight != 0 ? static_cast<double>(frameHeight) : 480.0;
    // Key frames are 16-bit in the curve's stored form.
    const auto first = static_cast<int16_t>(m_startFrame);
    // Both keys hold 30 degrees, so the curve starts flat; for example, start 0 and length 10 give
    // keys at 0 and 9.
    const auto last = static_cast<int16_t>(m_startFrame + m_length - 1);
    m_fieldOfViewCurve = new CSpline(first, kDefaultFieldOfView, last, kDefaultFieldOfView);
    m_fixedFieldOfView = 1;
    m_fieldOfView = kDefaultFieldOfView;
    m_drawingObject.SetOwner(this);
}

void AS_CameraLevelObj::Load(DB_Archive& archive)
{
    AS_ClonableLevel::Load(archive);
    ReadCameraRecord(archive);
}

void AS_CameraLevelObj::Save(DB_Archive& archive) const
{
    AS_ClonableLevel::Save(archive);
    WriteCameraRecord(archive);
}

void AS_CameraLevelObj::SaveWithoutShared(DB_Archive& archive) const
{
    AS_ClonableLevel::SaveWithoutShared(archive);
    WriteCameraRecord(archive);
}

void AS_CameraLevelObj::LoadWithoutShared(DB_Archive& archive)
{
    AS_ClonableLevel::LoadWithoutShared(archive);
    ReadCameraRecord(archive);
}

void AS_CameraLevelObj::WriteCameraRecord(DB_Archive& archive) const
{
    // The order here must match ReadCameraRecord: five doubles, the fixed flag as a bool, the
    // field of view, the curve object, then the start and the length.
    archive << positionNS << positionEW << positionFB << height << width;
    archive << (m_fixedFieldOfView != 0) << m_fieldOfView;
    archive.WriteObject(m_fieldOfViewCurve);
    archive << m_startFrame << m_length;
}

void AS_CameraLevelObj::ReadCameraRecord(DB_Archive& archive)
{
    // The lock flag is read only for versions 25 and 27; otherwise m_lockFlag keeps its value.
    if (CameraRecordHasLockFlag(archive.GetVersion())) {
        bool locked = false;
        archive >> locked;
        m_lockFlag = locked ? 1 : 0;
    }
    archive >> positionNS >> positionEW >> positionFB >> height >> width;
    bool fixed = true;
    archive >> fixed >> m_fieldOfView;
    m_fixedFieldOfView = fixed ? 1 : 0;
    ReadFieldOfViewCurve(archive);
    if (!CameraRecordHasSpan(archive.GetVersion()))
        return;
    int32_t start = 0, length = 0;
    archive >> start >> length;
    // The last exposed frame is start + length; neither may run backwards or
    // past the frame range.
    if (start < 0 || length < 0 || int64_t(start) + length > INT32_MAX)
        archive.ThrowUnexpectedData();
    m_startFrame = start;
    m_length = length;
}

void AS_CameraLevelObj::ReadFieldOfViewCurve(DB_Archive& archive)
{
    // Anything read that is not a CFunctionBase, including null, is freed here and the current
    // curve is kept.
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    auto* curve = dynamic_cast<CFunctionBase*>(object.get());
    if (!curve)
        return;
    // Ownership leaves the unique_ptr only after the cast succeeds.
    object.release();
    delete m_fieldOfViewCurve;
    m_fieldOfViewCurve = curve;
}

void AS_CameraLevelObj::SaveDragData(DD_DragDataStore& store) const
{
    // CreateFromDragData reads this header back in the same order: the id, the name, then the
    // display name.
    store.GetArchive() << GetLevelId() << GetName() << GetDisplayName();
    AS_DopeSheetLevelObj::SaveDragData(store);
}

DD_DragDataStore* AS_CameraLevelObj::CreateDragData() const
{
    auto store = std::make_unique<DD_DragDataStore>();
    SaveDragData(*store);
    // The camera record follows the base drag data; the caller owns the returned store.
    WriteCameraRecord(store->GetArchive());
    return store.release();
}

AS_CameraLevelObj* AS_CameraLevelObj::CreateFromDragData(DD_DragDataStore& store, int32_t levelId)
{
    int32_t storedId = -1;
    UT_String name;
    UT_String displayName;
    store.GetArchive() >> storedId >> name >> displayName;
    // A levelId of -1 keeps the stored id. The length of 10 and the zero size are placeholders
    // that the record read below overwrites.
    std::unique_ptr<AS_CameraLevelObj> camera(Create(name, levelId == -1 ? storedId : levelId, 10, 0, 0));
    camera->LoadDragData(store);
    camera->ReadCameraRecord(store.GetArchive());
    return camera.release();
}

void AS_CameraLevelObj::LoadDragDataWithHeader(DD_DragDataStore& store)
{
    std::unique_ptr<AS_CameraLevelObj> dragged(CreateFromDragData(store, -1));
    // Only the camera fields come from the temporary, which is deleted on return; this level's id
    // and name stay.
    CopyCameraFields(*dragged);
}

// A camera has no cells, so this returns an empty sequence whatever the range.
CPersistentObjBase* AS_CameraLevelObj::CopyCells(int32_t, int32_t) { return new DD_DragSequence(); }

AS_ClonableBase* AS_CameraLevelObj::Duplicate(const UT_String& name, int32_t newLevelId, bool)
{
    auto* shared = new AS_CommonCameraLevel(*GetSharedData());
    auto* copy = new AS_CameraLevelObj(name, newLevelId, shared, m_length, static_cast<int32_t>(width),
                                       static_cast<int32_t>(height));
    copy->CopyFrom(*this);
    return copy;
}

AS_ClonableBase* AS_CameraLevelObj::Clone(int32_t newLevelId, bool copyFields)
{
    auto* clone = new AS_CameraLevelObj(GetName(), newLevelId, GetSharedData(), m_length,
                                        static_cast<int32_t>(width), static_cast<int32_t>(height));
    CopyNoteAndFolderTo(*clone);
    if (copyFields)
        clone->CopyCameraFields(*this);
    return clone;
}

void AS_CameraLevelObj::CopyCameraFields(const AS_CameraLevelObj& other)
{
    positionNS = other.positionNS;
    positionEW = other.positionEW;
    positionFB = other.positionFB;
    height = other.height;
    width = other.width;
    m_fixedFieldOfView = other.m_fixedFieldOfView;
    m_fieldOfView = other.m_fieldOfView;
    m_lockFlag = other.m_lockFlag;
    m_startFrame = other.m_startFrame;
    m_length = other.m_length;
    // The curve is cloned only when the other level has one that is not already this level's;
    // otherwise the current curve stays.
    if (other.m_fieldOfViewCurve && other.m_fieldOfViewCurve != m_fieldOfViewCurve) {
        CFunctionBase* copy = other.m_fieldOfViewCurve->Clone(1);
        delete m_fieldOfViewCurve;
        m_fieldOfViewCurve = copy;
    }
}

double AS_CameraLevelObj::ClampFieldOfView(double degrees)
{
    if (degrees < kMinFieldOfView)
        return kMinFieldOfView;
    if (degrees > kMaxFieldOfView)
        return kMaxFieldOfView;
    return degrees;
}

double AS_CameraLevelObj::GetFieldOfViewAt(double frame) const
{
    // The curve is evaluated relative to the start frame: with start 5, frame 12 reads the curve
    // at 7. A value of 200 would then be clamped to 150.
    if (m_fixedFieldOfView || !m_fieldOfViewCurve)
        return ClampFieldOfView(m_fieldOfView);
    return ClampFieldOfView(m_fieldOfViewCurve->Evaluate(frame - m_startFrame));
}
