// The engine canvas view: frames drawn by Mesa off screen, the canvas its
// renderer kind makes, the view transformation of a collapsed view, events
// as the tool manager receives them, the responder chain, change records
// and the entry points' answers for a null handle.
#include "support/CanvasViewTestHost.h"
#include "support/CanvasViewTestView.h"

#include "View/CCanvasObjAdapter.h"
#include "View/CCanvasObjFunctionAdapter.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CCanvasViewListener.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Canvas/VS_Color.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Events/NSEventModifiers.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Preferences/PR_Color.h"
#include "Project/CAnimationSetObj.h"
#include "TestViewGraphics.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using CanvasViewStrings = std::vector<std::string>;
using CanvasViewRgba = std::array<uint8_t, 4>;

// Fills the device columns [x0, x1) of the whole view in one colour, through
// the view transformation (device to world and back through the canvas).
class CanvasViewColumnPainter {
public:
    // Keeps a half-open device column range and a colour, so (0, 25) covers columns 0 to 24.
    CanvasViewColumnPainter(double x0, double x1, VS_Color color) : m_x0(x0), m_x1(x1), m_color(color) {}

    // Draws one quad as two triangles in world coordinates, so the columns land where the view
    // transformation maps them back to the device, and counts the call in paints.
    void Paint(CGraphicOps& ops)
    {
        VS_Canvas& canvas = *ops.GetCanvas();
        const UT_Rect& view = ops.GetViewRect();
        // The corners sit one row above the top and one below the bottom of the view rectangle, so
        // the quad covers every row of its columns whatever rounding the mapping does at the
        // edges.
        const UT_Point a = ops.DeviceToWorld(UT_Point(m_x0, view.y0 - 1));
        const UT_Point b = ops.DeviceToWorld(UT_Point(m_x1, view.y0 - 1));
        const UT_Point c = ops.DeviceToWorld(UT_Point(m_x1, view.y1 + 1));
        const UT_Point d = ops.DeviceToWorld(UT_Point(m_x0, view.y1 + 1));
        canvas.BeginTriangles();
        canvas.Color(m_color);
        // The corner order a-b-c then a-c-d splits the quad along its diagonal a-c into two
        // triangles that share no area.
        for (const UT_Point& p : {a, b, c, a, c, d})
            canvas.Vertex(UT_Vector3(p.x, p.y, 0.0));
        canvas.End();
        ++paints;
    }
    // Gives CCanvasObjAdapter a Draw member to call, while the function adapter is handed Paint
    // directly; both paths count in paints.
    void Draw(CGraphicOps& ops) { Paint(ops); }

    // Number of times this painter drew; the tests expect one per frame.
    int paints = 0;

private:
    double m_x0;
    double m_x1;
    VS_Color m_color;
};

// Appends its name on each view change to a journal shared with other listeners, so one journal
// shows the order in which listeners were told.
class CanvasViewOrderListener : public CCanvasViewListener {
public:
    CanvasViewOrderListener(std::string name, CanvasViewStrings& journal) : m_name(std::move(name)), m_journal(journal)
    {
    }
    void OnViewChanged() override { m_journal.push_back(m_name); }

private:
    std::string m_name;
    // Refers to the caller's vector, which must outlive the listener.
    CanvasViewStrings& m_journal;
};

class CanvasViewFixture : public ::testing::Test {
protected:
    // Resets the shared journal and graphics counters so every test counts from zero, and saves
    // the global drawing view colour that several tests overwrite. The host is 40 by 30 device
    // pixels placed at (100, 50) in its window, so window point (110, 60) is view point (10, 10).
    void SetUp() override
    {
        CanvasViewTestJournal_get().Clear();
        TestViewGraphics_Reset();
        savedColor = PR_Color::Instance().GetDrawingViewColor();
        host.bounds = RECT{0, 0, 40, 30};
        host.originInWindow = POINT{100, 50};
    }
    // Restores the global colour so one test's setting does not leak into the next.
    void TearDown() override { PR_Color::Instance().SetDrawingViewColor(savedColor); }

    CanvasViewTestJournal& Journal() { return CanvasViewTestJournal_get(); }
    CCanvasViewRef Handle(CCanvasView& view) { return CCanvasView_handle(&view); }

    // Attaches, then points the view's OpenGL canvas at Mesa's off-screen
    // context of the view's size; false where there is no OpenGL here.
    bool AttachOffScreen(CanvasViewTestView& view)
    {
        CCanvasView_attachView(Handle(view), host.Ref());
        // The cast gives null when the attach made a canvas of another kind; the caller then skips
        // rather than fails.
        auto* canvas = dynamic_cast<VS_CanvasGL*>(view.GetCanvas());
        // 32 bits per pixel matches the 4 bytes per pixel that Pixel reads; the bitmap takes the
        // host bounds' width and height.
        return canvas && canvas->AttachToBitmap(host.bounds.right, host.bounds.bottom, 32);
    }

