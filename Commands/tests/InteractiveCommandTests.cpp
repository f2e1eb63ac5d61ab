/*
 * Checks interactive drag commands on the fixture's element `b`, peg, child `a` and camera. Each
 * `DragCase` names a helper that builds a command, begins tracking and moves it, then returns it
 * still tracking. `BecomesOneUndoableStep` ends the drag and checks the change records, the single
 * history entry with its title, and the saved bytes through two undo and redo rounds. The
 * `InteractiveRules` tests call single rules directly: angle snapping, arc segments and
 * arrowheads, handle pull-out, the pivot for a body drag, angle wrapping, picking indices, camera
 * depth, zoom undo, ghost bounds and a child drag outside the peg's frames. Helpers that build a
 * command with `new` hand it to a `unique_ptr` through `IDOwn`.
 */
#include "support/InteractiveTestSupport.h"

#include "Interactive/DC_InteractiveRotateElementCommand.h"
#include "Interactive/DC_InteractiveRotatePegCommand.h"
#include "Interactive/DC_InteractiveScaleElementCommand.h"
#include "Interactive/DC_InteractiveScalePegCommand.h"
#include "Interactive/DC_InteractiveSelectCameraCommand.h"
#include "Interactive/DC_InteractiveSelectElementCommand.h"
#include "Interactive/DC_InteractiveSelectPegCommand.h"
#include "Interactive/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "Interactive/DC_InteractiveSelectSplinePointCommand.h"
#include "Pickables/SP_PickableHandle.h"

#include <functional>
#include <memory>

namespace {

// Starts a drag and moves it; the test ends it.
using IDStartDrag = std::function<std::unique_ptr<DC_InteractiveCommand>(InteractiveFixture&)>;

// `name` is both the printed parameter and the generated test name. `title` must equal the undo
// title after the drag ends. `code` is the reason every change record must carry.
struct DragCase {
    const char* name;
    const char* title;
    int32_t code;
    IDStartDrag start;
    // The document as it is before the drag, when the fixture's is not.
    std::function<void(InteractiveFixture&)> prepare;
};

// Found by googletest through argument-dependent lookup, so a failing case prints its name instead
// of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class InteractiveDrag : public InteractiveFixture, public ::testing::WithParamInterface<DragCase> {};

// A scripted drag shows the change live (one record per step, with the
// command's change code), leaves exactly one history entry under its title
// that reproduces what the drag showed, and undo and redo restore the stored
// document exactly.
TEST_P(InteractiveDrag, BecomesOneUndoableStep)
{
    // Runs before the snapshot, so the state it sets up is part of `before` and must come back on
    // undo.
    if (GetParam().prepare)
        GetParam().prepare(*this);
    const Bytes before = Saved();
    const size_t steps = History().GetUndoCount();
    // Cleared so that only records made by this drag are checked below.
    changes.records.clear();
    std::unique_ptr<DC_InteractiveCommand> command = GetParam().start(*this);
    ASSERT_TRUE(command->IsTracking());
    // Taken while the command is still tracking, so it shows what the live drag displayed before
    // anything was committed.
    const Bytes dragged = Saved();
    ASSERT_NE(dragged, before) << "the drag showed nothing";
    ASSERT_FALSE(changes.records.empty());
    for (const auto& record : changes.records) {
        EXPECT_EQ(record.reason, GetParam().code);
        // Every record, not just the first, must carry the case's code and kind 4.
        EXPECT_EQ(record.kind, 4);
    }
    // Ending must add exactly one history entry and leave the saved bytes equal to what the drag
    // showed. The final state must not differ from the live one.
    command->EndTracking(context);
    EXPECT_FALSE(command->IsTracking());
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(std::string(History().GetUndoTitle().c_str()), GetParam().title);
    EXPECT_EQ(Saved(), dragged) << "first difference at " << FirstDifference(Saved(), dragged);
    // A second round proves a redone step can itself be undone and redone to the same bytes.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        ASSERT_EQ(Saved(), before) << "undo, first difference at " << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        ASSERT_EQ(Saved(), dragged) << "redo, first difference at " << FirstDifference(Saved(), dragged);
    }
}

