// The drawing view's engine: its scroll model, zoom and rotation steps, the
// renderer switch at the display-refresh broadcast, its responder chain,
// the stroke display and what it holds of the shared objects.
#include "String/UT_String.h"
#include "support/CanvasViewTestHost.h"
#include "support/DrawingViewTestScene.h"

#include "Controls/CAutoLightTableControl.h"
#include "Controls/CGridControl.h"
#include "Controls/COnionSkinControl.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "View/CCanvasObjAdapter.h"
#include "View/CCanvasObjFunctionAdapter.h"
#include "View/CDrawingView.h"
#include "View/CDrawingViewEntryPoints.h"
#include "View/CGlobalCellIteratorCanvasAdapter.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Canvas/VS_Canvas.h"
#include "Interface/CCmdUI.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Preferences/PR_Renderer.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "TestViewGraphics.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A user-interface item that keeps whatever state and title an update handler writes into it, so a
// test can read them back afterwards; its action is fixed and setTag refuses every change.
class DrawingViewTestsItem : public NSValidatedUserInterfaceItem {
public:
    explicit DrawingViewTestsItem(bool menu) : m_menu(menu) {}
    std::string action() const override { return "any:"; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return m_menu; }
    bool setTag(int) override { return false; }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }
    // Starting at -1 and "untouched" lets a test tell an item no handler wrote to from one set to
    // 0 or to an empty title.
    int m_state = -1;
    std::string m_title = "untouched";

private:
    // isMenuItem answers from the constructor argument; the stroke test builds a menu item, since
    // it checks the menu title that the update handler sets.
    bool m_menu;
};

// Each test gets a fresh, not yet attached view over the scene's set and the three aid controls,
// with the 2D renderer preference and an 800 x 600 host.
class DrawingViewTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both journals are cleared first so responder records and redraw counts from an earlier
        // test cannot reach this one.
        CanvasViewTestJournal_get().Clear();
        TestViewGraphics_Reset();
        // The renderer preference lives in a shared instance and one test switches it to OpenGL,
        // so it is saved here and put back in TearDown.
        savedRenderer = PR_Renderer::Instance().GetDrawingRenderer();
        PR_Renderer::Instance().SetDrawingRenderer(kPR_Renderer2D);
        // The host bounds are set before the view exists; Attach ends with a frame change that
        // reads them.
        host.bounds = RECT{0, 0, 800, 600};
        // The view stays detached here, because the stroke test checks what the view does before
        // it has any layers.
        view = std::make_unique<CDrawingView>(&scene.set, &grid, &onion, &autoLight);
    }
    void TearDown() override
    {
        // DetachView gives back the light table reference, clears the tool manager instance and
        // empties the controls' list pointers, as the stroke test shows. The next test then starts
        // clean. The stroke test detaches on its own first, so there this runs a second time.
        view->DetachView();
        view.reset();
        PR_Renderer::Instance().SetDrawingRenderer(savedRenderer);
    }

    // The order is attach to the host, then Initialize, then the frame change. The last step makes
    // the visible extent come from host.bounds once the view has its objects.
    void Attach()
    {
        CCanvasView_attachView(Handle(), host.Ref());
        view->Initialize();
        CCanvasView_frameChanged(Handle());
    }
    // Every C entry point takes this handle rather than the view pointer.
    CCanvasViewRef Handle() { return CCanvasView_handle(view.get()); }

    DrawingViewTestScene scene;
    CGridControl grid;
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
    CanvasViewTestHost host;
    // A unique_ptr lets TearDown detach the view before destroying it.
    std::unique_ptr<CDrawingView> view;
    int32_t savedRenderer = kPR_Renderer2D;
};

} // namespace