    // Reads one pixel's four bytes in buffer order; BytesPerRow is the row stride and may exceed
    // width times 4. It needs an OpenGL canvas with an attached bitmap, as the cast result is
    // dereferenced directly.
    CanvasViewRgba Pixel(CCanvasView& view, int x, int y)
    {
        GR_PixelBuffer& buffer = dynamic_cast<VS_CanvasGL*>(view.GetCanvas())->PixelBuffer();
        const uint8_t* p = buffer.Pixels() + size_t(y) * buffer.BytesPerRow() + size_t(x) * 4;
        return CanvasViewRgba{p[0], p[1], p[2], p[3]};
    }

    CanvasViewTestHost host;
    // Saved in SetUp and written back in TearDown.
    uint32_t savedColor = 0;
};

} // namespace

TEST_F(CanvasViewFixture, AFrameClearsToTheDrawingViewColourAndDrawsTheLayersInOrder)
{
    // Packs 153 in the low byte, 102 in the next and 51 in the third; the checks below expect
    // these as a background pixel's first three bytes, followed by 255.
    PR_Color::Instance().SetDrawingViewColor(153u | 102u << 8 | 51u << 16);
    CanvasViewTestView view;
    // Skips instead of failing where no off-screen OpenGL context can be made.
    if (!AttachOffScreen(view))
        GTEST_SKIP() << "no off-screen OpenGL here";

    // The first layer paints columns 0-24 red, the second 15-29 blue; 30-39
    // keep the background.
    CanvasViewColumnPainter under(0, 25, VS_Color(255, 0, 0, 255));
    CanvasViewColumnPainter over(15, 30, VS_Color(0, 0, 255, 255));
    // The first layer goes through the object adapter, the second through the member-function
    // adapter, so one frame exercises both.
    view.GetCanvasObjList()->Add(new CCanvasObjAdapter<CanvasViewColumnPainter>(&under));
    view.GetCanvasObjList()->Add(
        new CCanvasObjFunctionAdapter<CanvasViewColumnPainter>(&CanvasViewColumnPainter::Paint, &over));
    CCanvasView_initialize(Handle(view));
    CCanvasView_frameChanged(Handle(view));
    // Draws the full 40 by 30 update rectangle.
    CCanvasView_draw(Handle(view), 0, 0, 40, 30);

    EXPECT_EQ(under.paints, 1);
    EXPECT_EQ(over.paints, 1);
    // Rows near the top, in the middle and near the bottom, so the painted columns must cover the
    // whole height.
    for (int y : {2, 15, 27}) {
        EXPECT_EQ(Pixel(view, 5, y), (CanvasViewRgba{255, 0, 0, 255})) << y;
        // Column 20 lies in both ranges, red 0-24 and blue 15-29, so blue there shows the layers
        // are drawn in the order they were added.
        EXPECT_EQ(Pixel(view, 20, y), (CanvasViewRgba{0, 0, 255, 255})) << "the later layer lies on top, row " << y;
        EXPECT_EQ(Pixel(view, 35, y), (CanvasViewRgba{153, 102, 51, 255})) << y;
    }
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, TheRendererKindChoosesTheCanvasAndOnlyTheFirstAttachMakesOne)
{
    // Same packed colour as above; the background of every canvas made below must carry it.
    PR_Color::Instance().SetDrawingViewColor(153u | 102u << 8 | 51u << 16);
    struct Row {
        int32_t kind;
        int32_t canvasKind;
        bool coreGraphics;
    };
    // Each row gives a renderer kind, the canvas kind it must make and whether the entry point
    // reports Core Graphics; kinds 0, 1 and 3 give canvas kind 1, only kind 2 gives 2.
    for (const Row& row : {Row{0, 1, false}, Row{1, 1, false}, Row{2, 2, true}, Row{3, 1, false}}) {
        CanvasViewTestView view(nullptr, row.kind);
        // Before the first attach the cached renderer kind is 0; the attach sets it to the row's
        // kind.
        EXPECT_EQ(view.GetRendererKindCached(), 0);
        CCanvasView_attachView(Handle(view), host.Ref());
        VS_Canvas* canvas = view.GetCanvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetCanvasKind(), row.canvasKind) << row.kind;
        EXPECT_EQ(view.GetRendererKindCached(), row.kind);
        EXPECT_EQ(CCanvasView_usesCoreGraphics(Handle(view)), row.coreGraphics) << row.kind;
        const uint32_t background = canvas->GetBackgroundColor();
        CanvasViewRgba bytes;
        // Copies the background out in memory order, so the check is on the byte sequence and not
        // on the integer value.
        std::memcpy(bytes.data(), &background, 4);
        EXPECT_EQ(bytes, (CanvasViewRgba{153, 102, 51, 255})) << row.kind;
        // The layer list must draw into the canvas the view made.
        EXPECT_EQ(view.GetCanvasObjList()->GetCanvas(), canvas);

        // A second host, so the next attach goes to a different view.
        CanvasViewTestHost other;
        CCanvasView_attachView(Handle(view), other.Ref());
        EXPECT_EQ(view.GetCanvas(), canvas) << "a second attach keeps the canvas";
        EXPECT_EQ(view.GetCanvasObjList()->GetView(), other.Ref()) << "and re-targets the layers";
        CCanvasView_detachView(Handle(view));
        // Detaching clears the canvas both from the view and from the layer list.
        EXPECT_EQ(view.GetCanvas(), nullptr);
        EXPECT_EQ(view.GetCanvasObjList()->GetCanvas(), nullptr) << "no layer may draw into the deleted canvas";
    }
}

