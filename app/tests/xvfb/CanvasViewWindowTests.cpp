// The window side of a canvas view on a real OpenGL window (run under
// xvfb-run on the xcb platform): what a tool manager behind a real engine
// view sees of synthetic Qt input, the scrollers, Cairo scrolling by moved
// pixels, and the view state.
#include "CanvasViews/BaseCanvasView.h"

#include "Cursors/NSCursorRef.h"
#include "GraphicsContexts/NSGraphicsContext.h"
#include "GraphicsContexts/NSViewGraphics.h"
#include "Quartz/VS_CoreCanvas.h"
#include "QtViewFocus.h"
#include "QtResponderChain.h"
#include "QtViewHandles.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Tool/DT_ToolManager.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CCanvasView.h"
#include "View/CCanvasViewEntryPoints.h"
#include "Views/NSViewRef.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A responder with no actions of its own; each recording manager creates one through
// CreateResponder, and the chain test looks for it right behind the view's responder.
class WindowTestResponder : public NSResponder {};

// Records every event the engine view hands on, and every cursor asked for.
class RecordingToolManager : public DT_ToolManager {
public:
    // Logs one line per call with the kind, the flag bits, the first point and pressure, and the
    // point count, then answers `used`. The tests expect one cursor query for each event answered
    // true, and none while it stays false. Only the first point and pressure are read, so a call
    // must carry at least one.
    bool OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures, int32_t count,
                      void*) override
    {
        std::ostringstream out;
        // Points arrive already whole: a press at (10.7, 20.2) is logged as "mouse 0 1 (10,20) 1
        // 1", with the fractions dropped before the manager sees them.
        out << "mouse " << kind << " " << flags << " (" << points[0].x << "," << points[0].y << ") "
            << pressures[0] << " " << count;
        calls.push_back(out.str());
        return used;
    }
    // Both key handlers always report the key as taken and log the key code with the repeat count;
    // the flags are ignored.
    bool OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t) override
    {
        calls.push_back("keyUp " + std::to_string(keyCode) + " " + std::to_string(repeatCount));
        return true;
    }
    bool OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t) override
    {
        calls.push_back("keyDown " + std::to_string(keyCode) + " " + std::to_string(repeatCount));
        return true;
    }
    // Counts each cursor query so a test can compare the count with the number of events the tool
    // used; the cursor returned is always the arrow.
    NSCursorRef GetCursor(const POINT&) override
    {
        ++cursors;
        return NSCursorRef_arrowCursor();
    }
    // The remaining hooks are inert: view events are never taken, the tool is never busy, and
    // ending the tool, playback and idle do nothing.
    bool HandleViewEvent(int32_t, int32_t, int32_t) override { return false; }
    void EndTool() override {}
    bool IsBusy() override { return false; }
    void BeginInteractivePlayback(void*) override {}
    void EndInteractivePlayback(void*) override {}
    void OnIdleHook() override {}

    // Open clears this after the engine is attached, so only the events a test sends are kept.
    std::vector<std::string> calls;
    int cursors = 0;
    // What OnMouseEvent answers; false unless a test sets it.
    bool used = false;

protected:
    // Makes the responder that GetResponder hands out and that the view puts into the chain.
    NSResponder* CreateResponder() override { return new WindowTestResponder; }
};

// Declared ahead because ColumnLayer keeps a pointer to the engine and its Draw reads the engine's
// view and centre.
class TestCanvasEngine;

// Fills every column of the view with red = the column's world x (mod 256)
// and green = 40 × the pass number, straight into the Cairo focus.
class ColumnLayer : public CCanvasObj {
public:
    // The engine is not owned; the layer reads the engine's view bounds and horizontal centre on
    // every pass.
    explicit ColumnLayer(TestCanvasEngine* engine) : m_engine(engine) {}
    void Draw(CGraphicOps&) override;
    // Draw calls so far. The count also sets each pass's green, so freshly drawn pixels can be
    // told apart from pixels moved by a scroll.
    int passes = 0;

private:
    TestCanvasEngine* m_engine;
};