// Takes ownership of a command allocated with `new` and returns it as the base type, so it is
// deleted when the test's pointer goes.
template <class Command> std::unique_ptr<DC_InteractiveCommand> IDOwn(Command* command)
{
    return std::unique_ptr<DC_InteractiveCommand>(command);
}

// Picks the handle and begins tracking, then moves in two steps, 1.5 then 2.0. Handle 3 only sets
// the pivot to (3, 4), at both steps. Handle 0 changes the first scale and keeps the current EW
// value. Handle 1 keeps the current NS value and sets the second to -s. Handle 2 sets both, ending
// at (2.0, -2.0).
std::unique_ptr<DC_InteractiveCommand> IDScaleElement(InteractiveFixture& f, int32_t handle)
{
    auto* command = new DC_InteractiveScaleElementCommand(&f.settings, f.b);
    command->SetPickedPart(handle);
    command->BeginTracking(&f.set, f.b);
    const float pivot[2] = {3, 4};
    // The tool moves only the scale of the handle.
    for (double s : {1.5, 2.0}) {
        if (handle == 3)
            command->SetPivot(pivot, 0);
        else
            command->SetScale(handle == 1 ? f.b->GetScaleNS() : s, handle == 0 ? f.b->GetScaleEW() : -s, 0);
    }
    return IDOwn(command);
}

// One step only. Handle 3 moves the pivot to (5, 6); any other handle scales to 2.5 and 0.5.
std::unique_ptr<DC_InteractiveCommand> IDScalePeg(InteractiveFixture& f, int32_t handle)
{
    auto* command = new DC_InteractiveScalePegCommand(&f.settings, f.peg);
    command->SetHandleIndex(handle);
    command->BeginTracking(&f.set, f.peg);
    const float pivot[2] = {5, 6};
    if (handle == 3)
        command->MovePivotTo(pivot, 2);
    else
        command->ScaleTo(2.5, 0.5, 2);
    return IDOwn(command);
}

// Marks `b` as selected, draws, picks the handle with no target and begins tracking. It then
// tracks to two mouse points around the pivot, straight above it and then up and to the left,
// drawing between them.
std::unique_ptr<DC_InteractiveCommand> IDRotateElement(InteractiveFixture& f, int32_t handle)
{
    f.selected = f.b;
    auto* command = new DC_InteractiveRotateElementCommand(&f.settings);
    EXPECT_TRUE(command->SetLevel(f.b));
    command->Draw(f.ops);
    command->SetPickedPart(handle);
    command->SetTarget(nullptr);
    command->BeginTracking(&f.set, f.b);
    const UT_Vector3 pivot = command->GetPivot(f.ops);
    command->Track(f.ops, pivot + UT_Vector3(0, 40, 0), false);
    command->Draw(f.ops);
    command->Track(f.ops, pivot + UT_Vector3(-30, 30, 0), false);
    return IDOwn(command);
}

// Dragging the turned body shifts the pivot so that the body follows the
// mouse: the element's placement moves by the drag.
std::unique_ptr<DC_InteractiveCommand> IDDragBody(InteractiveFixture& f)
{
    f.selected = f.b;
    auto* command = new DC_InteractiveRotateElementCommand(&f.settings);
    command->SetLevel(f.b);
    command->Draw(f.ops);
    command->SetPickedPart(-1);
    EXPECT_TRUE(command->SetTarget(f.b));
    EXPECT_FALSE(command->SetTarget(f.a));
    command->SetMouseDown(100, 100);
    command->BeginTracking(&f.set, f.b);
    // The world point under the device position (100, 100), at the device depth of the world
    // origin, matches the mouse-down set above.
    const UT_Vector3 down = f.ops.TransformToWorld(UT_Vector3(100, 100, f.ops.TransformToDevice(UT_Vector3()).z));
    const UT_Vector3 origin = f.b->GetTransform().TransformPoint(UT_Vector3(1, 1, 0));
    const UT_Vector3 drag(6, -4, 0);
    command->Track(f.ops, down + drag, false);
    // The element's image of (1, 1, 0) must move by (6, -4) within 1e-3, even though the prepare
    // step turned the element by 40 degrees.
    const UT_Vector3 moved = f.b->GetTransform().TransformPoint(UT_Vector3(1, 1, 0));
    EXPECT_NEAR(moved.x - origin.x, drag.x, 1e-3);
    EXPECT_NEAR(moved.y - origin.y, drag.y, 1e-3);
    return IDOwn(command);
}

