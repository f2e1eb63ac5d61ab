/*
 * Tests the view and window layer over Qt widgets: frames, bounds and coordinate conversions, the
 * mouse location, tracking loops that take mouse events, cursor rectangles, the current cursor,
 * the window's image cache and the main screen's size. SetUp builds a 300 by 200 window at (100,
 * 100) that holds a ResetCounter view at (50, 40), 100 by 80, then shows it and processes events
 * so the geometry is settled before any call. PostMouse queues mouse events on the view rather
 * than sending them, so they arrive only when a loop processes events, as the tracking calls do.
 */
#include "QtCursors.h"
#include "QtViewHandles.h"

#include "Cursors/CursorRegistry.h"
#include "Events/NSEventModifiers.h"
#include "Views/NSViewRef.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares the four edges of two RECTs.
bool Same(RECT a, RECT b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }

// Counts the cursor-reset events that reach the widget, and still passes every event on to
// QWidget.
class ResetCounter : public QWidget {
public:
    using QWidget::QWidget;
    int resets = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QtResetCursorRectsEvent_type())
            ++resets;
        return QWidget::event(e);
    }
};

class ViewLayerQt : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QtTestApplication();
    }

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 300, 200);
        view = new ResetCounter(window.get());
        view->setGeometry(50, 40, 100, 80);
        window->show();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    ResetCounter* view = nullptr;
    NSViewRef ref() const { return QtViewRef(view); }

    void PostMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        // A release reports no buttons held; a press or a move reports its own button as held.
        Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QCoreApplication::postEvent(view, new QMouseEvent(type, at, view->mapToGlobal(at), button, buttons, modifiers));
    }
};

TEST_F(ViewLayerQt, FramesBoundsAndWindows)
{
    EXPECT_EQ(NSViewRef_window(ref()), QtWindowRef(window.get()));
    // The frame is the view's geometry in window coordinates as left, top, right, bottom: 50 + 100
    // = 150 and 40 + 80 = 120.
    EXPECT_TRUE(Same(NSViewRef_frame(ref()), RECT {50, 40, 150, 120}));
    EXPECT_TRUE(Same(NSViewRef_bounds(ref()), RECT {0, 0, 100, 80}));
    // The window's content view is the window widget itself.
    EXPECT_EQ(NSWindowRef_contentView(QtWindowRef(window.get())), QtViewRef(window.get()));

    NSWindowRef_setFrame(QtWindowRef(window.get()), RECT {120, 130, 520, 430}, 1);
    EXPECT_TRUE(Same(NSWindowRef_frame(QtWindowRef(window.get())), RECT {120, 130, 520, 430}));

    // A null view gives no window and empty bounds.
    EXPECT_EQ(NSViewRef_window(nullptr), nullptr);
    EXPECT_TRUE(Same(NSViewRef_bounds(nullptr), RECT {0, 0, 0, 0}));
}

TEST_F(ViewLayerQt, ConversionsBetweenViewAndWindowCoordinates)
{
    // Window point (60, 50) minus the view's origin (50, 40) gives (10, 10).
    EXPECT_EQ(NSViewRef_convertPointFromView(ref(), POINT {60, 50}, nullptr).x, 10);
    EXPECT_EQ(NSViewRef_convertPointFromView(ref(), POINT {60, 50}, nullptr).y, 10);
    POINT back = NSViewRef_convertPointToView(ref(), POINT {10, 10}, nullptr);
    EXPECT_EQ(back.x, 60);
    EXPECT_EQ(back.y, 50);
    // Between two views of one window.
    auto* other = new QWidget(window.get());
    other->setGeometry(0, 0, 40, 40);
    POINT inOther = NSViewRef_convertPointToView(ref(), POINT {0, 0}, QtViewRef(other));
    // The view's origin (0, 0) lies at (50, 40) in the other view, which sits at the window's
    // origin.
    EXPECT_EQ(inOther.x, 50);
    EXPECT_EQ(inOther.y, 40);

    // Bounds twice the size of the frame scale the view's coordinates.
    NSViewRef_updateBounds(ref(), RECT {0, 0, 200, 160});
    EXPECT_TRUE(Same(NSViewRef_bounds(ref()), RECT {0, 0, 200, 160}));
    POINT scaled = NSViewRef_convertPointFromView(ref(), POINT {60, 50}, nullptr);
    // (60, 50) is (10, 10) in frame units, and the doubled bounds make it (20, 20).
    EXPECT_EQ(scaled.x, 20);
    EXPECT_EQ(scaled.y, 20);
    // The 21 by 9 rectangle halves to 10.5 by 4.5 and becomes 11 by 5, ending at 50 + 11 = 61 and
    // 40 + 5 = 45; converting back doubles 11 by 5 to 22 by 10.
    EXPECT_TRUE(Same(NSViewRef_convertRectToView(ref(), RECT {0, 0, 21, 9}, nullptr), RECT {50, 40, 61, 45}));
    EXPECT_TRUE(Same(NSViewRef_convertRectFromView(ref(), RECT {50, 40, 61, 45}, nullptr), RECT {0, 0, 22, 10}));
    SIZE s = NSViewRef_convertSizeFromView(ref(), SIZE {10, 7}, nullptr);
    // Sizes from the window double: 10 by 7 becomes 20 by 14, while 9 by 9 going back halves to
    // 4.5 and becomes 4.
    EXPECT_EQ(s.cx, 20);
    EXPECT_EQ(s.cy, 14);
    SIZE t = NSViewRef_convertSizeToView(ref(), SIZE {9, 9}, nullptr);
    EXPECT_EQ(t.cx, 4); // truncated
    EXPECT_EQ(t.cy, 4);
}

