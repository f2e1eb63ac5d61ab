// Gestures of the scale, rotate and control-point tools through the tool
// manager on the seeded scene, picked through the scene view's off-screen
// pass: each gesture is one undoable step that gives back the document's
// bytes.
#include "support/SceneViewTestScene.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/C3DFunctionPoint.h"
#include "Events/NSEventModifiers.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_StandardSceneToolFactory.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pickables/SP_PickableHandle.h"
#include "Interactive/DC_InteractiveRotateCommand.h"
#include "Tools/SP_CanvasControlPointTool.h"
#include "Tools/SP_CanvasRotateTool.h"
#include "Tools/SP_CanvasScaleTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The real tools, installed before the scene view makes the manager.
struct SceneToolGestureTestsFactory {
    // The factory must be installed before the scene view makes the tool manager, which is why
    // this member comes first in the fixture; the destructor clears it again so no later test sees
    // a factory that has gone away.
    SceneToolGestureTestsFactory() { SP_SetSceneToolFactory(&factory); }
    ~SceneToolGestureTestsFactory() { SP_SetSceneToolFactory(nullptr); }
    SP_StandardSceneToolFactory factory;
};

// Records the kind of every settings update in the order they arrive, so a test can check which
// update came first.
class SceneToolGestureTestsFrames : public SPO_SettingsObserverInterface {
public:
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override { kinds.push_back(data.kind); }
    std::vector<int32_t> kinds;
};

class SceneToolGestureTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Modifiers set by an earlier test stay on the current event until cleared, so each test
        // starts with none.
        NSEventRef_clearCurrentEvent();
        if (!scene.attached)
            GTEST_SKIP() << "no off-screen OpenGL here";
        manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
        ASSERT_NE(manager, nullptr);
        // Mouse events go to the manager's current view, so it must be this scene's view before
        // any gesture is sent.
        manager->SetCurrentView(scene.view);
        // The selection manager is one shared instance, so it is pointed at this test's seeded set
        // each time.
        selection.SetScene(&scene.seeded.set);
    }
    void TearDown() override
    {
        NSEventRef_clearCurrentEvent();
        // Clearing the shared selection keeps a selected element or path point from carrying into
        // the next test.
        selection.ClearSelection();
    }
    // Sends a single pointer event: one point, full pressure and a count of 1.
    void Mouse(int32_t kind, POINT point)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kind, 0, &point, &pressure, 1, nullptr);
    }
    void Click(POINT at)
    {
        Mouse(SP_ScenePlanningToolManagerImp::kButtonDown, at);
        Mouse(SP_ScenePlanningToolManagerImp::kButtonUp, at);
    }
    // One drag event at the midpoint comes before the one at the end, so the tool sees an
    // intermediate move; a drag from (100,100) to (200,300) sends (150,200) and then (200,300).
    void Drag(POINT from, POINT to)
    {
        Mouse(SP_ScenePlanningToolManagerImp::kButtonDown, from);
        Mouse(SP_ScenePlanningToolManagerImp::kDrag, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        Mouse(SP_ScenePlanningToolManagerImp::kDrag, to);
        Mouse(SP_ScenePlanningToolManagerImp::kButtonUp, to);
    }
    // Maps a local point through the placement and then to the device, rounding each coordinate to
    // the nearest pixel.
    POINT Device(const UT_Matrix4& placement, const UT_Vector3& local)
    {
        const UT_Vector3 d = scene.view->GetGraphicOps()->TransformToDevice(placement.TransformPoint(local));
        return POINT{int32_t(std::lround(d.x)), int32_t(std::lround(d.y))};
    }
    // Accepts only points at least 3 pixels in from every edge of the 640 by 480 view; the (-1,-1)
    // that PathAt returns on failure is always rejected.
    static bool Inside(POINT p) { return p.x > 2 && p.y > 2 && p.x < 638 && p.y < 478; }
    // Where the peg's path shows the frame value (from its drawn samples).
    POINT PathAt(AS_PegLevelObj* peg, double frame)
    {
        // The path is discretized at 40 and the first pair of drawn samples whose times hold the
        // frame is used, with linear interpolation between them; samples at times 1 and 2 give t =
        // 0.4 for frame 1.4. Pairs with equal times are skipped so the division never uses a zero
        // span.
        CCatmullCurve* path = peg->GetSharedData()->GetPath();
        path->Discretize(40.0);
        const auto& samples = path->GetDiscretizedCurve().GetPoints();
        for (size_t i = 1; i < samples.size(); ++i) {
            const double fa = samples[i - 1].GetTime(), fb = samples[i].GetTime();
            if (frame < fa || frame > fb || fb == fa)
                continue;
            const double t = (frame - fa) / (fb - fa);
            const UT_Vector3 a(samples[i - 1].GetX(), samples[i - 1].GetY(), samples[i - 1].GetZ());
            const UT_Vector3 b(samples[i].GetX(), samples[i].GetY(), samples[i].GetZ());
            return Device(PegMatrix(peg), a + (b - a) * t);
        }
        return POINT{-1, -1};
    }
    static UT_Matrix4 PegMatrix(AS_PegLevelObj* peg)
    {
        // The peg's own offset is applied first and the parent matrix at frame 0 after it.
        return UT_Matrix4::Translation(UT_Vector3(peg->GetOffsetEW(), peg->GetOffsetNS(), peg->GetOffsetFB())) *
               AS_PegLevelObj::GetParentMatrix(0, peg);
    }
    UT_UndoRedoManager& History() { return *scene.seeded.set.GetCommandHistory(); }
    // Times come back in the path's point order, so index k is the k-th key.
    std::vector<double> KeyTimes(AS_PegLevelObj* peg)
    {
        std::vector<double> times;
        for (const C3DFunctionPoint* p : peg->GetSharedData()->GetPath()->GetPoints())
            times.push_back(p->GetTime());
        return times;
    }

    // Declared before the scene so the tool factory is in place when the scene's view is built.
    SceneToolGestureTestsFactory factory;
    SceneViewTestScene scene{CSceneView::kCameraView, RECT{0, 0, 640, 480}};
    SP_ScenePlanningToolManagerImp* manager = nullptr;
    SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
};