// Same sequence as the element rotation, but on the selected peg. It uses `AcceptsLevel`,
// `GetCentre` and `RotateTo`, with no picked level.
std::unique_ptr<DC_InteractiveCommand> IDRotatePeg(InteractiveFixture& f, int32_t handle)
{
    f.selected = f.peg;
    auto* command = new DC_InteractiveRotatePegCommand(&f.settings);
    EXPECT_TRUE(command->AcceptsLevel(f.peg));
    command->Draw(f.ops);
    command->SetHandleIndex(handle);
    command->SetPickedLevel(nullptr);
    command->BeginTracking(&f.set, f.peg);
    command->Draw(f.ops);
    const UT_Vector3 pivot = command->GetCentre(f.ops);
    command->RotateTo(f.ops, pivot + UT_Vector3(0, 40, 0), false);
    command->Draw(f.ops);
    command->RotateTo(f.ops, pivot + UT_Vector3(-30, 30, 0), false);
    return IDOwn(command);
}

// Begins from the command's own start position, moves by (5, -3), then tracks to (12, -7, +1).
// This exercises both `MoveTo` and `TrackTo`, including a depth change.
std::unique_ptr<DC_InteractiveCommand> IDSelect(InteractiveFixture& f, DC_InteractiveSelectCommand* command,
                                              AS_DopeSheetLevelObj* level)
{
    command->BeginTracking(&f.set, level);
    const C3DPoint start = command->GetStartPosition();
    command->MoveTo(C3DPoint(start.GetX() + 5, start.GetY() - 3, start.GetZ()));
    command->TrackTo(C3DPoint(start.GetX() + 12, start.GetY() - 7, start.GetZ() + 1));
    return IDOwn(command);
}

// Handle 0 is the zoom part. The zoom is set to 45 first, but the field of view ends at 60, the
// value `ZoomDragUndoBringsBackTheFieldOfViewOrTheCurve` checks after ending.
std::unique_ptr<DC_InteractiveCommand> IDZoom(InteractiveFixture& f)
{
    auto* command = new DC_InteractiveSelectCameraCommand(&f.settings);
    command->SetHandleIndex(0);
    command->BeginTracking(&f.set, f.camera);
    command->SetZoom(45);
    command->SetFieldOfView(60);
    return IDOwn(command);
}

