// The contour editing tool through the drawing tool manager on a real
// project: synthetic mouse events choose components and anchors and drag
// them; every edit is one "Contour Editing" undo step whose undo gives back
// the layers' bytes and the anchor selection.

#include "support/ContourEditingToolFixture.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_ContourEditingTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Events/NSEventModifiers.h"
#include "Interface/MessagePanel.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Geometry/UT_Matrix4.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using ContourEditingToolTestsTool = DT_ContourEditingTool;
using ContourEditingToolTests = ContourEditingToolFixture;

} // namespace

TEST_F(ContourEditingToolTests, ComponentClicksFollowTheShiftRulesAndCoincidentAnchorsAreOneEntry)
{
    // Two separate squares on one layer; clicking (20, 0) selects the left one.
    AddLayer({Square(0, 0, 40), Square(100, 0, 40)});
    ClickEdge(20, 0);
    // The square's outline and its inside face share their four anchors.
    EXPECT_EQ(Anchors(), (std::set<std::pair<int, int>>{{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
    struct Step {
        double x, y;
        uint32_t modifiers;
        size_t components;
        size_t anchors;
    };
    const Step steps[] = {
        {120, 0, 0, 1, 4},             // an unselected one replaces the selection
        {20, 0, kNSHostShift, 2, 8},   // shift adds
        {20, 0, 0, 2, 8},              // a selected one clicked again keeps both
        {120, 0, kNSHostShift, 1, 4},  // shift on a selected one drops it
        {70, 100, 0, 0, 0},            // empty space clears
    };
    // Steps run in order, each starting from the selection the previous step left.
    for (const Step& s : steps) {
        ClickEdge(s.x, s.y, s.modifiers);
        EXPECT_EQ(T()->GetSelectedComponents().size(), s.components) << s.x << " " << s.modifiers;
        EXPECT_EQ(T()->GetAnchors().size(), s.anchors) << s.x << " " << s.modifiers;
    }
    EXPECT_TRUE(History().IsUndoEmpty()) << "selecting is no edit";
}

TEST_F(ContourEditingToolTests, TwoPixelsAreAClickAndThreeStartAnOutline)
{
    AddLayer({Square(0, 0, 40)});
    struct Case {
        int dx, dy;
        bool kept;
    };
    // Shift keeps the selection through a click in empty space; an outline
    // with no stroke inside clears it.
    const Case cases[] = {{2, 2, true}, {-2, 2, true}, {3, 0, false}, {0, -3, false}};
    // Each case selects the square again, then presses at (100, 100), outside it, with shift held.
    // A press moved by 2 pixels on each axis, as (2, 2), still counts as a click; 3 on either axis
    // starts an outline.
    for (const Case& c : cases) {
        ClickEdge(20, 0);
        ASSERT_EQ(T()->GetSelectedComponents().size(), 1u);
        Hold(kNSHostShift);
        const POINT p = At(100, 100);
        Down(p);
        Drag(Offset(p, c.dx, c.dy));
        Up(Offset(p, c.dx, c.dy));
        Hold(0);
        EXPECT_EQ(T()->GetSelectedComponents().size(), c.kept ? 1u : 0u) << c.dx << "," << c.dy;
    }
}

TEST_F(ContourEditingToolTests, ADragModeStartsBeyondTwoPixels)
{
    AddLayer({Square(0, 0, 40)});
    ClickEdge(20, 0);
    const POINT a = At(40, 40);
    // Pressed on a corner anchor of the selected component; 2 pixels on each axis is still no
    // drag, while 3 pixels starts one.
    Down(a);
    Drag(Offset(a, 2, -2));
    EXPECT_EQ(T()->GetMode(), ContourEditingToolTestsTool::kIdle);
    Drag(Offset(a, 3, 0));
    EXPECT_EQ(T()->GetMode(), ContourEditingToolTestsTool::kDragging);
    // Brought back to the press point before release, so the net move is zero.
    Drag(a);
    Up(a);
    EXPECT_TRUE(History().IsUndoEmpty()) << "released where it was pressed: no edit";
    EXPECT_EQ(Anchors(true), (std::set<std::pair<int, int>>{{40, 40}}));
}

TEST_F(ContourEditingToolTests, PickingPrefersAnAnchorThenAHandleThenAStroke)
{
    AddLayer({Square(0, 0, 40)});
    ClickEdge(20, 0);
    Click(At(0, 0));
    // Option-drag pulls handles out of the corner, 3.6 pixels away.
    const POINT a = At(0, 0);
    const POINT h = Offset(a, 3, -2);
    Hold(kNSHostAlt);
    Down(a);
    Drag(h);
    Drag(h);
    Up(h);
    Hold(0);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_EQ(Anchors(true), (std::set<std::pair<int, int>>{{0, 0}}));
    // The tolerance is 5 pixels (the view shows 4 pixels per unit).
    struct Case {
        POINT at;
        int kind;
    };
    // (2, -1) is 2.2 pixels from the anchor and 1.4 from the handle at (3, -2), yet the anchor
    // wins; (6, -4) is 7.2 pixels from the anchor and 3.6 from the handle. A point 2 pixels off
    // the bottom edge hits the component, and the square's centre hits nothing.
    const Case cases[] = {
        {Offset(a, 2, -1), ContourEditingToolTestsTool::PickResult::kAnchor},  // nearer the handle, but within the anchor's reach
        {Offset(a, 6, -4), ContourEditingToolTestsTool::PickResult::kHandle},  // beyond the anchor's reach
        {Offset(At(20, 0), 0, 2), ContourEditingToolTestsTool::PickResult::kComponent},
        {At(20, 20), ContourEditingToolTestsTool::PickResult::kNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T()->Pick(Context(), c.at).kind, c.kind) << c.at.x << "," << c.at.y;
}

TEST_F(ContourEditingToolTests, OptionFansHandlesOutAndTheOppositeHandleFollowsWithinFourDegrees)
{
    AddLayer({Square(0, 0, 40)});
    ClickEdge(20, 0);
    Hold(kNSHostAlt);
    // An option press on an anchor of the selected component goes straight into fan-out, without
    // waiting for the drag threshold.
    Down(At(0, 0));
    ASSERT_EQ(T()->GetMode(), ContourEditingToolTestsTool::kFanOut);
    EXPECT_TRUE(T()->IsFanningOut());
    for (const GR_Point2d& h : T()->GetNewHandles())
        EXPECT_TRUE(h == GR_Point2d(0, 0)) << "handles start at the anchor";
    Drag(At(-10, -10));
    Drag(At(-20, -10));
    // The second step spreads the handles round the first step's point.
    const std::vector<GR_Point2d> fanned = T()->GetNewHandles();
    ASSERT_EQ(fanned.size(), 2u);
    // k is whichever handle sits at the second step's world point.
    const GR_Point2d world = GR_Point2d(view.ops.DeviceToWorld(At(-20, -10)).x, view.ops.DeviceToWorld(At(-20, -10)).y);
    const size_t k = (fanned[0] == world) ? 0 : 1;
    ASSERT_TRUE(fanned[k] == world);
    const GR_Point2d first(view.ops.DeviceToWorld(At(-10, -10)).x, view.ops.DeviceToWorld(At(-10, -10)).y);
    // The other handle is the first step's point mirrored through the anchor at the origin.
    EXPECT_NEAR(fanned[1 - k].x, -first.x, 1e-6);
    EXPECT_NEAR(fanned[1 - k].y, -first.y, 1e-6);
    // Option released: the opposite handle is no longer straight across
    // (the fan followed the first step), so it stays.
    Hold(0);
    Drag(At(-20, 0));
    EXPECT_FALSE(T()->IsFanningOut());
    EXPECT_NEAR(T()->GetNewHandles()[1 - k].x, -first.x, 1e-6);
    Up(At(-20, 0));
    // The whole gesture is one undo step under the tool's title.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Contour Editing");
}

TEST_F(ContourEditingToolTests, TheOppositeHandleTurnsBelowFourDegreesOnly)
{
    // Angles just either side of four degrees, plus one well inside and one well outside.
    for (const double degrees : {3.0, 3.99, 4.01, 6.0}) {
        T()->Reset();
        drawing->Clear();
        // A closed curve whose anchor at the origin has handles (20, 0) and
        // 10 units at 180 + `degrees`.
        GR_StrokeData loop;
        const double r = degrees * M_PI / 180.0;
        GR_Bezier2d a;
        a.degree = 3;
        a.points[0] = {0, 0}, a.points[1] = {20, 0}, a.points[2] = {60, 20}, a.points[3] = {60, 40};
        loop.path.AddSegment(a);
        loop.path.AddLine({60, 40}, {0, 60});
        GR_Bezier2d b;
        b.degree = 3;
        // The incoming handle is 10 units long, and its angle from straight across the outgoing
        // handle (20, 0) is degrees.
        b.points[0] = {0, 60}, b.points[1] = {-20, 40}, b.points[2] = {-10 * std::cos(r), 10 * std::sin(r)};
        b.points[3] = {0, 0};
        loop.path.AddSegment(b);
        loop.lineStyle = GR_LineStyle(3, 5, 1.0);
        AddLayer({loop});
        // (30, 50) lies on the straight segment from (60, 40) to (0, 60), so this click selects
        // the curve's component.
        ClickEdge(30, 50);
        ASSERT_EQ(T()->GetSelectedComponents().size(), 1u) << degrees;
        Click(At(0, 0));
        ASSERT_EQ(Anchors(true).size(), 1u);
        Down(At(20, 0));
        ASSERT_EQ(T()->GetNewHandles().size(), 2u);
        const std::vector<GR_Point2d> before = T()->GetNewHandles();
        // k is the handle at x 20, the one being dragged.
        const size_t k = std::abs(before[0].x - 20) < 1e-3 ? 0 : 1;
        Drag(At(20, 10));
        const GR_Point2d o = T()->GetNewHandles()[1 - k];
        const bool turned = std::abs(o.x - before[1 - k].x) > 1e-6 || std::abs(o.y - before[1 - k].y) > 1e-6;
        EXPECT_EQ(turned, degrees < 4.0) << degrees;
        if (turned) {
            EXPECT_NEAR(std::hypot(o.x, o.y), 10.0, 1e-3);
            // When it turns, the opposite handle keeps its length of 10 and points straight away
            // from the dragged handle at (20, 10), so its angle is that of (-20, -10).
            EXPECT_NEAR(std::atan2(o.y, o.x), std::atan2(-10.0, -20.0), 1e-3);
        }
        Up(At(20, 10));
    }
}

TEST_F(ContourEditingToolTests, AnchorDragMakesTwoCubicsInOneStepAndUndoRestoresBytesAndSelection)
{
    AddLayer({Square(0, 0, 40)});
    ClickEdge(20, 0);
    Click(At(40, 40));
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    const auto selectedBefore = Anchors(true);
    Down(At(40, 40));
    Drag(At(50, 45));
    Up(At(50, 50));
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Contour Editing");
    // The two segments meeting at the dragged corner are now degree 3; the other two stay degree
    // 1.
    EXPECT_EQ(Degrees(), "1331 ") << "the two segments at the anchor became cubic";
    const auto moved = Anchors(true);
    ASSERT_EQ(moved.size(), 1u) << "the anchor stays selected at its new place";
    EXPECT_NE(moved, selectedBefore);
    EXPECT_EQ(T()->GetSelectedComponents().size(), 1u);
    // Undo gives back the exact bytes of every layer and the selected anchor at its old place.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_EQ(Anchors(true), selectedBefore);
    EXPECT_EQ(Anchors().size(), 4u);
}

TEST_F(ContourEditingToolTests, DeletingAnchorsBridgesTheRunsAround)
{
    struct Case {
        const char* name;
        std::vector<GR_Point2d> select;
        std::string degrees;
        size_t segments;
    };
    // A hexagon: deleting (60, 20) joins its neighbours with one straight segment, leaving five;
    // deleting the adjacent (40, 0) and (60, 20) leaves four; deleting every anchor leaves no
    // segment.
    const Case cases[] = {
        {"one corner: a straight bridge", {{60, 20}}, "1 1 111 ", 5},
        {"two corners: one bridge", {{40, 0}, {60, 20}}, "1 111 ", 4},
        {"every anchor: no bridge", {{0, 0}, {40, 0}, {60, 20}, {40, 40}, {0, 40}, {-20, 20}}, "", 0},
    };
    for (const Case& c : cases) {
        T()->Reset();
        drawing->Clear();
        History().ClearUndo();
        AddLayer({Polygon({{0, 0}, {40, 0}, {60, 20}, {40, 40}, {0, 40}, {-20, 20}})});
        const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
        ClickEdge(20, 0);
        for (size_t i = 0; i < c.select.size(); ++i)
            Click(At(c.select[i].x, c.select[i].y), i ? kNSHostShift : 0);
        ASSERT_EQ(Anchors(true).size(), c.select.size()) << c.name;
        T()->DeleteSelection(Context(), "ignored");
        EXPECT_EQ(Degrees(), c.degrees) << c.name;
        EXPECT_EQ(SegmentCount(), c.segments) << c.name;
        ASSERT_EQ(History().GetUndoCount(), 1u) << c.name;
        EXPECT_EQ(History().GetUndoTitle().str(), "Contour Editing");
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before) << c.name;
        EXPECT_EQ(Anchors(true).size(), c.select.size()) << c.name;
    }
}

TEST_F(ContourEditingToolTests, DeletingBetweenCurvesGivesOneCubicWithTheOuterHandles)
{
    // Three anchors on an open chain closed by a straight line.
    GR_StrokeData shape;
    GR_Bezier2d a;
    a.degree = 3;
    a.points[0] = {0, 0}, a.points[1] = {10, 20}, a.points[2] = {30, 30}, a.points[3] = {40, 30};
    GR_Bezier2d b;
    b.degree = 3;
    b.points[0] = {40, 30}, b.points[1] = {50, 30}, b.points[2] = {70, 20}, b.points[3] = {80, 0};
    shape.path.AddSegment(a);
    shape.path.AddSegment(b);
    shape.path.AddLine({80, 0}, {0, 0});
    shape.lineStyle = GR_LineStyle(3, 5, 1.0);
    AddLayer({shape});
    ClickEdge(40, 0);
    ASSERT_EQ(T()->GetSelectedComponents().size(), 1u);
    Click(At(40, 30));
    T()->DeleteSelection(Context(), nullptr);
    bool found = false;
    for (GR_VectorStroke* s : drawing->GetLayer(0)->Strokes()) {
        const GR_BezierPath2d& p = s->GetPath();
        // The bridge is looked for as a one-segment stroke; its inner control points must be the
        // outer handles (10, 20) and (70, 20) of the curves on either side of (40, 30).
        if (p.SegmentCount() != 1 || p.anchors[1] != 3)
            continue;
        std::set<std::pair<int, int>> inner{{int(p.points[1].x), int(p.points[1].y)},
                                            {int(p.points[2].x), int(p.points[2].y)}};
        EXPECT_EQ(inner, (std::set<std::pair<int, int>>{{10, 20}, {70, 20}}));
        found = true;
    }
    EXPECT_TRUE(found) << Degrees();
}

TEST_F(ContourEditingToolTests, InsertingKeepsTheShapeAndAnExistingAnchorKeepsTheStroke)
{
    AddLayer({Square(0, 0, 40)});
    ClickEdge(20, 0);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    GR_VectorStroke* stroke = *drawing->GetLayer(0)->Strokes().begin();
    // At an existing anchor: the replacement equals the stroke; the stroke
    // must not vanish with it.
    T()->InsertAnchor(Context(), stroke, 2.0);
    // Parameter 2.0 is where the second segment ends, an existing corner, so the drawing's bytes
    // stay the same.
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_EQ(SegmentCount(), 4u);
    EXPECT_EQ(T()->GetSelectedComponents().size(), 1u);

    stroke = *drawing->GetLayer(0)->Strokes().begin();
    // Parameter 1.5 is the middle of the second segment; a control-click there inserts an anchor
    // in one undo step.
    const GR_Point2d mid = stroke->GetPath().PointAt(1.5);
    Hold(kNSHostCtrl);
    Down(At(mid.x, mid.y));
    Up(At(mid.x, mid.y));
    Hold(0);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(SegmentCount(), 5u);
    EXPECT_EQ(Anchors().size(), 5u);
    // The new anchor sits at that midpoint.
    EXPECT_EQ(Anchors().count({int(std::lround(mid.x)), int(std::lround(mid.y))}), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
}

TEST_F(ContourEditingToolTests, SaveAndLoadStateRoundTripTheSelection)
{
    AddLayer({Square(0, 0, 40)});
    AddLayer({Square(100, 0, 40)});
    T()->SelectAll(Context());
    Click(At(140, 40), kNSHostShift);
    const auto selected = Anchors(true);
    // Eight anchors across both squares are selected before saving.
    ASSERT_EQ(selected.size(), 8u);
    CMemFile out(1024);
    {
        DB_Archive archive(&out, DB_Archive::kModeTransfer);
        T()->SaveState(archive);
        archive.DetachFile();
    }
    // GetPosition gives the number of bytes written.
    std::string bytes(out.GetPosition(), '\0');
    out.SeekToBegin();
    out.Read(bytes.data(), uint32_t(bytes.size()));
    // A 4-byte count plus 21 bytes per anchor: a 32-bit layer, two doubles and a flag byte.
    EXPECT_EQ(bytes.size(), 4u + 8u * 21u);
    T()->ClearSelection(Context());
    ASSERT_FALSE(T()->HasSelection());
    CMemFile in(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()), 1024);
    DB_Archive archive(&in, DB_Archive::kModeTransfer);
    // Loading restores the anchors and both components from the bytes alone, after everything was
    // cleared.
    EXPECT_TRUE(T()->LoadState(archive, Context()));
    archive.DetachFile();
    EXPECT_EQ(Anchors(true), selected);
    EXPECT_EQ(T()->GetSelectedComponents().size(), 2u);
}

// An anchor or a whole outline dragged beyond the drawing range is refused
// with one message before any stroke is taken out: the outline, its file,
// the history and the selected points stay as they were.
TEST_F(ContourEditingToolTests, ADragBeyondTheDrawingRangeIsRefusedAndChangesNothing)
{
    std::vector<std::string> alerts;
    // Captures each message instead of showing it and answers 1; the previous presenter is
    // restored at the end.
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.message);
        return 1;
    });
    // At this zoom the 4,000,000-unit square fits the view, and 190 pixels span more than 1.3e7
    // units, as checked below.
    view.ops.SetZoom(3.0e-6);
    view.ops.UpdateViewMatrices();
    AddLayer({Square(0, 0, 4.0e6)});
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    struct Case {
        const char* what;
        std::function<void()> select;
        POINT grab;
    };
    const Case cases[] = {
        {"an anchor", [&] { ClickEdge(2.0e6, 0), Click(At(4.0e6, 4.0e6)); }, At(4.0e6, 4.0e6)},
        {"the outline", [&] { ClickEdge(2.0e6, 0); }, At(2.0e6, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        const auto selected = Anchors(true);
        ASSERT_FALSE(selected.empty());
        alerts.clear();
        Down(c.grab);
        Drag(Offset(c.grab, 100, 0));
        const POINT far = Offset(c.grab, 190, 0);
        ASSERT_GT(view.ops.DeviceToWorld(far).x - view.ops.DeviceToWorld(c.grab).x, 1.3e7);
        Drag(far);
        Up(far);
        // One message, and the drawing, its reopened form, the history and the selected anchors
        // are all as they were.
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == before);
        GR_LoadReport report;
        EXPECT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == before);
        EXPECT_TRUE(History().IsUndoEmpty());
        EXPECT_EQ(Anchors(true), selected);
    }
    MessagePanel_SetPresenter(previous);
}
