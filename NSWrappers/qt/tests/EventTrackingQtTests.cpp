// The tracking loops' event queue: what Qt delivers in one batch, the
// current event's modifiers, what no loop takes, and periodic events.
#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "Objects/NSObjectRef.h"
#include "Views/NSViewRef.h"
#include "support/QtTestApplication.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the mouse and key events normal delivery brings it.
class EventTrackingView : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<std::string> delivered;

protected:
    void mousePressEvent(QMouseEvent* e) override { record("press", e); }
    void mouseMoveEvent(QMouseEvent* e) override { record("move", e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record("release", e); }
    void keyPressEvent(QKeyEvent* e) override { delivered.push_back("key " + e->text().toStdString()); }

private:
    void record(const char* what, QMouseEvent* e)
    {
        delivered.push_back(std::string(what) + " " + std::to_string(int(e->position().x())));
    }
};

// Handles events for the time given, as the application's loop would.
void EventTrackingWait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr std::uint32_t kEventTrackingMouseMask = NSLeftMouseDownMask | NSLeftMouseDraggedMask | NSLeftMouseUpMask;

class EventTrackingQt : public testing::Test {
protected:
    static void SetUpTestSuite() { QtTestApplication(); }

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 300, 200);
        view = new EventTrackingView(window.get());
        view->setGeometry(50, 40, 100, 80);
        window->show();
        QApplication::processEvents();
        pool = NSAutoreleasePoolRef_create();
    }
    void TearDown() override
    {
        NSObjectRef_release(pool);
        window.reset();
    }

    NSViewRef ref() const { return QtViewRef(view); }

    void post(QEvent::Type type, qreal x, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at(x, 10);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(view, new QMouseEvent(type, at, view->mapToGlobal(at), button, buttons, modifiers));
    }

    // The events a loop takes with the mask until one call answers none.
    std::vector<std::string> takeAll(std::uint32_t mask, float timeout = 0.3f)
    {
        std::vector<std::string> taken;
        while (NSEventRef event = NSViewRef_nextEventMatchingMask(ref(), mask, timeout, 1))
            taken.push_back(std::to_string(NSEventRef_type(event)) + " " + std::to_string(NSEventRef_locationInWindow(event).x));
        return taken;
    }

    std::unique_ptr<QWidget> window;
    EventTrackingView* view = nullptr;
    NSAutoreleasePoolRef pool = nullptr;
};

using Seen = std::vector<std::string>;

TEST_F(EventTrackingQt, EventsDeliveredTogetherAreAllReturnedInOrder)
{
    // Posted events come in one batch, as a burst of window-system events
    // does; the key press matches no mask and goes its usual way.
    post(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    post(QEvent::MouseMove, 2, Qt::LeftButton);
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    post(QEvent::MouseMove, 3, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, 4, Qt::NoButton);

    EXPECT_EQ(takeAll(kEventTrackingMouseMask), (Seen {"1 51", "6 52", "6 53", "2 54"}));
    EXPECT_EQ(view->delivered, (Seen {"key a"}));
}

TEST_F(EventTrackingQt, TheTakenEventIsTheOneWhoseModifiersCount)
{
    NSEventRef_clearCurrentEvent();
    post(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    post(QEvent::MouseMove, 2, Qt::LeftButton, Qt::ShiftModifier);
    post(QEvent::MouseMove, 3, Qt::LeftButton, Qt::ControlModifier);

    ASSERT_NE(NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 1.0f, 1), nullptr);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), 0u);
    ASSERT_NE(NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 1.0f, 1), nullptr);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), NSShiftKeyMask);
    // Peeking leaves the current event as it was.
    ASSERT_NE(NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 1.0f, 0), nullptr);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), NSShiftKeyMask);
    ASSERT_NE(NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 1.0f, 1), nullptr);
    EXPECT_EQ(NSEventRef_currentModifierFlags(), NSCommandKeyMask);
    NSEventRef_clearCurrentEvent();
}

TEST_F(EventTrackingQt, WhatNoLoopTakesIsDeliveredOnceEventsAreHandledAgain)
{
    post(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    post(QEvent::MouseMove, 2, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, 3, Qt::NoButton);
    NSEventRef down = NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 1.0f, 1);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(NSEventRef_type(down), NSLeftMouseDown);
    EXPECT_TRUE(view->delivered.empty());

    EventTrackingWait(50);
    EXPECT_EQ(view->delivered, (Seen {"move 2", "release 3"}));
    EXPECT_EQ(NSViewRef_nextEventMatchingMask(ref(), kEventTrackingMouseMask, 0.0f, 1), nullptr);
}