// An engine with fixed geometry: a world range from 0 to rangeSize on both axes, a square page,
// line scrolls of 30 and 40, and a view position equal to the world position minus the centre. Its
// state fields are public, so tests set them directly and read back what the view wrote.
class TestCanvasEngine : public CCanvasView {
public:
    // The base gets a null argument. The renderer kind is kept for GetRendererKind; the Cairo
    // scroll test opens with the Quartz kind and expects bitmapped scrolling.
    explicit TestCanvasEngine(int32_t rendererKind)
        : CCanvasView(nullptr)
        , m_kind(rendererKind)
    {
        layer = new ColumnLayer(this);
        // The layer joins the engine's object list, so every Refresh draws it.
        GetCanvasObjList()->Add(layer);
    }
    DT_ToolManager* GetToolManager() override { return &manager; }
    void OnPlaybackStart() override {}
    void OnPlaybackStop() override {}
    // The range runs from 0 to 1000. With a page of 250 the centre has 750 of room, and the
    // scroller and wheel arithmetic divide by that room.
    void GetWorldHorizontalRange(int32_t* min, int32_t* max) override { *min = 0, *max = rangeSize; }
    void GetWorldVerticalRange(int32_t* min, int32_t* max) override { *min = 0, *max = rangeSize; }
    void GetCanvasSize(int32_t* width, int32_t* height) override { *width = page, *height = page; }
    void GetCanvasCenter(int32_t* h, int32_t* v) override { *h = centreH, *v = centreV; }
    void SetCanvasCenter(int32_t h, int32_t v) override { centreH = h, centreV = v; }
    // The line amounts differ per axis; the wheel test moves the centre by the smaller one, 30, on
    // either axis.
    int32_t GetHorizontalLineScroll() override { return 30; }
    int32_t GetVerticalLineScroll() override { return 40; }
    void SetVerticalCenter(int32_t v) override { centreV = v; }
    void SetHorizontalCenter(int32_t h) override { centreH = h; }
    // Redraws by drawing the object list, which is the path to ColumnLayer::Draw.
    void Refresh(CGraphicOps& ops) override { GetCanvasObjList()->Draw(ops); }
    void SetZoom(double z) override { zoom = z; }
    double GetZoom() override { return zoom; }
    void SetRotation(double r) override { rotation = r; }
    double GetRotation() override { return rotation; }
    // A plain shift by the centre: with the centre at (100, 100), world (130, 90) lands at view
    // (30, -10).
    POINT WorldToView(const POINT& world) override { return POINT {world.x - centreH, world.y - centreV}; }
    int32_t GetRendererKind() override { return m_kind; }

    RecordingToolManager manager;
    ColumnLayer* layer = nullptr;
    int32_t rangeSize = 1000;
    int32_t page = 250;
    int32_t centreH = 100;
    int32_t centreV = 100;
    double zoom = 1.0;
    double rotation = 0.0;

private:
    int32_t m_kind;
};

// Each pass is counted even when no Cairo port is current; in that case nothing is painted.
void ColumnLayer::Draw(CGraphicOps&)
{
    ++passes;
    cairo_t* port = NSGraphicsContextRef_currentGraphicsPort();
    if (!port)
        return;
    // The bounds' right and bottom serve as width and height, and one column is filled for each x.
    const RECT bounds = NSViewRef_bounds(m_engine->GetNSView());
    cairo_save(port);
    // The identity matrix puts the columns in device pixels whatever transform the focus has set;
    // save and restore give that transform back to the caller.
    cairo_identity_matrix(port);
    for (int x = 0; x < bounds.right; ++x) {
        const int worldX = x + m_engine->centreH;
        // Red is the world x wrapped into 0 to 255 even when x is negative: world -3 gives ((-3 %
        // 256) + 256) % 256 = 253. Green is 40 × passes mod 256: pass 1 gives 40, and pass 7 gives
        // 280 − 256 = 24.
        cairo_set_source_rgb(port, double(((worldX % 256) + 256) % 256) / 255.0, double(passes * 40 % 256) / 255.0, 0);
        cairo_rectangle(port, x, 0, 1, bounds.bottom);
        cairo_fill(port);
    }
    cairo_restore(port);
}