// At zoom 1 the wider side of the bounds spans 5000 units and the other side follows the bounds'
// ratio: 600/800 of 5000 is 3750. Both sizes and the line scroll of 200 divide by the zoom and are
// truncated. Zoom 200 gives 3750/200 = 18.75, so 18. Zoom 500 gives a line scroll of 0.4, which is
// kept at 1.
TEST_F(DrawingViewTests, TheVisibleExtentFollowsTheWiderSideAndTheLineScrollTheZoom)
{
    Attach();
    struct Row {
        RECT bounds;
        double zoom;
        int32_t width, height, lineScroll;
    };
    const Row rows[] = {
        {{0, 0, 800, 600}, 1.0, 5000, 3750, 200}, {{0, 0, 600, 800}, 1.0, 3750, 5000, 200},
        {{0, 0, 800, 600}, 2.0, 2500, 1875, 100}, {{0, 0, 800, 600}, 200.0, 25, 18, 1},
        {{0, 0, 800, 600}, 500.0, 10, 7, 1},      {{0, 0, 800, 600}, 0.1, 50000, 37500, 2000},
    };
    // Only the bounds and the zoom change, with no frame change in between, so SetZoom alone must
    // bring the extent up to date with host.bounds.
    for (const Row& r : rows) {
        host.bounds = r.bounds;
        view->SetZoom(r.zoom);
        int32_t w = 0, h = 0;
        view->GetCanvasSize(&w, &h);
        EXPECT_EQ(w, r.width) << r.zoom;
        EXPECT_EQ(h, r.height) << r.zoom;
        EXPECT_EQ(view->GetHorizontalLineScroll(), r.lineScroll) << r.zoom;
        EXPECT_EQ(view->GetVerticalLineScroll(), r.lineScroll) << r.zoom;
    }
    // The last row leaves zoom 0.1 and a 50000-unit extent, yet the horizontal world range stays
    // at plus and minus 5000, so that range does not follow the zoom.
    int32_t min = 0, max = 0;
    view->GetWorldHorizontalRange(&min, &max);
    EXPECT_EQ(min, -5000);
    EXPECT_EQ(max, 5000);
}

TEST_F(DrawingViewTests, ZoomStepsStayWithinTheirLimitsWhileARestoredZoomDoesNot)
{
    Attach();
    struct Row {
        double from;
        bool in;
        double to;
    };
    // A zoom-in step multiplies by 4/3 and a zoom-out step by 3/4, clamped to 0.2 and 100. So 90
    // goes in to 100 instead of 120, 0.25 goes out to 0.2 instead of 0.1875, and steps at either
    // limit leave the zoom unchanged.
    for (const Row& r : {Row{90.0, true, 100.0}, Row{0.25, false, 0.2}, Row{1.0, true, 4.0 / 3.0},
                         Row{1.0, false, 0.75}, Row{100.0, true, 100.0}, Row{0.2, false, 0.2}}) {
        view->SetZoom(r.from);
        if (r.in)
            CDrawingView_zoomIn(Handle());
        else
            CDrawingView_zoomOut(Handle());
        EXPECT_DOUBLE_EQ(CCanvasView_getZoom(Handle()), r.to) << r.from;
    }
    // A zoom set through CCanvasView_setZoom, as when a saved zoom is restored, is kept at 250
    // even though a zoom step never goes past 100.
    CCanvasView_setZoom(Handle(), 250.0);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 250.0);
}

TEST_F(DrawingViewTests, SevenClockwiseTurnsLeaveMinus210Degrees)
{
    Attach();
    // Each clockwise turn subtracts 30 degrees and the angle is not wrapped, so seven turns give
    // -210, and one counter-clockwise turn adds 30 back.
    for (int i = 0; i < 7; ++i)
        CDrawingView_rotateClockwise(Handle());
    EXPECT_DOUBLE_EQ(view->GetRotation(), -210.0);
    CDrawingView_rotateCounterClockwise(Handle());
    EXPECT_DOUBLE_EQ(view->GetRotation(), -180.0);
    // -210 shows what 150 shows.
    const POINT a = view->WorldToView(POINT{1000, 400});
    // -210 and 150 differ by a full turn, so both map the same world point to the same view point.
    // The point taken at -180 must differ, which shows the rotation takes effect.
    view->SetRotation(-210.0);
    const POINT turned = view->WorldToView(POINT{1000, 400});
    view->SetRotation(150.0);
    EXPECT_EQ(view->WorldToView(POINT{1000, 400}).x, turned.x);
    EXPECT_EQ(view->WorldToView(POINT{1000, 400}).y, turned.y);
    EXPECT_NE(a.x, turned.x);
}