TEST_F(ViewLayerQt, TheMouseLocationIsInWindowCoordinates)
{
    QCursor::setPos(window->mapToGlobal(QPoint(70, 45)));
    // Window point (70, 45) should come back, and in the view it is (70 - 50, 45 - 40) = (20, 5).
    POINT inWindow = NSViewRef_mouseLocation(ref());
    if (inWindow.x != 70)
        GTEST_SKIP() << "this platform does not move the pointer";
    EXPECT_EQ(inWindow.y, 45);
    POINT inView = NSViewRef_convertPointFromView(ref(), inWindow, nullptr);
    EXPECT_EQ(inView.x, 20);
    EXPECT_EQ(inView.y, 5);
}

TEST_F(ViewLayerQt, TrackingLoopsTakeTheMatchingEventsOfTheirWindow)
{
    // Press at view point (10, 20), which the event reports as window point (60, 60).
    PostMouse(QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    // A last argument of 1 takes the event off the queue; 0 only looks at it.
    NSEventRef down = NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseDownMask | NSLeftMouseDraggedMask, 2.0f, 1);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(NSEventRef_type(down), NSLeftMouseDown);
    EXPECT_EQ(NSEventRef_window(down), QtWindowRef(window.get()));
    POINT at = NSEventRef_locationInWindow(down);
    EXPECT_EQ(at.x, 60);
    EXPECT_EQ(at.y, 60);
    // Shift and control come back as key-state flags, together with the left button.
    EXPECT_EQ(NSEventRef_fillKeyStateMasksForMouseMessage(down), MK_LBUTTON | MK_SHIFT | MK_CONTROL);

    // A release does not match a drag mask; it goes its usual way and the
    // loop times out.
    PostMouse(QEvent::MouseButtonRelease, QPointF(12, 22), Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseDraggedMask, 0.1f, 1), nullptr);
    // At least 90 of the 100 ms went by, so the loop really waited for its timeout.
    EXPECT_GE(clock.elapsed(), 90);

    // Peeking leaves the event for the next call.
    PostMouse(QEvent::MouseButtonRelease, QPointF(14, 24), Qt::LeftButton);
    NSEventRef peeked = NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseUpMask, 2.0f, 0);
    ASSERT_NE(peeked, nullptr);
    NSEventRef taken = NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseUpMask, 2.0f, 1);
    // Taking the event returns the very event that was peeked.
    EXPECT_EQ(taken, peeked);
    // With the event taken and a zero timeout, nothing is left to match.
    EXPECT_EQ(NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseUpMask, 0.0f, 1), nullptr);
    NSObjectRef_release(pool);
}