TEST_F(SceneToolGestureTests, ACornerDragScalesBothWaysInOneStepThatUndoesToTheSameBytes)
{
    SceneLayerElement* element = scene.seeded.free;
    element->SetPositionFB(-3000);
    selection.Select(element);
    manager->SetTool(kSP_ToolScale);
    scene.Draw();
    SP_CanvasScaleTool::Frame f;
    // The scale frame is 500 by 500 units before the gesture.
    ASSERT_TRUE(SP_CanvasScaleTool::ComputeFrame(element, 0, f));
    EXPECT_EQ(f.x1 - f.x0, 500);
    EXPECT_EQ(f.y1 - f.y0, 500);
    const UT_Matrix4 t = SP_CanvasScaleTool::LevelMatrix(element, 0, UT_Matrix4::Identity());
    // The far corner of the frame should be picked as handle 2.
    const POINT corner = Device(t, UT_Vector3(f.xFar, f.yFar, 0));
    const POINT pivot = Device(t, UT_Vector3(f.pivot.GetX(), f.pivot.GetY(), 0));
    ASSERT_TRUE(Inside(corner)) << corner.x << ", " << corner.y;
    auto* handle = dynamic_cast<SP_PickableHandle*>(scene.view->PickAt(corner, 1));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetHandleIndex(), 2);

    // The whole document is saved so the undo check compares every byte, not only the two scales.
    const Bytes before = SavedBytes(scene.seeded.set);
    // Halfway to the pivot: both scales about a half.
    Drag(corner, POINT{(corner.x + pivot.x) / 2, (corner.y + pivot.y) / 2});
    EXPECT_NEAR(element->GetScaleEW(), 0.5, 0.08);
    EXPECT_NEAR(element->GetScaleNS(), 0.5, 0.08);
    // The button-down, both drags and the button-up must add up to exactly one undo step.
    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SavedBytes(scene.seeded.set), before);
}