class CanvasViewWindowTest : public ::testing::Test {
protected:
    // Skips the test where the platform has no OpenGL windows.
    void SetUp() override { QUENLO_SKIP_WITHOUT_OPENGL_WINDOWS(); }
    // The order matters. Window-system views are chosen before the view is built, the window is
    // exposed and active before the engine is attached, and focus is set so that key events reach
    // the view. Events from attaching are then processed and the logs cleared, so each test starts
    // from an empty record.
    void Open(int32_t rendererKind)
    {
        VS_CoreCanvas_UseWindowSystemViews();
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        view = new BaseCanvasView(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QTest::qWait(50);
        engine = new TestCanvasEngine(rendererKind);
        view->attachView(CCanvasView_handle(engine));
        view->setFocus();
        QApplication::processEvents();
        engine->manager.calls.clear();
        engine->manager.cursors = 0;
    }
    // Detaches the engine before the window goes. The view is the window's child, so resetting the
    // window deletes the view.
    void TearDown() override
    {
        if (view && view->attachedView())
            view->detachView();
        window.reset();
    }

    // Returns a heap event whose local and scene positions are both `at`; the caller owns it until
    // it is posted.
    QMouseEvent* Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF global = view->mapToGlobal(at);
        return new QMouseEvent(type, at, at, global, button, buttons, modifiers);
    }
    // The events after the press are queued first: the press does not come
    // back until its release was handled.
    void Press(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers, std::vector<QEvent*> then)
    {
        // Qt owns posted events and deletes them after delivery. These wait in the queue and are
        // handled while the press below is still being processed.
        for (QEvent* e : then)
            QCoreApplication::postEvent(view, e);
        // The press is sent synchronously and stays owned here, so its accepted state can be read
        // after the whole gesture.
        std::unique_ptr<QMouseEvent> press(Mouse(type, at, Qt::LeftButton, Qt::LeftButton, modifiers));
        QCoreApplication::sendEvent(view, press.get());
    }

    std::unique_ptr<QWidget> window;
    BaseCanvasView* view = nullptr;
    TestCanvasEngine* engine = nullptr;
};

using Calls = std::vector<std::string>;

// Builds a heap tablet event from the one pen device, which reports position and pressure. The
// caller either posts it, handing it to Qt, or keeps it in a unique_ptr and sends it.
QTabletEvent* CanvasViewWindowPen(QWidget* view, QEvent::Type type, QPointF at, qreal pressure, Qt::MouseButtons buttons)
{
    // Kept to the end of the process, past the application.
    static const auto* pen = new QPointingDevice("test pen", 4711, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    // Moves carry no button of their own; press and release name the left one, and `buttons` gives
    // what is held.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    // The pressure is passed as given; tilt, rotation and the other axes are zero.
    auto* event = new QTabletEvent(type, pen, at, view->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
        button, buttons);
    // As Qt hands a pen's events to the widgets: what none takes becomes a
    // mouse event.
    event->setAccepted(false);
    return event;
}

TEST_F(CanvasViewWindowTest, APensStrokeReachesTheToolManagerWithThePensPressures)
{
    Open(CCanvasView::kOpenGLRenderer);
    // The stroke is queued first and the press is sent last, as Press does.
    for (const auto& [x, pressure] : {std::pair {20.5, 0.25}, {30.5, 0.5}, {40.5, 0.75}})
        QCoreApplication::postEvent(view, CanvasViewWindowPen(view, QEvent::TabletMove, {x, 20.5}, pressure, Qt::LeftButton));
    QCoreApplication::postEvent(view, CanvasViewWindowPen(view, QEvent::TabletRelease, {41.5, 20.5}, 0, Qt::NoButton));
    std::unique_ptr<QTabletEvent> press(CanvasViewWindowPen(view, QEvent::TabletPress, {10.5, 20.5}, 0.125, Qt::LeftButton));
    QCoreApplication::sendEvent(view, press.get());
    // Kinds 0, 2 and 1 are press, move and release, with flag 1 for the left button. Points lose
    // their half pixel, so 10.5 becomes 10, and the release is logged with pressure 1 although the
    // pen sent 0.
    EXPECT_EQ(engine->manager.calls,
        (Calls {"mouse 0 1 (10,20) 0.125 1", "mouse 2 1 (20,20) 0.25 1", "mouse 2 1 (30,20) 0.5 1",
            "mouse 2 1 (40,20) 0.75 1", "mouse 1 1 (41,20) 1 1"}));
    // Taken, so Qt makes no mouse press of it as well.
    EXPECT_TRUE(press->isAccepted());

    // A pen held above the tablet is left to Qt, which makes mouse moves of it.
    std::unique_ptr<QTabletEvent> hover(CanvasViewWindowPen(view, QEvent::TabletMove, {50.5, 20.5}, 0, Qt::NoButton));
    // Sent on its own, the hover comes back unaccepted and adds nothing to the log.
    QCoreApplication::sendEvent(view, hover.get());
    EXPECT_FALSE(hover->isAccepted());
    EXPECT_EQ(engine->manager.calls.size(), 5u);
}

TEST_F(CanvasViewWindowTest, RespondersPutBehindTheViewComeAfterTheViewItself)
{
    Open(CCanvasView::kOpenGLRenderer);
    ASSERT_EQ(QApplication::focusWidget(), view);
    // The view must hold focus for the chain to start at its responder. Establishing the chain
    // puts the tool manager's responder straight after the view's; cleaning it up removes that
    // responder from everywhere in the chain, while the view stays first.
    view->establishResponderChain();
    std::vector<NSResponder*> chain = QtResponderChain_build();
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain[0], view->responder());
    EXPECT_EQ(chain[1], engine->manager.GetResponder());

    view->cleanUpResponderChain();
    chain = QtResponderChain_build();
    EXPECT_EQ(chain[0], view->responder());
    EXPECT_EQ(std::count(chain.begin(), chain.end(), engine->manager.GetResponder()), 0);
}