TEST_F(CanvasViewFixture, AViewOfNoHeightKeepsItsTransformationAndStillDrawsTheFrame)
{
    CanvasViewTestView view;
    CanvasViewStrings told;
    // Records each view-change notice so the test sees which frame changes send one.
    CanvasViewOrderListener listener("listener", told);
    view.AddViewListener(&listener);
    CCanvasView_attachView(Handle(view), host.Ref());
    CCanvasView_frameChanged(Handle(view));
    // The first frame change, with the full 40 by 30 bounds, refreshes the scrollers and tells the
    // listener once; these counts are the baseline.
    ASSERT_EQ(Journal().scrollerRefreshes, 1);
    ASSERT_EQ(told.size(), 1u);
    const UT_Rect rect = view.GetGraphicOps()->GetViewRect();
    // World point (10, 10) mapped to the device before collapsing; each later mapping must equal
    // it.
    const UT_Vector3 mapped = view.GetGraphicOps()->TransformToDevice(UT_Vector3(10.0, 10.0, 0.0));
    EXPECT_EQ(rect, UT_Rect(0, 0, 40, 30));

    // One rectangle of zero height and one of zero width; each must keep the earlier view
    // rectangle and transformation.
    for (RECT collapsed : {RECT{0, 0, 40, 0}, RECT{0, 0, 0, 30}}) {
        host.bounds = collapsed;
        // Taken before this pass's frame change, so each pass checks exactly one more redisplay.
        const int redisplays = TestViewGraphics_NeedsDisplayCount(host.Ref());
        CCanvasView_frameChanged(Handle(view));
        // A draw with zero height still counts a frame in refreshes.
        CCanvasView_draw(Handle(view), 0, 0, 40, 0);
        EXPECT_EQ(view.GetGraphicOps()->GetViewRect(), rect);
        const UT_Vector3 now = view.GetGraphicOps()->TransformToDevice(UT_Vector3(10.0, 10.0, 0.0));
        EXPECT_EQ(now.x, mapped.x);
        EXPECT_EQ(now.y, mapped.y);
        EXPECT_EQ(Journal().scrollerRefreshes, 1) << "no scroller refresh";
        EXPECT_EQ(told.size(), 1u) << "no listener told";
        EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(host.Ref()), redisplays + 1) << "the frame change redisplays";
    }
    // One frame per pass of the loop above, two in all.
    EXPECT_EQ(view.refreshes, 2) << "the frame is still drawn";
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, AFrameSeesTheUpdateRectangleAndTheLayerCanvasOnlyWhileItDraws)
{
    CanvasViewTestView view;
    CCanvasView_attachView(Handle(view), host.Ref());
    // Update rectangle given as left 3, top 4, right 30, bottom 20.
    CCanvasView_draw(Handle(view), 3, 4, 30, 20);
    // The test view records the update region and canvas it saw during the frame: state 0 with the
    // rectangle's four edges there, state 1 between frames.
    EXPECT_EQ(view.regionSeen.state, 0);
    EXPECT_EQ(view.regionSeen.left, 3.0);
    EXPECT_EQ(view.regionSeen.top, 4.0);
    EXPECT_EQ(view.regionSeen.right, 30.0);
    EXPECT_EQ(view.regionSeen.bottom, 20.0);
    EXPECT_EQ(view.canvasSeen, view.GetCanvas());
    EXPECT_EQ(view.GetGraphicOps()->GetUpdateRegion().state, 1) << "no region between frames";
    // After the frame the graphic ops hold the canvas they had before, which is null here.
    EXPECT_EQ(view.GetGraphicOps()->GetCanvas(), nullptr) << "the canvas it had before is back";
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, MouseEventsReachTheToolManagerWithTheirKindAndPressure)
{
    // The test tool manager logs each call as a string in calls and answers from mouseAnswer and
    // keyAnswer.
    CanvasViewTestToolManager manager;
    CanvasViewTestView view;
    view.toolManager = &manager;
    CCanvasView_attachView(Handle(view), host.Ref());
    const CCanvasViewRef h = Handle(view);
    struct Row {
        void (*send)(CCanvasViewRef);
        bool used;
        CanvasViewStrings calls;
        size_t cursors;
    };
    // Each row sends one event and gives whether the tool manager takes it, the calls it must log
    // and how many cursor updates the journal gets. Down, up, dragged and double click arrive as
    // kinds 0, 1, 2 and 3; up and double click carry no pressure and arrive with 1.00; flags pass
    // through unchanged. A taken mouse event also refreshes the cursor; an untaken drag brings an
    // unhandledDrag call.
    const Row rows[] = {
        {[](CCanvasViewRef v) { CCanvasView_mouseDown(v, 1, 10, 20, 0.4f); }, true,
         {"mouse kind 0 flags 1 at (10, 20) pressure 0.40 count 1 view", "cursor (10, 20)"}, 1},
        {[](CCanvasViewRef v) { CCanvasView_mouseDragged(v, 5, 12, 22, 0.7f); }, true,
         {"mouse kind 2 flags 5 at (12, 22) pressure 0.70 count 1 view", "cursor (12, 22)"}, 1},
        {[](CCanvasViewRef v) { CCanvasView_mouseUp(v, 1, 11, 21); }, true,
         {"mouse kind 1 flags 1 at (11, 21) pressure 1.00 count 1 view", "cursor (11, 21)"}, 1},
        {[](CCanvasViewRef v) { CCanvasView_mouseDoubleClick(v, 9, 13, 23); }, true,
         {"mouse kind 3 flags 9 at (13, 23) pressure 1.00 count 1 view", "cursor (13, 23)"}, 1},
        {[](CCanvasViewRef v) { CCanvasView_mouseDown(v, 2, 1, 2, 0.5f); }, false,
         {"mouse kind 0 flags 2 at (1, 2) pressure 0.50 count 1 view"}, 0},
        {[](CCanvasViewRef v) { CCanvasView_mouseDragged(v, 12, 3, 4, 0.25f); }, false,
         {"mouse kind 2 flags 12 at (3, 4) pressure 0.25 count 1 view", "unhandledDrag (3, 4) view"}, 0},
        {[](CCanvasViewRef v) { CCanvasView_mouseUp(v, 1, 5, 6); }, false,
         {"mouse kind 1 flags 1 at (5, 6) pressure 1.00 count 1 view"}, 0},
        {[](CCanvasViewRef v) { EXPECT_EQ(CCanvasView_updateCursor(v, nullptr, 7, 8), 1); }, true,
         {"cursor (7, 8)"}, 1},
        {[](CCanvasViewRef v) { EXPECT_EQ(CCanvasView_forwardToTool(v, 1, 2, 3), 1); }, true, {"forward 1 2 3"}, 0},
        {[](CCanvasViewRef v) { CCanvasView_abortTracking(v); }, true, {"endTool"}, 0},
    };
    // Row index for failure messages.
    int i = 0;
    for (const Row& row : rows) {
        // Cleared per row so each row's expected calls and cursors stand on their own.
        manager.calls.clear();
        Journal().cursors.clear();
        // Set before sending, as the manager's answer decides whether the cursor is refreshed.
        manager.mouseAnswer = row.used;
        row.send(h);
        EXPECT_EQ(manager.calls, row.calls) << "row " << i;
        // An assertion, so cursors[0] below is never read from an empty journal.
        ASSERT_EQ(Journal().cursors.size(), row.cursors) << "row " << i;
        if (row.cursors) {
            // The journal's cursor must be the one the tool manager supplied.
            EXPECT_EQ(Journal().cursors[0], manager.cursor);
        }
        ++i;
    }

    // Without a tool manager a mouse-down does nothing, updateCursor still answers 1 but sets no
    // cursor, and keyDown and forwardToTool answer 0.
    view.toolManager = nullptr;
    Journal().cursors.clear();
    CCanvasView_mouseDown(h, 1, 1, 1, 1.0f);
    EXPECT_EQ(CCanvasView_updateCursor(h, nullptr, 1, 1), 1);
    EXPECT_EQ(CCanvasView_keyDown(h, 49, 1, 0), 0);
    EXPECT_EQ(CCanvasView_forwardToTool(h, 1, 2, 3), 0);
    EXPECT_TRUE(Journal().cursors.empty()) << "no tool manager, no cursor";
    CCanvasView_detachView(h);
}