// The rotation handle dragged a quarter turn about the centre turns the
// element a quarter turn.
TEST_F(SceneToolGestureTests, AHandleDragTurnsTheElementInOneStepThatUndoesToTheSameBytes)
{
    SceneLayerElement* element = scene.seeded.free;
    element->SetPositionFB(-3000);
    selection.Select(element);
    manager->SetTool(kSP_ToolRotate);
    scene.Draw();
    auto* tool = dynamic_cast<SP_CanvasRotateTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetCommand(), nullptr);
    CGraphicOps& ops = *scene.view->GetGraphicOps();
    // The handle and pivot points come from the tool's command and are mapped to device pixels the
    // same way Device does.
    const UT_Vector3 h = ops.TransformToDevice(tool->GetCommand()->GetHandlePoint());
    const UT_Vector3 c = ops.TransformToDevice(tool->GetCommand()->GetPivotPoint());
    const POINT handle{int32_t(std::lround(h.x)), int32_t(std::lround(h.y))};
    const POINT centre{int32_t(std::lround(c.x)), int32_t(std::lround(c.y))};
    ASSERT_TRUE(Inside(handle));
    auto* picked = dynamic_cast<SP_PickableHandle*>(scene.view->PickAt(handle, 1));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetHandleIndex(), 1);
    const double angle = element->GetAngle();
    const Bytes before = SavedBytes(scene.seeded.set);
    // Turns the handle's offset from the centre by a quarter turn: (dx, dy) becomes (-dy, dx), so
    // a handle 40 pixels right of the centre is dragged to 40 pixels below it.
    Drag(handle, POINT{centre.x - (handle.y - centre.y), centre.y + (handle.x - centre.x)});
    // The absolute difference lets a turn of either sign pass, within 3 degrees.
    EXPECT_NEAR(std::abs(element->GetAngle() - angle), 90.0, 3.0);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SavedBytes(scene.seeded.set), before);
}

// A drag on the element's body turns it about the gadget's centre by the
// angle the pointer swept: the body point under the button-down ends under
// the button-up, also for an element turned by less than 10 degrees.
TEST_F(SceneToolGestureTests, ABodyDragTurnsTheElementAboutTheCentreInOneStep)
{
    SceneLayerElement* element = scene.seeded.free;
    element->SetPositionFB(-3000);
    selection.Select(element);
    manager->SetTool(kSP_ToolRotate);
    scene.Draw();
    auto* tool = dynamic_cast<SP_CanvasRotateTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetCommand(), nullptr);
    CGraphicOps& ops = *scene.view->GetGraphicOps();
    const UT_Vector3 c = ops.TransformToDevice(tool->GetCommand()->GetPivotPoint());
    const RECT& r = element->rect;
    // A point one fifth across and one third down lies off the centre, so the angle swept about
    // the centre is well defined.
    const UT_Vector3 local(r.left + (r.right - r.left) / 5.0, r.top + (r.bottom - r.top) / 3.0, 0.0);
    const POINT down = scene.DeviceOf(element, local);
    ASSERT_TRUE(Inside(down));
    auto* body = dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(down, 1));
    ASSERT_NE(body, nullptr);
    // The pick has to land on the element's body, not on a handle, for this to be a body drag.
    ASSERT_EQ(body->GetLevel(), element);
    // A quarter turn of the pointer about the centre.
    const double vx = down.x - c.x, vy = down.y - c.y;
    // The same quarter turn as in the handle test, done in floating point before rounding.
    const POINT up{int32_t(std::lround(c.x - vy)), int32_t(std::lround(c.y + vx))};
    ASSERT_TRUE(Inside(up));
    const double angle = element->GetAngle();
    const C3DPoint pivot = element->GetRotationPivot();
    const Bytes before = SavedBytes(scene.seeded.set);

    Drag(down, up);
    EXPECT_NEAR(std::abs(element->GetAngle() - angle), 90.0, 2.0);
    // The rotation pivot must stay exactly where it was; only the angle changes.
    EXPECT_EQ(element->GetRotationPivot().GetX(), pivot.GetX());
    EXPECT_EQ(element->GetRotationPivot().GetY(), pivot.GetY());
    scene.Draw();
    // After a redraw, the same body point should sit within 3 pixels of where the button came up.
    const POINT now = scene.DeviceOf(element, local);
    EXPECT_NEAR(now.x, up.x, 3);
    EXPECT_NEAR(now.y, up.y, 3);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_STREQ(History().GetUndoTitle().c_str(), "Rotate Drawing");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SavedBytes(scene.seeded.set), before);
}

