// The zoom, grabber and rotate tools through the drawing tool manager:
// synthetic mouse events on a test view, checked against the view's own
// mapping between world and device (the world point that was under the
// pointer must land where the gesture says), and the rotate tool's dial
// through a recording canvas.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_CanvasMoveTool.h"
#include "Tools/DT_CanvasRotateTool.h"
#include "Tools/DT_CanvasZoomTool.h"
#include "Tools/DT_StandardToolFactory.h"
#include "Tools/DT_ZoomSteps.h"

#include "Events/NSEventModifiers.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A view twice as wide as it is high.
constexpr RECT kViewToolTestsBounds{0, 0, 400, 200};

// Keeps every projection matrix it is given, in order, and then hands it on, so the base canvas's
// current projection stays up to date too.
class ViewToolTestsCanvas : public RecordingCanvas {
public:
    void SetProjectionMatrixNow(const UT_Matrix4& m) override
    {
        projections.push_back(m);
        RecordingCanvas::SetProjectionMatrixNow(m);
    }
    std::vector<UT_Matrix4> projections;
};


// Uses the standard factory, so the zoom, grabber and rotate tools are the real ones. Every change
// to the view's ops is followed by UpdateViewMatrices, so DeviceToWorld and WorldToDevice use the
// current values.
class ViewToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        NSEventRef_clearCurrentEvent();
        // Sends all drawing to the recording canvas, where tests inspect the draws, projections
        // and frame count.
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(kViewToolTestsBounds);
        // Square pixels, as the drawing view sets them up.
        view.ops.SetPixelScale(1.0, 2.0);
        view.ops.SetCenter(12.25, -4.5);
        view.ops.UpdateViewMatrices();
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
    }

    void TearDown() override
    {
        NSEventRef_clearCurrentEvent();
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        DT_DocumentFixture::TearDown();
    }

    void Down(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    // The release passes no pressure; the tools under test must cope with that.
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }

    // Where a world point shows now, in device pixels.
    UT_Point Shown(const UT_Point& world) const { return view.ops.WorldToDevice(world); }

    ViewToolTestsCanvas canvas;
    DT_TestDrawingView view{kViewToolTestsBounds, POINT{-1, -1}};
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
};

TEST(ViewToolZoomSteps, StepsAreFourThirdsAndStayWithinTheLimits)
{
    struct Case {
        double from;
        bool in;
        double expected;
    };
    // In goes ×4/3 and out goes ×3/4, clamped to the range 0.2 to 100. For example, 0.25 out gives
    // 0.1875, which becomes 0.2; 90 in gives 120, which becomes 100; and 3 out gives 2.25.
    const Case cases[] = {
        {1.0, true, 4.0 / 3.0}, {4.0 / 3.0, true, 16.0 / 9.0}, {3.0, false, 2.25},
        {0.25, false, 0.2},     {0.2, false, 0.2},             {90.0, true, 100.0},
        {100.0, true, 100.0},   {100.0, false, 75.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.in ? " in" : " out"));
        CGraphicOps ops;
        ops.SetZoom(c.from);
        if (c.in)
            DT_ZoomInStep(ops);
        else
            DT_ZoomOutStep(ops);
        EXPECT_DOUBLE_EQ(ops.GetZoom(), c.expected);
        // The view can be mapped straight away.
        EXPECT_TRUE(ops.AreMatricesValid());
    }
}