// The second lambda of a case, where present, is `prepare`. It changes the document before the
// snapshot, so undo must restore that changed state.
const DragCase IDkDragCases[] = {
    {"ElementVerticalScale", "DrawingScale", 26, [](auto& f) { return IDScaleElement(f, 0); }},
    {"ElementHorizontalScale", "DrawingScale", 26, [](auto& f) { return IDScaleElement(f, 1); }},
    {"ElementBothScales", "DrawingScale", 26, [](auto& f) { return IDScaleElement(f, 2); }},
    {"ElementScalingPivot", "DrawingMoveScalingPivot", 26, [](auto& f) { return IDScaleElement(f, 3); }},
    {"PegScale", "Scale Peg", 27, [](auto& f) { return IDScalePeg(f, 2); }},
    {"PegScalingPivot", "DrawingMoveScalingPivot", 27, [](auto& f) { return IDScalePeg(f, 3); }},
    {"ElementRotation", "Rotate Drawing", 26, [](auto& f) { return IDRotateElement(f, 1); }},
    {"ElementRotationPivot", "Move Rotation Pivot", 26, [](auto& f) { return IDRotateElement(f, 0); }},
    {"ElementBodyDrag", "Move Rotation Pivot", 26, [](auto& f) { return IDDragBody(f); },
     [](auto& f) { f.b->SetAngle(40); }},
    {"PegRotation", "Rotate Peg", 27, [](auto& f) { return IDRotatePeg(f, 1); }},
    {"PegPivot", "Move Pivot Point", 27, [](auto& f) { return IDRotatePeg(f, 0); }},
    {"MoveElement", "DrawingMove", 26,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectElementCommand(&f.settings), f.b); }},
    {"MovePeg", "Move Peg", 27,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectPegCommand(&f.settings, 0, nullptr), f.peg); }},
    // The ghost is kept within the child's bounds.
    {"MovePegGhostOfAChild", "Move Peg Ghost", 27,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectPegCommand(&f.settings, 0, f.a), f.peg); },
     [](auto& f) { f.a->SetAuxiliaryPoint(C3DPoint(1e4, 2e4, 3)); }},
    // With Alt the child itself moves, and the step gives its position back.
    {"MoveAChildWithAlt", "Move Drawing", 27,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectPegCommand(&f.settings, 1, f.a), f.peg); }},
    // A position no float holds is put back exactly.
    {"MoveCamera", "Move Camera", 28,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectCameraCommand(&f.settings), f.camera); },
     [](auto& f) { f.camera->positionFB = 0.1; }},
    {"MovePegFromAPositionNoFloatHolds", "Move Peg", 27,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectPegCommand(&f.settings, 0, nullptr), f.peg); },
     [](auto& f) { f.peg->SetOffsetNS(0.1); }},
    {"ZoomStatic", "Zoom", 28, [](auto& f) { return IDZoom(f); }},
    {"ZoomAnimated", "Zoom", 28, [](auto& f) { return IDZoom(f); },
     [](auto& f) { f.camera->SetFixedFieldOfView(0); }},
    {"MovePathPoint", "Move Point", 29,
     [](auto& f) {
         // Moves point 1 of the peg's shared motion path, using the peg as the tracked level.
         return IDSelect(f, new DC_InteractiveSelectSplinePointCommand(&f.settings, f.Shared().GetPath()->GetPoint(1)),
                       f.peg);
     }},
    {"MoveAChildWherePathHasNoPoint", "Add Point", 27,
     [](auto& f) { return IDSelect(f, new DC_InteractiveSelectSplinePointByChildCommand(&f.settings), f.a); }},
    {"MoveAChildWherePathHasAPoint", "Move Point", 27,
     [](auto& f) {
         // The frame is set inside `start`, which runs after `before` is saved. The same child
         // drag as the case above therefore meets the path where it has a point.
         f.settings.SetCurrentFrame(6);
         return IDSelect(f, new DC_InteractiveSelectSplinePointByChildCommand(&f.settings), f.a);
     }},
};
// The generator returns each case's `name`, which googletest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drag, InteractiveDrag, ::testing::ValuesIn(IDkDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

class InteractiveRules : public InteractiveFixture {};