// Where the path crosses itself on the screen, a click takes the part of
// the path nearer the viewer, whichever of the two is drawn last.
TEST_F(SceneToolGestureTests, AClickWhereThePathCrossesItselfTakesThePartNearerTheViewer)
{
    AS_PegLevelObj* peg = scene.seeded.pegA;
    scene.seeded.settings.SetShowFrames(0);
    // No repeat, so the path is drawn once and shows only the four keys set below.
    peg->SetRepeat(0);
    CCatmullCurve* path = peg->GetSharedData()->GetPath();
    // The key that starts the nearer diagonal: the first, then the third.
    for (const size_t from : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(from);
        // Two diagonals of an X, the first and the last span, one in front
        // of the other; the middle span joins them off the crossing.
        const double z0 = from == 0 ? 150.0 : -250.0, z1 = from == 0 ? -250.0 : 150.0;
        const C3DPoint keys[] = {C3DPoint(-150, -110, z0), C3DPoint(150, 110, z0), C3DPoint(150, -110, z1),
                                 C3DPoint(-150, 110, z1)};
        // Trims the path to its two end keys, keeping their times as first and last.
        while (path->GetPoints().size() > 2)
            path->RemovePoint(path->GetPoints()[1]->GetIndex());
        const double first = path->GetPoints()[0]->GetTime(), last = path->GetPoints()[1]->GetTime();
        ASSERT_GE(last - first, 3.0);
        // The end keys take the first and fourth corners (keys[0] and keys[3]) and keep their
        // times.
        for (int16_t k = 0; k < 2; ++k) {
            double time = path->GetPoints()[size_t(k)]->GetTime();
            path->MovePoint(path->GetPoints()[size_t(k)]->GetIndex(), keys[k * 3], time);
        }
        for (int32_t k = 1; k < 3; ++k) {
            int16_t index = 0;
            // The two inner keys go at thirds of the time range, so first 0 and last 6 put them at
            // 2 and 4, and all three spans last the same time.
            path->AddPoint(keys[k], first + (last - first) * k / 3.0, index, false);
        }
        path->RenumberPoints();
        const std::vector<double> times = KeyTimes(peg);
        ASSERT_EQ(times.size(), 4u);
        selection.Select(peg);
        manager->SetTool(kSP_ToolControlPoint);
        scene.Draw();
        // The crossing on the screen: the closest pair of samples of the two
        // diagonals.
        double best = 1e9;
        POINT at{-1, -1};
        // One span length serves both diagonals because the thirds are equal.
        const double span = times[1] - times[0];
        std::vector<POINT> firstSpan, lastSpan;
        // Samples from 0.1 to 0.9 of each span in steps of 0.005, about 161 points each, keep
        // clear of the corners where the spans meet the middle span.
        for (double t = 0.1; t <= 0.9; t += 0.005) {
            firstSpan.push_back(PathAt(peg, times[0] + t * span));
            lastSpan.push_back(PathAt(peg, times[2] + t * span));
        }
        for (const POINT& a : firstSpan)
            for (const POINT& b : lastSpan) {
                const double d = std::hypot(a.x - b.x, a.y - b.y);
                if (d < best)
                    best = d, at = POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
            }
        // The two diagonals must come within 1.5 pixels of each other on screen, or there is no
        // crossing to click.
        ASSERT_LE(best, 1.5);
        ASSERT_TRUE(Inside(at));
        NSEventRef_setCurrentEventModifiers(kNSHostShift);
        Click(at);
        NSEventRef_clearCurrentEvent();
        const std::vector<double> after = KeyTimes(peg);
        ASSERT_EQ(after.size(), 5u);
        // The new key sits at index from + 1 and must fall inside the nearer diagonal's span.
        const double inserted = after[from + 1];
        EXPECT_GT(inserted, times[from]);
        EXPECT_LT(inserted, times[from + 1]);
        selection.ClearSelection();
    }
}

