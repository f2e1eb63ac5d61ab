/*
 * Tests for the level update commands, most of them run through the fixture's history so that undo
 * and redo can be checked. They cover element scale and keep-proportions rules, float positions,
 * camera field-of-view clamping and length stretching, and the peg loop flag and proportional
 * scale. They also check the single change broadcast each edit sends, refused renames, and adding,
 * deleting and locking spline points. LevelUpdateRules wraps execution so that a failed command
 * fails the test, and it reads a curve's key frames for comparison. The tests reuse the fixture's
 * peg, camera and b, and the shared peg data from Shared().
 */
#include "support/ScenePlanningTestSupport.h"

#include "CameraCommands/DC_SetCurrentCameraCommand.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "ElementCommands/DC_UpdateElementProportionalScaling.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"

#include <cmath>
#include <limits>

namespace {

class LevelUpdateRules : public ScenePlanningFixture {
public:
    // Puts one kPositionNS move with value 9 into the history, so the rename test can check that a
    // refused command leaves exactly that one undo step.
    void RecordEarlierEdit()
    {
        DC_ElementChangeData d;
        d.value = 9;
        DC_UpdateElementCommand move(&set, b->GetLevelId(), DC_UpdateElementCommand::kPositionNS, d, SceneId());
        ASSERT_TRUE(History().Execute(move, "Earlier"));
    }
    // Executes through the history under the title Edit; a failed ASSERT here returns only from
    // this helper, not from the calling test.
    void Run(UT_Command& command) { ASSERT_TRUE(History().Execute(command, "Edit")); }
    // Builds an element update of the given kind on b, with value and keepProportions, and runs
    // it; keep defaults to 0.
    void RunElement(int32_t kind, double value, int32_t keep = 0)
    {
        DC_ElementChangeData d;
        d.value = value;
        d.keepProportions = keep;
        DC_UpdateElementCommand command(&set, b->GetLevelId(), kind, d, SceneId());
        Run(command);
    }
    // Lists the x of each key in list order, so the key frames of a whole curve can be compared
    // with ==.
    std::vector<double> Frames(const CFunctionBase& curve) const
    {
        std::vector<double> frames;
        for (const CFunctionPoint* key : curve.GetPointList())
            frames.push_back(key->GetX());
        return frames;
    }
};

// Keep-proportions sign rules: the follower takes the new size with its own
// sign, so a mirrored axis stays mirrored.
TEST_F(LevelUpdateRules, FollowingScaleKeepsItsSign)
{
    // One row: the command kind, b's east-west and north-south scales before the edit, the value
    // sent, and both scales expected after it.
    struct Case {
        int32_t kind;
        double ew, ns, value;
        double wantEW, wantNS;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Traced: kind 15 with EW -2, NS 1 and value 3 writes 3 to NS, and EW follows as -3. With EW 2
    // and value -3, NS becomes -3 and EW 3. Kind 16 writes EW and NS follows, so NS -4 with value
    // 0.5 gives EW 0.5 and NS -0.5.
    const Case cases[] = {
        {15, -2, 1, 3, -3, 3},    {15, 2, 1, -3, 3, -3},   {16, 1, -4, 0.5, 0.5, -0.5},
        {16, 1, 4, -0.5, -0.5, 0.5}, {15, nan, 1, 2, -2, 2}, // a scale that is no number counts as negative
    };
    // Each row sets keep proportions and both scales afresh, so no row depends on the edit made by
    // the row before it.
    for (const Case& c : cases) {
        b->SetKeepProportions(1);
        b->SetScaleEW(c.ew);
        b->SetScaleNS(c.ns);
        RunElement(c.kind, c.value);
        EXPECT_EQ(b->GetScaleEW(), c.wantEW) << "kind " << c.kind << " value " << c.value;
        EXPECT_EQ(b->GetScaleNS(), c.wantNS) << "kind " << c.kind << " value " << c.value;
    }
    // Without keep proportions only the named scale changes.
    b->SetKeepProportions(0);
    b->SetScaleEW(-2);
    RunElement(15, 5);
    EXPECT_EQ(b->GetScaleEW(), -2);
}

TEST_F(LevelUpdateRules, KeepProportionsOnTakesTheVerticalSizeAndUndoGivesTheOldBack)
{
    b->SetScaleNS(2);
    b->SetScaleEW(-0.5);
    // Kind 18 with keep 1 turns keep proportions on, and EW takes NS's size 2 with its own
    // negative sign, giving -2.
    RunElement(18, 0, 1);
    EXPECT_EQ(b->GetScaleEW(), -2);
    // One undo restores both the flag and the old scale, so the inverse covers both.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(b->GetKeepProportions(), 0);
    EXPECT_EQ(b->GetScaleEW(), -0.5);
}

TEST_F(LevelUpdateRules, PositionsAreStoredAsFloats)
{
    DC_ElementChangeData d;
    d.x = 0.1;
    DC_UpdateElementCommand move(&set, b->GetLevelId(), DC_UpdateElementCommand::kPosition, d, SceneId());
    Run(move);
    // 0.1 is exact neither as float nor as double; the stored value equals 0.1 rounded to float
    // and widened back, not the double 0.1.
    EXPECT_EQ(b->GetPositionEW(), static_cast<double>(0.1f));
}

TEST_F(LevelUpdateRules, FieldOfViewIsClampedAndTheInverseCapturesTheClampedValue)
{
    // A request of 5 is raised to 10 and one of 200 is lowered to 150.
    for (auto [asked, stored] : {std::pair{5.0, 10.0}, std::pair{200.0, 150.0}}) {
        DC_CameraChangeData d;
        d.value = asked;
        d.staticFieldOfView = 1;
        DC_UpdateCameraCommand zoom(&set, camera->GetLevelId(), DC_UpdateCameraCommand::kZoom, d, SceneId());
        Run(zoom);
        EXPECT_EQ(camera->GetFieldOfView(), stored);
    }
    // Undoing the second edit gives 10, the clamped value from the first edit, not the 5 that was
    // asked for.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(camera->GetFieldOfView(), 10.0);
}

// The camera's length change stretches its zoom curve; undo gives back the
// curve from before, also where the stretch merged keys.
TEST_F(LevelUpdateRules, CameraLengthStretchesTheZoomCurveAndUndoRestoresIt)
{
    // The zoom curve starts with its last key at 9 while the camera length is 10, as the last
    // check confirms.
    CFunctionBase& zoom = *camera->GetFieldOfViewCurve();
    const std::vector<double> before = Frames(zoom);
    ASSERT_EQ(before.back(), 9);
    DC_CameraChangeData d;
    d.first = 20;
    DC_UpdateCameraCommand longer(&set, camera->GetLevelId(), DC_UpdateCameraCommand::kLength, d, SceneId());
    Run(longer);
    // Lengthening to 20 moves the last key from 9 to 19, so it stays on the last frame.
    EXPECT_EQ(Frames(zoom).back(), 19);
    // Shortening to 2 squeezes the keys into two frames, where they can merge; undo must still
    // give every original key back.
    d.first = 2;
    DC_UpdateCameraCommand shorter(&set, camera->GetLevelId(), DC_UpdateCameraCommand::kLength, d, SceneId());
    Run(shorter);
    // Undos go newest first: the shortening is undone, then the lengthening.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Frames(zoom), before);
    EXPECT_EQ(camera->GetCameraLength(), 10);
}

TEST_F(LevelUpdateRules, CameraSwitchInAnotherSceneChangesItQuietly)
{
    // Scene 1 of the set gets its own two cameras, with first as its current camera.
    CDopeSheetObj* other = set.GetSceneAt(1);
    auto* first = AS_CameraLevelObj::Create("A", other->NewLevelId(), 10, 640, 480);
    auto* second = AS_CameraLevelObj::Create("B", other->NewLevelId(), 10, 640, 480);
    other->AddLevel(first);
    other->AddLevel(second);
    other->SetCameraLevel(first);
    // Records are cleared so that any broadcast from the switch would show.
    changes.records.clear();
    DC_SetCurrentCameraCommand change(&set, other->GetSceneId(), first->GetLevelId(), second->GetLevelId());
    // Runs the command directly, outside the history; it returns its inverse, and running that
    // inverse switches back to first.
    std::unique_ptr<UT_Command> inverse = change.Execute();
    EXPECT_EQ(other->GetCameraLevel(), second);
    EXPECT_TRUE(changes.records.empty());
    ASSERT_NE(inverse, nullptr);
    inverse->Execute();
    EXPECT_EQ(other->GetCameraLevel(), first);
}

TEST_F(LevelUpdateRules, LoopFlagFollowsTheRoundedLoopEnd)
{
    for (auto [loopEnd, loop] : {std::pair{29.6, 0}, std::pair{35.0, 1}}) {
        DC_PegChangeData d;
        d.startFrame = 10;
        d.frames = 20;
        // With start 10 and 20 frames the peg reaches 30. A loop end of 29.6 rounds to 30 and
        // expects no repeat, while 35 lies past it and expects one.
        d.value = loopEnd;
        DC_UpdatePegCommand change(&set, peg->GetLevelId(), DC_UpdatePegCommand::kStartLengthAndLoop, d, SceneId());
        Run(change);
        EXPECT_EQ(peg->GetRepeat(), loop) << loopEnd;
    }
}

TEST_F(LevelUpdateRules, ProportionalStaticScaleMovesBothAxes)
{
    // Each pass resets both base scales to 1. Only Y is edited, and X follows only when
    // proportional is 1.
    for (int32_t proportional : {1, 0}) {
        Shared().SetProportionalScaling(proportional);
        Shared().SetBaseScaleX(1);
        Shared().SetBaseScaleY(1);
        DC_PegChangeData d;
        d.value = 2;
        DC_UpdatePegCommand scale(&set, peg->GetLevelId(), DC_UpdatePegCommand::kStaticScaleNS, d, SceneId());
        Run(scale);
        EXPECT_EQ(Shared().GetBaseScaleY(), 2);
        EXPECT_EQ(Shared().GetBaseScaleX(), proportional ? 2 : 1);
    }
}

TEST_F(LevelUpdateRules, EachChangeIsBroadcastWithItsCode)
{
    // A factory for the command, the level the broadcast must name, and the reason code expected
    // for it.
    struct Case {
        std::function<std::unique_ptr<UT_Command>()> make;
        void* level;
        int32_t code;
    };
    // Builds a peg update with flag 1; the two path kinds also get a clone of the shared pivot or
    // motion path to apply.
    auto pegKind = [this](int32_t kind) {
        DC_PegChangeData d;
        d.flag = 1;
        if (kind == DC_UpdatePegCommand::kPivotPath || kind == DC_UpdatePegCommand::kMotionPath)
            d.path = kind == DC_UpdatePegCommand::kPivotPath ? Shared().GetPivotPath()->Clone(1)
                                                              : static_cast<C3DFunction*>(Shared().GetPath()->Clone(1));
        return std::make_unique<DC_UpdatePegCommand>(&set, peg->GetLevelId(), kind, d, SceneId());
    };
    const Case cases[] = {
        {[&] { return pegKind(DC_UpdatePegCommand::kLoop); }, peg, 27},
        {[&] { return pegKind(DC_UpdatePegCommand::kPivotPath); }, peg, 30},
        {[&] { return pegKind(DC_UpdatePegCommand::kPivotType); }, peg, 30},
        {[&] { return pegKind(DC_UpdatePegCommand::kMotionPath); }, peg, 29},
        {[&] {
             return std::make_unique<DC_UpdateElementCommand>(&set, b->GetLevelId(), 5, DC_ElementChangeData(), SceneId());
         },
         b, 26},
        {[&] { return std::make_unique<DC_UpdateElementProportionalScaling>(&set, b->GetLevelId(), 2, 2, SceneId()); },
         b, 28},
        {[&] {
             return std::make_unique<DC_UpdateCameraCommand>(&set, camera->GetLevelId(), 0, DC_CameraChangeData(),
                                                             SceneId());
         },
         camera, 28},
        {[&] { return std::make_unique<DC_DeleteSplinePointCommand>(&set, peg->GetLevelId(), 1, SceneId()); }, peg, 31},
        {[&] {
             return std::make_unique<DC_UpdateSplinePointCommand>(&set, peg->GetLevelId(), 0, 0, nullptr, SceneId());
         },
         peg, 29},
    };
    // Each command is built fresh and run through the history. Exactly one record must follow,
    // naming the level and code, and every record has kind 4.
    for (const Case& c : cases) {
        changes.records.clear();
        std::unique_ptr<UT_Command> command = c.make();
        Run(*command);
        ASSERT_EQ(changes.records.size(), 1u);
        EXPECT_EQ(changes.records[0].object, c.level);
        EXPECT_EQ(changes.records[0].reason, c.code);
        EXPECT_EQ(changes.records[0].kind, 4);
    }
}

// A rename to a name the scene already uses is refused with a message and
// the history keeps its steps; a change of case only is a real rename.
TEST_F(LevelUpdateRules, RenamingToATakenNameIsRefusedAndKeepsTheHistory)
{
    const int32_t pegId = peg->GetLevelId(), cameraId = camera->GetLevelId(), elementId = b->GetLevelId();
    // Builds a name change for a peg, for a camera, or otherwise for an element, each pointing its
    // change data at name.
    auto rename = [&](int32_t kind, int32_t id, const UT_String& name) -> std::unique_ptr<UT_Command> {
        if (kind == kAS_PegKind) {
            DC_PegChangeData d;
            d.name = &name;
            return std::make_unique<DC_UpdatePegCommand>(&set, id, DC_UpdatePegCommand::kName, d, SceneId());
        }
        if (kind == kAS_CameraKind) {
            DC_CameraChangeData d;
            d.name = &name;
            return std::make_unique<DC_UpdateCameraCommand>(&set, id, DC_UpdateCameraCommand::kName, d, SceneId());
        }
        DC_ElementChangeData d;
        d.name = &name;
        return std::make_unique<DC_UpdateElementCommand>(&set, id, DC_UpdateElementCommand::kName, d, SceneId());
    };
    struct Case {
        int32_t kind;
        int32_t id;
        const char* name;
        bool message;
    };
    // The peg is refused "camera" although the camera is named "Camera", so taken names match
    // regardless of case. A level's own unchanged name is refused without a message.
    const Case refused[] = {
        {kAS_PegKind, pegId, "camera", true},       {kAS_CameraKind, cameraId, "PENCIL", true},
        {kAS_VectorKind, elementId, "Peg", true},   {kAS_PegKind, pegId, "Peg", false},
        {kAS_CameraKind, cameraId, "Camera", false}, {kAS_VectorKind, elementId, "Ink", false},
    };
    // One earlier step, so an undo count of 1 shows that no refused rename was added.
    RecordEarlierEdit();
    // Saved scene bytes from before any rename, compared after each refusal.
    const Bytes before = Saved();
    for (const Case& c : refused) {
        // Cleared for each case, so the message count belongs to that case alone.
        alerts.messages.clear();
        std::unique_ptr<UT_Command> command = rename(c.kind, c.id, c.name);
        EXPECT_FALSE(History().Execute(*command, "Rename")) << c.name;
        EXPECT_EQ(alerts.messages.size(), c.message ? 1u : 0u) << c.name;
        EXPECT_EQ(History().GetUndoCount(), 1u) << c.name;
        EXPECT_EQ(Saved(), before) << c.name;
        // Run without the history's check, it still changes nothing.
        EXPECT_EQ(command->Execute(), nullptr);
    }
    // A change of case to a level's own name is accepted, so three renames plus the earlier edit
    // make four steps. Alerts are not cleared here; they start empty because the last refused case
    // raises none.
    for (const Case& c : {Case{kAS_PegKind, pegId, "PEG", false}, Case{kAS_CameraKind, cameraId, "camera", false},
                          Case{kAS_VectorKind, elementId, "ink", false}}) {
        std::unique_ptr<UT_Command> command = rename(c.kind, c.id, c.name);
        ASSERT_TRUE(History().Execute(*command, "Rename")) << c.name;
        EXPECT_EQ(set.GetCurrentScene()->FindLevel(c.id)->GetName(), UT_String(c.name));
    }
    EXPECT_EQ(History().GetUndoCount(), 4u);
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(LevelUpdateRules, AddingAPointCountsFromThePegStartAndTheInverseRemovesIt)
{
    peg->SetStartFrame(10);
    CCatmullPoint point(false, false, 0.5, 0, 0);
    // With start frame 10, a point added at frame 12 gets time 2, counted from the peg's start,
    // and is locked in time.
    DC_AddSplinePointCommand add(&set, peg->GetLevelId(), point, 12, 1, SceneId());
    Run(add);
    const C3DFunctionPoint* added = Shared().GetPath()->GetPoint(add.GetInsertedIndex());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetTime(), 2.0);
    EXPECT_TRUE(added->IsLockedInTime());
    const size_t count = Shared().GetPath()->GetPoints().size();
    // Undo removes the added point, leaving one fewer than after the add.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shared().GetPath()->GetPoints().size(), count - 1);
    // The ends of a path stay.
    DC_DeleteSplinePointCommand first(&set, peg->GetLevelId(), 0, SceneId());
    // Deleting point 0 still runs as a step but leaves the point count unchanged.
    Run(first);
    EXPECT_EQ(Shared().GetPath()->GetPoints().size(), count - 1);
}

TEST_F(LevelUpdateRules, LockingInTimeFloorsTheFrameAndUndoKeepsIt)
{
    C3DFunctionPoint* point = Shared().GetPath()->GetPoint(1);
    point->SetTime(4.7);
    point->SetLockedInTime(false);
    DC_SplinePointData d;
    d.index = 1;
    // Point 1 starts at 4.7 and unlocked; the lock command floors its time to 4.0.
    d.frame = 4.7;
    d.lock = 1;
    DC_UpdateSplinePointCommand lock(&set, peg->GetLevelId(), DC_UpdateSplinePointCommand::kLockInTime, 0, &d,
                                     SceneId());
    Run(lock);
    EXPECT_EQ(point->GetTime(), 4.0);
    EXPECT_TRUE(point->IsLockedInTime());
    // Undo clears the lock but leaves the time at 4.0, so the inverse restores only the lock.
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(point->IsLockedInTime());
    EXPECT_EQ(point->GetTime(), 4.0);
}

} // namespace