TEST_F(DrawingViewTests, ScrollPositionsComeBackThroughTheRotation)
{
    Attach();
    // The tolerance of one unit allows for rounding to integers through the turned mapping, at no
    // turn, at 30 degrees and at the unwrapped -210.
    for (double degrees : {0.0, 30.0, -210.0}) {
        view->SetRotation(degrees);
        for (POINT p : {POINT{-2500, -1875}, POINT{1234, -567}, POINT{-4000, 3000}}) {
            view->SetCanvasCenter(p.x, p.y);
            int32_t h = 0, v = 0;
            view->GetCanvasCenter(&h, &v);
            EXPECT_NEAR(h, p.x, 1) << degrees;
            EXPECT_NEAR(v, p.y, 1) << degrees;
            // One coordinate alone leaves the other.
            view->SetVerticalCenter(p.y + 300);
            view->GetCanvasCenter(&h, &v);
            EXPECT_NEAR(h, p.x, 1) << degrees;
            EXPECT_NEAR(v, p.y + 300, 1) << degrees;
            view->SetHorizontalCenter(p.x - 700);
            view->GetCanvasCenter(&h, &v);
            EXPECT_NEAR(h, p.x - 700, 1) << degrees;
            EXPECT_NEAR(v, p.y + 300, 1) << degrees;
        }
    }
    // Unturned, the scroll position is the visible extent's top left:
    // centred on the origin it is half the extent up and left.
    view->SetRotation(0.0);
    // Setting the centre on the graphic ops goes round the view's scroll setters, so the read-back
    // shows how GetCanvasCenter turns the true centre into a scroll position: half of 5000 x 3750.
    view->GetGraphicOps()->SetCenter(0.0, 0.0);
    int32_t h = 0, v = 0;
    view->GetCanvasCenter(&h, &v);
    EXPECT_EQ(h, -2500);
    EXPECT_EQ(v, -1875);
}

TEST_F(DrawingViewTests, CentringOnTheMouseMakesThePointUnderItTheCentre)
{
    // The view's origin in the window has to be set before Attach so the mouse point can be made
    // local. Window point (700, 200) becomes (600, 150) in the view.
    host.originInWindow = POINT{100, 50};
    Attach();
    view->SetZoom(2.0);
    view->SetRotation(30.0);
    host.mouseInWindow = POINT{100 + 600, 50 + 150};
    // The world point under the mouse is taken before the call, because centring changes the
    // mapping. With zoom 2 and a 30 degree turn, the view must invert both.
    const UT_Point under = view->GetGraphicOps()->DeviceToWorld(UT_Point(600, 150));
    CDrawingView_centerOnMouse(Handle());
    EXPECT_NEAR(view->GetGraphicOps()->GetCenter().x, under.x, 1e-6);
    EXPECT_NEAR(view->GetGraphicOps()->GetCenter().y, under.y, 1e-6);
    // The world point is rounded to whole units, so it lands on the view centre (400, 300) of the
    // 800 x 600 bounds to within one pixel.
    const POINT now = view->WorldToView(POINT{int32_t(std::lround(under.x)), int32_t(std::lround(under.y))});
    EXPECT_NEAR(now.x, 400, 1);
    EXPECT_NEAR(now.y, 300, 1);
}

