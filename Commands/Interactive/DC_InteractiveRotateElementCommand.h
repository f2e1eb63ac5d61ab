#pragma once

#include "Interactive/DC_InteractiveRotateCommand.h"
#include "Points/C3DPoint.h"

class AS_BaseLevelElement;

// Turns a drawing element (its static rotation), moves its rotation pivot
// (handle 0), or shifts the pivot so that dragging the turned body moves it.
class DC_InteractiveRotateElementCommand : public DC_InteractiveRotateCommand {
public:
    explicit DC_InteractiveRotateElementCommand(SPO_SettingsMgr* settings) : DC_InteractiveRotateCommand(settings) {}

    bool SetLevel(AS_DopeSheetLevelObj* level) override;
    bool SetTarget(AS_DopeSheetLevelObj* level) override;
    UT_Vector3 GetPivot(CGraphicOps&) override { return GetPivotPoint(); }
    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void Draw(CGraphicOps& viewState) override;
    UT_Vector3 Track(CGraphicOps& viewState, const UT_Vector3& mouse, bool constrain) override;

private:
    // Translation by the element's position, then its placement.
    UT_Matrix4 PlacementWithPosition() const;

    AS_BaseLevelElement* m_element = nullptr;
    AS_DopeSheetLevelObj* m_target = nullptr;
    int32_t m_pivotDrag = 0;
    double m_savedRotation = 0.0;
    C3DPoint m_savedPivot;
};