TEST_F(CanvasViewFixture, KeysPassTheirCodesAndRefreshTheCursorOnlyWhenUntakenWithTheMouseInside)
{
    CanvasViewTestToolManager manager;
    CanvasViewTestView view;
    view.toolManager = &manager;
    CCanvasView_attachView(Handle(view), host.Ref());
    const CCanvasViewRef h = Handle(view);

    // The platform layer's codes: space, the arrows, and the modifier keys
    // with their right-hand codes (a modifier change has repeat count 0).
    // The arrows and the right-hand modifiers must reach the tools apart.
    struct Key {
        uint16_t code;
        int32_t repeat;
        uint32_t flags;
    };
    // Each key goes down and up once; modifier changes use repeat count 0 and carry their own
    // modifier flag.
    const Key keys[] = {{49, 1, 0},  {49, 2, 0},  {123, 1, 0}, {124, 1, 0}, {125, 1, 0}, {126, 1, 0},
                        {56, 0, NSShiftKeyMask},  {60, 0, NSShiftKeyMask},  {54, 0, NSControlKeyMask},
                        {62, 0, NSControlKeyMask}, {58, 0, NSAlternateKeyMask}, {61, 0, NSAlternateKeyMask},
                        {55, 0, NSCommandKeyMask}};
    CanvasViewStrings expected;
    for (const Key& k : keys) {
        CCanvasView_keyDown(h, k.code, k.repeat, k.flags);
        // Key-up is sent with flags 0, which the expected string mirrors.
        CCanvasView_keyUp(h, k.code, k.repeat, 0);
        // Expected log strings are "keyDown code repeat flags" and "keyUp code repeat 0".
        const std::string tail = " " + std::to_string(k.code) + " " + std::to_string(k.repeat) + " ";
        expected.push_back("keyDown" + tail + std::to_string(k.flags));
        expected.push_back("keyUp" + tail + "0");
    }
    EXPECT_EQ(manager.calls, expected);
    // The host's mouse has not been placed inside the view yet, so no key refreshes the cursor
    // here.
    EXPECT_TRUE(Journal().cursors.empty()) << "the mouse is outside the view";

    // Mouse at window (110, 60): view point (10, 10), inside.
    host.mouseInWindow = POINT{110, 60};
    // Whether the tool manager takes the key, and what keyDown must answer: 1 when taken, 0
    // otherwise; only an untaken key refreshes the cursor at the mouse's view point.
    struct Row {
        bool taken;
        int32_t answer;
        CanvasViewStrings calls;
    };
    for (const Row& row : {Row{true, 1, {"keyDown 123 1 0"}}, Row{false, 0, {"keyDown 123 1 0", "cursor (10, 10)"}}}) {
        manager.calls.clear();
        manager.keyAnswer = row.taken;
        EXPECT_EQ(CCanvasView_keyDown(h, 123, 1, 0), row.answer);
        EXPECT_EQ(manager.calls, row.calls);
    }
    manager.calls.clear();
    manager.keyAnswer = true;
    CCanvasView_keyUp(h, 49, 1, 0);
    // Key-up refreshes the cursor even though keyAnswer is true here.
    EXPECT_EQ(manager.calls, (CanvasViewStrings{"keyUp 49 1 0", "cursor (10, 10)"})) << "a key-up always refreshes";

    // The right and bottom edges lie outside.
    for (POINT outside : {POINT{140, 60}, POINT{110, 80}, POINT{99, 60}}) {
        // Window (140, 60) is view (40, 10) on the right edge, (110, 80) is view (10, 30) on the
        // bottom edge, and (99, 60) is view (-1, 10) left of it; with bounds 0-40 by 0-30 none is
        // inside, so an untaken key brings no cursor refresh.
        host.mouseInWindow = outside;
        manager.calls.clear();
        manager.keyAnswer = false;
        CCanvasView_keyDown(h, 123, 1, 0);
        EXPECT_EQ(manager.calls, (CanvasViewStrings{"keyDown 123 1 0"})) << outside.x << "," << outside.y;
    }
    CCanvasView_detachView(h);
}