TEST_F(DrawingViewTests, TheDisplayRefreshBroadcastReplacesACairoCanvasByOpenGLAfterThePreferenceChanged)
{
    Attach();
    // Under the 2D preference the attached view draws on a kQuartz canvas. A refresh broadcast
    // while the preference is unchanged keeps the same canvas object.
    ASSERT_NE(view->GetCanvas(), nullptr);
    EXPECT_EQ(view->GetCanvas()->GetCanvasKind(), VS_Canvas::kQuartz);
    const VS_Canvas* cairo = view->GetCanvas();
    scene.set.GetDopeSheetNotifProxy()->NotifyCurrentCellChanged();
    EXPECT_EQ(view->GetCanvas(), cairo) << "nothing changed: the same canvas";

    // Changing the preference alone leaves the canvas in place. The next current-cell broadcast
    // builds the OpenGL canvas, hands it to the object list, and leaves the nine layers as they
    // were.
    PR_Renderer::Instance().SetDrawingRenderer(kPR_RendererOpenGL);
    EXPECT_EQ(view->GetCanvas(), cairo) << "only the broadcast switches";
    scene.set.GetDopeSheetNotifProxy()->NotifyCurrentCellChanged();
    ASSERT_NE(view->GetCanvas(), nullptr);
    EXPECT_EQ(view->GetCanvas()->GetCanvasKind(), VS_Canvas::kOpenGL);
    EXPECT_EQ(view->GetCanvasObjList()->GetCanvas(), view->GetCanvas()) << "the layers draw into the new canvas";
    EXPECT_EQ(view->GetCanvasObjList()->Count(), 9u) << "nothing else is rebuilt";
}