// Element select and element scale drags that begin and end without moving leave no history entry.
// A peg scale on part 1 still records one step.
TEST_F(InteractiveRules, ADragThatNeverMovesRecordsOnlyWhereTheValuesAreNotCompared)
{
    DC_InteractiveSelectElementCommand select(&settings);
    select.BeginTracking(&set, b);
    select.EndTracking(context);
    DC_InteractiveScaleElementCommand scale(&settings, b);
    scale.SetPickedPart(0);
    scale.BeginTracking(&set, b);
    scale.EndTracking(context);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    DC_InteractiveScalePegCommand pegScale(&settings, peg);
    pegScale.SetPickedPart(1);
    pegScale.BeginTracking(&set, peg);
    pegScale.EndTracking(context);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(InteractiveRules, ShiftTurnsByMultiplesOfFifteenDegrees)
{
    // Expected snaps. Negative turns do not mirror positive ones: 23 gives 30, but -23 gives -15
    // and -10 gives 0. The exact half, 7.5, gives 0.
    const std::pair<double, double> cases[] = {{20, 15}, {23, 30}, {-10, 0}, {-23, -15}, {7.5, 0}, {45, 45}};
    for (auto [turn, snapped] : cases)
        EXPECT_DOUBLE_EQ(DC_InteractiveRotateCommand::ConstrainAngle(turn), snapped) << turn;
}

TEST_F(InteractiveRules, ArcHasOneSegmentPerTwoDegrees)
{
    // One segment per whole two degrees of the size of the angle: 20 gives 10, -30 gives 15 and
    // 359 gives 179. Under 3 degrees gives 0, and a full turn or more gives -1.
    const std::pair<double, int32_t> cases[] = {{2.9, 0}, {-2.9, 0}, {3, 1}, {20, 10}, {-30, 15},
                                                {359, 179}, {360, -1}, {-400, -1}};
    for (auto [angle, segments] : cases)
        EXPECT_EQ(DC_InteractiveRotateCommand::ArcSegments(angle), segments) << angle;
}

// The gadget's handle is drawn at least 50 pixels from the centre: along its
// direction, or on the centre itself at angle 0 turned by the rotation.
TEST_F(InteractiveRules, HandleCloserThanFiftyPixelsIsPulledOut)
{
    DC_InteractiveRotateCommand gadget(&settings);
    const UT_Vector3 centre(10, 10, 0);
    // Cases are written in device pixels from this point, so the 50-pixel rule is checked on
    // screen rather than in world units.
    const UT_Vector3 device = ops.TransformToDevice(centre);
    // Handles given by their device offset from the centre.
    struct Case {
        double hx, hy;
        double angle;
        double dx, dy;
        bool pulled;
    };
    const Case cases[] = {
        {10, 0, 0, 50, 0, true},
        {0, 0, 0, 50, 0, true},
        {0, 0, 90, 0, 50, true},
        {80, 0, 0, 80, 0, false},
    };
    for (const Case& c : cases) {
        canvas.draws.clear();
        const UT_Vector3 handle = ops.TransformToWorld(UT_Vector3(device.x + c.hx, device.y + c.hy, device.z));
        const UT_Vector3 drawn = ops.TransformToDevice(gadget.DrawGadget(ops, canvas, centre, handle, c.angle));
        // Only the sizes of the offsets are compared. The direction along each axis is not
        // checked.
        EXPECT_NEAR(std::fabs(drawn.x - device.x), std::fabs(c.dx), 1e-3) << c.angle;
        EXPECT_NEAR(std::fabs(drawn.y - device.y), std::fabs(c.dy), 1e-3) << c.angle;
        // The circle is the last thing drawn, dark green when pulled out.
        ASSERT_FALSE(canvas.draws.empty());
        // If the last draw has no colour, 0 is used, which matches neither expected value, so the
        // case fails.
        const uint32_t colour = canvas.draws.back().colors.empty() ? 0 : canvas.draws.back().colors.front();
        EXPECT_EQ(colour & 0xFFFFFF, c.pulled ? 0x004000u : 0x008000u) << c.angle;
    }
}

TEST_F(InteractiveRules, ArcGetsAnArrowheadFromThirteenDegrees)
{
    DC_InteractiveRotateCommand gadget(&settings);
    const UT_Vector3 c(100, 100, 0), g(160, 100, 0), h(100, 160, 0);
    for (auto [angle, arrow] : {std::pair{12.0, false}, std::pair{13.0, true}, std::pair{400.0, true}}) {
        canvas.draws.clear();
        // The arc runs from `g` to `h` around `c`. An arrowhead shows up as any draw whose
        // operation name contains "TriangleStrip": 12 degrees draws none, while 13 and 400 each
        // draw one.
        gadget.DrawArc(ops, canvas, c, g, h, angle);
        const bool strip = std::any_of(canvas.draws.begin(), canvas.draws.end(),
                                       [](const RecordedDraw& d) { return d.op.find("TriangleStrip") != std::string::npos; });
        EXPECT_EQ(strip, arrow) << angle;
    }
}

// The pivot found for a body drag moves the turned element by exactly the
// drag: checked against the element's own placement.
TEST_F(InteractiveRules, PivotFromABodyDragShiftsTheElementByTheDrag)
{
    b->SetAngle(40);
    b->SetScaleEW(1.5);
    b->SetRotationPivot(C3DPoint(3, -2, 0));
    // `s` equals the pivot just set, and the EW scale of 1.5 is in place. The check is made on the
    // element's real transform, not on a hand-worked formula.
    const UT_Vector3 x(7, 11, 0), s(3, -2, 0), drag(4, -6, 0);
    const UT_Vector3 before = b->GetTransform().TransformPoint(x);
    const UT_Vector3 p = DC_InteractiveRotateCommand::PivotForDrag(DC_InteractiveRotateCommand::Turn(b->GetAngle()), s, drag);
    b->SetRotationPivot(C3DPoint(p.x, p.y, 0));
    const UT_Vector3 after = b->GetTransform().TransformPoint(x);
    EXPECT_NEAR(after.x - before.x, drag.x, 1e-3);
    EXPECT_NEAR(after.y - before.y, drag.y, 1e-3);
}

TEST_F(InteractiveRules, ElementRotationStaysWithinAFullTurnAndAPegsIsNotWrapped)
{
    selected = b;
    DC_InteractiveRotateElementCommand element(&settings);
    element.SetLevel(b);
    b->SetAngle(350);
    element.Draw(ops);
    element.SetPickedPart(1);
    element.BeginTracking(&set, b);
    const UT_Vector3 pivot = element.GetPivotPoint(), arm = element.GetHandlePoint() - pivot;
    // The mouse a quarter turn behind the handle turns by +90 degrees.
    element.Track(ops, pivot + UT_Vector3(arm.y, -arm.x, 0), false);
    EXPECT_NEAR(b->GetAngle(), 80.0, 1e-3);

    selected = peg;
    double value = 350, frame = 0;
    Shared().GetRotationCurve()->SetPointValue(0, value, frame);
    settings.SetCurrentFrame(0);
    DC_InteractiveRotatePegCommand pegRotate(&settings);
    pegRotate.SetLevel(peg);
    pegRotate.Draw(ops);
    pegRotate.SetPickedPart(1);
    pegRotate.BeginTracking(&set, peg);
    const UT_Vector3 centre = pegRotate.GetPivotPoint(), pegArm = pegRotate.GetHandlePoint() - centre;
    pegRotate.Track(ops, centre + UT_Vector3(pegArm.y, -pegArm.x, 0), false);
    // The peg's rotation is a curve value and is not wrapped, so 350 plus 90 stays 440.
    EXPECT_NEAR(Shared().GetRotationCurve()->Evaluate(0), 440.0, 1e-3);
}

// Handles register in the picking pass with their indices: the arms of the
// levels on the peg first (pivot 2k + 2, end 2k + 3), then 0 and 1.
TEST_F(InteractiveRules, PegHandlesRegisterTheirIndicesInThePickingPass)
{
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // Puts `b` under the peg and moves it in depth. Together with the peg's other child, this
    // gives two arms: k = 0 gives 2 and 3, and k = 1 gives 4 and 5.
    order->ReparentNode(order->FindNode(b->GetLevelId()), order->FindNode(peg->GetLevelId()));
    b->SetPositionFB(30);
    selected = peg;
    for (auto [arms, indices] : {std::pair{1, std::vector<int32_t>{2, 3, 4, 5, 0, 1}},
                                 std::pair{0, std::vector<int32_t>{0, 1}}}) {
        settings.SetShowElementArms(arms);
        GR_PickingColorTransform picking;
        GR_GraphicOpsColorTransform* normal = ops.SetColorTransform(&picking);
        ops.SetRenderMode(1);
        DC_InteractiveRotatePegCommand command(&settings);
        command.SetLevel(peg);
        command.Draw(ops);
        std::vector<int32_t> found;
        // Looks up each pickable by a colour whose red channel is i, from 1 to `Count()`. This
        // assumes the picking pass hands out red values in registration order and holds only while
        // the count stays under 256.
        for (uint32_t i = 1; i <= picking.Count(); ++i) {
            auto* handle = dynamic_cast<SP_PickableHandle*>(picking.FindPickable(CM_RGBA(uint8_t(i), 0, 0, 255)));
            ASSERT_NE(handle, nullptr);
            found.push_back(handle->GetHandleIndex());
        }
        EXPECT_EQ(found, indices) << "arms " << arms;
        EXPECT_EQ(command.GetArmPoints().size(), arms ? 2u : 0u);
        // Restores the normal colour transform so the next pass, and later drawing, is not left in
        // picking colours.
        ops.SetColorTransform(normal);
    }
}

TEST_F(InteractiveRules, CameraZoomPartCannotMoveInDepth)
{
    DC_InteractiveSelectCameraCommand command(&settings);
    command.SetHandleIndex(0);
    EXPECT_EQ(command.AllowsDepthMove(), 0);
    command.SetHandleIndex(2);
    EXPECT_EQ(command.AllowsDepthMove(), 1);
}

TEST_F(InteractiveRules, ZoomDragUndoBringsBackTheFieldOfViewOrTheCurve)
{
    // Static field of view. The drag sets 60, and undo must bring back the 35 set here.
    camera->SetFieldOfView(35);
    auto zoom = IDZoom(*this);
    zoom->EndTracking(context);
    EXPECT_EQ(camera->GetFieldOfView(), 60);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(camera->GetFieldOfView(), 35);

    settings.SetCurrentFrame(4);
    // Read before the camera is switched to its curve, so it is the curve's own value at frame 4
    // that undo must bring back.
    const double keyed = camera->GetFieldOfViewCurve()->Evaluate(4);
    camera->SetFixedFieldOfView(0);
    auto animated = IDZoom(*this);
    animated->EndTracking(context);
    EXPECT_EQ(camera->GetFieldOfViewCurve()->Evaluate(4), 60);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(camera->GetFieldOfViewCurve()->Evaluate(4), keyed);
}

TEST_F(InteractiveRules, GhostOfAChildStaysWithinItsBoundsAtItsDepth)
{
    a->SetPositionFB(12);
    DC_InteractiveSelectPegCommand command(&settings, 0, a);
    command.BeginTracking(&set, peg);
    // A target far outside `a`, at depth 99. The ghost must clamp to the corner of `a`'s scene
    // bounds with the largest x and smallest y, and stay at `a`'s own depth of 12.
    command.MoveTo(C3DPoint(1e6, -1e6, 99));
    const UT_Vector3 ghost(a->GetAuxiliaryPointEW(), a->GetAuxiliaryPointNS(), a->GetAuxiliaryPointFB());
    const UT_Vector3 scene = a->GetTransform().TransformPoint(ghost);
    const UT_Rect bounds = a->GetSceneBoundsAt(2, a->GetTransform());
    EXPECT_NEAR(scene.x, std::max(bounds.x0, bounds.x1), 1e-2);
    EXPECT_NEAR(scene.y, std::min(bounds.y0, bounds.y1), 1e-2);
    EXPECT_NEAR(scene.z, 12, 1e-3);
}

TEST_F(InteractiveRules, ChildDragOutsideThePegsFramesDoesNothing)
{
    // At frame 25 the drag must neither change the saved bytes nor add a history entry.
    settings.SetCurrentFrame(25);
    const Bytes before = Saved();
    auto command = IDSelect(*this, new DC_InteractiveSelectSplinePointByChildCommand(&settings), a);
    command->EndTracking(context);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

} // namespace