TEST_F(ViewToolTests, TheFactoryGivesEveryContextItsZoomAndGrabberAndTheManagerItsThreeSwitchTools)
{
    for (int32_t kind : {DT_ToolContext::kVector, DT_ToolContext::kBitmap, DT_ToolContext::kSound}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(dynamic_cast<DT_CanvasZoomTool*>(manager->LookupTool(kind, kDT_ToolZoom)), nullptr);
        EXPECT_NE(dynamic_cast<DT_CanvasMoveTool*>(manager->LookupTool(kind, kDT_ToolGrabber)), nullptr);
    }
    EXPECT_NE(dynamic_cast<DT_CanvasRotateTool*>(manager->GetTemporaryTool(DT_TemporaryTool::kRotate)), nullptr);
    EXPECT_NE(dynamic_cast<DT_CanvasZoomTool*>(manager->GetTemporaryTool(DT_TemporaryTool::kZoom)), nullptr);
    EXPECT_NE(dynamic_cast<DT_CanvasMoveTool*>(manager->GetTemporaryTool(DT_TemporaryTool::kHand)), nullptr);
    // The rotate tool turns bitmapped scrolling down, unlike the other two.
    EXPECT_FALSE(manager->GetTemporaryTool(DT_TemporaryTool::kRotate)->AllowsBitmappedScrolling());
}

