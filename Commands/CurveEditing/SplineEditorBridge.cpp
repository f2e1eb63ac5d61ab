#include "CurveEditing/SplineEditorBridge.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFOVFunctionAdapter.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CScaleFunctionAdapter.h"
#include "Curves/CVelocityBased.h"
#include "Curves/CVelocityFunctionAdapter.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <memory>

namespace {

struct SplineEditorBridgeRow {
    int32_t kind;
    const char* title;
};

// Indexed by which; which 4 is the camera's.
constexpr SplineEditorBridgeRow SplineEditorBridgePeg[] = {
    {DC_UpdatePegCommand::kScaleNSCurve, "ChangeVScaleFunction"},
    {DC_UpdatePegCommand::kScaleEWCurve, "ChangeHScaleFunction"},
    {DC_UpdatePegCommand::kVelocityCurve, "ChangeVelocityFunction"},
    {DC_UpdatePegCommand::kRotationCurve, "ChangeRotationFunction"},
    {-1, nullptr},
    {DC_UpdatePegCommand::kMotionPath, "ChangeMotionPathFunction"},
    {DC_UpdatePegCommand::kPivotPath, "ChangePivotPointFunction"},
};

int32_t SplineEditorBridgeSceneId(CAnimationSetObj* set)
{
    CDopeSheetObj* scene = set->GetCurrentScene();
    return scene ? scene->GetSceneId() : 0;
}

void SplineEditorBridgeRun(CAnimationSetObj* set, UT_Command& command, const char* title)
{
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, title);
}

C3DFunction* SplineEditorBridgePath(AS_PegLevelObj& peg, int32_t which)
{
    AS_CommonPegLevel* shared = peg.GetCommon();
    if (!shared)
        return nullptr;
    if (which == 5)
        return shared->GetPath();
    if (which == 6)
        return shared->GetPivotPath();
    return nullptr;
}

} // namespace

void SplineEditor_changeFunction(CAnimationSetObj* set, AS_DopeSheetLevelObj* level, int32_t which,
                                 CFunctionBase* curve, C3DFunction* path)
{
    std::unique_ptr<CFunctionBase> ownedCurve(curve);
    std::unique_ptr<C3DFunction> ownedPath(path);
    if (!set || !level)
        return;
    if (which == 4) {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (!camera)
            return;
        DC_CameraChangeData d;
        d.value = camera->GetFieldOfView();
        d.staticFieldOfView = camera->IsFixedFieldOfView();
        d.zoomCurve = ownedCurve.release();
        DC_UpdateCameraCommand command(set, camera->GetLevelId(), 7, d, SplineEditorBridgeSceneId(set));
        SplineEditorBridgeRun(set, command, "ChangeFOV");
        return;
    }
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    if (!peg || which < 0 || which > 6 || which == 4 || !peg->GetCommon())
        return;
    const SplineEditorBridgeRow& row = SplineEditorBridgePeg[which];
    DC_PegChangeData d{};
    if (which >= 5) {
        if (!ownedPath)
            return;
        d.path = ownedPath.release();
    } else {
        if (!ownedCurve)
            return;
        d.curve = ownedCurve.release();
        if (which <= 1)
            d.flag = peg->GetCommon()->GetProportionalScaling();
    }
    DC_UpdatePegCommand command(set, peg->GetLevelId(), row.kind, d, SplineEditorBridgeSceneId(set));
    SplineEditorBridgeRun(set, command, row.title);
    if (CCatmullCurve* motion = peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr)
        motion->Invalidate();
}

void SplineEditor_swapPath(AS_DopeSheetLevelObj* level, int32_t which, C3DFunction** edited)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    C3DFunction* path = peg ? SplineEditorBridgePath(*peg, which) : nullptr;
    if (!path || !edited || !*edited)
        return;
    C3DFunction* editedState = path->Clone(1);
    path->CopyFrom(**edited);
    delete *edited;
    *edited = editedState;
    if (CCatmullCurve* motion = peg->GetCommon()->GetPath())
        motion->Invalidate();
}

void SplineEditor_notifyPathChanged(CAnimationSetObj* set, AS_DopeSheetLevelObj* level)
{
    AS_DopeSheetNotifProxy* notifier = set ? set->GetDopeSheetNotifProxy() : nullptr;
    if (!notifier)
        return;
    AS_DopeSheetUpdateData data;
    data.object = level;
    data.extra = 0;
    data.reason = AS_DopeSheetUpdateData::kPegChanged;
    data.kind = AS_DopeSheetUpdateData::kSceneElements;
    notifier->Notify(data, nullptr);
}

namespace {

CFunctionBase* SplineEditorBridgePegCurve(const AS_CommonPegLevel& shared, int32_t which)
{
    switch (which) {
    case 0: return shared.GetScaleNSCurve();
    case 1: return shared.GetScaleEWCurve();
    case 2: return shared.GetVelocityCurve();
    case 3: return shared.GetRotationCurve();
    default: return nullptr;
    }
}

CFunctionBase* SplineEditorBridgeAdapter(int32_t which, CFunctionBase* copy)
{
    switch (which) {
    case 0:
    case 1: return new CScaleFunctionAdapter(copy);
    case 2: return new CVelocityFunctionAdapter(copy);
    case 4: return new CFOVFunctionAdapter(copy);
    default: return copy;
    }
}

} // namespace

int32_t SplineEditor_getFunction(AS_DopeSheetLevelObj* level, int32_t which, int32_t currentFrame, int32_t* start,
                                 int32_t* current, CFunctionBase** editCopy, CFunctionBase** adapter, UT_String* name,
                                 int32_t* isVelocity)
{
    if (isVelocity)
        *isVelocity = 0;
    if (current)
        *current = currentFrame;
    CFunctionBase* curve = nullptr;
    int32_t result = 1;
    if (which == 4) {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (!camera)
            return 1;
        if (start)
            *start = camera->GetStartFrame();
        if (camera->IsFixedFieldOfView())
            return 0;
        curve = camera->GetFieldOfViewCurve();
    } else {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
        curve = peg && peg->GetCommon() ? SplineEditorBridgePegCurve(*peg->GetCommon(), which) : nullptr;
        if (!curve)
            return 1;
        if (start)
            *start = peg->GetStartFrame();
        if (isVelocity && which <= 1)
            *isVelocity = dynamic_cast<CVelocityBased*>(curve) ? 1 : 0;
        if (which == 0 && peg->GetCommon()->GetProportionalScaling())
            result = 0;
    }
    if (name)
        *name = level->GetName();
    if (adapter && editCopy && curve) {
        *editCopy = curve->Clone(1);
        *adapter = SplineEditorBridgeAdapter(which, *editCopy);
    }
    return result;
}