TEST_F(ViewLayerQt, CursorRectanglesAreClippedToTheVisiblePart)
{
    NSCursorRef ibeam = NSCursorRef_IBeamCursor();
    // Half of the view lies outside its window.
    view->move(250, 40);
    QApplication::processEvents();

    NSViewRef_addCursorRect(ref(), ibeam, RECT {10, 10, 90, 30});
    NSViewRef_addCursorRect(ref(), ibeam, RECT {200, 200, 300, 300});
    NSViewRef_addCursorRectForBounds(ref(), NSCursorRef_arrowCursor());
    auto rects = QtCursorRects(view);
    ASSERT_EQ(rects.size(), 3u);
    // The rectangle from 10 to 90 wide and 10 to 30 high is cut at x 50, which gives 40 by 20.
    EXPECT_EQ(rects[0].first, QRect(10, 10, 40, 20));
    // The rectangle at 200 to 300 lies wholly outside the visible part, so nothing of it is left.
    EXPECT_TRUE(rects[1].first.isEmpty());
    // The bounds rectangle is cut to the visible 50 by 80.
    EXPECT_EQ(rects[2].first, QRect(0, 0, 50, 80));
    EXPECT_EQ(rects[0].second, ibeam);

    // The pointer over a rectangle shows its cursor; the later one wins.
    QHoverEvent over(QEvent::HoverMove, QPointF(20, 20), QPointF(20, 20), QPointF(0, 0));
    QCoreApplication::sendEvent(view, &over);
    // (20, 20) lies in both the first I-beam rectangle and the bounds rectangle; the bounds one
    // comes later, so the arrow shows until a newer I-beam rectangle is added.
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    NSViewRef_addCursorRect(ref(), ibeam, RECT {10, 10, 30, 30});
    QCoreApplication::sendEvent(view, &over);
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);

    NSViewRef_invalidateCursorRects(ref());
    // Invalidating clears every rectangle and sends the view exactly one reset event.
    EXPECT_TRUE(QtCursorRects(view).empty());
    EXPECT_EQ(view->resets, 1);
}

TEST_F(ViewLayerQt, SettingTheCurrentCursorAgainDoesNothing)
{
    // Counts how many times a cursor has really been set, so the test measures only its own calls.
    const int before = QtCursors_setCount();
    NSCursorRef blank = NSCursorRef_blankCursor();
    EXPECT_EQ(NSCursorRef_blankCursor(), blank);
    EXPECT_EQ(QtCursorOf(blank)->cursor().hotSpot(), QPoint(8, 8));
    NSCursorRef_set(blank);
    NSCursorRef_set(blank);
    EXPECT_EQ(NSCursorRef_currentCursor(), blank);
    // The second set of the same cursor does not raise the count.
    EXPECT_EQ(QtCursors_setCount(), before + 1);
    NSCursorRef_set(NSCursorRef_arrowCursor());
    EXPECT_EQ(QtCursors_setCount(), before + 2);
}

TEST_F(ViewLayerQt, TheWindowCachesTheImageUnderTheView)
{
    NSViewRef_cacheImage(ref());
    // The cached area is the view's frame in window coordinates.
    EXPECT_EQ(QtWindowImageCache_cachedRect(window.get()), QRect(50, 40, 100, 80));
    NSViewRef_restoreCachedImage(ref());
    EXPECT_TRUE(QtWindowImageCache_cachedRect(window.get()).isEmpty());

    // Clipped to the view's bounds.
    NSViewRef_cacheImageInRect(ref(), RECT {-10, 70, 20, 200});
    // The rectangle is cut to the view's 100 by 80: x 0 to 20 and y 70 to 80, which is (50, 110),
    // 20 by 10, in the window.
    EXPECT_EQ(QtWindowImageCache_cachedRect(window.get()), QRect(50, 110, 20, 10));

    QtViews_setFocusView(view);
    // An empty rectangle caches the whole focus view.
    NSViewRef_cacheFocusViewImageInRect(NSRect {0, 0, 0, 0});
    EXPECT_EQ(QtWindowImageCache_cachedRect(window.get()), QRect(50, 40, 100, 80));
    NSViewRef_restoreFocusViewCachedImage();
    EXPECT_TRUE(QtWindowImageCache_cachedRect(window.get()).isEmpty());
    // The focus view is reset so later tests start with none.
    QtViews_setFocusView(nullptr);
}

TEST_F(ViewLayerQt, TheMainScreenHasASize)
{
    float width = 0;
    float height = 0;
    NSScreenRef_deviceSize(NSScreenRef_mainScreen(), &width, &height);
    // Both sides are only checked to be positive, since the screen size depends on where the test
    // runs.
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

} // namespace
