/*
 * Moves a camera or changes its zoom live during a select-tool drag, then records the change once
 * through the history. BeginTracking saves the position as the camera holds it, a clone of the
 * zoom curve if there is one, and the static field of view. MoveTo and SetZoom edit the camera and
 * mark the drag as moved. EndTracking records only a moved drag: a position drag restores the
 * start and runs a position update, while a zoom drag goes through RecordZoom.
 */
#include "Interactive/DC_InteractiveSelectCameraCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/CFunctionBase.h"
#include "Tools/SP_ToolContext.h"

DC_InteractiveSelectCameraCommand::DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings)
{
}

DC_InteractiveSelectCameraCommand::~DC_InteractiveSelectCameraCommand() = default;

void DC_InteractiveSelectCameraCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_camera = dynamic_cast<AS_CameraLevelObj*>(level);
    SetDocument(document);
    SetMoved(0);
    if (m_camera) {
        SetStart(C3DPoint(m_camera->GetPositionEW(), m_camera->GetPositionNS(), m_camera->GetPositionFB()));
        m_startEW = m_camera->GetPositionEW();
        m_startNS = m_camera->GetPositionNS();
        m_savedDepth = m_camera->GetPositionFB();
        // With no zoom curve the saved curve is null, and RecordZoom passes that null on.
        m_savedZoomCurve.reset(m_camera->GetFieldOfViewCurve() ? m_camera->GetFieldOfViewCurve()->Clone(1) : nullptr);
        // The stored value, which undo puts back; an animated camera does not
        // read it, so the curve's value at the frame would change it for good.
        m_savedFieldOfView = m_camera->GetFieldOfView();
    }
    SetTracking(1);
}

void DC_InteractiveSelectCameraCommand::MoveTo(const C3DPoint& p)
{
    if (!m_camera)
        return;
    m_camera->positionEW = p.GetX();
    m_camera->positionNS = p.GetY();
    m_camera->positionFB = p.GetZ();
    BroadcastChange(m_camera, AS_DopeSheetUpdateData::kCameraChanged);
    SetMoved(1);
}

void DC_InteractiveSelectCameraCommand::SetZoom(double fieldOfView)
{
    if (!m_camera)
        return;
    CFunctionBase* zoom = m_camera->GetFieldOfViewCurve();
    // A fixed field of view, or a camera without a curve, takes the value directly. Otherwise the
    // curve is keyed at the current frame relative to the camera's start: frame 25 on a camera
    // starting at 5 is keyed at r = 20. Unlike KeyCurve, a frame outside the keys still gets a new
    // key here.
    if (m_camera->IsFixedFieldOfView() || !zoom) {
        m_camera->SetFieldOfView(fieldOfView);
    } else {
        const double r = CurrentFrame() - m_camera->GetStartFrame();
        const int16_t index = zoom->FindPointIndexAtFrame(r);
        if (index >= 0) {
            double at = r;
            zoom->SetPointValue(index, fieldOfView, at);
        } else {
            zoom->AddPoint(r, fieldOfView);
        }
    }
    BroadcastChange(m_camera, AS_DopeSheetUpdateData::kCameraChanged);
    SetMoved(1);
}

void DC_InteractiveSelectCameraCommand::EndTracking(const SP_ToolContext& context)
{
    UT_UndoRedoManager* history = HistoryOf(context);
    if (m_camera && HasMoved() && history) {
        if (m_zoomPart) {
            RecordZoom(context);
        } else {
            DC_CameraChangeData d;
            d.x = m_camera->GetPositionEW();
            d.y = m_camera->GetPositionNS();
            d.z = m_camera->GetPositionFB();
            // The start is put back before the update runs, so the command finds the old position
            // to restore on undo.
            m_camera->positionEW = m_startEW;
            m_camera->positionNS = m_startNS;
            m_camera->positionFB = m_savedDepth;
            DC_UpdateCameraCommand move(DocumentOf(context), m_camera->GetLevelId(), DC_UpdateCameraCommand::kPosition,
                                        d, CurrentSceneId(context));
            history->Execute(move, move.GetTitle().c_str());
        }
    }
    // Cleared even when nothing was recorded; after RecordZoom it is already empty because its
    // pointer was released.
    m_savedZoomCurve.reset();
    SetMoved(0);
    SetTracking(0);
}

// The state from before the drag is put back by running its change; the
// change that this returns re-applies the dragged state through the history,
// which then keeps the way back.
void DC_InteractiveSelectCameraCommand::RecordZoom(const SP_ToolContext& context)
{
    DC_CameraChangeData d;
    d.value = m_savedFieldOfView;
    d.staticFieldOfView = m_camera->IsFixedFieldOfView();
    d.zoomCurve = m_savedZoomCurve.release();
    DC_UpdateCameraCommand back(DocumentOf(context), m_camera->GetLevelId(), DC_UpdateCameraCommand::kZoom, d,
                                CurrentSceneId(context));
    // If Execute returns no command, the camera stays at its pre-drag zoom and the history gets no
    // step.
    std::unique_ptr<UT_Command> dragged = back.Execute();
    if (dragged)
        HistoryOf(context)->Execute(*dragged, back.GetTitle().c_str());
}
