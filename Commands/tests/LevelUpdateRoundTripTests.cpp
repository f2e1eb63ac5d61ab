/*
 * Round-trips level update commands through the history and demands byte-exact saved documents.
 * Each `LevelUpdateCase` builds one command, sometimes after first altering the fixture's camera,
 * element `b`, peg or shared motion data. `UndoAndRedoRestoreTheStoredDocumentExactly` executes
 * it, destroys the caller's copy, checks the document changed, then undoes and redoes twice,
 * comparing against the before and after snapshots. The cases are grouped into camera, element,
 * peg and motion path tables, each instantiated under its own prefix. The integer kind passed to
 * each update command selects which field the change data applies to, and small helpers fill only
 * the data fields that kind reads.
 */
#include "support/ScenePlanningTestSupport.h"

#include "CameraCommands/DC_SetCurrentCameraCommand.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "ElementCommands/DC_UpdateElementProportionalScaling.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "MotionPathCommands/DC_UpdateSplineCommand.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"

#include <functional>
#include <memory>

namespace {

using LUMakeLevelUpdate = std::function<std::unique_ptr<UT_Command>(ScenePlanningFixture&)>;

struct LevelUpdateCase {
    const char* name;
    LUMakeLevelUpdate make;
};

// Found by googletest through argument-dependent lookup, so a failing case prints its name.
void PrintTo(const LevelUpdateCase& c, std::ostream* os) { *os << c.name; }

class LevelUpdateRoundTrip : public ScenePlanningFixture, public ::testing::WithParamInterface<LevelUpdateCase> {};

// Every change, made through the history, undone, redone and undone again,
// leaves the stored document exactly as it was before or after it.
TEST_P(LevelUpdateRoundTrip, UndoAndRedoRestoreTheStoredDocumentExactly)
{
    // Built before the snapshot, so any fixture edits made inside `make` are part of `before`.
    std::unique_ptr<UT_Command> command = GetParam().make(*this);
    const Bytes before = Saved();
    ASSERT_TRUE(History().Execute(*command, "Edit"));
    // The command is destroyed right after execution, so undo and redo below can use only what the
    // history kept.
    command.reset();
    const Bytes after = Saved();
    // An unchanged document would make every comparison below pass without testing anything.
    ASSERT_NE(after, before) << "the change changed nothing";
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        ASSERT_EQ(Saved(), before) << "undo, round " << round << ", first difference at "
                                   << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        ASSERT_EQ(Saved(), after) << "redo, round " << round << ", first difference at "
                                  << FirstDifference(Saved(), after);
    }
}

// ---- Cameras ----

std::unique_ptr<UT_Command> LUCamera(ScenePlanningFixture& f, int32_t kind, DC_CameraChangeData data)
{
    // Kind 0 to 10 selects the camera property. The same camera and scene id are used in every
    // case.
    return std::make_unique<DC_UpdateCameraCommand>(&f.set, f.camera->GetLevelId(), kind, data, f.SceneId());
}
DC_CameraChangeData LUCameraValue(double value)
{
    DC_CameraChangeData d;
    d.value = value;
    return d;
}
// `second` defaults to 0 for kinds that read only `first`.
DC_CameraChangeData LUCameraFrames(int32_t first, int32_t second = 0)
{
    DC_CameraChangeData d;
    d.first = first;
    d.second = second;
    return d;
}

// The change data stores a pointer to this name, so it is kept at namespace scope, where it lives
// for the whole run.
const UT_String LUkDolly("Dolly");