TEST_F(CanvasViewFixture, TheResponderChainGetsTheDocumentsResponderFirstThenTheToolManagers)
{
    CanvasViewTestToolManager manager;
    CanvasViewTestView view;
    CCanvasView_attachView(Handle(view), host.Ref());
    // Cleared after attaching so only the responder-chain calls are recorded.
    Journal().Clear();
    CCanvasView_establishResponderChain(Handle(view));
    CCanvasView_cleanUpResponderChain(Handle(view));
    EXPECT_EQ(Journal().calls,
              (CanvasViewStrings{"preEstablishResponderChain(view)", "preCleanUpResponderChain(view)"}))
        << "without a tool manager only the window side's part";

    view.toolManager = &manager;
    Journal().Clear();
    CCanvasView_establishResponderChain(Handle(view));
    CCanvasView_cleanUpResponderChain(Handle(view));
    // With a tool manager its responder is inserted right after the pre-establish call and removed
    // right after the pre-clean-up call.
    EXPECT_EQ(Journal().calls, (CanvasViewStrings{"preEstablishResponderChain(view)", "insertResponder(view)",
                                                   "preCleanUpResponderChain(view)", "removeResponder(view)"}));
    ASSERT_EQ(Journal().responders.size(), 2u);
    // The responder inserted and the one removed are both the tool manager's own.
    EXPECT_EQ(Journal().responders[0], manager.GetResponder());
    EXPECT_EQ(Journal().responders[1], manager.GetResponder());
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, ViewChangesTellTheListenersInOrderThenTheScrollers)
{
    CanvasViewTestView view;
    CCanvasView_attachView(Handle(view), host.Ref());
    CanvasViewStrings told;
    CanvasViewOrderListener a("a", told), b("b", told), absent("absent", told);
    view.AddViewListener(&a);
    view.AddViewListener(&b);
    // Removing a listener that was never added must not disturb the others.
    view.RemoveViewListener(&absent);
    Journal().Clear();
    // Listeners are told in the order they were added, then the scrollers refresh once with YES.
    view.NotifyViewChanged();
    EXPECT_EQ(told, (CanvasViewStrings{"a", "b"}));
    EXPECT_EQ(Journal().calls, (CanvasViewStrings{"updateScrollersDisplay(view, YES)"}));

    told.clear();
    // A removed listener is no longer told.
    view.RemoveViewListener(&a);
    view.NotifyViewChanged();
    EXPECT_EQ(told, (CanvasViewStrings{"b"}));
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, OnlyALevelDisplayChangeRefreshesTheScrollersAndADeletedViewHearsNothing)
{
    // The project's dope sheet notification proxy is the source of the notices tested here.
    CAnimationSetObj project;
    AS_DopeSheetNotifProxy& proxy = *project.GetDopeSheetNotifProxy();
    // On the heap because the test hands it to CCanvasView_delete instead of letting it go out of
    // scope.
    auto* view = new CanvasViewTestView(&project);
    CCanvasView_attachView(Handle(*view), host.Ref());
    Journal().Clear();
    // Settings and current-cell changes leave the scrollers alone; only the level display change
    // refreshes them.
    proxy.NotifySettingsChanged();
    proxy.NotifyCurrentCellChanged();
    EXPECT_EQ(Journal().scrollerRefreshes, 0);
    proxy.NotifyLevelDisplayChanged();
    EXPECT_EQ(Journal().scrollerRefreshes, 1);

    CCanvasView_detachView(Handle(*view));
    CCanvasView_delete(Handle(*view));
    // After deletion the view must be gone from the proxy's observers; the pointer is only
    // compared, never followed.
    for (AS_DopeSheetObserverInterface* observer : proxy.GetObservers())
        EXPECT_NE(observer, static_cast<AS_DopeSheetObserverInterface*>(view));
    // A later notice reaches no deleted view, so the count stays at 1.
    proxy.NotifyLevelDisplayChanged();
    EXPECT_EQ(Journal().scrollerRefreshes, 1);
}

