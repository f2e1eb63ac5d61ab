/*
 * Applies one camera property change chosen by kind. It first builds an inverse holding that
 * kind's current values, then broadcasts a camera-changed record. The constructor takes ownership
 * of the record's zoom curve and copies the name for renames, so none of the record's pointers are
 * kept. Zoom and the length kinds clone the current curve into their inverse. Apply copies a held
 * curve over the camera's, and the length kinds stretch the curve only when none is held.
 */
#include "CameraCommands/DC_UpdateCameraCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Curves/CFunctionBase.h"

DC_UpdateCameraCommand::DC_UpdateCameraCommand(CAnimationSetObj* animationSet, int32_t cameraId, int32_t kind,
                                               DC_CameraChangeData data, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, cameraId, sceneId), m_kind(kind), m_curve(data.zoomCurve)
{
    // Cleared before the record is copied into m_data, so m_curve alone owns the curve.
    data.zoomCurve = nullptr;
    if (kind == kName) {
        if (data.name)
            m_name = *data.name;
    } else {
        // A rename leaves m_data at its defaults; every other kind keeps the whole record.
        m_data = data;
    }
    // The name pointer refers to the caller's storage, so it is dropped here.
    m_data.name = nullptr;
}

DC_UpdateCameraCommand::~DC_UpdateCameraCommand() = default;

// A rename that is taken or unchanged is refused before running; a taken name also shows the
// alert.
bool DC_UpdateCameraCommand::CanExecute() { return m_kind != kName || AcceptsName(m_name); }

std::unique_ptr<UT_Command> DC_UpdateCameraCommand::Execute()
{
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(FindLevel());
    // An unknown kind, or a camera gone from the current scene, changes nothing and gives no
    // inverse.
    if (!camera || m_kind < kPositionNS || m_kind > kStartAndLength)
        return nullptr;
    // The name is checked again on every run, silently. A taken or unchanged name does nothing and
    // gives no inverse.
    if (m_kind == kName && !DC_IsLevelNameFree(GetAnimationSet(), GetLevelId(), m_name))
        return nullptr;
    // The inverse must read the values before Apply overwrites them.
    std::unique_ptr<UT_Command> inverse = MakeInverse(*camera);
    Apply(*camera);
    BroadcastLevelChange(camera, AS_DopeSheetUpdateData::kCameraChanged);
    return inverse;
}

std::unique_ptr<UT_Command> DC_UpdateCameraCommand::MakeInverse(AS_CameraLevelObj& camera) const
{
    DC_CameraChangeData old;
    UT_String oldName;
    switch (m_kind) {
    case kPositionNS: old.value = camera.GetPositionNS(); break;
    case kPositionEW: old.value = camera.GetPositionEW(); break;
    case kPositionFB: old.value = camera.GetPositionFB(); break;
    case kPosition:
        old.x = camera.GetPositionEW();
        old.y = camera.GetPositionNS();
        old.z = camera.GetPositionFB();
        break;
    case kName:
        oldName = camera.GetName();
        // The pointer only has to live until the inverse's constructor copies the name.
        old.name = &oldName;
        break;
    case kHeight: old.value = camera.GetHeight(); break;
    case kWidth: old.value = camera.GetWidth(); break;
    case kZoom:
        old.staticFieldOfView = camera.IsFixedFieldOfView();
        old.value = camera.GetFieldOfView();
        break;
    case kStartFrame: old.first = camera.GetStartFrame(); break;
    case kLength: old.first = camera.GetCameraLength(); break;
    case kStartAndLength:
        // Stored as first = length and second = start, the same layout Apply reads.
        old.first = camera.GetCameraLength();
        old.second = camera.GetStartFrame();
        break;
    default: return nullptr;
    }
    // A stretch of the curve cannot be undone by stretching back (keys that
    // met were merged), so the length kinds keep the curve as it was.
    if ((m_kind == kZoom || m_kind == kLength || m_kind == kStartAndLength) && camera.GetFieldOfViewCurve())
        old.zoomCurve = camera.GetFieldOfViewCurve()->Clone(1);
    const int32_t sceneId = GetSceneId();
    return std::make_unique<DC_UpdateCameraCommand>(GetAnimationSet(), GetLevelId(), m_kind, old, sceneId);
}

void DC_UpdateCameraCommand::Apply(AS_CameraLevelObj& camera)
{
    CFunctionBase* zoom = camera.GetFieldOfViewCurve();
    switch (m_kind) {
    case kPositionNS: camera.positionNS = m_data.value; break;
    case kPositionEW: camera.positionEW = m_data.value; break;
    case kPositionFB: camera.positionFB = m_data.value; break;
    case kPosition:
        camera.positionEW = m_data.x;
        camera.positionNS = m_data.y;
        camera.positionFB = m_data.z;
        break;
    case kName: camera.SetName(m_name); break;
    case kHeight: camera.SetHeight(m_data.value); break;
    case kWidth: camera.SetWidth(m_data.value); break;
    case kZoom:
        camera.SetFieldOfView(m_data.value);
        camera.SetFixedFieldOfView(m_data.staticFieldOfView);
        // Zoom copies a held curve only; without one, the camera's curve stays as it is.
        if (zoom && m_curve)
            zoom->CopyFrom(*m_curve, 1);
        break;
    case kStartFrame: camera.SetStartFrame(m_data.first); break;
    case kLength:
    case kStartAndLength:
        if (m_kind == kStartAndLength)
            camera.SetStartFrame(m_data.second);
        camera.SetCameraLength(m_data.first);
        // An inverse carries the curve from before the change it undoes.
        if (zoom && m_curve)
            zoom->CopyFrom(*m_curve, 1);
        else if (zoom)
            zoom->SetLength(static_cast<int16_t>(m_data.first));
        break;
    default: break;
    }
}

UT_String DC_UpdateCameraCommand::GetTitle() const
{
    // The start and length kinds fall through to the default title.
    switch (m_kind) {
    case kPositionNS:
    case kPositionEW:
    case kPositionFB:
    case kPosition: return "Move Camera";
    case kName: return "Rename Camera";
    case kHeight:
    case kWidth: return "Resize Camera";
    case kZoom: return "Zoom";
    default: return "Unknown";
    }
}