TEST_F(EventTrackingQt, PeriodicEventsArriveAtThePeriodAndStopWhenStopped)
{
    constexpr double kDelay = 0.15, kPeriod = 0.1;
    QElapsedTimer clock;
    clock.start();
    NSEventRef_startPeriodicEventsAfterDelay(kDelay, kPeriod);
    EXPECT_THROW(NSEventRef_startPeriodicEventsAfterDelay(kDelay, kPeriod), NSInternalInconsistencyException);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        NSEventRef event = NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, 1.0f, 1);
        ASSERT_NE(event, nullptr) << i;
        EXPECT_EQ(NSEventRef_type(event), NSPeriodic);
        times.push_back(clock.nsecsElapsed() / 1e9);
    }
    // None comes before its time, however late the one before it was; a
    // loaded machine may make them all late.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_GE(times[i], kDelay + double(i) * kPeriod - 0.002) << i;
    EXPECT_LT(times.back(), kDelay + double(times.size() - 1) * kPeriod + 0.5);

    // A loop that was busy finds one event waiting, not the ones it missed.
    EventTrackingWait(int(kPeriod * 3500));
    ASSERT_NE(NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, 0.0f, 1), nullptr);
    EXPECT_EQ(NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, 0.0f, 1), nullptr);

    EventTrackingWait(int(kPeriod * 1500));
    NSEventRef_stopPeriodicEvents();
    EXPECT_EQ(NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, float(kPeriod * 3), 1), nullptr);
    // Stopped, they start again.
    NSEventRef_startPeriodicEventsAfterDelay(0, kPeriod);
    EXPECT_NE(NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, 1.0f, 1), nullptr);
    NSEventRef_stopPeriodicEvents();
}

TEST_F(EventTrackingQt, PeriodicEventsComeBetweenTheMouseEventsOfAnyWindow)
{
    NSEventRef_startPeriodicEventsAfterDelay(0.05, 0.05);
    post(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    const std::uint32_t mask = kEventTrackingMouseMask | NSPeriodicMask;
    NSEventRef first = NSViewRef_nextEventMatchingMask(ref(), mask, 1.0f, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NSEventRef_type(first), NSLeftMouseDown);
    NSEventRef second = NSViewRef_nextEventMatchingMask(ref(), mask, 1.0f, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(NSEventRef_type(second), NSPeriodic);
    // A mask without them leaves them queued.
    EventTrackingWait(100);
    post(QEvent::MouseButtonRelease, 2, Qt::NoButton);
    NSEventRef up = NSViewRef_nextEventMatchingMask(ref(), NSLeftMouseUpMask, 1.0f, 1);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(NSEventRef_type(up), NSLeftMouseUp);
    EXPECT_NE(NSViewRef_nextEventMatchingMask(ref(), NSPeriodicMask, 0.0f, 1), nullptr);
    NSEventRef_stopPeriodicEvents();
}

TEST_F(EventTrackingQt, AKeyEquivalentTypedRightAfterTheReleaseActsAfterTheReleaseEndedThePress)
{
    // Quit typed at once after a stroke: the release and the key come in
    // one batch while the press's loop waits. The menu's command must find
    // the press ended (the stroke in the document), however the two fall.
    QAction quit(window.get());
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    window->addAction(&quit);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    bool released = false;
    std::vector<bool> releasedWhenQuit;
    QObject::connect(&quit, &QAction::triggered, [&] { releasedWhenQuit.push_back(released); });

    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        released = false;
        post(QEvent::MouseButtonRelease, 3, Qt::NoButton);
        QMetaObject::invokeMethod(
            view, [this] { QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier); }, Qt::QueuedConnection);
        // The press's loop, as a canvas runs it: every event until the release.
        while (NSEventRef event = NSViewRef_nextEventMatchingMask(ref(), NSAnyEventMask, 1.0f, 1)) {
            if (NSEventRef_type(event) == NSLeftMouseUp)
                break;
        }
        released = true;
        for (int wait = 0; wait < 100 && int(releasedWhenQuit.size()) <= round; ++wait)
            EventTrackingWait(10);
        ASSERT_EQ(int(releasedWhenQuit.size()), round + 1) << "the key was lost in round " << round;
        EXPECT_TRUE(releasedWhenQuit.back()) << "quit ran before the release, round " << round;
    }
}

} // namespace