TEST_F(CanvasViewFixture, TheColourEditorRedisplaysAnInitialisedViewUntilItIsDetached)
{
    CanvasViewTestView view;
    CCanvasView_attachView(Handle(view), host.Ref());
    CCanvasView_initialize(Handle(view));
    // An initialised, attached view asks its host for a redisplay when the colour editor notifies.
    CM_ColorEditorObservable::Instance().Notify(OB_ObservableUpdateData{});
    EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(host.Ref()), 1);
    CCanvasView_detachView(Handle(view));
    // After detach the same notice brings no redisplay.
    CM_ColorEditorObservable::Instance().Notify(OB_ObservableUpdateData{});
    EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(host.Ref()), 1);

    const RECT r{1, 2, 3, 4};
    // A rectangle is recorded in invalidRects; a null rectangle records none and marks the whole
    // view for display instead.
    CCanvasView_invalidateRect(Handle(view), &r, 0);
    CCanvasView_invalidateRect(Handle(view), nullptr, 0);
    ASSERT_EQ(Journal().invalidRects.size(), 1u);
    EXPECT_EQ(Journal().invalidRects[0].right, 3);
    EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(host.Ref()), 2) << "no rectangle means the whole view";
}

TEST_F(CanvasViewFixture, TheScrollModelCrossesAsFloatsAndCentresAreTruncatedTowardZero)
{
    CanvasViewTestView view;
    const CCanvasViewRef h = Handle(view);
    float a = 0, b = 0;
    CCanvasView_getWorldHorizontalRange(h, &a, &b);
    EXPECT_EQ(a, -7.0f);
    EXPECT_EQ(b, 9.0f);
    // A null first output is allowed; only the second is written.
    CCanvasView_getWorldVerticalRange(h, nullptr, &b);
    EXPECT_EQ(b, 5.0f);
    // Centres are kept as integers truncated toward zero: -2.9 becomes -2 rather than the -3
    // flooring gives, and 3.9 becomes 3.
    CCanvasView_setCanvasCenter(h, -2.9, 3.9);
    CCanvasView_getCanvasCenter(h, &a, &b);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 3.0f);
    // 7.99 truncates to 7 and -0.5 to 0.
    CCanvasView_setHorizontalCenter(h, 7.99);
    CCanvasView_setVerticalCenter(h, -0.5);
    EXPECT_EQ(view.center.x, 7);
    EXPECT_EQ(view.center.y, 0);
    EXPECT_EQ(CCanvasView_getHorizontalLineScroll(h), 4.0f);
    EXPECT_EQ(CCanvasView_getVerticalLineScroll(h), 6.0f);

    // 16/9 has no exact binary form, so any pass through float would change it; exact equality
    // shows the zoom stays a double.
    const double zoom = 4.0 / 3.0 * 4.0 / 3.0;
    CCanvasView_setZoom(h, zoom);
    // Likewise for rotation, with more digits than a float holds.
    CCanvasView_setRotation(h, 12.345678901);
    EXPECT_EQ(CCanvasView_getZoom(h), zoom) << "a saved zoom comes back exactly";
    EXPECT_EQ(CCanvasView_getRotation(h), 12.345678901);
    // World point (5, 6) comes back as whole view coordinates in a POINT.
    const POINT p = CCanvasView_worldToView(h, 5, 6);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 7);
}