TEST_F(SceneToolGestureTests, OptionClicksInsertKeysAtTheNearestFrameShiftClicksAtTheExactFrame)
{
    AS_PegLevelObj* peg = scene.seeded.pegA;
    // Frame ticks would take the clicks between whole frames.
    scene.seeded.settings.SetShowFrames(0);
    selection.Select(peg);
    manager->SetTool(kSP_ToolControlPoint);
    scene.Draw();
    const std::vector<double> keys = KeyTimes(peg);
    ASSERT_GE(keys.size(), 2u);
    // Without a gap of at least 3 frames, the clicks at 1.4, 1.6, 2.4 and 2.7 would not all fall
    // inside the first span.
    ASSERT_GE(keys[1] - keys[0], 3.0) << "the first span must hold fractional frames away from its keys";
    const double base = keys[0];
    const Bytes before = SavedBytes(scene.seeded.set);

    // With Alt held, a click inserts a key at the nearest whole frame: 1.4 gives frame 1.
    NSEventRef_setCurrentEventModifiers(kNSHostAlt);
    const POINT at14 = PathAt(peg, base + 1.4);
    ASSERT_TRUE(Inside(at14));
    Click(at14);
    std::vector<double> after = KeyTimes(peg);
    ASSERT_EQ(after.size(), keys.size() + 1);
    EXPECT_EQ(after[1], base + 1.0);
    // A key made at a whole frame is locked in time and becomes the selected path point.
    EXPECT_TRUE(peg->GetSharedData()->GetPath()->GetPoint(1)->IsLockedInTime());
    EXPECT_EQ(selection.GetSelectedPathPointIndex(), 1);
    EXPECT_EQ(History().GetUndoCount(), 1u);

    // Still with Alt, 1.6 rounds to 2, which lands after the key at 1, at index 2.
    Click(PathAt(peg, base + 1.6));
    after = KeyTimes(peg);
    ASSERT_EQ(after.size(), keys.size() + 2);
    EXPECT_EQ(after[2], base + 2.0);
    // 2.4 rounds to 2, which has a key now: nothing more.
    scene.Draw();
    Click(PathAt(peg, base + 2.4));
    EXPECT_EQ(KeyTimes(peg).size(), keys.size() + 2);

    // With Shift held, the key goes at the clicked frame itself; the 0.1 tolerance allows for the
    // click being rounded to a pixel.
    NSEventRef_setCurrentEventModifiers(kNSHostShift);
    scene.Draw();
    Click(PathAt(peg, base + 2.7));
    after = KeyTimes(peg);
    ASSERT_EQ(after.size(), keys.size() + 3);
    EXPECT_NEAR(after[3], base + 2.7, 0.1);
    EXPECT_NE(after[3], std::round(after[3]));
    // A key inserted at a fractional frame is not locked in time.
    EXPECT_FALSE(peg->GetSharedData()->GetPath()->GetPoint(3)->IsLockedInTime());

    // Each of the three clicks that added a key is its own undo step; the refused click added
    // none.
    EXPECT_EQ(History().GetUndoCount(), 3u);
    while (History().Undo()) {
    }
    EXPECT_EQ(SavedBytes(scene.seeded.set), before);
}