TEST_F(DrawingViewTests, NineLayersInTheirOrderAndTheSharedObjectsHeldUntilDetached)
{
    // The light table's reference count is shared by every view, so the test compares against the
    // count before Attach rather than against a fixed number.
    const int32_t before = DS_StaticLightTableControl::GetReferenceCount();
    EXPECT_FALSE(view->IsShowStroke());
    // Without an attached view there is no drawing layer, so turning the stroke display on is
    // ignored.
    view->SetShowStroke(true);
    EXPECT_FALSE(view->IsShowStroke()) << "no drawing layer yet";
    Attach();
    // Attach takes one light table reference, makes the tool manager instance point at this view,
    // and gives each of the three controls the view's object list.
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), before + 1);
    ASSERT_NE(DT_DrawingToolManager::GetInstance(), nullptr);
    EXPECT_EQ(DT_DrawingToolManager::GetInstance()->GetView(), view.get());
    EXPECT_EQ(onion.GetCanvasObjList(), view->GetCanvasObjList());
    EXPECT_EQ(autoLight.GetCanvasObjList(), view->GetCanvasObjList());
    EXPECT_EQ(grid.GetCanvasObjList(), view->GetCanvasObjList());

    // The nine layers from the bottom: grid underlay, light-table pins underlay, automatic light
    // table, onion skin, cell iterator, the tool manager's stroke display, pins overlay, grid
    // overlay, and the tool manager itself last.
    const CCanvasObjList& list = *view->GetCanvasObjList();
    ASSERT_EQ(list.Count(), 9u);
    using GridLayer = CCanvasObjFunctionAdapter<CGridControl>;
    using PinLayer = CCanvasObjFunctionAdapter<DS_StaticLightTableControl>;
    auto* gridUnder = dynamic_cast<GridLayer*>(list.At(0));
    auto* pinsUnder = dynamic_cast<PinLayer*>(list.At(1));
    auto* pinsOver = dynamic_cast<PinLayer*>(list.At(6));
    auto* gridOver = dynamic_cast<GridLayer*>(list.At(7));
    ASSERT_TRUE(gridUnder && pinsUnder && pinsOver && gridOver);
    EXPECT_EQ(gridUnder->GetFunction(), &CGridControl::DrawUnderlay);
    EXPECT_EQ(pinsUnder->GetFunction(), &DS_StaticLightTableControl::DrawUnderlay);
    EXPECT_EQ(pinsOver->GetFunction(), &DS_StaticLightTableControl::DrawOverlay);
    EXPECT_EQ(gridOver->GetFunction(), &CGridControl::DrawOverlay);
    EXPECT_EQ(dynamic_cast<CCanvasObjAdapter<CAutoLightTableControl>*>(list.At(2))->GetTarget(), &autoLight);
    EXPECT_EQ(dynamic_cast<CCanvasObjAdapter<COnionSkinControl>*>(list.At(3))->GetTarget(), &onion);
    EXPECT_NE(dynamic_cast<CGlobalCellIteratorCanvasAdapter*>(list.At(4)), nullptr);
    EXPECT_EQ(dynamic_cast<CCanvasObjFunctionAdapter<DT_DrawingToolManager>*>(list.At(5))->GetFunction(),
              &DT_DrawingToolManager::DrawShowStrokes);
    EXPECT_NE(dynamic_cast<CCanvasObjAdapter<DT_DrawingToolManager>*>(list.At(8)), nullptr);

    // The stroke display, twice back to where it was; its menu title flips.
    DrawingViewTestsItem menu(true);
    // The handler sees the item through the extended wrapper and CCmdUI, the way a menu validation
    // call reaches it.
    ExtendedValidatedUIItem wrapped(&menu);
    CCmdUI cmdui(&wrapped);
    // The menu title names what the command will do, so it reads ShowStroke while strokes are
    // hidden and HideStroke once the toggle has turned them on.
    CDrawingView_updateShowStroke(Handle(), &cmdui);
    EXPECT_EQ(menu.m_title, UT_String::Localized("ShowStroke").str());
    CDrawingView_toggleStroke(Handle());
    EXPECT_TRUE(view->ShowsStrokes());
    CDrawingView_updateShowStroke(Handle(), &cmdui);
    EXPECT_EQ(menu.m_title, UT_String::Localized("HideStroke").str());
    EXPECT_TRUE(cmdui.IsEnabled());
    // A second toggle brings the display back to off, the state it was in before.
    CDrawingView_toggleStroke(Handle());
    EXPECT_FALSE(view->IsShowStroke());

    // Detaching undoes each step of Attach: the reference count returns to its earlier value, the
    // tool manager instance is gone, the controls lose the list, and the stroke display reads off.
    view->DetachView();
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), before);
    EXPECT_EQ(DT_DrawingToolManager::GetInstance(), nullptr);
    EXPECT_EQ(onion.GetCanvasObjList(), nullptr);
    EXPECT_EQ(autoLight.GetCanvasObjList(), nullptr);
    EXPECT_EQ(grid.GetCanvasObjList(), nullptr);
    EXPECT_FALSE(view->IsShowStroke());
}

TEST_F(DrawingViewTests, TheAidsRespondersFollowTheToolManagersInTheChainAndLeaveInReverse)
{
    Attach();
    CCanvasView_establishResponderChain(Handle());
    // This is a copy, because the journal is cleared below before the removals are recorded.
    std::vector<NSResponder*> in = CanvasViewTestJournal_get().responders;
    // The chain takes the tool manager's responder first and then onion skin, automatic light
    // table and grid. Cleanup removes them in exactly the reverse order.
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[0], DT_DrawingToolManager::GetInstance()->GetResponder());
    EXPECT_EQ(in[1], onion.GetResponder());
    EXPECT_EQ(in[2], autoLight.GetResponder());
    EXPECT_EQ(in[3], grid.GetResponder());
    CanvasViewTestJournal_get().Clear();
    CCanvasView_cleanUpResponderChain(Handle());
    const std::vector<NSResponder*>& out = CanvasViewTestJournal_get().responders;
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], grid.GetResponder());
    EXPECT_EQ(out[1], autoLight.GetResponder());
    EXPECT_EQ(out[2], onion.GetResponder());
    EXPECT_EQ(out[3], in[0]);
}

