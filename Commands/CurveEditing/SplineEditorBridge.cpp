/*
 * Connects the curve editors to peg and camera levels. The read side is getFunction and
 * get3DFunction, which draw a live curve, or one axis of a path, into a Cairo path and hand out
 * clones for the editor. changeCurveType swaps the editor's copy for a converted curve without
 * touching the document. On the write side, changeFunction wraps an edited curve or path in an
 * update command run through the project's history. swapPath and notifyPathChanged serve the 3D
 * editor, which edits the peg's path live and trades states on OK or Cancel. `which` selects the
 * curve in every entry point.
 */
#include "CurveEditing/SplineEditorBridge.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/C3DFunctionAdapter.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFOVFunctionAdapter.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CScaleFunctionAdapter.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"
#include "Curves/CVelocityFunctionAdapter.h"
#include "Curves/SplineEditor.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"

#include <memory>

namespace {

// One row of the peg table: the update command's kind and the history title.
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
    // The scene id is 0 when there is no current scene.
    return scene ? scene->GetSceneId() : 0;
}

void SplineEditorBridgeRun(CAnimationSetObj* set, UT_Command& command, const char* title)
{
    // Without a history the command is not run, and the edit is dropped.
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, title);
}

// Only which 5 and 6 yield a path, and only when the peg has a common level.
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
    // Ownership is taken at once, so every early return deletes what was given. release() below
    // hands it to the change data.
    std::unique_ptr<CFunctionBase> ownedCurve(curve);
    std::unique_ptr<C3DFunction> ownedPath(path);
    if (!set || !level)
        return;
    if (which == 4) {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (!camera)
            return;
        DC_CameraChangeData d;
        // The current field-of-view value and fixed flag are carried over, so the command changes
        // only the zoom curve.
        d.value = camera->GetFieldOfView();
        d.staticFieldOfView = camera->IsFixedFieldOfView();
        d.zoomCurve = ownedCurve.release();
        DC_UpdateCameraCommand command(set, camera->GetLevelId(), 7, d, SplineEditorBridgeSceneId(set));
        SplineEditorBridgeRun(set, command, "ChangeFOV");
        return;
    }
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    // which 4 is rejected here because table row 4 holds no command. The bounds are checked before
    // indexing.
    if (!peg || which < 0 || which > 6 || which == 4 || !peg->GetCommon())
        return;
    const SplineEditorBridgeRow& row = SplineEditorBridgePeg[which];
    DC_PegChangeData d{};
    // Paths (5, 6) need a path and curves (0 to 3) need a curve. The unused pointer is deleted on
    // return.
    if (which >= 5) {
        if (!ownedPath)
            return;
        d.path = ownedPath.release();
    } else {
        if (!ownedCurve)
            return;
        d.curve = ownedCurve.release();
        // Scale curves also carry the peg's proportional-scaling flag.
        if (which <= 1)
            d.flag = peg->GetCommon()->GetProportionalScaling();
    }
    DC_UpdatePegCommand command(set, peg->GetLevelId(), row.kind, d, SplineEditorBridgeSceneId(set));
    SplineEditorBridgeRun(set, command, row.title);
    // The motion path is invalidated after every peg change, whichever curve was edited and
    // whether or not the command ran.
    if (CCatmullCurve* motion = peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr)
        motion->Invalidate();
}

void SplineEditor_swapPath(AS_DopeSheetLevelObj* level, int32_t which, C3DFunction** edited)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    C3DFunction* path = peg ? SplineEditorBridgePath(*peg, which) : nullptr;
    if (!path || !edited || !*edited)
        return;
    // The clone comes first because CopyFrom overwrites the live path. On Cancel, for example, the
    // live path returns to the opening state and *edited then holds the dragged state.
    C3DFunction* editedState = path->Clone(1);
    path->CopyFrom(**edited);
    delete *edited;
    *edited = editedState;
    // peg and its common level are non-null here, since the path came from them.
    if (CCatmullCurve* motion = peg->GetCommon()->GetPath())
        motion->Invalidate();
}