TEST_F(SceneToolGestureTests, DeletingAnInnerPointSelectsTheNearerNeighbourEndsAreRefusedButUsed)
{
    AS_PegLevelObj* peg = scene.seeded.pegA;
    C3DFunction* path = peg->GetSharedData()->GetPath();
    // Keys at 0, 1, 3 and the path's own: the point at 1 is nearer to 0.
    for (double frame : {1.0, 3.0}) {
        int16_t index = -1;
        // The inserted keys take the peg's current path positions at those frames, so the path's
        // shape does not change.
        path->AddPoint(peg->GetPathPositionAt(frame), frame, index, true);
    }
    manager->SetTool(kSP_ToolControlPoint);
    const std::vector<double> keys = KeyTimes(peg);
    ASSERT_GE(keys.size(), 4u);
    ASSERT_EQ(keys[1], 1.0);

    selection.SelectPathPoint(peg, 1);
    // Removing the inner key at frame 1 selects index 0: its neighbour at frame 0 is 1 frame away,
    // against 2 frames to the key at 3.
    EXPECT_FALSE(manager->OnKeyDown(51, 1, 0));
    EXPECT_EQ(KeyTimes(peg).size(), keys.size() - 1);
    EXPECT_EQ(selection.GetSelectedPathPointIndex(), 0);
    EXPECT_STREQ(History().GetUndoTitle().c_str(), "Remove Point");

    // The two ends after the removal: index 0 and the new last index, one less than before.
    for (int32_t end : {0, int32_t(keys.size()) - 2}) {
        selection.SelectPathPoint(peg, end);
        EXPECT_FALSE(manager->OnKeyDown(117, 1, 0)) << end;
        // The key count is unchanged, so neither end was removed.
        EXPECT_EQ(KeyTimes(peg).size(), keys.size() - 1) << end;
    }
    // Refused deletions add no undo steps; only the one removal is recorded.
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(SceneToolGestureTests, ShiftClickOnAKeyPointMovesTheCurrentFrameAndTellsTheObservers)
{
    AS_PegLevelObj* peg = scene.seeded.pegA;
    C3DFunction* path = peg->GetSharedData()->GetPath();
    int16_t index = -1;
    // A key at frame 2, locked in time, with the shift-click below aimed at its own position.
    path->AddPoint(peg->GetPathPositionAt(2.0), 2.0, index, true);
    path->GetPoint(index)->SetLockedInTime(true);
    SceneToolGestureTestsFrames frames;
    // The observer is attached only around the click, so it records just the updates that the
    // click causes.
    scene.seeded.settings.AddObserver(&frames);
    selection.Select(peg);
    manager->SetTool(kSP_ToolControlPoint);
    scene.Draw();
    const C3DFunctionPoint* key = path->GetPoint(index);
    const POINT at = Device(PegMatrix(peg), UT_Vector3(key->GetX(), key->GetY(), key->GetZ()));
    ASSERT_TRUE(Inside(at));
    NSEventRef_setCurrentEventModifiers(kNSHostShift);
    Click(at);
    scene.seeded.settings.RemoveObserver(&frames);
    EXPECT_EQ(selection.GetSelectedPathPointIndex(), index);
    // Shift-clicking the key both selects it and moves the current frame to the key's frame.
    EXPECT_EQ(scene.seeded.settings.GetCurrentFrame(), 2);
    ASSERT_FALSE(frames.kinds.empty());
    // The first update the observers receive is the current-frame update.
    EXPECT_EQ(frames.kinds.front(), SPO_SettingsUpdateData::kCurrentFrame);
}

} // namespace
