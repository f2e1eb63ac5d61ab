#pragma once

#include "Interactive/DC_InteractiveRotateCommand.h"

#include <memory>
#include <vector>

class AS_PegLevelObj;
class AS_SPCompositionOrder;
class C3DFunction;
class CFunctionBase;

// Turns a peg through its rotation curve, keyed at the current frame, or
// moves its pivot path: by its pivot marker, or by dragging a level hung on
// the peg. With the element arms shown, each level on the peg that has a
// position gets an arm with a pivot marker (handle 2k + 2) and a rotation
// handle at its end (2k + 3).
class DC_InteractiveRotatePegCommand : public DC_InteractiveRotateCommand {
public:
    explicit DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveRotatePegCommand() override;

    bool SetLevel(AS_DopeSheetLevelObj* level) override;
    bool SetTarget(AS_DopeSheetLevelObj* level) override;
    UT_Vector3 GetPivot(CGraphicOps& viewState) override;
    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void Draw(CGraphicOps& viewState) override;
    UT_Vector3 Track(CGraphicOps& viewState, const UT_Vector3& mouse, bool constrain) override;
    // Moves the pivot so that the level dragged follows the mouse.
    UT_Vector3 TrackTarget(CGraphicOps& viewState, const UT_Vector3& mouse);

    const std::vector<UT_Vector3>& GetArmPoints() const { return m_armPoints; }

private:
    // Levels on the peg that have a position, in the scene-planning order.
    std::vector<AS_DopeSheetLevelObj*> ArmLevels() const;
    void DrawArms(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, const UT_Matrix4& placement,
                  const UT_Vector3& q, double pivotDepth);
    void DrawArmHandles(CGraphicOps& viewState, VS_CanvasObjBuilder& builder);
    void KeyRotation(double relativeFrame, double value);

    AS_DopeSheetLevelObj* m_target = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    int32_t m_pivotDrag = 0;
    std::vector<UT_Vector3> m_armPoints;
    std::vector<UT_Vector3> m_armPivots;
    std::vector<AS_DopeSheetLevelObj*> m_armLevels;
    std::unique_ptr<CFunctionBase> m_savedRotation;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
};