TEST_F(DrawingViewTests, EntryPointsOfANullHandleOrAnotherViewDoNothing)
{
    // Each entry point must return at once on a null handle, even the update handler, whose CCmdUI
    // is null too.
    CDrawingView_zoomIn(nullptr);
    CDrawingView_rotateClockwise(nullptr);
    CDrawingView_toggleStroke(nullptr);
    CDrawingView_centerOnMouse(nullptr);
    CDrawingView_updateZoomIn(nullptr, nullptr);
    // A view made with no grid, onion skin or light table still steps its zoom from 1 to 4/3.
    // Without a grid its pixel aspect is 1 by 1.
    CCanvasViewRef made = CDrawingView_create(&scene.set, nullptr, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(CCanvasView_getZoom(made), 1.0);
    CDrawingView_zoomIn(made);
    EXPECT_DOUBLE_EQ(CCanvasView_getZoom(made), 4.0 / 3.0);
    double x = 0.0, y = 0.0;
    reinterpret_cast<CCanvasView*>(made)->GetPixelAspect(&x, &y);
    EXPECT_EQ(x, 1.0) << "without a grid";
    EXPECT_EQ(y, 1.0);
    CCanvasView_delete(made);
}

// After a frame, the view shows the current cell still while the cell moves
// within a drawing held over several frames or between empty cells, and no
// longer once another drawing, the onion skin's drawings or (with the
// automatic light table) the frame change.
TEST_F(DrawingViewTests, TheDrawnPictureStandsForTheCellsThatShowTheSameDrawings)
{
    // Drawing 1 covers frames 0 to 2 and drawing 2 frames 5 and 6, so frames 3, 4, 7 and 8 are
    // empty cells.
    const uint64_t ink = scene.AddColor(10, 20, 30);
    AS_VectorGraphicLevelObj* level = scene.AddLevel("Ink");
    // Drawing 1 on frames 0-2, empty 3-4, drawing 2 on 5-6, empty after.
    scene.Expose(level, "1", 0, 2, ink, {{0, 100, 0, 4}});
    scene.Expose(level, "2", 5, 6, ink, {{0, 100, 50, 4}});
    Attach();
    struct Move {
        const char* what;
        int32_t from, to;
        bool onionPrevious;
        bool autoLight;
        bool shows;
    };
    // With the onion skin on, frames 5 and 6 both have drawing 1 as their previous drawing, so the
    // move still shows the current cell. Frame 3 has drawing 1 as its previous drawing and frame 8
    // has drawing 2, so that move does not. With the light table on, even 0 to 1 inside drawing 1
    // does not show it.
    const Move moves[] = {
        {"within the held drawing", 0, 2, false, false, true},
        {"to the next drawing", 2, 5, false, false, false},
        {"between empty cells", 3, 8, false, false, true},
        {"from a drawing to an empty cell", 6, 7, false, false, false},
        {"within a drawing, onion skin on", 5, 6, true, false, true},
        {"between empty cells after other drawings, onion skin on", 3, 8, true, false, false},
        {"within a drawing, light table on", 0, 1, false, true, false},
    };
    for (const Move& m : moves) {
        // The onion skin is set on every row so no row inherits the setting of the row before.
        if (m.onionPrevious)
            onion.OnPreviousDrawingOne();
        else
            onion.OnPreviousDrawingNone();
        // OnAutoLightTable toggles the light table, so it is called only when the current state
        // differs from the row's.
        if (bool(autoLight.IsOn()) != m.autoLight)
            autoLight.OnAutoLightTable();
        scene.SetCurrentCell(m.from, 0);
        // A frame is drawn at the starting cell so that ShowsCurrentCell is true before the move.
        // The check after the move then tests only what the move changed.
        CCanvasView_draw(Handle(), 0, 0, 800, 600);
        EXPECT_TRUE(view->ShowsCurrentCell()) << m.what;
        scene.SetCurrentCell(m.to, 0);
        EXPECT_EQ(view->ShowsCurrentCell(), m.shows) << m.what;
    }
}