TEST_F(ViewToolTests, AClickZoomsOneStepAndKeepsTheClickedPointUnderThePointer)
{
    struct Case {
        const char* name;
        POINT press;
        POINT release;
        bool option;
        double factor;
    };
    // A release three pixels from the press still counts as a click and zooms one step.
    const Case cases[] = {
        {"click", {300, 40}, {300, 40}, false, 4.0 / 3.0},
        {"a drag of three pixels is a click", {300, 40}, {303, 37}, false, 4.0 / 3.0},
        {"option-click zooms out", {50, 170}, {50, 170}, true, 0.75},
        {"at the centre", {200, 100}, {200, 100}, false, 4.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zoom is set back to 1.5 in every case, so the expected zoom is 1.5 × factor.
        view.ops.SetZoom(1.5);
        view.ops.UpdateViewMatrices();
        view.viewChanges = 0;
        manager->ActivateTool(kDT_ToolZoom);
        auto* zoom = dynamic_cast<DT_CanvasZoomTool*>(manager->GetCurrentTool());
        ASSERT_NE(zoom, nullptr);
        // Option is given only through the current event's modifiers; the mouse flags carry just
        // the left button.
        NSEventRef_setCurrentEventModifiers(c.option ? kNSHostAlt : 0u);
        // This is the world point under the release before zooming. After the zoom it must show at
        // the same pixel.
        const UT_Point under = view.ops.DeviceToWorld(c.release);

        Down(c.press);
        // With option, the zoom out already happened on the press and counted one view change. The
        // later release adds none, so the count is still 1 below.
        if (c.option) {
            // The option-click's button-up runs at once: no rectangle.
            EXPECT_FALSE(zoom->IsPressed());
            EXPECT_FALSE(zoom->IsDraggingRect());
            EXPECT_EQ(view.viewChanges, 1);
        } else {
            EXPECT_EQ(view.ops.GetZoom(), 1.5);
            Drag(c.release);
            EXPECT_EQ(view.ops.GetZoom(), 1.5);
            EXPECT_EQ(view.viewChanges, 0);
        }
        Up(c.release);
        EXPECT_DOUBLE_EQ(view.ops.GetZoom(), 1.5 * c.factor);
        EXPECT_EQ(view.viewChanges, 1);
        const UT_Point shown = Shown(under);
        EXPECT_NEAR(shown.x, c.release.x, 0.01);
        EXPECT_NEAR(shown.y, c.release.y, 0.01);
        // Clears option so that the next case does not inherit it.
        NSEventRef_clearCurrentEvent();
    }
}

TEST_F(ViewToolTests, ADraggedRectangleIsCentredAndFittedIntoTheView)
{
    struct Case {
        const char* name;
        POINT press;
        POINT release;
        double factor;
        bool fitsWidth;
    };
    // The view is 400 x 200.
    const Case cases[] = {
        {"same aspect", {100, 40}, {200, 90}, 4.0, true},
        {"twice as wide as the aspect allows: fitted by its width", {300, 150}, {100, 100}, 2.0, true},
        {"tall: fitted by its height", {60, 20}, {110, 120}, 2.0, false},
        {"no width: fitted by its height", {150, 20}, {150, 70}, 4.0, false},
        {"tiny: clamped", {10, 10}, {15, 12}, 100.0 / 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.ops.SetZoom(1.5);
        view.ops.SetCenter(12.25, -4.5);
        view.ops.UpdateViewMatrices();
        view.viewChanges = 0;
        manager->ActivateTool(kDT_ToolZoom);
        // The rectangle is taken with ordered corners: press (300,150) with release (100,100)
        // gives the same rectangle as the reverse. Its world corners are taken before the zoom.
        const DT_CanvasZoomTool::DragRect r = DT_CanvasZoomTool::NormalizedDragRect(c.press, c.release);
        const UT_Point corner0 = view.ops.DeviceToWorld(POINT{r.x0, r.y0});
        const UT_Point corner1 = view.ops.DeviceToWorld(POINT{r.x1, r.y1});

        Down(c.press);
        // An intermediate drag at the press's height comes first, so the rectangle shown must
        // follow the latest drag.
        Drag(POINT{(c.press.x + c.release.x) / 2, c.press.y});
        Drag(c.release);
        auto* zoom = dynamic_cast<DT_CanvasZoomTool*>(manager->GetCurrentTool());
        ASSERT_TRUE(zoom->IsDraggingRect());
        EXPECT_EQ(zoom->GetDragRect().x0, r.x0);
        EXPECT_EQ(zoom->GetDragRect().y1, r.y1);
        // The rubber band shows the rectangle as it is dragged, in pixels.
        ASSERT_NE(zoom->GetRecorder(), nullptr);
        // The last triangle strip drawn is the rubber band, with four vertices running from the
        // first corner to the second.
        const RecordedDraw* band = nullptr;
        for (const RecordedDraw& d : canvas.draws)
            if (d.op == "DrawTriangleStrip")
                band = &d;
        ASSERT_NE(band, nullptr);
        ASSERT_EQ(band->vertices.size(), 4u);
        EXPECT_EQ(band->vertices.front(), UT_Vector3(float(r.x0), float(r.y0), 0.0f));
        EXPECT_EQ(band->vertices.back(), UT_Vector3(float(r.x1), float(r.y1), 0.0f));
        EXPECT_EQ(view.ops.GetZoom(), 1.5);
        EXPECT_EQ(view.viewChanges, 0);
        Up(c.release);

        EXPECT_FALSE(zoom->IsDraggingRect());
        EXPECT_EQ(view.viewChanges, 1);
        EXPECT_NEAR(view.ops.GetZoom(), 1.5 * c.factor, 1e-5);
        // The rectangle now shows centred in the view, inside it, and, where
        // the zoom was not clamped, spanning it in the fitted direction.
        const UT_Point a = Shown(corner0);
        const UT_Point b = Shown(corner1);
        // The tolerance grows with the factor, since a half-pixel offset before the zoom is
        // magnified by it.
        EXPECT_NEAR((a.x + b.x) / 2, 200.0, 0.5 * c.factor + 0.01);
        EXPECT_NEAR((a.y + b.y) / 2, 100.0, 0.5 * c.factor + 0.01);
        // The tiny case is skipped here because its clamped zoom no longer fits the rectangle to
        // the view.
        if (c.factor < 50.0) {
            EXPECT_GE(std::min(a.x, b.x), -0.01);
            EXPECT_LE(std::max(a.x, b.x), 400.01);
            EXPECT_GE(std::min(a.y, b.y), -0.01);
            EXPECT_LE(std::max(a.y, b.y), 200.01);
            if (c.fitsWidth)
                EXPECT_NEAR(std::fabs(b.x - a.x), 400.0, 0.01);
            else
                EXPECT_NEAR(std::fabs(b.y - a.y), 200.0, 0.01);
        }
    }
}

TEST_F(ViewToolTests, TheGrabberPreviewsWhileDraggingAndMovesTheViewOnlyAtButtonUp)
{
    view.ops.SetRotation(30.0);
    view.ops.SetZoom(2.0);
    view.ops.UpdateViewMatrices();
    manager->ActivateTool(kDT_ToolGrabber);
    const UT_Point centre = view.ops.GetCenter();
    const POINT press{100, 100};
    const UT_Point grabbed = view.ops.DeviceToWorld(press);

    Down(press);
    const uint32_t frames = canvas.GetFrameCount();
    Drag(POINT{150, 80});
    Drag(POINT{180, 60});
    // Each drag draws one preview frame, while the centre and the change count stay as they were.
    EXPECT_EQ(canvas.GetFrameCount(), frames + 2);
    EXPECT_EQ(view.ops.GetCenter().x, centre.x);
    EXPECT_EQ(view.ops.GetCenter().y, centre.y);
    EXPECT_EQ(view.viewChanges, 0);

    Up(POINT{180, 60});
    EXPECT_EQ(view.viewChanges, 1);
    const UT_Point shown = Shown(grabbed);
    EXPECT_NEAR(shown.x, 180.0, 0.01);
    EXPECT_NEAR(shown.y, 60.0, 0.01);

    // Released where it was pressed: the centre stays exactly.
    const UT_Point before = view.ops.GetCenter();
    // The drag in between does not matter: releasing at the press point leaves the centre bit for
    // bit unchanged.
    Down(POINT{37, 151});
    Drag(POINT{90, 10});
    Up(POINT{37, 151});
    EXPECT_EQ(view.ops.GetCenter().x, before.x);
    EXPECT_EQ(view.ops.GetCenter().y, before.y);
}

class ViewToolRotateTests : public ViewToolTests {
protected:
    // Option and command held switch to the rotate tool.
    DT_CanvasRotateTool* HoldRotate()
    {
        // Option and command are given through the current event. The key-down with no flags is
        // what prompts the manager to check them.
        NSEventRef_setCurrentEventModifiers(kNSHostAlt | kNSHostCtrl);
        manager->OnKeyDown(58, 0, 0);
        // Returns null if the manager did not switch to the rotate tool.
        return dynamic_cast<DT_CanvasRotateTool*>(manager->GetCurrentTool());
    }
};

TEST_F(ViewToolRotateTests, TheViewTurnsAboutItsCentreOnlyAtButtonUpAndTheGrabbedPointFollowsThePointer)
{
    struct Case {
        POINT press;
        POINT release;
        double degrees;
    };
    // The view's centre is (200, 100).
    const Case cases[] = {
        {{300, 100}, {200, 0}, 90.0},
        {{300, 100}, {200, 200}, -90.0},
        {{250, 150}, {150, 150}, -90.0},
        {{300, 100}, {100, 100}, -180.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
        // Every case starts at 10 degrees from the pencil, so the expected rotation is 10 +
        // degrees.
        view.ops.SetRotation(10.0);
        view.ops.UpdateViewMatrices();
        view.viewChanges = 0;
        manager->ActivateTool(kDT_ToolPencil);
        DT_CanvasRotateTool* rotate = HoldRotate();
        ASSERT_NE(rotate, nullptr);
        const UT_Point grabbed = view.ops.DeviceToWorld(c.press);

        Down(c.press);
        // The pivot is the view's centre, half of 400 x 200.
        EXPECT_EQ(rotate->GetPivot().x, 200);
        EXPECT_EQ(rotate->GetPivot().y, 100);
        Drag(c.release);
        EXPECT_EQ(view.ops.GetRotation(), 10.0);
        EXPECT_EQ(view.viewChanges, 0);
        Up(c.release);

        EXPECT_NEAR(view.ops.GetRotation(), 10.0 + c.degrees, 1e-4);
        EXPECT_EQ(view.viewChanges, 1);
        // The grabbed point lies on the ray from the centre through the
        // release, as far from the centre as it was.
        const UT_Point shown = Shown(grabbed);
        const double pressRadius = std::hypot(c.press.x - 200.0, c.press.y - 100.0);
        const double releaseRadius = std::hypot(c.release.x - 200.0, c.release.y - 100.0);
        // The grabbed point keeps its press distance from the centre but takes the release's
        // direction, so a release nearer or farther than the press scales the expected position.
        EXPECT_NEAR(shown.x, 200.0 + (c.release.x - 200.0) * pressRadius / releaseRadius, 0.01);
        EXPECT_NEAR(shown.y, 100.0 + (c.release.y - 100.0) * pressRadius / releaseRadius, 0.01);
        NSEventRef_clearCurrentEvent();
    }
}

TEST_F(ViewToolRotateTests, AGestureThatStartsOrEndsAtTheCentreChangesNothing)
{
    const POINT centre{200, 100};
    const POINT cases[][2] = {{centre, {300, 40}}, {{300, 40}, centre}};
    for (const auto& c : cases) {
        view.viewChanges = 0;
        DT_CanvasRotateTool* rotate = HoldRotate();
        ASSERT_NE(rotate, nullptr);
        const uint32_t frames = canvas.GetFrameCount();
        Down(c[0]);
        Drag(c[1]);
        Up(c[1]);
        // No frame is drawn, the rotation stays at the fixture's initial 0, and the tool ends up
        // not pressed.
        EXPECT_EQ(canvas.GetFrameCount(), frames);
        EXPECT_EQ(view.ops.GetRotation(), 0.0);
        EXPECT_EQ(view.viewChanges, 0);
        EXPECT_FALSE(rotate->IsPressed());
    }
}

TEST_F(ViewToolRotateTests, TheDialIsDrawnRoundInTheTurnedViewAndTheProjectionIsPutBack)
{
    DT_CanvasRotateTool* rotate = HoldRotate();
    ASSERT_NE(rotate, nullptr);
    // 400 degrees goes past a full turn and must still give a round dial.
    for (double rotation : {0.0, 30.0, 400.0}) {
        SCOPED_TRACE(rotation);
        view.ops.SetRotation(rotation);
        view.ops.UpdateViewMatrices();
        CGraphicOps ops(view.ops);
        ops.SetCanvas(&canvas);
        const UT_Matrix4 kept = canvas.projection;
        canvas.draws.clear();
        canvas.projections.clear();
        rotate->DrawFeedback(ops);

        // The first projection is the dial's own; the second puts the caller's back.
        ASSERT_EQ(canvas.projections.size(), 2u);
        EXPECT_EQ(Describe(canvas.projection), Describe(kept));
        const UT_Matrix4 dial = canvas.projections[0];
        ASSERT_EQ(canvas.draws.size(), 7u);
        // Vertex counts of the seven strips in drawing order: the big ring, the small ring, then
        // five frame strips.
        const size_t counts[] = {258, 66, 10, 10, 4, 4, 4};
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(canvas.draws[i].op, "DrawTriangleStrip");
            EXPECT_EQ(canvas.draws[i].vertices.size(), counts[i]) << i;
        }
        // The big ring: outer and inner rim in turn, each on its circle,
        // and round on the 400 x 200 view whatever the rotation.
        const VS_VertexArray& ring = canvas.draws[0].vertices;
        const UT_Vector3 centreShown = dial.TransformPoint(UT_Vector3(0, 0, 0));
        for (size_t k = 0; k < ring.size(); ++k) {
            const UT_Vector3& v = ring[k];
            // Strip vertices alternate between the outer and inner rim, even indices on 0.81 and
            // odd ones on 0.79 in dial units.
            EXPECT_NEAR(std::hypot(v.x, v.y), k % 2 == 0 ? 0.81 : 0.79, 1e-6);
            const UT_Vector3 p = dial.TransformPoint(v);
            // Normalized device offsets are scaled by half the view's width and height to get
            // pixels. Both radii then come out as 100 pixels per dial unit, so the ring is round
            // on the 2:1 view.
            const double px = (p.x - centreShown.x) * 200.0;
            const double py = (p.y - centreShown.y) * 100.0;
            EXPECT_NEAR(std::hypot(px, py), k % 2 == 0 ? 81.0 : 79.0, 1e-3) << k;
        }
        // The dial turns with the view: the ring's first point (angle 0)
        // shows in the direction the view shows the world's x axis.
        const UT_Vector3 first = dial.TransformPoint(ring[0]);
        const double shownAngle = std::atan2((first.y - centreShown.y) * 100.0, (first.x - centreShown.x) * 200.0);
        const UT_Matrix4& world = view.ops.GetProjectionMatrix();
        const UT_Point c = view.ops.GetCenter();
        const UT_Vector3 origin = world.TransformPoint(UT_Vector3(c.x, c.y, 0.0));
        const UT_Vector3 axis = world.TransformPoint(UT_Vector3(c.x + 1.0, c.y, 0.0));
        const double expected = std::atan2((axis.y - origin.y) * 100.0, (axis.x - origin.x) * 200.0);
        // The difference is reduced modulo 2π, so a turn of 400 degrees compares equal to one of
        // 40.
        EXPECT_NEAR(std::remainder(shownAngle - expected, 2 * std::numbers::pi), 0.0, 1e-5);
        // The small ring hangs below the centre.
        for (size_t k = 0; k < canvas.draws[1].vertices.size(); ++k) {
            const UT_Vector3& v = canvas.draws[1].vertices[k];
            // The small ring is centred at (0, -0.64), with rims of 0.09 and 0.07.
            EXPECT_NEAR(std::hypot(v.x, v.y + 0.64), k % 2 == 0 ? 0.09 : 0.07, 1e-6);
        }
        // The frames: a band of 0.02 about a 1.056 x 0.8 rectangle, closed.
        const VS_VertexArray& frame = canvas.draws[2].vertices;
        // The frame is a band 0.02 wide, so its vertices lie 0.01 outside or inside the 0.528 x
        // 0.4 half-size. Vertices 8 and 9 repeat 0 and 1, which closes the band.
        EXPECT_NEAR(frame[0].x, -0.528 + 0.01, 1e-6);
        EXPECT_NEAR(frame[1].y, -0.4 - 0.01, 1e-6);
        EXPECT_NEAR(frame[5].x, 0.528 + 0.01, 1e-6);
        EXPECT_NEAR(frame[5].y, 0.4 + 0.01, 1e-6);
        EXPECT_EQ(frame[8].x, frame[0].x);
        EXPECT_EQ(frame[9].y, frame[1].y);
        EXPECT_NEAR(canvas.draws[3].vertices[5].y, 0.52 + 0.08 + 0.01, 1e-6);
        EXPECT_NEAR(canvas.draws[4].vertices[0].x, 0.5 - 0.04, 1e-6);
        EXPECT_NEAR(canvas.draws[6].vertices[3].x, 0.016, 1e-6);
        EXPECT_NEAR(canvas.draws[6].vertices[3].y, 0.52 + 0.008, 1e-6);
    }
}

TEST_F(ViewToolRotateTests, EachPreviewFrameCarriesTheDialWhileTheViewStays)
{
    DT_CanvasRotateTool* rotate = HoldRotate();
    ASSERT_NE(rotate, nullptr);
    Down(POINT{300, 100});
    canvas.draws.clear();
    const uint32_t frames = canvas.GetFrameCount();
    Drag(POINT{250, 20});
    // A single drag draws exactly one frame, carrying the whole seven-strip dial.
    EXPECT_EQ(canvas.GetFrameCount(), frames + 1);
    ASSERT_EQ(canvas.draws.size(), 7u);
    EXPECT_EQ(canvas.draws[0].vertices.size(), 258u);
    EXPECT_EQ(view.ops.GetRotation(), 0.0);
    // A reset drops the gesture: the release changes nothing.
    rotate->Reset();
    Up(POINT{200, 0});
    EXPECT_EQ(view.ops.GetRotation(), 0.0);
    EXPECT_EQ(view.viewChanges, 0);
}

} // namespace
