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

using MakeLevelUpdate = std::function<std::unique_ptr<UT_Command>(ScenePlanningFixture&)>;

struct LevelUpdateCase {
    const char* name;
    MakeLevelUpdate make;
};

void PrintTo(const LevelUpdateCase& c, std::ostream* os) { *os << c.name; }

class LevelUpdateRoundTrip : public ScenePlanningFixture, public ::testing::WithParamInterface<LevelUpdateCase> {};

// Every change, made through the history, undone, redone and undone again,
// leaves the stored document exactly as it was before or after it.
TEST_P(LevelUpdateRoundTrip, UndoAndRedoRestoreTheStoredDocumentExactly)
{
    std::unique_ptr<UT_Command> command = GetParam().make(*this);
    const Bytes before = Saved();
    ASSERT_TRUE(History().Execute(*command, "Edit"));
    command.reset();
    const Bytes after = Saved();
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

std::unique_ptr<UT_Command> Camera(ScenePlanningFixture& f, int32_t kind, DC_CameraChangeData data)
{
    return std::make_unique<DC_UpdateCameraCommand>(&f.set, f.camera->GetLevelId(), kind, data, f.SceneId());
}
DC_CameraChangeData CameraValue(double value)
{
    DC_CameraChangeData d;
    d.value = value;
    return d;
}
DC_CameraChangeData CameraFrames(int32_t first, int32_t second = 0)
{
    DC_CameraChangeData d;
    d.first = first;
    d.second = second;
    return d;
}

const UT_String kDolly("Dolly");

const LevelUpdateCase kCameraCases[] = {
    {"CameraNS", [](auto& f) { return Camera(f, 0, CameraValue(12.5)); }},
    {"CameraEW", [](auto& f) { return Camera(f, 1, CameraValue(-3)); }},
    {"CameraFB", [](auto& f) { return Camera(f, 2, CameraValue(400)); }},
    {"CameraPosition",
     [](auto& f) {
         DC_CameraChangeData d;
         d.x = 1, d.y = 2, d.z = 3;
         return Camera(f, 3, d);
     }},
    {"CameraRename",
     [](auto& f) {
         DC_CameraChangeData d;
         d.name = &kDolly;
         return Camera(f, 4, d);
     }},
    {"CameraHeight", [](auto& f) { return Camera(f, 5, CameraValue(300)); }},
    {"CameraWidth", [](auto& f) { return Camera(f, 6, CameraValue(400)); }},
    {"CameraZoomAnimated",
     [](auto& f) {
         DC_CameraChangeData d = CameraValue(200);
         d.staticFieldOfView = 0;
         d.zoomCurve = f.camera->GetFieldOfViewCurve()->Clone(1);
         d.zoomCurve->AddPoint(7, 90);
         return Camera(f, 7, d);
     }},
    {"CameraStart", [](auto& f) { return Camera(f, 8, CameraFrames(6)); }},
    {"CameraLonger", [](auto& f) { return Camera(f, 9, CameraFrames(20)); }},
    // Keys at 0, 4 and 9 meet at the new length: only the kept curve gives
    // them back.
    {"CameraMuchShorter", [](auto& f) { return Camera(f, 9, CameraFrames(3)); }},
    {"CameraStartAndLength", [](auto& f) { return Camera(f, 10, CameraFrames(4, 7)); }},
    {"CurrentCamera",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto* other = AS_CameraLevelObj::Create("Other", f.scene->NewLevelId(), 10, 640, 480);
         f.scene->AddLevel(other);
         f.scene->SetCameraLevel(f.camera);
         return std::make_unique<DC_SetCurrentCameraCommand>(&f.set, f.SceneId(), f.camera->GetLevelId(),
                                                             other->GetLevelId());
     }},
};
INSTANTIATE_TEST_SUITE_P(Camera, LevelUpdateRoundTrip, ::testing::ValuesIn(kCameraCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Elements ----

std::unique_ptr<UT_Command> Element(ScenePlanningFixture& f, int32_t kind, DC_ElementChangeData data)
{
    return std::make_unique<DC_UpdateElementCommand>(&f.set, f.b->GetLevelId(), kind, data, f.SceneId());
}
DC_ElementChangeData ElementValue(double value)
{
    DC_ElementChangeData d;
    d.value = value;
    return d;
}
DC_ElementChangeData ElementPoint(double x, double y, double z)
{
    DC_ElementChangeData d;
    d.x = x, d.y = y, d.z = z;
    return d;
}

const UT_String kCharcoal("Charcoal");

const LevelUpdateCase kElementCases[] = {
    {"PositionNS", [](auto& f) { return Element(f, 0, ElementValue(5)); }},
    {"PositionEW", [](auto& f) { return Element(f, 1, ElementValue(-5)); }},
    {"PositionFB", [](auto& f) { return Element(f, 2, ElementValue(0.1)); }},
    {"Position", [](auto& f) { return Element(f, 3, ElementPoint(1, 2, 3)); }},
    {"StartFrame",
     [](auto& f) {
         DC_ElementChangeData d;
         d.startFrame = 4;
         return Element(f, 4, d);
     }},
    {"Rotation", [](auto& f) { return Element(f, 5, ElementValue(33)); }},
    {"RotationPivotNS", [](auto& f) { return Element(f, 6, ElementValue(1)); }},
    {"RotationPivotEW", [](auto& f) { return Element(f, 7, ElementValue(2)); }},
    {"RotationPivotFB", [](auto& f) { return Element(f, 8, ElementValue(3)); }},
    {"RotationPivot", [](auto& f) { return Element(f, 9, ElementPoint(4, 5, 6)); }},
    {"ScalingPivotNS", [](auto& f) { return Element(f, 10, ElementValue(1)); }},
    {"ScalingPivotEW", [](auto& f) { return Element(f, 11, ElementValue(2)); }},
    {"ScalingPivotFB", [](auto& f) { return Element(f, 12, ElementValue(3)); }},
    {"ScalingPivot", [](auto& f) { return Element(f, 13, ElementPoint(4, 5, 6)); }},
    {"PegGhost", [](auto& f) { return Element(f, 14, ElementPoint(7, 8, 9)); }},
    {"ScaleNS", [](auto& f) { return Element(f, 15, ElementValue(2)); }},
    {"ScaleEW", [](auto& f) { return Element(f, 16, ElementValue(-2)); }},
    // The follower was out of proportion: undo gives it back too.
    {"ScaleNSKeepingProportions",
     [](auto& f) {
         f.b->SetKeepProportions(1);
         f.b->SetScaleEW(-0.5);
         return Element(f, 15, ElementValue(3));
     }},
    {"DrawingType",
     [](auto& f) {
         DC_ElementChangeData d;
         d.drawingType = 2;
         return Element(f, 17, d);
     }},
    {"KeepProportionsOn",
     [](auto& f) {
         f.b->SetScaleNS(2);
         f.b->SetScaleEW(-0.5);
         DC_ElementChangeData d;
         d.keepProportions = 1;
         return Element(f, 18, d);
     }},
    {"Rename",
     [](auto& f) {
         DC_ElementChangeData d;
         d.name = &kCharcoal;
         return Element(f, 19, d);
     }},
    {"BothScales",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_UpdateElementProportionalScaling>(&f.set, f.b->GetLevelId(), -1.5, 2.5,
                                                                      f.SceneId());
     }},
};
INSTANTIATE_TEST_SUITE_P(Element, LevelUpdateRoundTrip, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pegs ----

std::unique_ptr<UT_Command> Peg(ScenePlanningFixture& f, int32_t kind, DC_PegChangeData data)
{
    return std::make_unique<DC_UpdatePegCommand>(&f.set, f.peg->GetLevelId(), kind, data, f.SceneId());
}
DC_PegChangeData PegValue(double value, int32_t flag = 0)
{
    DC_PegChangeData d;
    d.value = value;
    d.flag = flag;
    return d;
}
DC_PegChangeData PegFrames(int32_t frames, int32_t start = 0, double loopEnd = 0)
{
    DC_PegChangeData d;
    d.frames = frames;
    d.startFrame = start;
    d.value = loopEnd;
    d.loopType = 1;
    return d;
}
DC_PegChangeData PegCurve(CFunctionBase* curve, int32_t flag = 0)
{
    DC_PegChangeData d;
    d.curve = curve;
    d.flag = flag;
    return d;
}
CFunctionBase* Edited(const CFunctionBase* curve)
{
    CFunctionBase* copy = curve->Clone(1);
    copy->AddPoint(3, 77);
    return copy;
}
DC_PegChangeData PegPath(C3DFunction* path)
{
    DC_PegChangeData d;
    d.path = path;
    int16_t index = -1;
    path->AddPoint(C3DPoint(-4, -5, 6), 13, index, false);
    return d;
}
const UT_String kCrane("Crane");

const LevelUpdateCase kPegCases[] = {
    {"Rename",
     [](auto& f) {
         DC_PegChangeData d;
         d.name = &kCrane;
         return Peg(f, 0, d);
     }},
    {"StartFrame", [](auto& f) { return Peg(f, 1, PegFrames(5)); }},
    {"PositionNS", [](auto& f) { return Peg(f, 2, PegValue(1)); }},
    {"PositionEW", [](auto& f) { return Peg(f, 3, PegValue(2)); }},
    {"PositionFB", [](auto& f) { return Peg(f, 4, PegValue(3)); }},
    {"Position",
     [](auto& f) {
         DC_PegChangeData d;
         d.x = 1, d.y = 2, d.z = 3;
         return Peg(f, 5, d);
     }},
    {"OffsetNS", [](auto& f) { return Peg(f, 6, PegValue(1)); }},
    {"OffsetEW", [](auto& f) { return Peg(f, 7, PegValue(2)); }},
    {"OffsetFB", [](auto& f) { return Peg(f, 8, PegValue(3)); }},
    {"Offset",
     [](auto& f) {
         DC_PegChangeData d;
         d.x = 4, d.y = 5, d.z = 6;
         return Peg(f, 9, d);
     }},
    {"Loop", [](auto& f) { return Peg(f, 10, PegValue(0, 1)); }},
    {"LoopType",
     [](auto& f) {
         DC_PegChangeData d;
         d.loopType = 2;
         return Peg(f, 11, d);
     }},
    {"LoopEnd", [](auto& f) { return Peg(f, 12, PegValue(44)); }},
    // Keys at frames 5 and 6 meet when the peg gets shorter; undo (kind 26)
    // puts back all six curves, redo (kind 13) stretches them again.
    {"ShorterMergingKeys", [](auto& f) { return Peg(f, 13, PegFrames(6)); }},
    {"Longer", [](auto& f) { return Peg(f, 13, PegFrames(40)); }},
    {"RotationCurve", [](auto& f) { return Peg(f, 14, PegCurve(Edited(f.Shared().GetRotationCurve()))); }},
    {"ScaleNSCurve", [](auto& f) { return Peg(f, 15, PegCurve(Edited(f.Shared().GetScaleNSCurve()))); }},
    {"ScaleEWCurve", [](auto& f) { return Peg(f, 16, PegCurve(Edited(f.Shared().GetScaleEWCurve()))); }},
    {"BothScaleCurves", [](auto& f) { return Peg(f, 16, PegCurve(Edited(f.Shared().GetScaleEWCurve()), 1)); }},
    {"VelocityCurve", [](auto& f) { return Peg(f, 17, PegCurve(Edited(f.Shared().GetVelocityCurve()))); }},
    {"PivotPath", [](auto& f) { return Peg(f, 18, PegPath(f.Shared().GetPivotPath()->Clone(1))); }},
    {"VelocityLink", [](auto& f) { return Peg(f, 19, PegValue(0, 1)); }},
    {"MotionPath", [](auto& f) { return Peg(f, 20, PegPath(f.Shared().GetPath()->Clone(1))); }},
    {"StaticScaleEW", [](auto& f) { return Peg(f, 21, PegValue(2)); }},
    {"StaticScaleNSProportional",
     [](auto& f) {
         f.Shared().SetProportionalScaling(1);
         f.Shared().SetBaseScaleX(0.5);
         return Peg(f, 22, PegValue(2));
     }},
    {"StaticRotation", [](auto& f) { return Peg(f, 23, PegValue(15)); }},
    {"ProportionalOn",
     [](auto& f) {
         f.Shared().SetBaseScaleY(3);
         return Peg(f, 24, PegValue(0, 1));
     }},
    {"ProportionalOff",
     [](auto& f) {
         f.Shared().SetProportionalScaling(1);
         f.Shared().SetScaleNSCurve(f.Shared().GetScaleEWCurve()->Clone(1));
         DC_PegChangeData d = PegValue(4, 0);
         d.savedScaleNS = Edited(f.Shared().GetScaleNSCurve());
         return Peg(f, 24, d);
     }},
    {"StaticScale",
     [](auto& f) {
         DC_PegChangeData d;
         d.scaleEW = -1, d.scaleNS = 2;
         return Peg(f, 25, d);
     }},
    // Undone by kind 28, which puts the curves back.
    {"StartLengthAndLoop", [](auto& f) { return Peg(f, 27, PegFrames(8, 3, 20)); }},
    {"PivotType", [](auto& f) { return Peg(f, 29, PegValue(0, 1)); }},
};
INSTANTIATE_TEST_SUITE_P(Peg, LevelUpdateRoundTrip, ::testing::ValuesIn(kPegCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Motion paths ----

std::unique_ptr<UT_Command> Spline(ScenePlanningFixture& f, int32_t kind, DC_SplineChangeData d)
{
    return std::make_unique<DC_UpdateSplineCommand>(&f.set, f.peg->GetLevelId(), kind, &d, f.SceneId());
}
std::unique_ptr<UT_Command> SplinePoint(ScenePlanningFixture& f, int32_t kind, DC_SplinePointData d, int32_t all = 0)
{
    return std::make_unique<DC_UpdateSplinePointCommand>(&f.set, f.peg->GetLevelId(), kind, all, &d, f.SceneId());
}
DC_SplineChangeData Keys(int16_t index, double value, int16_t ew, double ewValue, int16_t ns, double nsValue)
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
DC_SplinePointData PathPoint(int16_t index, float value, double frame = 0, uint8_t lock = 0)
{
    DC_SplinePointData d;
    d.index = index;
    d.point = C3DPoint(-7, 8, 9);
    d.value = value;
    d.frame = frame;
    d.lock = lock;
    return d;
}

const LevelUpdateCase kMotionPathCases[] = {
    {"RotationKey", [](auto& f) { return Spline(f, 0, Keys(1, 12, 0, 0, 0, 0)); }},
    {"PivotPoint", [](auto& f) { return Spline(f, 1, Keys(1, 0, 0, 0, 0, 0)); }},
    {"BothScaleKeys", [](auto& f) { return Spline(f, 2, Keys(0, 0, 1, 5, 1, 6)); }},
    {"ScaleEWKey", [](auto& f) { return Spline(f, 3, Keys(0, 0, 2, 5, 0, 0)); }},
    {"ScaleNSKey", [](auto& f) { return Spline(f, 4, Keys(0, 0, 0, 0, 0, 4)); }},
    {"AddPoint",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         f.peg->SetStartFrame(10);
         CCatmullPoint point(false, false, 0.5, -0.25, 0.75);
         point.Set(1, 1, 1);
         return std::make_unique<DC_AddSplinePointCommand>(&f.set, f.peg->GetLevelId(), point, 12, 1, f.SceneId());
     }},
    {"DeletePoint",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         f.Shared().GetPath()->GetPoint(1)->SetLockedInSpace(true);
         return std::make_unique<DC_DeleteSplinePointCommand>(&f.set, f.peg->GetLevelId(), 1, f.SceneId());
     }},
    {"MovePoint", [](auto& f) { return SplinePoint(f, 0, PathPoint(1, 0)); }},
    {"Bias", [](auto& f) { return SplinePoint(f, 1, PathPoint(1, 0.5f)); }},
    {"Tension", [](auto& f) { return SplinePoint(f, 2, PathPoint(0, -0.5f)); }},
    {"Continuity", [](auto& f) { return SplinePoint(f, 3, PathPoint(2, 0.25f)); }},
    {"TensionOfAll",
     [](auto& f) {
         DC_SplinePointData d = PathPoint(0, 0);
         DC_SetAllPointValues(f.Shared().GetPath()->GetPoints(), d.records, 2, 0.75f);
         return SplinePoint(f, 2, d, 1);
     }},
    {"LockInSpace", [](auto& f) { return SplinePoint(f, 5, PathPoint(1, 0, 6, 1)); }},
};
INSTANTIATE_TEST_SUITE_P(MotionPath, LevelUpdateRoundTrip, ::testing::ValuesIn(kMotionPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