TEST_F(CanvasViewWindowTest, PressDragReleaseReachTheToolManagerAsTheEngineConvertsThem)
{
    Open(CCanvasView::kOpenGLRenderer);
    Press(QEvent::MouseButtonPress, {10.7, 20.2}, Qt::NoModifier,
        {Mouse(QEvent::MouseMove, {30.9, 40.5}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier),
            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier),
            Mouse(QEvent::MouseButtonRelease, {31.2, 41.8}, Qt::LeftButton, Qt::NoButton)});
    // The shifted move is logged with flags 5, which is the left button's 1 plus 4 for Shift. Of
    // the three key events queued during the drag, only one key-up reaches the manager, and the
    // release still ends the gesture.
    EXPECT_EQ(engine->manager.calls,
        (Calls {"mouse 0 1 (10,20) 1 1", "mouse 2 5 (30,40) 1 1", "keyUp 49 1", "mouse 1 1 (31,41) 1 1"}));
    // The tool used none of them: the cursor was never asked for.
    EXPECT_EQ(engine->manager.cursors, 0);
}

TEST_F(CanvasViewWindowTest, DoubleClickAndModifiedClicksTable)
{
    Open(CCanvasView::kOpenGLRenderer);
    // Every event now counts as used, so each logged event should also bring one cursor query.
    engine->manager.used = true;
    struct {
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        Calls calls;
    } cases[] = {
        {QEvent::MouseButtonDblClick, Qt::NoModifier, {"mouse 3 1 (5,6) 1 1", "mouse 1 1 (5,6) 1 1"}},
        // Control (the Meta key) alone: a secondary click, nothing at all.
        {QEvent::MouseButtonPress, Qt::MetaModifier, {}},
        // With Option (Alt): the right button; with Command (Ctrl) also 8.
        {QEvent::MouseButtonPress, Qt::MetaModifier | Qt::AltModifier, {"mouse 0 2 (5,6) 1 1", "mouse 1 2 (5,6) 1 1"}},
        {QEvent::MouseButtonPress, Qt::MetaModifier | Qt::ControlModifier,
            {"mouse 0 10 (5,6) 1 1", "mouse 1 10 (5,6) 1 1"}},
    };
    // Each case presses and releases at the same spot with the same modifiers; a double-click is
    // logged as kind 3, followed by its release.
    for (const auto& c : cases) {
        engine->manager.calls.clear();
        engine->manager.cursors = 0;
        Press(c.type, {5.5, 6.5}, c.modifiers,
            {Mouse(QEvent::MouseButtonRelease, {5.5, 6.5}, Qt::LeftButton, Qt::NoButton, c.modifiers)});
        EXPECT_EQ(engine->manager.calls, c.calls) << int(c.modifiers);
        // Every event the tool used refreshed the cursor once.
        EXPECT_EQ(engine->manager.cursors, int(c.calls.size()));
    }
}