void SplineEditor_notifyPathChanged(CAnimationSetObj* set, AS_DopeSheetLevelObj* level)
{
    AS_DopeSheetNotifProxy* notifier = set ? set->GetDopeSheetNotifProxy() : nullptr;
    if (!notifier)
        return;
    // A broadcast only: the level is reported as a changed peg among the scene elements, with
    // nothing recorded.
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

// Scale, velocity and field-of-view copies get an adapter. Rotation (3) returns the copy itself,
// so adapter and copy are one object.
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

int32_t SplineEditor_currentFrame(const SPO_SettingsMgr* settings)
{
    // The frame is 0 when there are no settings.
    return settings ? settings->GetCurrentFrame() : 0;
}

namespace {

// A fixed field of view has no curve: the editor shows it as a flat line
// over the scene-planning range, one frame past its end.
void SplineEditorBridgeFlatLine(const SPO_SettingsMgr* settings, double value, cairo_t* path)
{
    const int16_t first = static_cast<int16_t>(settings ? settings->GetStartFrame() : 0);
    // Frames are narrowed to int16, and the line ends one past the last frame. A range of 1 to 24
    // gives a line from 1 to 25 at the fixed value.
    const int16_t last = static_cast<int16_t>((settings ? settings->GetEndFrame() : 0) + 1);
    CSpline line(first, value, last, value);
    SplineEditor_buildCurvePath(&line, path);
}

} // namespace

int32_t SplineEditor_getFunction(AS_DopeSheetLevelObj* level, const SPO_SettingsMgr* settings, int32_t which,
                                 cairo_t* path, int32_t* start, int32_t* current, CFunctionBase** editCopy,
                                 CFunctionBase** adapter, UT_String* name, int32_t* isVelocity)
{
    // *isVelocity is reset first so every early return leaves it at 0.
    if (isVelocity)
        *isVelocity = 0;
    CFunctionBase* curve = nullptr;
    int32_t result = 1;
    if (which == 4) {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (!camera)
            return 1;
        if (start)
            *start = camera->GetStartFrame();
        if (current)
            *current = SplineEditor_currentFrame(settings);
        if (camera->IsFixedFieldOfView()) {
            SplineEditorBridgeFlatLine(settings, camera->GetFieldOfView(), path);
            // A fixed field of view returns before any name, copy or adapter is handed out.
            return 0;
        }
        curve = camera->GetFieldOfViewCurve();
    } else {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
        curve = peg && peg->GetCommon() ? SplineEditorBridgePegCurve(*peg->GetCommon(), which) : nullptr;
        if (!curve)
            return 1;
        if (start)
            *start = peg->GetStartFrame();
        if (current)
            *current = SplineEditor_currentFrame(settings);
        // Only the scale curves (0, 1) report whether they follow velocity.
        if (isVelocity && which <= 1)
            *isVelocity = dynamic_cast<CVelocityBased*>(curve) ? 1 : 0;
        // A vertical scale under proportional scaling returns 0, yet it is still drawn and copied.
        if (which == 0 && peg->GetCommon()->GetProportionalScaling())
            result = 0;
    }
    if (!curve)
        return result;
    if (name)
        *name = level->GetName();
    // The copy and the adapter are handed out only together; the level's own curve, not the copy,
    // is drawn.
    if (adapter && editCopy) {
        *editCopy = curve->Clone(1);
        *adapter = SplineEditorBridgeAdapter(which, *editCopy);
    }
    SplineEditor_buildCurvePath(curve, path);
    return result;
}

void SplineEditor_get3DFunction(AS_DopeSheetLevelObj* level, const SPO_SettingsMgr* settings, int32_t which,
                                int32_t axis, cairo_t* path, int32_t* start, int32_t* current,
                                C3DFunction** editCopy, C3DFunctionAdapter** adapter, UT_String* name,
                                float* offset)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    C3DFunction* live = peg ? SplineEditorBridgePath(*peg, which) : nullptr;
    if (!live)
        return;
    if (offset) {
        // The offset comes from the peg's position on the chosen axis. An axis outside 0 to 2
        // leaves *offset untouched.
        if (which == 6)
            *offset = 0.0f;
        else if (axis == 0)
            *offset = static_cast<float>(peg->GetOffsetEW());
        else if (axis == 1)
            *offset = static_cast<float>(peg->GetOffsetNS());
        else if (axis == 2)
            *offset = static_cast<float>(peg->GetOffsetFB());
    }
    if (name)
        *name = peg->GetName();
    if (editCopy)
        *editCopy = live->Clone(1);
    // The adapter wraps the live path, not the copy. The unique_ptr frees it when the caller gives
    // no adapter pointer.
    auto axisAdapter = std::make_unique<C3DFunctionAdapter>(axis, live);
    SplineEditor_build3DCurvePath(axisAdapter.get(), path);
    if (adapter)
        *adapter = axisAdapter.release();
    if (start)
        *start = peg->GetStartFrame();
    if (current)
        *current = SplineEditor_currentFrame(settings);
}

void SplineEditor_changeCurveType(AS_DopeSheetLevelObj* level, int32_t type, CFunctionBase** curve,
                                  CFunctionBase** adapter)
{
    // Without a curve there is nothing to convert.
    if (!curve || !*curve)
        return;
    std::unique_ptr<CFunctionBase> converted;
    if (type == 0) {
        converted = std::make_unique<CSpline>();
    } else if (type == 1) {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
        CFunctionBase* velocity = peg && peg->GetCommon() ? peg->GetCommon()->GetVelocityCurve() : nullptr;
        if (!velocity)
            return;
        auto velocityBased = std::make_unique<CVelocityBased>();
        // The velocity curve is cloned, so the converted curve owns its shape apart from the
        // peg's.
        velocityBased->SetShape(velocity->Clone(1));
        converted = std::move(velocityBased);
    } else {
        return;
    }
    // Keys are carried over before the old curve is deleted.
    converted->ConvertFrom(**curve);
    if (adapter && *adapter != *curve)
        delete *adapter;
    delete *curve;
    *curve = converted.release();
    if (adapter)
        *adapter = new CScaleFunctionAdapter(*curve);
}