const LevelUpdateCase LUkCameraCases[] = {
    {"CameraNS", [](auto& f) { return LUCamera(f, 0, LUCameraValue(12.5)); }},
    {"CameraEW", [](auto& f) { return LUCamera(f, 1, LUCameraValue(-3)); }},
    {"CameraFB", [](auto& f) { return LUCamera(f, 2, LUCameraValue(400)); }},
    {"CameraPosition",
     [](auto& f) {
         DC_CameraChangeData d;
         d.x = 1, d.y = 2, d.z = 3;
         return LUCamera(f, 3, d);
     }},
    {"CameraRename",
     [](auto& f) {
         DC_CameraChangeData d;
         d.name = &LUkDolly;
         return LUCamera(f, 4, d);
     }},
    {"CameraHeight", [](auto& f) { return LUCamera(f, 5, LUCameraValue(300)); }},
    {"CameraWidth", [](auto& f) { return LUCamera(f, 6, LUCameraValue(400)); }},
    {"CameraZoomAnimated",
     [](auto& f) {
         DC_CameraChangeData d = LUCameraValue(200);
         d.staticFieldOfView = 0;
         // A clone of the camera's field-of-view curve with an extra key at frame 7. Together with
         // `staticFieldOfView` 0, it switches the zoom to animated.
         d.zoomCurve = f.camera->GetFieldOfViewCurve()->Clone(1);
         d.zoomCurve->AddPoint(7, 90);
         return LUCamera(f, 7, d);
     }},
    {"CameraStart", [](auto& f) { return LUCamera(f, 8, LUCameraFrames(6)); }},
    {"CameraLonger", [](auto& f) { return LUCamera(f, 9, LUCameraFrames(20)); }},
    // LUKeys at 0, 4 and 9 meet at the new length: only the kept curve gives
    // them back.
    {"CameraMuchShorter", [](auto& f) { return LUCamera(f, 9, LUCameraFrames(3)); }},
    {"CameraStartAndLength", [](auto& f) { return LUCamera(f, 10, LUCameraFrames(4, 7)); }},
    {"CurrentCamera",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // A second camera is added and the fixture camera made current inside `make`, so both are
         // in the before state. The command is then given both camera ids.
         auto* other = AS_CameraLevelObj::Create("Other", f.scene->NewLevelId(), 10, 640, 480);
         f.scene->AddLevel(other);
         f.scene->SetCameraLevel(f.camera);
         return std::make_unique<DC_SetCurrentCameraCommand>(&f.set, f.SceneId(), f.camera->GetLevelId(),
                                                             other->GetLevelId());
     }},
};
INSTANTIATE_TEST_SUITE_P(Camera, LevelUpdateRoundTrip, ::testing::ValuesIn(LUkCameraCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Elements ----

std::unique_ptr<UT_Command> LUElement(ScenePlanningFixture& f, int32_t kind, DC_ElementChangeData data)
{
    // Every element case targets `b`. Kinds 0 to 19 select the field, and each case fills the data
    // that kind reads.
    return std::make_unique<DC_UpdateElementCommand>(&f.set, f.b->GetLevelId(), kind, data, f.SceneId());
}
DC_ElementChangeData LUElementValue(double value)
{
    DC_ElementChangeData d;
    d.value = value;
    return d;
}
DC_ElementChangeData LUElementPoint(double x, double y, double z)
{
    DC_ElementChangeData d;
    d.x = x, d.y = y, d.z = z;
    return d;
}

// Held at namespace scope for the same reason as the camera name: only its address goes into the
// data.
const UT_String LUkCharcoal("Charcoal");

const LevelUpdateCase LUkElementCases[] = {
    {"PositionNS", [](auto& f) { return LUElement(f, 0, LUElementValue(5)); }},
    {"PositionEW", [](auto& f) { return LUElement(f, 1, LUElementValue(-5)); }},
    {"PositionFB", [](auto& f) { return LUElement(f, 2, LUElementValue(0.1)); }},
    {"Position", [](auto& f) { return LUElement(f, 3, LUElementPoint(1, 2, 3)); }},
    {"StartFrame",
     [](auto& f) {
         DC_ElementChangeData d;
         d.startFrame = 4;
         return LUElement(f, 4, d);
     }},
    {"Rotation", [](auto& f) { return LUElement(f, 5, LUElementValue(33)); }},
    {"RotationPivotNS", [](auto& f) { return LUElement(f, 6, LUElementValue(1)); }},
    {"RotationPivotEW", [](auto& f) { return LUElement(f, 7, LUElementValue(2)); }},
    {"RotationPivotFB", [](auto& f) { return LUElement(f, 8, LUElementValue(3)); }},
    {"RotationPivot", [](auto& f) { return LUElement(f, 9, LUElementPoint(4, 5, 6)); }},
    {"ScalingPivotNS", [](auto& f) { return LUElement(f, 10, LUElementValue(1)); }},
    {"ScalingPivotEW", [](auto& f) { return LUElement(f, 11, LUElementValue(2)); }},
    {"ScalingPivotFB", [](auto& f) { return LUElement(f, 12, LUElementValue(3)); }},
    {"ScalingPivot", [](auto& f) { return LUElement(f, 13, LUElementPoint(4, 5, 6)); }},
    {"PegGhost", [](auto& f) { return LUElement(f, 14, LUElementPoint(7, 8, 9)); }},
    {"ScaleNS", [](auto& f) { return LUElement(f, 15, LUElementValue(2)); }},
    {"ScaleEW", [](auto& f) { return LUElement(f, 16, LUElementValue(-2)); }},
    // The follower was out of proportion: undo gives it back too.
    {"ScaleNSKeepingProportions",
     [](auto& f) {
         f.b->SetKeepProportions(1);
         f.b->SetScaleEW(-0.5);
         return LUElement(f, 15, LUElementValue(3));
     }},
    {"DrawingType",
     [](auto& f) {
         DC_ElementChangeData d;
         d.drawingType = 2;
         return LUElement(f, 17, d);
     }},
    {"KeepProportionsOn",
     [](auto& f) {
         // The scales start out of proportion, 2 and -0.5. Turning proportions on must later undo
         // back to that unequal pair.
         f.b->SetScaleNS(2);
         f.b->SetScaleEW(-0.5);
         DC_ElementChangeData d;
         d.keepProportions = 1;
         return LUElement(f, 18, d);
     }},
    {"Rename",
     [](auto& f) {
         DC_ElementChangeData d;
         d.name = &LUkCharcoal;
         return LUElement(f, 19, d);
     }},
    {"BothScales",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Sets both scales at once, -1.5 and 2.5, through the proportional scaling command rather
         // than a kind.
         return std::make_unique<DC_UpdateElementProportionalScaling>(&f.set, f.b->GetLevelId(), -1.5, 2.5,
                                                                      f.SceneId());
     }},
};
INSTANTIATE_TEST_SUITE_P(Element, LevelUpdateRoundTrip, ::testing::ValuesIn(LUkElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pegs ----

std::unique_ptr<UT_Command> LUPeg(ScenePlanningFixture& f, int32_t kind, DC_PegChangeData data)
{
    return std::make_unique<DC_UpdatePegCommand>(&f.set, f.peg->GetLevelId(), kind, data, f.SceneId());
}
DC_PegChangeData LUPegValue(double value, int32_t flag = 0)
{
    DC_PegChangeData d;
    d.value = value;
    d.flag = flag;
    return d;
}
// Always sets loop type 1. `value` carries the loop end, 0 unless given.
DC_PegChangeData LUPegFrames(int32_t frames, int32_t start = 0, double loopEnd = 0)
{
    DC_PegChangeData d;
    d.frames = frames;
    d.startFrame = start;
    d.value = loopEnd;
    d.loopType = 1;
    return d;
}
DC_PegChangeData LUPegCurve(CFunctionBase* curve, int32_t flag = 0)
{
    DC_PegChangeData d;
    d.curve = curve;
    d.flag = flag;
    return d;
}
// Returns a new clone with a key added at frame 3 with value 77. The original curve in the shared
// data is left as it was.
CFunctionBase* LUEdited(const CFunctionBase* curve)
{
    CFunctionBase* copy = curve->Clone(1);
    copy->AddPoint(3, 77);
    return copy;
}
// Adds one point to the given path clone, which the caller passes in freshly cloned, so the shared
// path itself is unchanged until the command runs.
DC_PegChangeData LUPegPath(C3DFunction* path)
{
    DC_PegChangeData d;
    d.path = path;
    int16_t index = -1;
    path->AddPoint(C3DPoint(-4, -5, 6), 13, index, false);
    return d;
}
// Kept at namespace scope because only its address is stored in the change data.
const UT_String LUkCrane("Crane");

const LevelUpdateCase LUkPegCases[] = {
    {"Rename",
     [](auto& f) {
         DC_PegChangeData d;
         d.name = &LUkCrane;
         return LUPeg(f, 0, d);
     }},
    {"StartFrame", [](auto& f) { return LUPeg(f, 1, LUPegFrames(5)); }},
    {"PositionNS", [](auto& f) { return LUPeg(f, 2, LUPegValue(1)); }},
    {"PositionEW", [](auto& f) { return LUPeg(f, 3, LUPegValue(2)); }},
    {"PositionFB", [](auto& f) { return LUPeg(f, 4, LUPegValue(3)); }},
    {"Position",
     [](auto& f) {
         DC_PegChangeData d;
         d.x = 1, d.y = 2, d.z = 3;
         return LUPeg(f, 5, d);
     }},
    {"OffsetNS", [](auto& f) { return LUPeg(f, 6, LUPegValue(1)); }},
    {"OffsetEW", [](auto& f) { return LUPeg(f, 7, LUPegValue(2)); }},
    {"OffsetFB", [](auto& f) { return LUPeg(f, 8, LUPegValue(3)); }},
    {"Offset",
     [](auto& f) {
         DC_PegChangeData d;
         d.x = 4, d.y = 5, d.z = 6;
         return LUPeg(f, 9, d);
     }},
    {"Loop", [](auto& f) { return LUPeg(f, 10, LUPegValue(0, 1)); }},
    {"LoopType",
     [](auto& f) {
         DC_PegChangeData d;
         d.loopType = 2;
         return LUPeg(f, 11, d);
     }},
    {"LoopEnd", [](auto& f) { return LUPeg(f, 12, LUPegValue(44)); }},
    // LUKeys at frames 5 and 6 meet when the peg gets shorter; undo (kind 26)
    // puts back all six curves, redo (kind 13) stretches them again.
    {"ShorterMergingKeys", [](auto& f) { return LUPeg(f, 13, LUPegFrames(6)); }},
    {"Longer", [](auto& f) { return LUPeg(f, 13, LUPegFrames(40)); }},
    {"RotationCurve", [](auto& f) { return LUPeg(f, 14, LUPegCurve(LUEdited(f.Shared().GetRotationCurve()))); }},
    {"ScaleNSCurve", [](auto& f) { return LUPeg(f, 15, LUPegCurve(LUEdited(f.Shared().GetScaleNSCurve()))); }},
    {"ScaleEWCurve", [](auto& f) { return LUPeg(f, 16, LUPegCurve(LUEdited(f.Shared().GetScaleEWCurve()))); }},
    {"BothScaleCurves", [](auto& f) { return LUPeg(f, 16, LUPegCurve(LUEdited(f.Shared().GetScaleEWCurve()), 1)); }},
    {"VelocityCurve", [](auto& f) { return LUPeg(f, 17, LUPegCurve(LUEdited(f.Shared().GetVelocityCurve()))); }},
    {"PivotPath", [](auto& f) { return LUPeg(f, 18, LUPegPath(f.Shared().GetPivotPath()->Clone(1))); }},
    {"VelocityLink", [](auto& f) { return LUPeg(f, 19, LUPegValue(0, 1)); }},
    {"MotionPath", [](auto& f) { return LUPeg(f, 20, LUPegPath(f.Shared().GetPath()->Clone(1))); }},
    {"StaticScaleEW", [](auto& f) { return LUPeg(f, 21, LUPegValue(2)); }},
    {"StaticScaleNSProportional",
     [](auto& f) {
         // Proportional scaling is on, with base X at 0.5, before the NS value is set to 2. The
         // before state therefore has a base pair for undo to restore.
         f.Shared().SetProportionalScaling(1);
         f.Shared().SetBaseScaleX(0.5);
         return LUPeg(f, 22, LUPegValue(2));
     }},
    {"StaticRotation", [](auto& f) { return LUPeg(f, 23, LUPegValue(15)); }},
    {"ProportionalOn",
     [](auto& f) {
         // The base Y scale is set to 3 first, so turning proportions on has a differing value to
         // act on.
         f.Shared().SetBaseScaleY(3);
         return LUPeg(f, 24, LUPegValue(0, 1));
     }},
    {"ProportionalOff",
     [](auto& f) {
         f.Shared().SetProportionalScaling(1);
         // The NS curve is made a clone of the EW curve, with proportions on. `savedScaleNS` then
         // gets a further edited copy, so turning proportions off has a distinct curve to put in.
         f.Shared().SetScaleNSCurve(f.Shared().GetScaleEWCurve()->Clone(1));
         DC_PegChangeData d = LUPegValue(4, 0);
         d.savedScaleNS = LUEdited(f.Shared().GetScaleNSCurve());
         return LUPeg(f, 24, d);
     }},
    {"StaticScale",
     [](auto& f) {
         DC_PegChangeData d;
         d.scaleEW = -1, d.scaleNS = 2;
         return LUPeg(f, 25, d);
     }},
    // Undone by kind 28, which puts the curves back.
    {"StartLengthAndLoop", [](auto& f) { return LUPeg(f, 27, LUPegFrames(8, 3, 20)); }},
    {"PivotType", [](auto& f) { return LUPeg(f, 29, LUPegValue(0, 1)); }},
};
INSTANTIATE_TEST_SUITE_P(Peg, LevelUpdateRoundTrip, ::testing::ValuesIn(LUkPegCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Motion paths ----

std::unique_ptr<UT_Command> LUSpline(ScenePlanningFixture& f, int32_t kind, DC_SplineChangeData d)
{
    // `d` is a by-value parameter that ends when this function returns, so the command must take
    // what it needs from `&d` during construction.
    return std::make_unique<DC_UpdateSplineCommand>(&f.set, f.peg->GetLevelId(), kind, &d, f.SceneId());
}
std::unique_ptr<UT_Command> LUSplinePoint(ScenePlanningFixture& f, int32_t kind, DC_SplinePointData d, int32_t all = 0)
{
    // `all` selects whether the change applies to every point. Only `TensionOfAll` passes 1, with
    // its records filled beforehand.
    return std::make_unique<DC_UpdateSplinePointCommand>(&f.set, f.peg->GetLevelId(), kind, all, &d, f.SceneId());
}
// The point is fixed at (3, 4, 5). Index and value pairs name the key and value for the rotation,
// EW scale and NS scale curves, and each kind reads only its own pair.
DC_SplineChangeData LUKeys(int16_t index, double value, int16_t ew, double ewValue, int16_t ns, double nsValue)
{
    DC_SplineChangeData d;
    d.index = index;
    d.value = value;
    d.point = C3DPoint(3, 4, 5);
    d.horizontalIndex = ew;
    d.horizontalValue = ewValue;
    d.verticalIndex = ns;
    d.verticalValue = nsValue;
    return d;
}
// The point is fixed at (-7, 8, 9). `frame` and `lock` default to 0 and are set only by
// `LockInSpace`.
DC_SplinePointData LUPathPoint(int16_t index, float value, double frame = 0, uint8_t lock = 0)
{
    DC_SplinePointData d;
    d.index = index;
    d.point = C3DPoint(-7, 8, 9);
    d.value = value;
    d.frame = frame;
    d.lock = lock;
    return d;
}

const LevelUpdateCase LUkMotionPathCases[] = {
    {"RotationKey", [](auto& f) { return LUSpline(f, 0, LUKeys(1, 12, 0, 0, 0, 0)); }},
    {"PivotPoint", [](auto& f) { return LUSpline(f, 1, LUKeys(1, 0, 0, 0, 0, 0)); }},
    {"BothScaleKeys", [](auto& f) { return LUSpline(f, 2, LUKeys(0, 0, 1, 5, 1, 6)); }},
    {"ScaleEWKey", [](auto& f) { return LUSpline(f, 3, LUKeys(0, 0, 2, 5, 0, 0)); }},
    {"ScaleNSKey", [](auto& f) { return LUSpline(f, 4, LUKeys(0, 0, 0, 0, 0, 4)); }},
    {"AddPoint",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // The peg's start frame is moved to 10 before the snapshot, so the added point is placed
         // relative to that start.
         f.peg->SetStartFrame(10);
         CCatmullPoint point(false, false, 0.5, -0.25, 0.75);
         point.Set(1, 1, 1);
         return std::make_unique<DC_AddSplinePointCommand>(&f.set, f.peg->GetLevelId(), point, 12, 1, f.SceneId());
     }},
    {"DeletePoint",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Point 1 is locked in space first, so the deleted point carries a lock that undo must
         // bring back exactly.
         f.Shared().GetPath()->GetPoint(1)->SetLockedInSpace(true);
         return std::make_unique<DC_DeleteSplinePointCommand>(&f.set, f.peg->GetLevelId(), 1, f.SceneId());
     }},
    {"MovePoint", [](auto& f) { return LUSplinePoint(f, 0, LUPathPoint(1, 0)); }},
    {"Bias", [](auto& f) { return LUSplinePoint(f, 1, LUPathPoint(1, 0.5f)); }},
    {"Tension", [](auto& f) { return LUSplinePoint(f, 2, LUPathPoint(0, -0.5f)); }},
    {"Continuity", [](auto& f) { return LUSplinePoint(f, 3, LUPathPoint(2, 0.25f)); }},
    {"TensionOfAll",
     [](auto& f) {
         DC_SplinePointData d = LUPathPoint(0, 0);
         // Fills `d.records` from every point of the shared path for property 2 with value 0.75.
         // With `all` set to 1, the command changes all points together.
         DC_SetAllPointValues(f.Shared().GetPath()->GetPoints(), d.records, 2, 0.75f);
         return LUSplinePoint(f, 2, d, 1);
     }},
    {"LockInSpace", [](auto& f) { return LUSplinePoint(f, 5, LUPathPoint(1, 0, 6, 1)); }},
};
// Instantiated under the prefix MotionPath, so these case names cannot clash with the same names
// in the other tables.
INSTANTIATE_TEST_SUITE_P(MotionPath, LevelUpdateRoundTrip, ::testing::ValuesIn(LUkMotionPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