TEST_F(CanvasViewWindowTest, KeysAndModifierChangesReachTheEngine)
{
    Open(CCanvasView::kOpenGLRenderer);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    // Built as the window system reports them: with the modifiers before
    // the event, which Qt turns into those after it.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe2, 0);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe2, 0);
    QKeyEvent caps(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    for (QKeyEvent* e : {&left, &repeat, &leftUp, &shift, &shiftUp, &caps})
        QCoreApplication::sendEvent(view, e);
    // Left maps to 123, with repeat count 1 for the first press and 2 for the autorepeat. Shift
    // press and release arrive as keyDown and keyUp 60 with count 0, and releasing Caps Lock is
    // reported as keyDown 57.
    EXPECT_EQ(engine->manager.calls,
        (Calls {"keyDown 123 1", "keyDown 123 2", "keyUp 123 1", "keyDown 60 0", "keyUp 60 0", "keyDown 57 0"}));
}

TEST_F(CanvasViewWindowTest, ScrollersFollowTheEngineAndAPageThatFillsTheRangeDisablesThem)
{
    Open(CCanvasView::kOpenGLRenderer);
    engine->centreH = 375; // (375 - 0) / (1000 - 250) = 0.5
    view->updateScrollersDisplay(true);
    QScrollBar* h = view->horizontalScroller();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isEnabled());
    // kScrollerSteps × (375 − 0) ÷ (1000 − 250) is half the steps.
    EXPECT_EQ(h->value(), BaseCanvasView::kScrollerSteps / 2);
    // Knob: page ÷ (range + page) of the bar is 250 ÷ 1000.
    EXPECT_NEAR(double(h->pageStep()) / (h->maximum() + h->pageStep()), 0.25, 1e-4);
    // The scrollers sit just outside the view: the horizontal one starts on the row below the
    // view's bottom edge, and the vertical one in the column after its right edge.
    EXPECT_EQ(h->geometry().top(), view->geometry().bottom() + 1);
    EXPECT_EQ(view->verticalScroller()->geometry().left(), view->geometry().right() + 1);

    // A page as large as the range leaves no room: the bar is disabled and reset to 0.
    engine->page = 1000;
    view->updateScrollersDisplay(true);
    EXPECT_FALSE(h->isEnabled());
    EXPECT_EQ(h->value(), 0);
}

TEST_F(CanvasViewWindowTest, AWheelNotchMovesTheCentreByLineTimesRoomOverSize)
{
    Open(CCanvasView::kOpenGLRenderer);
    engine->centreV = 375;
    view->updateScrollersDisplay(true);
    // One notch down: the smaller line amount, 30 × (1000 - 250) ÷ 1000 =
    // 22.5 further from the minimum; the engine truncates the centre.
    QWheelEvent down({10, 10}, view->mapToGlobal(QPointF(10, 10)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &down);
    // 375 + 22.5 = 397.5, which is truncated to 397.
    EXPECT_EQ(engine->centreV, 397);
    // With Shift the same notch scrolls horizontally.
    engine->centreH = 375;
    view->updateScrollersDisplay(true);
    QWheelEvent up({10, 10}, view->mapToGlobal(QPointF(10, 10)), {}, {0, 120}, Qt::NoButton, Qt::ShiftModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &up);
    // Up moves towards the minimum: 375 − 22.5 = 352.5 becomes 352, and the vertical centre keeps
    // its 397.
    EXPECT_EQ(engine->centreH, 352);
    EXPECT_EQ(engine->centreV, 397);
}

TEST_F(CanvasViewWindowTest, CairoScrollMovesThePixelsAndDrawsOnlyTheUncoveredStrip)
{
    Open(CCanvasView::kQuartzRenderer);
    ASSERT_TRUE(view->wantBitmappedScrolling());
    // A full drawRect first, to give the image that the scrolled one is compared with.
    view->drawRect(RECT {0, 0, view->width(), view->height()});
    const QImage before = QtViewFocus::Of(view)->Backing().copy();
    const int firstPass = engine->layer->passes;
    ASSERT_GT(firstPass, 0);
    const int y = view->height() / 2;

    // The world origin moves 3 pixels right on screen.
    view->setHorizontalCenter(float(engine->centreH - 3), true);
    const QImage after = QtViewFocus::Of(view)->Backing().copy();
    // The green of the newest pass; only columns drawn after the scroll carry it.
    const int green = engine->layer->passes * 40 % 256;
    // The three uncovered columns at the left are drawn anew, each with red equal to its world x,
    // which is now centreH plus x.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(qGreen(after.pixel(x, y)), green) << x;
        EXPECT_EQ(qRed(after.pixel(x, y)), (x + engine->centreH) % 256) << x;
    }
    // Every seventh column from 3 onwards holds the pixel that lay three columns to its left
    // before the scroll.
    for (int x = 3; x < view->width(); x += 7)
        EXPECT_EQ(after.pixel(x, y), before.pixel(x - 3, y)) << x;

    // A move wider than the view redraws it all.
    view->setHorizontalCenter(float(engine->centreH + 2 * view->width()), true);
    const QImage all = QtViewFocus::Of(view)->Backing();
    // Every fifth column carries the latest pass's green.
    const int lastGreen = engine->layer->passes * 40 % 256;
    for (int x = 0; x < view->width(); x += 5)
        EXPECT_EQ(qGreen(all.pixel(x, y)), lastGreen) << x;
}