TEST_F(CanvasViewFixture, ANullHandleAnswersTheNeutralValues)
{
    const CCanvasViewRef none = nullptr;
    // Sentinels the range, size and centre getters must leave untouched for a null handle.
    float a = -1.0f, b = -1.0f;
    struct Row {
        const char* name;
        double answer;
        double neutral;
    };
    // Each row pairs the null-handle answer with the value it must equal: zoom 1, every other 0.
    const Row rows[] = {
        {"getZoom", CCanvasView_getZoom(none), 1.0},
        {"getRotation", CCanvasView_getRotation(none), 0.0},
        {"getHorizontalLineScroll", CCanvasView_getHorizontalLineScroll(none), 0.0},
        {"getVerticalLineScroll", CCanvasView_getVerticalLineScroll(none), 0.0},
        {"keyDown", double(CCanvasView_keyDown(none, 49, 1, 0)), 0.0},
        {"updateCursor", double(CCanvasView_updateCursor(none, nullptr, 1, 1)), 0.0},
        {"forwardToTool", double(CCanvasView_forwardToTool(none, 1, 2, 3)), 0.0},
        {"usesCoreGraphics", double(CCanvasView_usesCoreGraphics(none)), 0.0},
        {"worldToView x", double(CCanvasView_worldToView(none, 4, 5).x), 0.0},
        {"worldToView y", double(CCanvasView_worldToView(none, 4, 5).y), 0.0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.answer, row.neutral) << row.name;

    // Everything else does nothing, outputs included.
    CCanvasView_getWorldHorizontalRange(none, &a, &b);
    CCanvasView_getWorldVerticalRange(none, &a, &b);
    CCanvasView_getCanvasSize(none, &a, &b);
    CCanvasView_getCanvasCenter(none, &a, &b);
    EXPECT_EQ(a, -1.0f);
    EXPECT_EQ(b, -1.0f);
    const RECT r{0, 0, 1, 1};
    // Each call below must return without reaching a view or host; any that did would log in the
    // journal checked at the end.
    CCanvasView_attachView(none, host.Ref());
    CCanvasView_initialize(none);
    CCanvasView_frameChanged(none);
    CCanvasView_resetCanvasState(none);
    CCanvasView_draw(none, 0, 0, 1, 1);
    CCanvasView_drawContent(none, 0, 0, 0, 1, 1);
    CCanvasView_invalidateRect(none, &r, 0);
    CCanvasView_copyToView(none);
    CCanvasView_keyUp(none, 49, 1, 0);
    CCanvasView_mouseDown(none, 1, 0, 0, 1.0f);
    CCanvasView_mouseDoubleClick(none, 1, 0, 0);
    CCanvasView_mouseDragged(none, 1, 0, 0, 1.0f);
    CCanvasView_mouseUp(none, 1, 0, 0);
    CCanvasView_abortTracking(none);
    CCanvasView_becomeKey(none);
    CCanvasView_resignKey(none);
    CCanvasView_establishResponderChain(none);
    CCanvasView_cleanUpResponderChain(none);
    CCanvasView_setCanvasCenter(none, 1, 1);
    CCanvasView_setVerticalCenter(none, 1);
    CCanvasView_setHorizontalCenter(none, 1);
    CCanvasView_setZoom(none, 2);
    CCanvasView_setRotation(none, 2);
    CCanvasView_detachView(none);
    // Deleting a null handle is included and must do nothing.
    CCanvasView_delete(none);
    EXPECT_TRUE(Journal().calls.empty());
    EXPECT_TRUE(Journal().cursors.empty());
    EXPECT_TRUE(Journal().invalidRects.empty());
}

TEST_F(CanvasViewFixture, AnAdapterWithoutItsObjectDrawsNothing)
{
    // Background 10, 20, 30, so any painting would show at the sampled pixel.
    PR_Color::Instance().SetDrawingViewColor(10u | 20u << 8 | 30u << 16);
    CanvasViewTestView view;
    if (!AttachOffScreen(view))
        GTEST_SKIP() << "no off-screen OpenGL here";
    // Three adapters of two kinds, each with a null object; the frame must still run and draw
    // nothing.
    view.GetCanvasObjList()->Add(new CCanvasObjAdapter<DT_DrawingToolManager>(nullptr));
    view.GetCanvasObjList()->Add(new CCanvasObjAdapter<CanvasViewColumnPainter>(nullptr));
    view.GetCanvasObjList()->Add(
        new CCanvasObjFunctionAdapter<CanvasViewColumnPainter>(&CanvasViewColumnPainter::Paint, nullptr));
    CCanvasView_draw(Handle(view), 0, 0, 40, 30);
    // Exactly one frame ran despite the empty adapters.
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_EQ(Pixel(view, 20, 15), (CanvasViewRgba{10, 20, 30, 255}));
    CCanvasView_detachView(Handle(view));
}

TEST_F(CanvasViewFixture, ARendererChangeReplacesTheCanvasOfAnAttachedView)
{
    // Starts with the OpenGL renderer and draws once, so the canvas has been used before it is
    // replaced.
    CanvasViewTestView view(nullptr, CCanvasView::kOpenGLRenderer);
    CCanvasView_attachView(Handle(view), host.Ref());
    CCanvasView_draw(Handle(view), 0, 0, 40, 30);
    ASSERT_EQ(view.GetCanvas()->GetCanvasKind(), VS_Canvas::kOpenGL);

    // Changing the wanted kind alone leaves the canvas as it is; the cached kind now differs from
    // the wanted one.
    view.rendererKind = CCanvasView::kQuartzRenderer;
    EXPECT_NE(view.GetRendererKindCached(), view.GetRendererKind());
    // Builds a canvas of the new kind, updates the cached kind and points the layer list at the
    // new canvas while it keeps the same host view.
    view.CreateCanvas();
    EXPECT_EQ(view.GetCanvas()->GetCanvasKind(), VS_Canvas::kQuartz);
    EXPECT_EQ(view.GetRendererKindCached(), CCanvasView::kQuartzRenderer);
    EXPECT_EQ(view.GetCanvasObjList()->GetCanvas(), view.GetCanvas());
    EXPECT_EQ(view.GetCanvasObjList()->GetView(), host.Ref());
    EXPECT_TRUE(CCanvasView_usesCoreGraphics(Handle(view)));
    CCanvasView_draw(Handle(view), 0, 0, 40, 30);
    // The next frame draws into the replacement canvas.
    EXPECT_EQ(view.canvasSeen, view.GetCanvas());
    CCanvasView_detachView(Handle(view));
}
