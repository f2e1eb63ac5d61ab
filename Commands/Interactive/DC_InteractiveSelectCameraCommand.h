#pragma once

#include "Interactive/DC_InteractiveSelectCommand.h"

#include <memory>

class AS_CameraLevelObj;
class CFunctionBase;

// Moves the camera, or with its zoom control picked (part 0) changes its
// field of view: the static value, or the zoom curve keyed at the current
// frame. Each drag is recorded as one camera change.
class DC_InteractiveSelectCameraCommand : public DC_InteractiveSelectCommand {
public:
    explicit DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectCameraCommand() override;

    void SetPickedPart(int32_t part) override { m_zoomPart = part == 0 ? 1 : 0; }
    bool CanMoveInDepth() const override { return m_zoomPart == 0; }
    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void MoveTo(const C3DPoint& position) override;
    void SetZoom(double fieldOfView);
    // The select tool's name for SetZoom.
    void SetFieldOfView(double fieldOfView) { SetZoom(fieldOfView); }

private:
    void RecordZoom(const SP_ToolContext& context);

    AS_CameraLevelObj* m_camera = nullptr;
    double m_savedDepth = 0.0;
    // The start position as the camera holds it: the float start position
    // would not put it back exactly.
    double m_startEW = 0.0;
    double m_startNS = 0.0;
    int32_t m_zoomPart = 0;
    std::unique_ptr<CFunctionBase> m_savedZoomCurve;
    double m_savedFieldOfView = 30.0;
};