TEST_F(CanvasViewWindowTest, StateThenAdoptStateRestoresZoomRotationAndCentre)
{
    Open(CCanvasView::kOpenGLRenderer);
    engine->zoom = 0.3f;
    engine->rotation = 12.5f;
    engine->centreH = 123;
    engine->centreV = -45;
    // state() captures zoom, rotation and centre. The engine is then scrambled before the state is
    // adopted back.
    const std::optional<PlistValue> state = view->state();
    ASSERT_TRUE(state);
    engine->zoom = 2.0;
    engine->rotation = 0;
    engine->centreH = engine->centreV = 0;
    view->adoptState(&*state);
    // The zoom read through the engine entry point equals the float 0.3f, and the rotation equals
    // 12.5f widened to double.
    EXPECT_EQ(CCanvasView_getZoom(view->attachedView()), 0.3f);
    EXPECT_EQ(engine->rotation, double(12.5f));
    EXPECT_EQ(engine->centreH, 123);
    EXPECT_EQ(engine->centreV, -45);
    // Nothing to adopt changes nothing.
    view->adoptState(nullptr);
    EXPECT_EQ(engine->centreH, 123);
}

// The application's end of the chain for redirected actions.
class RedirectTestResponder : public NSResponder {
public:
    // Registers both actions with one handler, which logs the action name and the sender's tag.
    RedirectTestResponder()
    {
        for (const char* action : {"onAllowed:", "onRefused:"})
            addAction(action, [this, action](NSValidatedUserInterfaceItem* sender) {
                performed.push_back(std::string(action) + " " + std::to_string(sender->tag()));
            });
    }
    // Opts into validation, so an item is checked before its action runs.
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        // Refuses only onRefused:; every other action validates.
        return item->action() != "onRefused:";
    }
    std::vector<std::string> performed;
};

TEST_F(CanvasViewWindowTest, RedirectedActionsGoDownTheChainUnlessNoOneAnswersOrValidationRefuses)
{
    Open(CCanvasView::kOpenGLRenderer);
    auto* delegate = new RedirectTestResponder;
    // The delegate becomes the application's end of the chain, behind the view and the engine's
    // responders.
    QtResponderChain_setApplicationDelegate(delegate);
    // onAllowed: is found on the delegate and validated, so it runs and the call returns true.
    // onRefused: is answered but refused, and onNobody: is answered by no one; both return false
    // without running anything.
    EXPECT_TRUE(view->redirectAction("onAllowed:"));
    EXPECT_FALSE(view->redirectAction("onRefused:"));
    EXPECT_FALSE(view->redirectAction("onNobody:"));
    // A target that does not answer the action is not searched past.
    EXPECT_FALSE(view->redirectAction("onAllowed:", view->responder()));
    // Only the first call ran an action, with sender tag 0.
    EXPECT_EQ(delegate->performed, (Calls {"onAllowed: 0"}));
    // The delegate is unset before it is released, so the shared chain no longer refers to it.
    QtResponderChain_setApplicationDelegate(nullptr);
    delegate->release();
}

} // namespace
